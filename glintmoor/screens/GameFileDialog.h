#pragma once

#include <memory>
#include <string>
#include <vector>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/ListListener.h"

namespace Tovi {

class EditWidget;
class GlintFrame;
class ListWidget;
class ScrollbarWidget;

// The question for a file of one of the game's folders: a level to open or to save, a picture
// for the level editor. It is asked through the system's file dialog (ToviFileDialog, which a
// demo plays back) when there is one that runs; otherwise this dialog asks in the game's window,
// with the folder's files in a list and, for saving, a name field. Either way a name without a
// dot gets the request's extension, and saving over a file that exists is asked about first.
class GameFileDialog : public GlintDialog, public ListListener, public EditListener {
public:
    static constexpr int kId = 36;
    static constexpr int kNameLength = 64;

    struct Request {
        bool save = false;
        std::string title;
        // The folder the files are in ("levels"), a game folder: the player's files and the
        // content's, as the game reads them.
        std::string folder;
        // Wildcards of the files offered ("*.dat"), also the system dialog's filters.
        std::vector<std::string> patterns;
        // The name offered at first.
        std::string defaultName;
        // Given to a chosen name that has no dot (".dat"); empty for none.
        std::string extension;
        // The value prefix under which the system dialog remembers its folder and file.
        std::string registryPrefix;
        // The lowest y the dialog in the window may reach, above what it must not cover (the level
        // editor's property panels); 0 for the screen's own limit.
        int bottom = 0;
    };

    // The chosen file's path, empty when none was chosen (cancelled, or no way to ask).
    static std::string Ask(const Request& request);
    // The path as chosen, with the extension when its file name has no dot.
    static std::string WithExtension(const std::string& path, const std::string& extension);
    // Whether saving to the path replaces a file the game reads: the file itself, or, in the
    // player's folder, the content's file of that name, which the player's would hide.
    static bool Replaces(const std::string& path);
    // Saving over an existing file: the player is asked; true for Yes.
    static bool ConfirmReplace(const std::string& path, const std::string& title);

    explicit GameFileDialog(const Request& request);
    ~GameFileDialog() override;

    // The files of the folder that the request's patterns match, in name order (case ignored).
    static std::vector<std::string> ListFiles(const Request& request);
    // The file the dialog would answer now: the name field's (saving) or the selected line's
    // (opening) in the folder, with the extension; empty when that is not a plain file name.
    std::string ChosenPath() const;
    // OK: true when the dialog has its answer (a file that exists is replaced only on Yes).
    bool Commit();
    // The answer, kept past the dialog's deletion for the one who waits for it.
    std::shared_ptr<std::string> Answer() const { return mAnswer; }

    // Moves the dialog up, and shortens it where it must, so that it ends at or above the y.
    void KeepAbove(int bottom);
    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void Paint(Graphics* g) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;
    void OnButtonRelease(int id) override;
    // Opening: Up and Down move through the list, Enter opens, Escape cancels.
    void OnKeyPress(int key) override;
    void OnMouseWheel(int notches) override;
    void OnLineClicked(int id, int line, int clicks) override;
    void OnEditEntered(int id, const std::string& text) override;
    bool AllowKey(int id, int key) override;
    bool AllowChar(int id, char ch) override;

    Request mRequest;
    std::vector<std::string> mFiles;
    ListWidget* mList = nullptr;
    ScrollbarWidget* mScrollbar = nullptr;
    GlintFrame* mFrame = nullptr;
    // Saving only.
    EditWidget* mNameField = nullptr;

private:
    static std::string AskSystem(const Request& request);
    static std::string AskInWindow(const Request& request);
    std::vector<Widget*> Controls() const;

    std::shared_ptr<std::string> mAnswer = std::make_shared<std::string>();
};

}  // namespace Tovi
