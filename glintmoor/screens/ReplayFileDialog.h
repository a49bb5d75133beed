#pragma once

#include <string>
#include <vector>

#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/ReplayFileList.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/DialogListener.h"
#include "tovi/widgets/EditListener.h"
#include "tovi/widgets/ListListener.h"

namespace Tovi {

class Board;
class GlintButton;
class GlintCheckbox;
class GlintFrame;
class ListWidget;
class MyReplayEdit;
class ReplayFileDialogHost;
class ScrollbarWidget;

// The dialog through which the player keeps replay files: the files of the replays folder in a
// list (by name, or newest first once there are enough of them to want it), a name field, Rename
// and Delete. Save mode ("Save Replay", or "Save All" for every shot) writes the board's instant
// replay, or one shot of it, to the named file; show mode ("Show Replay") loads the named file
// into the board and plays its first shot. Its controls are the widget manager's own, kept in front
// of it. Its prompts (26 to 30) are the application's dialogs, whose answers the application hands
// back through OnDialogButtonRelease while this dialog is open.
class ReplayFileDialog : public GlintDialog,
                         public ListListener,
                         public EditListener,
                         public DialogListener,
                         public CheckboxListener {
public:
    static constexpr int kId = 25;
    enum ControlId { kRenameButton = 0, kDeleteButton = 1, kSortBox = 2 };
    enum PromptId {
        kDeletePrompt = 26,
        kRenamePrompt = 27,
        kErrorPrompt = 28,
        kOverwritePrompt = 29,
        kSaveAllPrompt = 30
    };
    static constexpr int kNameLength = 32;

    // selection: the ring index of the shot to save, -1 the newest, -2 every shot; askSaveAll: OK
    // first asks whether to save every shot or the one shown.
    ReplayFileDialog(ReplayFileDialogHost& host, Board* board, bool saveMode, int selection, bool askSaveAll);
    ~ReplayFileDialog() override;

    void ScanReplayFiles();
    void RefreshList();
    void RescanAndRefresh();
    // Selects the line equal to the name (case ignored), or in name order scrolls to where the
    // name would stand; nothing when the name is empty or was matched last, unless forced.
    void SelectMatchingLine(bool force);
    void CopySelectionToName();
    std::string Name() const;
    // The file of the name: a listed file whatever the case of its name on disk, else the path
    // the name would have; empty when the name is not a simple file name.
    std::string SelectedReplayPath() const;
    // The OK action; true when the dialog may close.
    bool Commit(bool overwriteConfirmed);
    // The chosen shots written whole (a temporary file renamed over the target); false when the
    // file could not be written.
    bool WriteReplayFile(const std::string& path);
    bool LoadIntoBoard(const std::string& path);
    // False while the rename error is shown (the rename dialog then stays).
    bool RenameSelected();
    void DeleteSelected();
    // Places a prompt just above Rename (but not above this dialog) and drops it in.
    void PlacePrompt(GlintDialog* prompt);
    void CloseFileDialog();
    bool SortsByDate() const;
    bool IsSaveMode() const { return saveMode; }

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void Paint(Graphics* g) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;

    void OnButtonRelease(int id) override;
    void OnLineClicked(int id, int line, int clicks) override;
    void OnEditEntered(int id, const std::string& text) override;
    bool AllowChar(int id, char ch) override;
    // The answers of this dialog's prompts (and of its own buttons), handed on by the application.
    void OnDialogButtonRelease(int dialogId, int buttonId) override;
    void OnCheckChanged(int id, bool checked) override;

    ListWidget* mList = nullptr;
    ScrollbarWidget* mScrollbar = nullptr;
    GlintFrame* mFrame = nullptr;
    GlintButton* mRenameButton = nullptr;
    GlintButton* mDeleteButton = nullptr;
    GlintCheckbox* mSortByDate = nullptr;
    MyReplayEdit* mNameField = nullptr;
    ReplayFileList mFiles;

private:
    std::vector<Widget*> Controls() const;
    // The file of the name exists (as the demo being played back recorded it).
    bool ReplayExists(const std::string& name) const;
    void ShowPrompt(int id, const std::string& header, const std::string& text, int buttonMode,
                    const char* yesLabel, const char* noLabel);
    void RefreshScrollbar();
    // Rename and Delete are shown while the list holds a replay.
    void OfferListButtons();
    void RememberName();
    // Selects a line of the list (-1 none); a line selected is the player's choice until another.
    void SelectLine(int line);
    // The replay Rename and Delete act on: the one the name field names, else the one chosen last;
    // empty when neither is a replay file.
    std::string ReplayToActOn() const;
    // A button that needs a replay (or, for Save, a name) was pressed without one: the player is
    // told what to do first.
    void AskForAReplay(const std::string& button);

    ReplayFileDialogHost& host;
    Board* board;
    bool saveMode;
    bool askSaveAll;
    bool pendingAskSaveAll = false;
    int selection;
    std::string lastMatchedName;
    // The replay of the list the player chose last, and the one Rename or Delete was pressed for.
    std::string chosenName, actOn;
};

}  // namespace Tovi
