#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tovi {

// The dialog for opening and saving files: filters, title, default name and
// start folder, and a folder and file name remembered in the settings store
// (under a key path, with value names prefix + "_dir" and prefix + "_file").
// Built on the caller's stack, configured, shown once.
class FileDialog {
public:
    // The longest name the dialog takes or gives (longer ones are cut on the
    // way in and refused on the way out).
    static constexpr size_t kMaxName = 8191;
    // Remembered values longer than this read as absent.
    static constexpr size_t kMaxRemembered = 4096;

    explicit FileDialog(bool isSave);
    virtual ~FileDialog() = default;

    // Runs the dialog (owner: a window handle, 0 for DefaultOwner). True
    // when something was chosen; the chosen paths are then in mResults.
    virtual bool Show(uint32_t owner);
    // The owner when Show gets none: no window.
    virtual uint32_t DefaultOwner() { return 0; }

    void AddFilter(const std::string& pattern, const std::string& description);
    void SetTitle(const std::string& title) { mTitle = title; }
    void SetOkText(const std::string& text) { mOkText = text; }
    void SetDefaultFileName(const std::string& name) { mDefaultFileName = name; }
    // Ignored, unless forced, when a folder is remembered already (so set
    // the registry location first).
    void SetInitialDirectory(const std::string& directory, bool force);
    void SetRegistryLocation(const std::string& keyPath, const std::string& prefix);
    // Save dialogs only: ask before replacing a file.
    void SetOverwritePrompt(bool on) { mOverwritePrompt = on; }
    void SetNoChangeDir(bool on) { mNoChangeDir = on; }
    std::string GetFirstResult() const { return mResults.empty() ? std::string() : mResults[0]; }

    // The remembered folder and file name (empty when none).
    std::string RememberedDirectory();
    std::string RememberedFile();
    void RememberDirectory(const std::string& directory);
    void RememberFile(const std::string& name);

    // The chosen paths of a dialog's answer: one full path, or a folder and
    // names separated by zero bytes (multi-select).
    static std::vector<std::string> SplitAnswer(const std::string& answer, bool multiSelect);

    bool mIsSave;
    bool mMustExist;
    bool mPickFolder = false;
    bool mMultiSelect = false;
    bool mOverwritePrompt = false;
    bool mNoChangeDir = false;
    std::vector<std::pair<std::string, std::string>> mFilters;  // (pattern, description)
    std::vector<std::string> mResults;
    std::string mTitle, mOkText, mDefaultFileName, mInitialDirectory;
    std::string mRegistryKey, mRegistryPrefix;

private:
    std::string ReadRemembered(const std::string& suffix);
    void WriteRemembered(const std::string& suffix, const std::string& text);
};

}  // namespace Tovi
