/*
 * Saves the board's recorded shots to a named file or loads such a file and plays it, with
 * saveMode choosing the branch in Commit. The name field is the centre: a clicked line is copied
 * into it and Commit builds the path from it. Rename and Delete fix their target in actOn when
 * pressed, and the prompt's answer arrives later through OnDialogButtonRelease. Overwrite and
 * save-all questions work the same way: Commit stops with false and the answer calls it again.
 */
#include "glintmoor/screens/ReplayFileDialog.h"

#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/ReplayFile.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/ProgressFiles.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintFrame.h"
#include "glintmoor/screens/MyReplayEdit.h"
#include "glintmoor/screens/ReplayFileDialogHost.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// A null label leaves the button's present text, and a dialog lacking that button is skipped.
void SetLabels(Dialog* dialog, const char* yes, const char* no) {
    if (yes && dialog->mYesButton) dialog->mYesButton->mLabel = yes;
    if (no && dialog->mNoButton) dialog->mNoButton->mLabel = no;
}

}  // namespace

// A shot of -2 stands for the whole replay; the value is kept in selection and handed to
// ReplayFile::Write when saving.
ReplayFileDialog::ReplayFileDialog(ReplayFileDialogHost& dialogHost, Board* owner, bool save, int shot,
                                   bool askAll)
    : GlintDialog(kId, true, save ? "Save Replay" : "Show Replay", "", "", 2),
      host(dialogHost),
      board(owner),
      saveMode(save),
      askSaveAll(askAll),
      selection(shot) {
    if (selection == -2) mHeader = "Save All";
    mHangingConnector = true;

    mList = CreateGlintListWidget(0, this);
    mFrame = TOVI_NEW GlintFrame();
    mScrollbar = TOVI_NEW ScrollbarWidget(0, mList);
    mRenameButton = CreateGlintButton(kRenameButton, this, "Rename");
    mDeleteButton = CreateGlintButton(kDeleteButton, this, "Delete");
    mSortByDate = CreateLabelledCheckbox(kSortBox, this, "Sort by Date", 0);
    mList->mScrollBar = mScrollbar;
    mNameField = TOVI_NEW MyReplayEdit(this);
    StyleGlintEditWidget(mNameField);
    mNameField->mMaxChars = kNameLength;

    // This first sort runs before the sort box has the player's setting; RefreshList sorts again
    // once its tick and visibility are known.
    ScanReplayFiles();
    PlayerInfo* profile = host.CurrentPlayer();
    mSortByDate->SetTicked(profile && profile->mReplaysByDate, false);
    // The box's visibility also decides the sort order, the dialog's height and the room for the
    // list, so it is settled before any layout.
    mSortByDate->mVisible = int(mFiles.entries.size()) >= M(15);
    RefreshList();

    if (saveMode) {
        SetLabels(this, "Save", nullptr);
        mNameField->SetContent(mFiles.ProposedName(), true);
    } else {
        SetLabels(this, "Play", nullptr);
        const int line = profile ? mFiles.Find(profile->mLastReplayName) : -1;
        if (line >= 0) {
            mNameField->SetContent(ReplayFileList::UpperFirst(profile->mLastReplayName), true);
            mScrollbar->SetScrollPos(line - 1);
            SelectLine(line);
        }
    }
    const bool fileView = board && board->mVisible && board->replayFileView && !saveMode;
    SetLabels(this, nullptr, fileView ? "Main Menu" : "Cancel");
    if (gToviApp) gToviApp->ResetUpdateBacklog(false);
}

ReplayFileDialog::~ReplayFileDialog() {
    DeleteDialogControls(Controls());
}

// Attaching, raising, detaching and deleting all go through this list, so a new control must be
// added here to be shown and freed.
std::vector<Widget*> ReplayFileDialog::Controls() const {
    return {mList, mScrollbar, mSortByDate, mDeleteButton, mRenameButton, mNameField, mFrame};
}

// ---- The list ----

void ReplayFileDialog::ScanReplayFiles() {
    mFiles.Scan();
    mFiles.Sort(SortsByDate());
}

bool ReplayFileDialog::SortsByDate() const {
    // A hidden box counts as unticked even if the profile ticked it, so a short list stays in the
    // name order that SelectMatchingLine relies on.
    return mSortByDate->mVisible && mSortByDate->mTicked;
}

void ReplayFileDialog::RefreshList() {
    mList->ClearLines();
    mFiles.Sort(SortsByDate());
    for (const ReplayFileList::Entry& entry : mFiles.entries) {
        const int line = mList->AppendLine(entry.name, false);
        if (entry.isFolder)
            mList->SetLineColor(line, Color::ColorFromRGBAndAlpha(uint32_t(M(0x88FF88)), 255));
    }
    RefreshScrollbar();
    OfferListButtons();
}

void ReplayFileDialog::OfferListButtons() {
    // Rename and Delete act on a replay of the list: over an empty one they are not offered.
    const bool any = mList->LineCount() > 0;
    mRenameButton->SetShown(any);
    mDeleteButton->SetShown(any);
}

// After a rename the name field already holds the new name, so the matching step selects the
// renamed line in the rebuilt list.
void ReplayFileDialog::RescanAndRefresh() {
    ScanReplayFiles();
    RefreshList();
    SelectMatchingLine(false);
}

void ReplayFileDialog::RefreshScrollbar() {
    // A width of 0 means there has been no layout yet, as during construction. Later, the dialog
    // is laid out again only when the need for a bar has changed.
    if (mWidth > 0 && (mScrollbar->ThumbLength() != 0) != mScrollbar->mVisible)
        SetBounds(mX, mY, mWidth, mHeight);
}

void ReplayFileDialog::SelectMatchingLine(bool force) {
    const std::string text = Name();
    // Unless forced, an empty or unchanged name returns here, so the player's selection and scroll
    // position are not disturbed.
    if (!force && (text.empty() || EqualsIgnoringCase(text, lastMatchedName))) return;
    lastMatchedName = text;
    const std::string key = ToLowerCase(text);
    const bool byDate = SortsByDate();
    int at = -1;
    bool found = false;
    for (int i = 0; i < mList->LineCount(); ++i) {
        const std::string line = ToLowerCase(mList->LineAt(i));
        if (line == key) {
            at = i;
            found = true;
            break;
        }
        // In name order the first line sorting after the text marks where it would stand. With
        // lines alpha, delta and zeta, "ch" stops at delta, which is scrolled to but not selected.
        // By date there is no such place, so only an exact match counts.
        if (!byDate && key < line) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        SelectLine(-1);
        return;
    }
    SelectLine(found ? at : -1);
    if (at < mList->mPosition || at >= mList->mPosition + mList->mPageSize) mScrollbar->SetScrollPos(at);
}

// Clearing the selection with -1 leaves chosenName alone, which is how Rename and Delete still
// know the last chosen replay after another name is typed.
void ReplayFileDialog::SelectLine(int line) {
    mList->SelectLine(line);
    if (line >= 0 && line < mList->LineCount()) chosenName = mList->LineAt(line);
}

std::string ReplayFileDialog::ReplayToActOn() const {
    // Each candidate must exist as a file, so a stale name falls through to the empty string that
    // makes the caller ask for a choice.
    if (!Name().empty() && ReplayExists(Name())) return Name();
    if (!chosenName.empty() && ReplayExists(chosenName)) return chosenName;
    return std::string();
}

void ReplayFileDialog::AskForAReplay(const std::string& button) {
    // The empty list is tested first, since asking for a click in it would be pointless. The
    // button's label both completes the message and tells whether OK was pressed.
    if (!saveMode && mList->LineCount() == 0)
        ShowPrompt(kErrorPrompt, "No Replays",
                   "There are no saved replays yet. The replay button of a game can save your shots.",
                   3, nullptr, nullptr);
    else if (saveMode && Name().empty() && button == mYesButton->mLabel)
        ShowPrompt(kErrorPrompt, "Name the Replay", "Type a name for the replay, then press " + button + ".", 3,
                   nullptr, nullptr);
    else
        ShowPrompt(kErrorPrompt, "Choose a Replay", "Click a replay in the list, then press " + button + ".", 3,
                   nullptr, nullptr);
}

void ReplayFileDialog::CopySelectionToName() {
    const int line = mList->mSelected;
    const bool valid = line >= 0 && line < mList->LineCount();
    // With nothing selected the name field is emptied.
    mNameField->SetContent(valid ? mList->LineAt(line) : std::string(), true);
}

std::string ReplayFileDialog::Name() const {
    return mNameField->mText;
}

std::string ReplayFileDialog::SelectedReplayPath() const {
    return mFiles.PathOf(Name());
}

bool ReplayFileDialog::ReplayExists(const std::string& name) const {
    const std::string path = mFiles.PathOf(name);
    // A name that yields no path counts as not existing. Otherwise the application answers if
    // there is one, else the file list does.
    if (path.empty()) return false;
    return gToviApp ? gToviApp->FileExists(path) : mFiles.FileExists(name);
}

// ---- OK and its files ----

bool ReplayFileDialog::Commit(bool overwriteConfirmed) {
    // True means the file was written or loaded and the caller may close the dialog; false keeps
    // it open, often with a prompt on top.
    const std::string name = Name();
    if (name.empty() && mYesButton) {
        AskForAReplay(mYesButton->mLabel);
        return false;
    }
    const std::string path = SelectedReplayPath();
    if (path.empty() || !board) return false;
    if (saveMode) {
        if (board->replayRing.empty()) return false;
        // The overwrite question comes before the save-all one. Answering yes calls Commit(true),
        // which skips this test and may then ask about saving all; that answer calls Commit(true)
        // once more and reaches the write.
        if (!overwriteConfirmed && ReplayExists(name)) {
            ShowPrompt(kOverwritePrompt, "Overwrite Replay?",
                       ReplayFileList::UpperFirst(name) + " already exists.  Do you want to overwrite it?", 1,
                       nullptr, nullptr);
            return false;
        }
        if (pendingAskSaveAll) {
            // Cleared before asking, so the answer's own call to Commit gets past this question.
            // Each press of OK arms it again from askSaveAll.
            pendingAskSaveAll = false;
            ShowPrompt(kSaveAllPrompt, "Save All?",
                       "Would you like to save all the shots in the replay or just this indvidual shot?", 1,
                       "Save All", "Save Single");
            return false;
        }
        // A file that cannot be written is said so, and the dialog stays for another name.
        if (!WriteReplayFile(path)) {
            ShowPrompt(kErrorPrompt, "File Error", "Unable to open replay file.", 3, nullptr, nullptr);
            return false;
        }
        board->ShowFeedback("Replay Saved");
    } else {
        // Nothing of the board's playback is touched until the file has been found and loaded, so
        // a failure leaves only the error prompt.
        if (!ReplayExists(name) || !LoadIntoBoard(path)) {
            ShowPrompt(kErrorPrompt, "File Error", "Unable to open replay file.", 3, nullptr, nullptr);
            return false;
        }
        board->replayFromCommandLine = false;
        ReplayDialog* panel = board->replayDialog;
        if (panel->mParent) panel->mParent->DetachChild(panel);
        // The size is read after loading, so it counts the shots of the new file.
        panel->SetBrowseMode(board->replayFileView, board->replayRing.size() > 1, true);
        board->PlayReplay(0, false);
        // Kept in step with PlayReplay, which has just been started at shot 0.
        panel->shotIndex = 0;
        if (!board->mVisible) host.ShowReplayBoard();
    }
    RememberName();
    return true;
}

void ReplayFileDialog::RememberName() {
    PlayerInfo* profile = host.CurrentPlayer();
    // Without a profile the name is simply not remembered. With one, the constructor reads it back
    // the next time the dialog opens for playing.
    if (!profile) return;
    profile->mLastReplayName = Name();
    profile->mChanged = true;
}

bool ReplayFileDialog::WriteReplayFile(const std::string& path) {
    // With a single shot in the ring even a selection of -2 is not treated as all, so a shot in
    // flight still gets its record appended.
    const bool all = selection == -2 && board->replayRing.size() > 1;
    // A shot saved while it is still in flight carries the clicks made so far.
    LogicMgr& rules = *board->logicMgr;
    if (!all && !rules.replaying && rules.state == LogicMgr::kStateBallInPlay) rules.AppendShotRecord();
    // Must follow the append above, or the clicks made so far would be absent from the bytes.
    const std::vector<uint8_t> bytes = ReplayFile::Write(board->replayRing, selection);
    // The string is only a byte container; building it from a range keeps zero bytes.
    return GetProgressFiles().Write(path, std::string(bytes.begin(), bytes.end()));
}

bool ReplayFileDialog::LoadIntoBoard(const std::string& path) {
    return board->LoadReplayFile(path);
}

// ---- Rename and delete ----

bool ReplayFileDialog::RenameSelected() {
    // The result tells the caller whether the rename prompt may close: true also when there is
    // nothing to do, false after a refusal so that the player can try another name.
    if (WidgetManager* manager = mList->mManager) manager->GiveFocus(mList);
    auto* renamer = gToviApp ? dynamic_cast<EditDialog*>(gToviApp->GetDialog(kRenamePrompt)) : nullptr;
    if (!renamer) return true;
    const std::string from = actOn;
    std::string to = renamer->GetText();
    // Names differing only in case count as the same, so changing "Shot" to "shot" does nothing.
    if (from.empty() || to.empty() || EqualsIgnoringCase(from, to)) return true;
    to = ReplayFileList::UpperFirst(to);
    auto refuse = [this] {
        ShowPrompt(kErrorPrompt, "Rename Error", "There is already another replay with that name.", 3,
                   nullptr, nullptr);
        return false;
    };
    if (ReplayExists(to)) return refuse();
    // While a demo plays only the name field changes and no file is renamed.
    if (gToviApp && gToviApp->IsPlayingDemo()) {
        mNameField->SetContent(to, true);
    } else {
        switch (mFiles.Rename(from, to)) {
            case ReplayFileList::RenameResult::kRenamed:
                mNameField->SetContent(to, true);
                break;
            // The existence test above normally catches this; a clash found by the rename itself
            // gets the same refusal.
            case ReplayFileList::RenameResult::kTargetExists:
                return refuse();
            // Other results leave the name field as it was, and the rescan below shows the files
            // as they are.
            default:
                break;
        }
    }
    RescanAndRefresh();
    return true;
}

void ReplayFileDialog::DeleteSelected() {
    const std::string name = actOn;
    const std::string path = mFiles.PathOf(name);
    if (path.empty()) return;
    // The line is removed below even when its file has already gone.
    if (ReplayExists(name)) GetProgressFiles().Erase(path);
    for (int line = 0; line < mList->LineCount(); ++line) {
        if (!EqualsIgnoringCase(mList->LineAt(line), name)) continue;
        const bool wasSelected = mList->mSelected == line;
        mList->DeleteLine(line);
        if (wasSelected) SelectLine(mList->LineCount() > 0 ? std::max(line - 1, 0) : -1);
        break;
    }
    // The lines were edited in place, so the files are rescanned to bring mFiles back in step
    // without refilling the list.
    CopySelectionToName();
    ScanReplayFiles();
    RefreshScrollbar();
    OfferListButtons();
}

// ---- Prompts ----

void ReplayFileDialog::ShowPrompt(int id, const std::string& header, const std::string& text, int buttonMode,
                                  const char* yesLabel, const char* noLabel) {
    GlintDialog* prompt = host.PopUpDialog(id, true, header, text, buttonMode == 3 ? "OK" : "", buttonMode);
    // The host may return no dialog, and then there is nothing to label or place.
    if (!prompt) return;
    SetLabels(prompt, yesLabel, noLabel);
    PlacePrompt(prompt);
}

void ReplayFileDialog::PlacePrompt(GlintDialog* prompt) {
    // The prompt's foot rests on the Rename button's top, leaving the buttons in view. With the
    // button at 400 and no tuned offset, a height of 150 gives 250; a height of 420 gives -20,
    // which is raised to 10 and then to the dialog's own top if that is lower on the screen.
    int y = mRenameButton->mY - prompt->mHeight - M(0);
    if (y < 10) y = 10;
    if (y < mY) y = mY;
    prompt->MoveTo(prompt->mX, y);
    prompt->SlideIn(1);
}

void ReplayFileDialog::CloseFileDialog() {
    // Both OK and Cancel finish here, so the board's pause ends with the dialog.
    host.CloseDialog(kId);
    if (board) board->SetPaused(false);
}

// ---- Layout and paint ----

void ReplayFileDialog::SetBounds(int x, int y, int width, int height) {
    GlintDialog::SetBounds(x, y, width, height);
    // Everything below is placed from these two buttons, directly or through one another.
    if (!mYesButton || !mNoButton) return;
    // The controls are the manager's own widgets: screen coordinates.
    mRenameButton->SetBounds(mYesButton->mX, mYesButton->mY + M(0) - mYesButton->mHeight, mYesButton->mWidth,
                             mYesButton->mHeight);
    mDeleteButton->SetBounds(mNoButton->mX, mNoButton->mY + M(0) - mNoButton->mHeight, mNoButton->mWidth,
                             mNoButton->mHeight);
    // The list's frame, the name field's frame and the buttons share one column's edges; the
    // field starts right of its word.
    const int columnLeft = mRenameButton->mX, columnRight = mDeleteButton->mX + mDeleteButton->mWidth;
    const int fieldLeft = columnLeft + 65;
    // The layout runs upwards: the buttons fix the name field, the field fixes the sort box, and
    // the list takes whatever height is left.
    const int fieldBottom = mRenameButton->mY - kFrameEdge + M(-6);
    mNameField->SetBounds(fieldLeft, fieldBottom - mNameField->mHeight, columnRight - kFrameEdge - fieldLeft,
                          mNameField->mHeight);
    mSortByDate->SetBounds(x + (width - mSortByDate->mWidth) / 2,
                           mNameField->mY + M(-20) - mSortByDate->mHeight, mSortByDate->mWidth,
                           mSortByDate->mHeight);
    const int top = ContentTop();
    // With the field at 400 and a box 20 high, the box sits at 360 and the list ends at 350;
    // without the box it ends at 380. The maximum below keeps a very low dialog from giving a
    // negative height.
    const int bottom = mSortByDate->mVisible ? mSortByDate->mY - M(10) : mNameField->mY - M(20);
    const int listHeight = std::max(0, bottom - top);
    PlaceFramedList(mList, mScrollbar, mFrame, columnLeft + kFrameEdge, top, columnRight - columnLeft - 2 * kFrameEdge,
                    listHeight);
}

int ReplayFileDialog::HeightForWidth(int width) {
    // Adds 260 for the list and name field, and 80 more for a visible sort box.
    return GlintDialog::HeightForWidth(width) + M(260) + (mSortByDate->mVisible ? M(80) : 0);
}

void ReplayFileDialog::Paint(Graphics* g) {
    GlintDialog::Paint(g);
    if (Font* font = SkinFont("FONT_PLAIN"); font && mYesButton) {
        g->SetFont(font);
        g->SetColor(Color::ColorRGB(255, 255, 255));
        // Painting is relative to the dialog while the controls hold screen coordinates, hence the
        // subtraction of mX and mY.
        g->DrawText("Name", mYesButton->mX - mX, mNameField->mY + mNameField->mHeight - 4 - mY);
    }
    DrawTextBoxFrame(g, mNameField);
}

void ReplayFileDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    AttachDialogControls(this, manager, Controls(), false);
    // The name field has the keys in both modes (the list takes none): typing finds a line, Enter
    // is OK and Escape is Cancel.
    manager->GiveFocus(mNameField);
}

void ReplayFileDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, Controls());
}

void ReplayFileDialog::OnZOrderChanged() {
    // The controls are not children of the dialog, so they must be raised after it or it would
    // cover them.
    GlintDialog::OnZOrderChanged();
    RaiseDialogControls(this, Controls());
}

// ---- Input ----

void ReplayFileDialog::OnButtonRelease(int id) {
    switch (id) {
        // Rename and Delete act on the replay the name field names, else on the one chosen last in
        // the list: a new name typed in the field leaves the list but keeps the player's choice, and
        // Rename offers the typed name for it. With neither, the player is asked to choose one.
        case kRenameButton:
            // The target is fixed now and kept until the prompt is answered, so the name confirmed
            // is the name acted on.
            actOn = ReplayToActOn();
            if (actOn.empty()) {
                AskForAReplay(mRenameButton->mLabel);
            } else {
                auto* renamer = TOVI_NEW EditDialog(kRenamePrompt, "Rename Replay", false);
                renamer->SetText(Name().empty() || EqualsIgnoringCase(Name(), actOn) ? actOn : Name());
                PositionDialog(renamer, 350, false, -1);
                if (gToviApp) gToviApp->AddDialogWithId(kRenamePrompt, renamer);
                PlacePrompt(renamer);
                // With no application to take the dialog over, it is still owned here.
                if (!gToviApp) delete renamer;
            }
            break;
        case kDeleteButton:
            actOn = ReplayToActOn();
            if (actOn.empty())
                AskForAReplay(mDeleteButton->mLabel);
            else
                ShowPrompt(kDeletePrompt, "Delete Replay?", "Are you sure you want to delete " + actOn + "?", 1,
                           "Delete", "Cancel");
            break;
        case kYesButton:
            mResult = id;
            pendingAskSaveAll = askSaveAll;
            if (Commit(false)) CloseFileDialog();
            break;
        case kNoButton: {
            mResult = id;
            // Worked out before closing, then acted on once the dialog is closed and the board
            // unpaused.
            const bool toMainMenu = board && board->replayFileView && !saveMode;
            CloseFileDialog();
            if (toMainMenu) host.ShowMainMenu();
            break;
        }
        default:
            break;
    }
}

void ReplayFileDialog::OnLineClicked(int, int line, int clicks) {
    SelectLine(line);
    CopySelectionToName();
    PlayAppSound(SkinSound("SOUND_BUTTON1"));
    // The line's name is already in the field by now, so a double click commits exactly that
    // replay.
    if (clicks == 2) OnButtonRelease(kYesButton);
}

void ReplayFileDialog::OnEditEntered(int, const std::string&) {
    OnButtonRelease(kYesButton);
}

bool ReplayFileDialog::AllowChar(int, char ch) {
    // True when the character may land at the start of the name: the field is empty, the caret is
    // there, or the selection reaches it. With "Shot" selected from 0 to 4, typing replaces it
    // all, so the first-character rule applies.
    const bool first = mNameField->mText.empty() || mNameField->mAnchor == 0 || mNameField->mCaret == 0;
    return ReplayFileList::AllowChar(ch, first);
}

void ReplayFileDialog::OnDialogButtonRelease(int dialogId, int buttonId) {
    const bool yes = buttonId == kYesButton;
    switch (dialogId) {
        case kId:
            OnButtonRelease(buttonId);
            return;
        case kDeletePrompt:
            if (yes) DeleteSelected();
            break;
        case kRenamePrompt:
            // A refused rename returns without closing its prompt, which keeps the typed text for
            // correction.
            if (yes && !RenameSelected()) return;
            break;
        case kOverwritePrompt:
        case kSaveAllPrompt:
            if (dialogId == kSaveAllPrompt && yes) selection = -2;
            // Either answer to the save-all question goes on to save, no meaning the single shot;
            // an overwrite goes on only with yes. If Commit stops again, just this prompt is
            // closed, below.
            if ((yes || dialogId == kSaveAllPrompt) && Commit(true)) {
                if (gToviApp) gToviApp->KillDialogById(dialogId);
                CloseFileDialog();
                return;
            }
            break;
        default:
            break;
    }
    host.CloseDialog(dialogId);
}

// Stores the choice in the profile and sorts the entries already scanned; the folder is not read
// again.
void ReplayFileDialog::OnCheckChanged(int id, bool checked) {
    if (id != kSortBox) return;
    if (PlayerInfo* profile = host.CurrentPlayer()) {
        profile->mReplaysByDate = checked;
        profile->mChanged = true;
    }
    RefreshList();
    Invalidate();
}

}  // namespace Tovi
