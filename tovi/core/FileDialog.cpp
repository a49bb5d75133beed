/*
 * Prepares a file dialog request from the caller's options, shows it through the platform layer
 * and splits the answer into result paths. The settings store supplies a file name and directory
 * where the caller gave none, and a successful Show writes the new ones back. Without a registry
 * key nothing is read or written there, so SetRegistryLocation belongs before the calls that rely
 * on remembered values.
 */
#include "tovi/core/FileDialog.h"

#include "tovi/core/PathUtil.h"
#include "tovi/platform/FileDialog.h"
#include "tovi/platform/Settings.h"

namespace Tovi {

FileDialog::FileDialog(bool isSave) : mIsSave(isSave), mMustExist(!isSave) {}

void FileDialog::AddFilter(const std::string& pattern, const std::string& description) {
    mFilters.emplace_back(pattern, description);
}

void FileDialog::SetInitialDirectory(const std::string& directory, bool force) {
    // Without force, a remembered directory wins over this one. The test reads the store right
    // away, so the registry location must already be set.
    if (!force && !RememberedDirectory().empty()) return;
    mInitialDirectory = directory;
}

void FileDialog::SetRegistryLocation(const std::string& keyPath, const std::string& prefix) {
    mRegistryKey = keyPath;
    mRegistryPrefix = prefix;
}

std::string FileDialog::ReadRemembered(const std::string& suffix) {
    std::string text;
    if (mRegistryKey.empty()) return text;
    Platform::Settings store(Platform::Settings::Root::LocalMachine);
    // A failed read or an overlong text counts as nothing remembered.
    if (!store.ReadText(mRegistryKey, mRegistryPrefix + suffix, text) || text.size() >= kMaxRemembered)
        text.clear();
    return text;
}

void FileDialog::WriteRemembered(const std::string& suffix, const std::string& text) {
    if (mRegistryKey.empty()) return;
    Platform::Settings store(Platform::Settings::Root::LocalMachine);
    store.WriteText(mRegistryKey, mRegistryPrefix + suffix, text);
}

std::string FileDialog::RememberedDirectory() {
    return ReadRemembered("_dir");
}
std::string FileDialog::RememberedFile() {
    return ReadRemembered("_file");
}
void FileDialog::RememberDirectory(const std::string& directory) {
    WriteRemembered("_dir", directory);
}
void FileDialog::RememberFile(const std::string& name) {
    WriteRemembered("_file", name);
}

std::vector<std::string> FileDialog::SplitAnswer(const std::string& answer, bool multiSelect) {
    // A single choice is passed on whole, without looking for NUL separators.
    if (!multiSelect) return {answer};
    std::vector<std::string> texts;
    size_t start = 0;
    while (start < answer.size()) {
        size_t end = answer.find('\0', start);
        if (end == std::string::npos) end = answer.size();
        if (end == start) break;  // the closing empty name
        texts.push_back(answer.substr(start, end - start));
        start = end + 1;
    }
    // One text alone is already a full path. With more, the first is the folder: "dir", "a", "b"
    // give "dir/a" and "dir/b".
    if (texts.size() <= 1) return texts;
    std::vector<std::string> paths;
    for (size_t i = 1; i < texts.size(); ++i) paths.push_back(texts[0] + "/" + texts[i]);
    return paths;
}

bool FileDialog::Show(uint32_t owner) {
    if (owner == 0) owner = DefaultOwner();
    (void)owner;  // the system's dialog stands on its own
    // Cleared up front, so a cancelled or failed dialog leaves no results from an earlier one.
    mResults.clear();

    Platform::FileDialog::Request request;
    request.save = mIsSave;
    request.mustExist = mMustExist;
    request.pickFolder = mPickFolder;
    request.multiSelect = mMultiSelect;
    request.overwritePrompt = mIsSave && mOverwritePrompt;
    request.filters = mFilters;
    request.title = mTitle;
    request.okText = mOkText;
    // The caller's name goes before the remembered one, and the directory below follows the same
    // rule.
    request.fileName = mDefaultFileName.empty() ? RememberedFile() : mDefaultFileName;
    if (request.fileName.size() > kMaxName) request.fileName.resize(kMaxName);
    request.directory = mInitialDirectory.empty() ? RememberedDirectory() : mInitialDirectory;

    std::string answer;
    // An empty or overlong answer is treated like a cancel, and nothing is remembered.
    if (!Platform::FileDialog::Show(request, answer) || answer.empty() || answer.size() > kMaxName)
        return false;
    std::vector<std::string> results = SplitAnswer(answer, mMultiSelect);
    if (results.empty()) return false;
    mResults = std::move(results);
    // A multiple selection has no single name to keep, so only its folder is remembered, taken
    // from the first path.
    if (!mMultiSelect) RememberFile(PathFileName(mResults[0]));
    RememberDirectory(PathDirectory(mResults[0]));
    return true;
}

}  // namespace Tovi
