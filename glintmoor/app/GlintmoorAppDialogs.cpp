// The application's own dialogs: the confirmations, the options, the player roster and the name
// dialogs, and the one dispatcher that every dialog result of the framework reaches.
#include <algorithm>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/PlayFieldImageMaker.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "glintmoor/screens/ReplayFileDialog.h"
#include "glintmoor/screens/SlotMachineDialog.h"
#include "glintmoor/screens/StageDialog.h"
#include "glintmoor/screens/UserDialog.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/SoundInstance.h"
#include "tovi/widgets/SoundManager.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// Shared by the two handlers that can be refused a name, NewUserDialogClosed and
// RenameUserDialogClosed.
const char* const kNameConflict = "Name Conflict";
const char* const kNameConflictText =
    "The name you entered is already being used.  Please enter a unique player name.";
// How often the leave question is asked before the game leaves without it, and where the
// count stops.
constexpr int kLeaveNoticeLimit = 3;
constexpr int kLeaveNoticeMost = 255;

// A null label leaves the button's own text, and a null dialog or a dialog lacking that button is
// passed over, so callers need not check first.
void SetButtonLabels(Dialog* dialog, const char* yes, const char* no) {
    if (!dialog) return;
    if (yes && dialog->mYesButton) dialog->mYesButton->mLabel = yes;
    if (no && dialog->mNoButton) dialog->mNoButton->mLabel = no;
}

}  // namespace

// Returns null when the framework's dialog is not a GlintDialog; such a dialog is still shown, but
// does not slide. The slide has already begun on return, so callers that move the dialog
// afterwards call SlideIn again from the new place.
GlintDialog* GlintmoorApp::PopUpDialog(int id, bool modal, const std::string& header,
                                       const std::string& lines, const std::string& footer, int buttonMode) {
    auto* dialog = dynamic_cast<GlintDialog*>(ShowDialog(id, modal, header, lines, footer, buttonMode));
    if (dialog) dialog->SlideIn(1);
    return dialog;
}

// A GlintDialog leaves by sliding out, any other kind is removed at once. An id with no open
// dialog does nothing and gives null, which lets the result handlers call this without knowing
// whether their question was ever shown.
Dialog* GlintmoorApp::CloseDialog(int id) {
    Dialog* dialog = GetDialog(id);
    if (auto* glint = dynamic_cast<GlintDialog*>(dialog))
        glint->SlideOut(true);
    else if (dialog)
        KillDialogById(id);
    return dialog;
}

void GlintmoorApp::ConfirmQuit() {
    GlintDialog* dialog =
        PopUpDialog(kQuitDialog, true, "Quit Zubo?", "Are you sure you want to\nquit the game?", "", 1);
    if (dialog) dialog->mHangingConnector = true;
}

void GlintmoorApp::ConfirmRestartAdventure() {
    // A tuning text is read back from its one source line.
    // clang-format off
    const char* text = M("Are you sure that you want to ^00FF00^RESTART ADVENTURE?^oldclr^\n\nThis will put you all the way back to the first level and reset your score to zero.");
    // clang-format on
    GlintDialog* dialog = PopUpDialog(kRestartAdventureDialog, true, "Restart Adventure?", text, "", 2);
    if (!dialog) return;
    SetButtonLabels(dialog, M("Restart Adventure"), nullptr);
    dialog->mLinesAlign = M(-1);
    // PopUpDialog placed the dialog before its label and alignment were changed, so it is placed
    // again here and the slide restarted.
    PositionDialog(dialog, M(460), false, -1);
    dialog->SlideIn(1);
}

// The name goes into the text and nowhere else: on yes, DeleteUserDialogClosed deletes the name
// selected in the roster at that moment. The caller should therefore pass the roster's selected
// name.
void GlintmoorApp::ConfirmDeleteUser(const std::string& name) {
    KillDialogById(kDeleteUserDialog);
    Dialog* dialog =
        PopUpDialog(kDeleteUserDialog, true, "Delete User?",
                    "This will permanently remove '" + name + "' from the player roster!", "", 1);
    SetButtonLabels(dialog, "Delete", "Cancel");
}

namespace {

// Puts the dialog's bottom edge at the bottom edge of the open options dialog's Main Menu button.
void AlignWithOptionsMainMenu(GlintDialog* dialog, Dialog* open) {
    auto* options = dynamic_cast<OptionsDialog*>(open);
    if (!options) return;
    GlintButton* button = options->mMainMenuButton;
    // The dialog keeps its x. With a button at y 400 that is 60 high and a dialog 200 high, the
    // dialog goes to y 260, and both end at 460. The dialog's height must be settled before this
    // runs.
    dialog->MoveTo(dialog->mX, button->mY + button->mHeight - dialog->mHeight);
}

}  // namespace

// The wording follows the game mode, with the new-level text for modes other than challenge and
// adventure. A y above zero is taken as the dialog's top; zero or less lines it up with the
// options dialog, if that is open.
void GlintmoorApp::ConfirmRestart(int y) {
    const char* header = "New Level?";
    const char* lines = "Are you sure that you want to pick a new level?";
    const char* label = "New Level";
    if (mGameMode == kChallengeMode) {
        header = "Restart Challenge?";
        lines = "Are you sure that you want to restart the challenge?";
        label = "Restart";
    } else if (mGameMode == kAdventureMode) {
        header = "Restart Level?";
        lines = "Are you sure that you want to restart the level?";
        label = "Restart";
    } else if (mBoard && !BoardHasGameToSave()) {
        // With nothing to lose the question is skipped and the yes path runs directly. Its call to
        // CloseDialog copes with there being no dialog.
        RestartDialogClosed(true);
        return;
    }
    GlintDialog* dialog = PopUpDialog(kRestartDialog, true, header, lines, "", 2);
    if (!dialog) return;
    SetButtonLabels(dialog, label, nullptr);
    if (y > 0)
        dialog->MoveTo(dialog->mX, y);
    else
        AlignWithOptionsMainMenu(dialog, GetDialog(kOptionsDialog));
    dialog->SlideIn(1);
}

void GlintmoorApp::AskLeaveGame() {
    // The question needs a board with a game to save, a fired shot and a current player whose
    // count is below the limit; if one of these fails, the game is left at once. With a limit of
    // 3, counts 0, 1 and 2 still ask and 3 does not. LeaveGameDialogClosed raises the count on a
    // yes, so cancelling does not use up a question.
    if (!mBoard || !BoardHasGameToSave() || !mCurrentPlayer ||
        mCurrentPlayer->mLeaveNoticeCount >= kLeaveNoticeLimit || !BoardHasFiredShot()) {
        LeaveGame();
        return;
    }
    GlintDialog* dialog =
        PopUpDialog(kLeaveGameDialog, true, "Leave Game?",
                    "Your game session will be saved upon leaving.  Do you want to continue?", "", 2);
    if (!dialog) return;
    SetButtonLabels(dialog, "Leave", nullptr);
    AlignWithOptionsMainMenu(dialog, GetDialog(kOptionsDialog));
    dialog->SlideIn(1);
}

void GlintmoorApp::ShowOptionsDialog() {
    // The matching release is at the end of ApplyOptions, which runs whether the options are
    // accepted or cancelled.
    SetBoardPaused(true);
    const bool inGame = mBoard != nullptr;
    auto* dialog = TOVI_NEW OptionsDialog(*this, inGame);
    // Wider when the labels of its boxes need it.
    PositionDialog(dialog, std::max(inGame ? M(440) : M(440), dialog->MinimumWidth()), false, -1);
    AddDialogWithId(kOptionsDialog, dialog);
    dialog->SlideIn(1);
}

void GlintmoorApp::ShowUserDialog() {
    KillDialogById(kUserDialog);
    auto* dialog = TOVI_NEW UserDialog(*this);
    PositionDialog(dialog, 400, false, -1);
    // The width and height come from the placing above; this call replaces just the corner,
    // putting the roster at 150, 60 instead of where PositionDialog left it.
    dialog->SetBounds(M(150), M(60), dialog->mWidth, dialog->mHeight);
    AddDialogWithId(kUserDialog, dialog);
    dialog->SlideIn(1);
}

void GlintmoorApp::ShowNewUserDialog() {
    KillDialogById(kNewUserDialog);
    // The last argument tells the dialog whether there is a current player to fall back on.
    // Without one, NewUserDialogClosed does not accept a cancel.
    auto* dialog = TOVI_NEW NewUserDialog(*this, false, true, mCurrentPlayer != nullptr);
    dialog->mForNewPlayer = true;
    // The certificate is centred on the screen wherever it is asked for: on a first start, and
    // from the players' roster over the main menu.
    const int width = dialog->PreferredWidth();
    // The height depends on the width, so the width has to be fixed first.
    const int height = dialog->HeightForWidth(width);
    dialog->SetBounds((mWidth - width) / 2, (mHeight - height) / 2, width, height);
    AddDialogWithId(kNewUserDialog, dialog);
    dialog->SlideIn(1);
    // The roster it was asked from hangs higher than the certificate reaches: it steps aside until
    // the certificate is cancelled.
    ShowRoster(false);
}

// Does nothing without an open roster or when it is already in the wanted state, so the new-player
// dialog can call it on a first start too. NewUserDialogClosed shows the roster again on cancel.
void GlintmoorApp::ShowRoster(bool shown) {
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialog));
    if (!roster || roster->mVisible == shown) return;
    roster->mVisible = shown;
    roster->InvalidateFull();
}

// The name merely fills the field. When the dialog is answered, RenameUserDialogClosed takes the
// old name from the roster's selection, so the roster has to be open still.
void GlintmoorApp::ShowRenameUserDialog(const std::string& name) {
    KillDialogById(kRenameUserDialog);
    auto* dialog = TOVI_NEW NewUserDialog(*this, true, false, true);
    dialog->SetInitialName(name);
    PositionDialog(dialog, dialog->PreferredWidth(), false, -1);
    AddDialogWithId(kRenameUserDialog, dialog);
    dialog->SlideIn(1);
}

void GlintmoorApp::ShowCharacterDialog(int y, bool slide) {
    KillDialogById(kCharacterDialogId);
    auto* dialog = TOVI_NEW CharacterDialog(*this);
    PositionDialog(dialog, dialog->mDuel ? M(520) : M(400), false, y);
    AddDialogWithId(kCharacterDialogId, dialog);
    // Holds the board while the choice is open; CharacterChoiceDone lifts the flag again. Removing
    // the dialog by another route must clear it as well.
    if (mBoard) mBoard->blockingDialog = true;
    if (slide) dialog->SlideIn(1);
}

// Tells whether the notice is on screen. The board's blocking flag is not set here, though
// OnDialogButtonRelease clears it once the notice is answered.
bool GlintmoorApp::ShowDuelRulesDialog(const std::string& lines, int width, bool slide) {
    KillDialogById(kDuelRulesDialog);
    auto* dialog =
        dynamic_cast<GlintDialog*>(ShowDialog(kDuelRulesDialog, false, "Duel Rules", "", "Continue", 3));
    if (!dialog) return false;
    dialog->mLinesAlign = -1;
    dialog->mHangingConnector = true;
    // The text is put in after creation but before PositionDialog, so that the placing works with
    // the real lines and not with the empty text given to ShowDialog.
    dialog->mLines = lines;
    PositionDialog(dialog, width, true, -1);
    if (slide) dialog->SlideIn(1);
    return true;
}

// The first open dialog in the order of the list takes the key and the search ends there, so a
// dialog further back never sees it. With none of them open the key is dropped.
void GlintmoorApp::KeyToHoldingDialog(char key) {
    // The duel rules come before the players' choice; the stage's introduction stands alone.
    for (int id : {int(kDuelRulesDialog), int(kCharacterDialogId), int(kStageDialogId)}) {
        if (Dialog* dialog = GetDialog(id)) {
            // 27 is the ASCII code of Escape. It is delivered as a key press, while other keys
            // arrive as typed characters.
            if (key == 27)
                dialog->OnKeyPress(int(Platform::VKey::Escape));
            else
                dialog->OnChar(key);
            return;
        }
    }
}

bool GlintmoorApp::IsDuel() {
    return mBoard && mBoard->logicMgr && mBoard->logicMgr->duel;
}

// On false, skill and character are left as the caller had them, so they must not be read without
// checking the result. Only the challenge's first opponent, index 0, is looked at.
bool GlintmoorApp::ChallengeOpponent(int& skill, int& character) {
    if (!mBoard || mBoard->gameMode != kChallengeMode || !mBoard->challenge) return false;
    const TrophyInfo::Opponent* opponent = mBoard->challenge->GetOpponent(0);
    if (!opponent) return false;
    skill = opponent->skill;
    character = opponent->character;
    return true;
}

bool GlintmoorApp::AwaitingCharacters() {
    return mBoard && mBoard->logicMgr && mBoard->logicMgr->state == LogicMgr::kStateLevelGoal;
}

int GlintmoorApp::PickedCharacter(int player) {
    // The mask keeps the index at 0 or 1: player 2 reads entry 0 and player 3 entry 1. Without a
    // board or its logic the result is 0, which a caller cannot tell from a stored 0.
    return mBoard && mBoard->logicMgr ? mBoard->logicMgr->character[player & 1] : 0;
}

void GlintmoorApp::SetupPlayers(bool selectionChanged) {
    // The choice just stored in the profile: the board's players take it now.
    if (mBoard) mBoard->SetupPlayers(selectionChanged);
}

// Lifts the hold that ShowCharacterDialog placed on the board. The dialog itself is not closed
// here.
void GlintmoorApp::CharacterChoiceDone() {
    if (!mBoard) return;
    mBoard->blockingDialog = false;
}

// Without a sound manager, or when it gives no instance, the voice is simply left out.
void GlintmoorApp::PlayVoice(int soundResourceId) {
    // Played once; the instance goes when it ends.
    if (SoundInstance* voice = mSoundManager ? mSoundManager->NewInstance(soundResourceId) : nullptr)
        voice->Play(false, true);
}

// The caller builds the dialog; here it replaces an earlier one under the same id, so at most one
// name dialog is registered at a time.
void GlintmoorApp::ShowNameDialog(Dialog* dialog) {
    KillDialogById(CharacterDialog::kNameDialogId);
    AddDialogWithId(CharacterDialog::kNameDialogId, dialog);
}

void GlintmoorApp::OnDialogButtonRelease(int dialogId, int buttonId) {
    // Whatever is not the yes button counts as no. The replay dialogs are the exception: they are
    // handed the button id itself.
    const bool yes = buttonId == Dialog::kYesButton;
    switch (dialogId) {
        case kDeleteUserDialog:
            DeleteUserDialogClosed(yes);
            break;
        case kLeaveGameDialog:
            LeaveGameDialogClosed(yes);
            break;
        case kQuitDialog:
            QuitDialogClosed(yes);
            break;
        case kRestartDialog:
            RestartDialogClosed(yes);
            break;
        case kRestartAdventureDialog:
            RestartAdventureDialogClosed(yes);
            break;
        case kNewUserDialog:
            NewUserDialogClosed(yes);
            break;
        case kEnterYourNameDialog:
        case kRenameConflictDialog:
            // The name field below has the keys again.
            CloseDialog(dialogId);
            break;
        case kDuelRulesDialog:
            CloseDialog(kDuelRulesDialog);
            // The board's play waited for the notice.
            if (mBoard) mBoard->blockingDialog = false;
            break;
        case kEnterNameDialog:
            EnterNameDialogClosed();
            break;
        case kOptionsDialog:
            // No still has to go through ApplyOptions, because that is where the dialog is closed
            // and the board's pause ended.
            ApplyOptions(yes, true);
            break;
        case kRenameUserDialog:
            RenameUserDialogClosed(yes);
            break;
        case kUserDialog:
            UserDialogClosed(yes);
            break;
        case ReplayFileDialog::kId:
        case ReplayFileDialog::kDeletePrompt:
        case ReplayFileDialog::kRenamePrompt:
        case ReplayFileDialog::kErrorPrompt:
        case ReplayFileDialog::kOverwritePrompt:
        case ReplayFileDialog::kSaveAllPrompt:
            ReplayFileDialogAnswered(dialogId, buttonId);
            break;
        case kPlayerNoticeDialog:
            PlayerNoticeClosed();
            break;
        case kLoadErrorDialog:
            LoadErrorClosed();
            break;
        case kNoticeDialog:
        case kReplayLoadErrorDialog:
            // Removed at once, not slid out, so the notice is gone before the board resumes.
            KillDialogById(dialogId);
            ResumeBoardAfterNotice();
            break;
        // Dialogs without a case of their own need nothing more than closing, whichever button was
        // used.
        default:
            CloseDialog(dialogId);
            break;
    }
}

void GlintmoorApp::QuitDialogClosed(bool yes) {
    if (!yes) {
        CloseDialog(kQuitDialog);
        return;
    }
    // Shutdown follows directly, so the dialog is removed without a slide.
    KillDialogById(kQuitDialog);
    Shutdown();
}

void GlintmoorApp::RestartAdventureDialogClosed(bool yes) {
    CloseDialog(kRestartAdventureDialog);
    if (!yes || !mCurrentPlayer) return;
    mCurrentPlayer->RestartAdventure();
    // All the way back to the first level: the level left half played in the old adventure is
    // not played on (its saved game goes), and the position the main menu set is the new one.
    mCurrentPlayer->DeleteSaveGame(kAdventureMode);
    // The stage and level are read after RestartAdventure has changed them; read earlier, they
    // would be the old position. The saved game must also be gone before PlayOrContinue below,
    // which might otherwise take it up.
    SetCurrentLevel(mCurrentPlayer->mAdventureStage, mCurrentPlayer->mAdventureLevel);
    if (mAdventureScreen) mAdventureScreen->PlayOrContinue();
}

void GlintmoorApp::RestartDialogClosed(bool yes) {
    CloseDialog(kRestartDialog);
    if (!yes || !mBoard) return;
    // The restart may have been asked from the in-game options: their settings are taken over and
    // the dialog closed before the level changes. With no options open this does nothing.
    ApplyOptions(true, true);
    switch (mGameMode) {
        // These two modes go back to choosing a level, so the present game is given up first. The
        // others start again on the board: a challenge after its progress is reset, the rest
        // directly.
        case kQuickPlayMode:
        case kDuelMode:
            AbandonBoardGame();
            ShowLevelScreen(false);
            break;
        case kChallengeMode:
            ResetBoardChallenge();
            StartBoardLevel();
            break;
        default:
            StartBoardLevel();
            break;
    }
}

void GlintmoorApp::LeaveGameDialogClosed(bool yes) {
    CloseDialog(kLeaveGameDialog);
    if (!yes) return;
    // Counted on yes alone. After three confirmed leaves the count is 3, and AskLeaveGame stops
    // asking. Marking the profile as changed is what lets SaveIfChanged write the new count.
    if (mCurrentPlayer && mCurrentPlayer->mLeaveNoticeCount < kLeaveNoticeMost) {
        ++mCurrentPlayer->mLeaveNoticeCount;
        mCurrentPlayer->mChanged = true;
    }
    LeaveGame();
}

void GlintmoorApp::EnterNameDialogClosed() {
    auto* dialog = dynamic_cast<EditDialog*>(GetDialog(kEnterNameDialog));
    if (!dialog) return;
    const std::string text = dialog->GetText();
    // An empty entry leaves the score's name as it was, and the dialog closes all the same.
    if (!text.empty()) SetBoardHighScoreName(text);
    CloseDialog(kEnterNameDialog);
}

// With apply false the boxes are ignored, but the dialog still goes and the board's pause still
// ends. With slide false it is removed immediately. When no options dialog is open nothing
// happens, the pause included.
void GlintmoorApp::ApplyOptions(bool apply, bool slide) {
    auto* options = dynamic_cast<OptionsDialog*>(GetDialog(kOptionsDialog));
    if (!options) return;
    if (apply) {
        const bool colourBlind = options->mColorblind->IsTicked();
        // The first argument is the opposite of the full-screen box, so an unticked box passes
        // true.
        SwitchScreenMode(!options->mFullscreen->IsTicked(), options->m3D->IsTicked(), false);
        SetCustomCursors(options->mCustomCursors->IsTicked());
        // Compared with the value the dialog showed, so a box left alone does not set the scaling
        // again.
        if (options->mSmoothScaling->IsTicked() != options->mSmoothScalingShown)
            SetSmoothScaling(options->mSmoothScaling->IsTicked());
        if (mCurrentPlayer) mCurrentPlayer->SetColorblindMode(colourBlind);
        // The board's brick pictures are rebuilt only when SetColourBlindMode reports true. It
        // returns false while loading is under way, and then the board is not touched, though the
        // player's profile already has the choice.
        if (SetColourBlindMode(colourBlind)) RebuildBoardBrickImages();
        ResetUpdateBacklog(false);
    }
    if (slide)
        options->SlideOut(true);
    else
        KillDialogById(kOptionsDialog);
    SetBoardPaused(false);
}

void GlintmoorApp::UserDialogClosed(bool yes) {
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialog));
    if (!roster) return;
    if (yes) {
        // The player being left is written out before the switch, while mCurrentPlayer still
        // points to that profile.
        if (mCurrentPlayer) mCurrentPlayer->SaveIfChanged();
        // A name that selects no profile leaves the current player in place; the roster closes
        // either way.
        if (PlayerInfo* chosen = mProfileMgr.SelectByName(roster->GetSelectedName())) {
            mCurrentPlayer = chosen;
            if (mWidgetManager) mWidgetManager->InvalidateSubtree();
            if (mMainMenu) mMainMenu->RefreshProgress();
            RaiseMachineProgress();
        }
    }
    CloseDialog(kUserDialog);
}

void GlintmoorApp::DeleteUserDialogClosed(bool yes) {
    CloseDialog(kDeleteUserDialog);
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialog));
    if (!yes || !roster) return;
    const std::string name = roster->GetSelectedName();
    // The profile itself is compared: names match without regard to letter case.
    if (mCurrentPlayer && mProfileMgr.Find(name) == mCurrentPlayer) mCurrentPlayer = nullptr;
    mProfileMgr.DeleteProfile(name);
    roster->RemoveSelectedName();
    if (!mCurrentPlayer) {
        // RemoveSelectedName has run, so the roster's selection is now a remaining entry, if there
        // is one. That player follows the deleted one; failing that, the first profile does.
        mCurrentPlayer = mProfileMgr.SelectByName(roster->GetSelectedName());
        if (!mCurrentPlayer) mCurrentPlayer = mProfileMgr.SelectFirst();
    }
    mProfileMgr.Save();
    // No profile is left at all. The name dialog opened here cannot be cancelled, because there is
    // no current player.
    if (!mCurrentPlayer) ShowNewUserDialog();
    if (mWidgetManager) mWidgetManager->InvalidateSubtree();
    if (mMainMenu) mMainMenu->RefreshProgress();
}

void GlintmoorApp::NewUserDialogClosed(bool yes) {
    auto* dialog = dynamic_cast<NewUserDialog*>(GetDialog(kNewUserDialog));
    if (!dialog) return;
    const std::string name = dialog->GetCleanName();
    // Yes needs a name, and no needs a current player to return to. So an empty name with yes, or
    // a cancel on a first start, brings the notice and keeps the name dialog open; a cancel with a
    // player present goes on to close it.
    if ((yes && name.empty()) || (!mCurrentPlayer && (!yes || name.empty()))) {
        PopUpDialog(
            kEnterYourNameDialog, true, "Enter Your Name",
            "Please enter your name to create a new user profile for storing high score data and game "
            "progress.",
            "OK", 3);
        return;
    }
    if (!yes) {
        CloseDialog(kNewUserDialog);
        ShowRoster(true);
        return;
    }
    // The name is copied before CreateProfile, because that call may remove the current profile
    // and its name with it.
    const std::string previousName = mCurrentPlayer ? mCurrentPlayer->mName : std::string();
    PlayerInfo* created = mProfileMgr.CreateProfile(name);
    if (!created) {
        PopUpDialog(kEnterYourNameDialog, true, kNameConflict, kNameConflictText, "OK", 3);
        return;
    }
    // Making room for the new profile may have removed the least recently used one.
    if (mCurrentPlayer && mProfileMgr.Find(previousName) != mCurrentPlayer) mCurrentPlayer = nullptr;
    mProfileMgr.Save();
    if (mCurrentPlayer) mCurrentPlayer->SaveIfChanged();
    mCurrentPlayer = created;
    // Filled from the first name given and kept from then on; later players do not replace it.
    if (mUserStats.mName.empty()) mUserStats.mName = name;
    if (mWidgetManager) mWidgetManager->InvalidateSubtree();
    // A certificate stays open here while its stamp begins, so neither it nor the hidden roster is
    // closed by this handler. The plain dialog closes together with the roster.
    if (dialog->mCertificate) {
        dialog->StartStamp();
    } else {
        CloseDialog(kUserDialog);
        CloseDialog(kNewUserDialog);
    }
    if (mMainMenu) mMainMenu->RefreshProgress();
}

void GlintmoorApp::RenameUserDialogClosed(bool yes) {
    if (!yes) {
        CloseDialog(kRenameUserDialog);
        return;
    }
    auto* roster = dynamic_cast<UserDialog*>(GetDialog(kUserDialog));
    auto* dialog = dynamic_cast<NewUserDialog*>(GetDialog(kRenameUserDialog));
    if (!roster || !dialog) return;
    const std::string oldName = roster->GetSelectedName();
    const std::string newName = dialog->GetCleanName();
    // An empty name is ignored without a notice, and the dialog stays open for another try.
    if (newName.empty()) return;
    if (mCurrentPlayer) mCurrentPlayer->SaveIfChanged();
    // A lookup only: selecting would stamp the profile as used.
    const bool wasCurrent = mCurrentPlayer && mProfileMgr.Find(oldName) == mCurrentPlayer;
    // A refused name changes nothing in the roster, and the rename dialog remains beneath the
    // notice so another can be entered.
    if (!mProfileMgr.RenameProfile(oldName, newName)) {
        PopUpDialog(kRenameConflictDialog, true, kNameConflict, kNameConflictText, "OK", 3);
        return;
    }
    mProfileMgr.Save();
    if (wasCurrent) mCurrentPlayer = mProfileMgr.Find(newName);
    roster->RenameSelected(newName);
    if (mWidgetManager) mWidgetManager->InvalidateSubtree();
    CloseDialog(kRenameUserDialog);
}

void GlintmoorApp::SetLoadingStartCountdown(int ticks) {
    if (mLoadingScreen) mLoadingScreen->mStartCountdown = ticks;
}

void GlintmoorApp::LeaveGame() {
    // The main menu applies and closes the in-game options as the board goes.
    ShowMainMenu();
}

bool GlintmoorApp::SetColourBlindMode(bool on) {
    // The loading thread prepares the images at its end; until then they are not touched here.
    if (!mResourceManager || (mLoadingTotal > 0 && !mLoadingFinished)) return false;
    // The maker is a temporary that works on the application's own images, so the change outlasts
    // it. Its result tells ApplyOptions whether the board's pictures must follow.
    return PlayFieldImageMaker(*mResourceManager, mPlayFieldImages).SetColourBlindMode(on);
}

// ---- The end of the board's level ----

void GlintmoorApp::OpenNameEntry(const std::string& name) {
    KillDialogById(kEnterNameDialog);
    auto* dialog = TOVI_NEW EditDialog(kEnterNameDialog, "Enter Name", true);
    dialog->SetText(name);
    const int w = M(250);
    const int h = dialog->HeightForWidth(w);
    // At the default width of 250, x 275 centres the entry on an 800 wide screen: 275 + 250 + 275.
    // Another width would need another x. Vertically it is centred on 300, so a height of 120
    // spans 240 to 360.
    dialog->SetBounds(275, 300 - h / 2, w, h);
    AddDialogWithId(kEnterNameDialog, dialog);
}

void GlintmoorApp::OpenStageDialog(int y, bool slide) {
    if (!mBoard) return;
    KillDialogById(kStageDialogId);
    auto* dialog = TOVI_NEW StageDialog(mBoard);
    // Centred across a width of 800: a dialog 500 wide starts at x 150. The caller decides the
    // height on the screen.
    dialog->SetBounds((800 - dialog->mWidth) / 2, y, dialog->mWidth, dialog->mHeight);
    AddDialogWithId(kStageDialogId, dialog);
    if (slide) dialog->SlideIn(1);
    if (mWidgetManager) mWidgetManager->LendFocus(dialog);
}

void GlintmoorApp::PlaySoundNamed(const std::string& name) {
    const int id = SoundId(name);
    // A negative id means there is no such sound, and the request passes silently.
    if (id >= 0) PlaySound(id);
}

void GlintmoorApp::SetBoardHighScoreName(const std::string& name) {
    if (!mBoard) return;
    mBoard->endLevelDialog->SetHighScoreName(name);
    // The list was written when the score went in; the name would otherwise be lost at exit.
    mHighScoreMgr.Save();
    mBoard->endLevelDialog->Invalidate();
}

// ---- The powers ----

int GlintmoorApp::FlipperHintCount() {
    return mCurrentPlayer ? mCurrentPlayer->mFlipHintCount : 0;
}

void GlintmoorApp::CountFlipperHint() {
    if (!mCurrentPlayer) return;
    // The count stops at 100: 99 becomes 100, and 100 stays 100.
    mCurrentPlayer->mFlipHintCount = std::min(mCurrentPlayer->mFlipHintCount + 1, 100);
    mCurrentPlayer->mChanged = true;
}

bool GlintmoorApp::ShowSlotMachine(Board* board, Ball* ball, PhysObj* peg) {
    KillDialogById(SlotMachineDialog::kId);
    auto* dialog = TOVI_NEW SlotMachineDialog(board, ball, peg);
    // The dialog asks for the focus state through this call each time, so it sees the present
    // value and not the one from its creation. It captures the application, which must outlive the
    // dialog.
    dialog->hasFocus = [this] { return mHasFocus; };
    dialog->SetBounds((800 - dialog->mWidth) / 2, M(140), dialog->mWidth, dialog->mHeight);
    AddDialogWithId(SlotMachineDialog::kId, dialog);
    dialog->SlideIn(1);
    return true;
}

}  // namespace Tovi
