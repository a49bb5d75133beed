/*
 * Runs the application's dialogs end to end: a test opens a dialog on a DialogApp, hands a button
 * id straight to OnDialogButtonRelease or to the dialog itself, and reads the result from the
 * application, its board, the player list on disk or the settings. Players have to be made before
 * a dialog that needs a current one. The scratch folder belongs to the fixture and the DialogApp
 * to the test body, so several applications in one test share the same files, which is how a
 * restart is imitated. Closed dialogs are deleted later, so a test that reopens them may call
 * Settle in between.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintSlider.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "glintmoor/screens/UserDialog.h"
#include "support/TempDir.h"
#include "../../tovi/platform/sdl/ScopedVideo.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

constexpr int kYes = Dialog::kYesButton;
constexpr int kNo = Dialog::kNoButton;

// The application with its real board and screens. Player files go to the test's scratch folder;
// settings go under a key of the test's own.
class DialogApp : public GlintmoorApp {
public:
    // The key is set before a test can load or save settings, so nothing is read from the game's
    // own. Two applications given the same key share what was saved, which the options and scaling
    // tests use to check a second start.
    explicit DialogApp(const char* key = "Test\\Dialogs") { mRegistryKey = key; }
    // This body runs while the widget manager and the fonts below still exist, so the last dialogs
    // finish sliding and are deleted before the base class is torn down.
    ~DialogApp() override { Settle(); }

    // Lets the slides end and the dialogs that left be deleted.
    void Settle() {
        // The updates come first because a dialog whose slide ends here is only queued for
        // deletion; the call after the loop then deletes it. In the other order it would stay
        // pending until the next Settle.
        for (int i = 0; i < 100; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    // Profiles made and saved, the named one current.
    void MakePlayers(std::initializer_list<const char*> names, const char* current) {
        // Each player is saved to a file of its own and the list of names to another by the
        // manager's Save below. Both are needed: NamesOnDisk reads the list, while the deletion
        // test looks for the player's own file.
        for (const char* name : names) mProfileMgr.CreateProfile(name)->Save();
        // A failed assertion in a helper leaves only the helper, so the test would go on without
        // the current player being set.
        ASSERT_TRUE(mProfileMgr.Save());
        mCurrentPlayer = current ? mProfileMgr.Find(current) : nullptr;
    }
    // An empty string stands for "no such dialog open", so one comparison checks either the title
    // or the absence of the dialog.
    std::string Header(int id) {
        Dialog* dialog = GetDialog(id);
        return dialog ? dialog->mHeader : std::string();
    }
    // What the list file on disk holds.
    static std::vector<std::string> NamesOnDisk() {
        // A second manager reads the file, so the answer does not depend on what the application
        // holds in memory. The names come in the manager's order, which the expected lists take to
        // be alphabetical.
        ProfileMgr fresh;
        fresh.Load();
        std::vector<std::string> names;
        for (const auto& [name, profile] : fresh.Profiles()) names.push_back(name);
        return names;
    }

    // A board shown in quick play with a game worth keeping (a score) and, when asked, a shot
    // fired by the player.
    Board* ShowGameBoard(bool gameToSave, bool firedShot) {
        // The application and the board each hold a mode, so both are set to 2 here. A test that
        // wants another mode must change it after this call, or it is overwritten.
        mGameMode = 2;
        ShowBoard(false);
        mBoard->gameMode = 2;
        // The score and the shot count are written straight in, without playing. Score 0 with one
        // shot gives a game under way that has not banked any points.
        mBoard->logicMgr->score[0] = gameToSave ? 1500 : 0;
        mBoard->logicMgr->shotStats[0].mShots = firedShot ? 1 : 0;
        return mBoard;
    }

    ZuboTest::ScopedTestFonts fonts;
    using GlintmoorApp::DrainWindowMessages;
};

// Player files and the list go to one scratch folder for the whole test.
class GlintmoorAppDialogs : public testing::Test {
protected:
    ZuboTest::ScopedRoots roots;
};

// Every row opens a dialog on a fresh application, answers it, and describes what happened as one
// line of words. The comparison is exact, so an unexpected side effect fails the row just as a
// missing one does.
TEST_F(GlintmoorAppDialogs, TheDispatcherActsByDialogIdAndButton) {
    // The words of an outcome must stand in the order of the note calls below, one space apart.
    // "quit" without "board" means that the board is gone as well.
    struct Case {
        int id, button, mode;
        const char* outcome;
    } cases[] = {
        {5, kYes, 1, "quit"},
        {5, kNo, 1, "board"},
        {7, kYes, 1, "board adventure-restarted"},
        {7, kNo, 1, "board"},
        {6, kYes, 2, "level-screen"},
        {6, kYes, 3, "level-screen"},
        // A level started anew runs at once: nothing holds or pauses it.
        {6, kYes, 4, "board level-started challenge-from-first play-released resumed"},
        {6, kYes, 1, "board level-started play-released resumed"},
        {6, kNo, 2, "board"},
        {4, kYes, 1, "main-menu"},
        {4, kNo, 1, "board"},
        {11, kNo, 1, "board play-released"},
        {24, kYes, 1, "board resumed"},
        {31, kNo, 1, "board resumed"},
        {40, kYes, 1, "board"},  // not in the table: it only closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.id << " button " << c.button << " mode " << c.mode);
        DialogApp app;
        app.MakePlayers({"Wren"}, "Wren");
        // The starting values differ from what an answer would set: stage 2 against 0 after a
        // restart, notice count 1 against 2 after leaving, challenge index 2 against 0. The board
        // also starts blocked and paused, so that a release shows.
        app.mCurrentPlayer->mAdventureStage = 2;
        app.mCurrentPlayer->mLeaveNoticeCount = 1;
        Board* board = app.ShowGameBoard(false, false);
        // Replaces the mode 2 that ShowGameBoard has just set, in the application and on the
        // board, so the order of these lines matters.
        app.mGameMode = c.mode;
        board->gameMode = c.mode;
        board->challengeLevelIndex = 2;
        board->blockingDialog = true;
        board->SetPaused(true);
        const int attempts = board->levelAttempts;
        app.PopUpDialog(c.id, true, "Question", "", "", 1);
        app.OnDialogButtonRelease(c.id, c.button);

        // What the answer led to, read from the application and its board.
        std::string outcome;
        // Adds a word with a space before it unless it is the first: "board" and then "resumed"
        // gives "board resumed".
        const auto note = [&](bool happened, const char* what) {
            if (happened) outcome += (outcome.empty() ? "" : " ") + std::string(what);
        };
        note(app.mQuit, "quit");
        note(app.mLevelScreen != nullptr, "level-screen");
        note(app.mMainMenu != nullptr, "main-menu");
        note(app.mBoard != nullptr, "board");
        // The board is read only while it is still the application's own. After an answer that
        // leads to the main menu or the level screen the pointer may no longer be valid.
        if (app.mBoard == board) {
            note(app.mCurrentPlayer->mAdventureStage == 0, "adventure-restarted");
            note(board->levelAttempts > attempts, "level-started");
            note(board->challengeLevelNumber == 1 && board->challengeLevelIndex == 0, "challenge-from-first");
            note(!board->blockingDialog, "play-released");
            note(!board->IsPaused(), "resumed");
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(app.GetDialog(c.id), nullptr);
        // Only Yes to dialog 4, leaving the game, counts the notice up from 1 to 2; the other rows
        // leave it at 1.
        EXPECT_EQ(app.mCurrentPlayer->mLeaveNoticeCount, c.id == 4 && c.button == kYes ? 2 : 1);
    }
}

TEST_F(GlintmoorAppDialogs, TheHighScoreNameAndTheOptionsReachTheBoard) {
    DialogApp app;
    Board* board = app.ShowGameBoard(true, true);
    HighScoreMgr::List* scores = app.mHighScoreMgr.GetScores("meadow_2");
    ASSERT_NE(scores, nullptr);
    // The typed name goes to the entry marked as the player's, found through the list that the
    // end-level dialog points to. The marked entry is the first, so that is where the name is
    // expected.
    scores->front().mIsPlayer = true;
    board->endLevelDialog->highScores = scores;
    auto* entry = new EditDialog(GlintmoorApp::kEnterNameDialog, "Enter Name", true);
    app.AddDialog(entry);
    entry->SetText("Wren");
    app.OnDialogButtonRelease(GlintmoorApp::kEnterNameDialog, kNo);  // whatever the button
    EXPECT_EQ(scores->front().mName, "Wren");
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kEnterNameDialog), nullptr);

    // The in-game options hold the board while they are open.
    app.ShowOptionsDialog();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kOptionsDialog), nullptr);
    EXPECT_TRUE(board->IsPaused());
    app.OnDialogButtonRelease(GlintmoorApp::kOptionsDialog, kYes);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kOptionsDialog), nullptr);
}

TEST_F(GlintmoorAppDialogs, TheBoardsDialogButtonsAreSkinnedAndFlashAtOnce) {
    DialogApp app;
    // The caller owns the button that comes back, hence the unique_ptr. It is declared as the
    // framework's type, and the cast shows that the application supplies its own skinned one.
    std::unique_ptr<DialogButton> button(app.CreateDialogButton(kNo, nullptr, "Next Level"));
    auto* glint = dynamic_cast<GlintButton*>(button.get());
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->mLabel, "Next Level");
    EXPECT_EQ(glint->mId, kNo);
    app.FlashDialogButton(button.get(), 1000, 120, true);
    EXPECT_TRUE(glint->mGlow);
    EXPECT_EQ(glint->mFlashPeriod, 120);
    // 1000 flashes of 120 updates make 120000, and the countdown starts one below that, at 119999.
    EXPECT_EQ(glint->mFlashCountdown, 1000 * 120 - 1);
    // A count of 0 stops the flashing. The countdown must be exactly 0, not the -1 that the same
    // product less one would give.
    app.FlashDialogButton(button.get(), 0, 60, false);
    EXPECT_EQ(glint->mFlashCountdown, 0);
    EXPECT_FALSE(glint->mGlow);
}

// The typed name is cleaned before it is judged: "  Wren   Bo " becomes "Wren Bo", and two blanks
// become empty. "ASH" conflicts with "Ash" because case is ignored. Without a current player, No
// is answered with the same notice as an empty name.
TEST_F(GlintmoorAppDialogs, ANewPlayerIsMadeOnlyWithAFreshNameAndTheFirstCannotCancel) {
    struct Case {
        const char* current;
        const char* typed;
        int button;
        const char* notice;  // the notice over dialog 8, or "" when none
        const char* made;    // the new current player, or "" when none was made
    } cases[] = {
        {nullptr, "", kYes, "Enter Your Name", ""},
        {nullptr, "Wren", kNo, "Enter Your Name", ""},
        {"Ash", "  ", kYes, "Enter Your Name", ""},
        {"Ash", "ASH", kYes, "Name Conflict", ""},
        {"Ash", "Wren", kNo, "", ""},
        {"Ash", "  Wren   Bo ", kYes, "", "Wren Bo"},
        {nullptr, "Wren", kYes, "", "Wren"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.current ? c.current : "none") << " types '" << c.typed << "'");
        DialogApp app;
        // Ash is saved in every row, even when no player is current. The list is written anew from
        // a manager that holds only Ash, so a name made by an earlier row does not turn up in a
        // later one.
        app.MakePlayers({"Ash"}, c.current);
        // Marked as changed so that the check at the end of the loop can tell whether switching
        // players saved the old one, which clears the flag.
        if (app.mCurrentPlayer) app.mCurrentPlayer->mChanged = true;
        app.ShowNewUserDialog();
        auto* dialog = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kNewUserDialog));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mNoButton->mVisible, c.current != nullptr);
        dialog->mNameField->mText = c.typed;
        app.OnDialogButtonRelease(GlintmoorApp::kNewUserDialog, c.button);

        EXPECT_EQ(app.Header(GlintmoorApp::kEnterYourNameDialog), c.notice);
        // The dialog stays in two cases: under a notice, or after success while its certificate is
        // stamped. Only a permitted Cancel, with neither a notice nor a new player, closes it at
        // once.
        const bool stays = *c.notice != '\0' || *c.made != '\0';
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kNewUserDialog) != nullptr, stays);
        if (*c.made == '\0') {
            EXPECT_EQ(app.mCurrentPlayer, c.current ? app.mProfileMgr.Find(c.current) : nullptr);
            EXPECT_EQ(DialogApp::NamesOnDisk(), std::vector<std::string>{"Ash"});
            // In the Cancel row the dialog has already left the application, but its deletion is
            // deferred, so it can still be read. A Settle before this line would leave the pointer
            // dangling.
            EXPECT_EQ(dialog->mStampCounter, 0);
            continue;
        }
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        EXPECT_EQ(app.mCurrentPlayer->mName, c.made);
        EXPECT_EQ(DialogApp::NamesOnDisk(), (std::vector<std::string>{"Ash", c.made}));
        EXPECT_EQ(app.mUserStats.mName, c.made);
        EXPECT_EQ(dialog->mStampCounter, 1);  // the certificate is stamped, then closes itself
        if (c.current) {
            EXPECT_FALSE(app.mProfileMgr.Find("Ash")->mChanged);  // the old player was saved
        }
    }
}

TEST_F(GlintmoorAppDialogs, TheStatisticsKeepTheirFirstPlayersName) {
    DialogApp app;
    // The statistics already carry a name here, so the new player must not replace it. In the test
    // above they start without one and take the name of the first player made.
    app.mUserStats.mName = "First";
    app.ShowNewUserDialog();
    auto* dialog = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kNewUserDialog));
    dialog->mNameField->mText = "Wren";
    app.OnDialogButtonRelease(GlintmoorApp::kNewUserDialog, kYes);
    EXPECT_EQ(app.mCurrentPlayer->mName, "Wren");
    EXPECT_EQ(app.mUserStats.mName, "First");
}

// The roster of three with the middle name current: the current name first and selected.
UserDialog* OpenRoster(DialogApp& app, const char* current) {
    app.MakePlayers({"Ash", "Bo", "Cy"}, current);
    app.ShowUserDialog();
    return dynamic_cast<UserDialog*>(app.GetDialog(GlintmoorApp::kUserDialog));
}

TEST_F(GlintmoorAppDialogs, ChoosingFromTheRosterMakesThePlayerCurrent) {
    DialogApp app;
    UserDialog* roster = OpenRoster(app, "Bo");
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->mList->mLines, (std::vector<std::string>{"Bo", "Ash", "Cy"}));
    app.mCurrentPlayer->mChanged = true;
    // Only Cy gets stage 4, so mMaxStage reading 4 after the switch shows that it was taken from
    // the newly chosen player.
    app.mProfileMgr.Find("Cy")->mFurthestStage = 4;
    roster->OnLineClicked(0, 2, 1);
    EXPECT_EQ(app.mCurrentPlayer->mName, "Bo");  // one click only selects
    roster->OnLineClicked(0, 2, 2);
    EXPECT_EQ(app.mCurrentPlayer->mName, "Cy");
    EXPECT_FALSE(app.mProfileMgr.Find("Bo")->mChanged);
    EXPECT_EQ(app.mMaxStage, 4);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kUserDialog), nullptr);

    // Cancel keeps the player.
    app.ShowUserDialog();
    roster = dynamic_cast<UserDialog*>(app.GetDialog(GlintmoorApp::kUserDialog));
    roster->mList->SelectLine(1);
    app.OnDialogButtonRelease(GlintmoorApp::kUserDialog, kNo);
    EXPECT_EQ(app.mCurrentPlayer->mName, "Cy");
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kUserDialog), nullptr);
}

TEST_F(GlintmoorAppDialogs, DeletingTheCurrentPlayerMakesTheNextSelectionCurrent) {
    DialogApp app;
    UserDialog* roster = OpenRoster(app, "Bo");
    // The path is taken now because the PlayerInfo it comes from goes away with the player.
    const auto boFile = std::filesystem::path(app.mCurrentPlayer->GetFilePath());
    ASSERT_TRUE(std::filesystem::exists(roots.user.Path() / boFile));
    roster->OnButtonRelease(UserDialog::kDeleteButton);
    EXPECT_EQ(app.Header(GlintmoorApp::kDeleteUserDialog), "Delete User?");
    app.OnDialogButtonRelease(GlintmoorApp::kDeleteUserDialog, kYes);
    ASSERT_NE(app.mCurrentPlayer, nullptr);
    // Bo stood first in Bo, Ash, Cy. With that line gone Ash moves up into the selection and
    // becomes the current player.
    EXPECT_EQ(app.mCurrentPlayer->mName, "Ash");
    EXPECT_EQ(roster->mList->mLines, (std::vector<std::string>{"Ash", "Cy"}));
    EXPECT_EQ(roster->GetSelectedName(), "Ash");
    EXPECT_EQ(DialogApp::NamesOnDisk(), (std::vector<std::string>{"Ash", "Cy"}));
    EXPECT_FALSE(std::filesystem::exists(roots.user.Path() / boFile));

    // Turning the question down deletes nothing.
    roster->OnButtonRelease(UserDialog::kDeleteButton);
    app.OnDialogButtonRelease(GlintmoorApp::kDeleteUserDialog, kNo);
    EXPECT_EQ(DialogApp::NamesOnDisk(), (std::vector<std::string>{"Ash", "Cy"}));
}

TEST_F(GlintmoorAppDialogs, DeletingTheLastPlayerAsksForANewOneWithoutCancel) {
    DialogApp app;
    app.MakePlayers({"Wren"}, "Wren");
    app.ShowUserDialog();
    app.ConfirmDeleteUser("Wren");
    app.OnDialogButtonRelease(GlintmoorApp::kDeleteUserDialog, kYes);
    EXPECT_EQ(app.mCurrentPlayer, nullptr);
    EXPECT_TRUE(DialogApp::NamesOnDisk().empty());
    auto* dialog = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kNewUserDialog));
    ASSERT_NE(dialog, nullptr);
    // No player is left, so the dialog that opens by itself has its Cancel hidden, as at the
    // making of a first player.
    EXPECT_FALSE(dialog->mNoButton->mVisible);
}

TEST_F(GlintmoorAppDialogs, RenamingKeepsTheCurrentPlayerAndRefusesATakenName) {
    DialogApp app;
    UserDialog* roster = OpenRoster(app, "Bo");
    // The pointer and the stamp are kept to show that renaming changes the name on the same
    // PlayerInfo, without replacing the object or counting as a new use.
    PlayerInfo* bo = app.mCurrentPlayer;
    const uint32_t stamp = bo->mLastUseStamp;
    roster->OnButtonRelease(UserDialog::kRenameButton);
    auto* rename = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kRenameUserDialog));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetCleanName(), "Bo");

    // Differs from Cy in case only, which is enough for a conflict. The rename dialog must stay
    // open under the notice, so that another name can be tried.
    rename->mNameField->mText = "cy";
    app.OnDialogButtonRelease(GlintmoorApp::kRenameUserDialog, kYes);
    EXPECT_EQ(app.Header(GlintmoorApp::kRenameConflictDialog), "Name Conflict");
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kRenameUserDialog), rename);

    app.OnDialogButtonRelease(GlintmoorApp::kRenameConflictDialog, kYes);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kRenameConflictDialog), nullptr);
    rename->mNameField->mText = " Bodil ";
    app.OnDialogButtonRelease(GlintmoorApp::kRenameUserDialog, kYes);
    EXPECT_EQ(app.mCurrentPlayer, bo);
    EXPECT_EQ(bo->mName, "Bodil");
    EXPECT_EQ(bo->mLastUseStamp, stamp);  // looked up, not selected again
    EXPECT_EQ(roster->GetSelectedName(), "Bodil");
    EXPECT_EQ(DialogApp::NamesOnDisk(), (std::vector<std::string>{"Ash", "Bodil", "Cy"}));
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kRenameUserDialog), nullptr);
}

TEST_F(GlintmoorAppDialogs, LeavingAsksOnlyWhileTheQuestionIsNew) {
    // A shot fired is a game to keep even before its points are banked (no score yet); a board
    // that may not save (a level from the editor, a replay's) keeps none.
    struct Case {
        bool gameToSave, firedShot;
        int count;
        bool saveAllowed, asks;
    } cases[] = {
        {true, true, 2, true, true},    {true, true, 3, true, false},  {true, false, 0, true, false},
        {false, true, 0, true, true},   {false, true, 0, false, false},
    };
    // The question needs a shot fired, a board that may save and a notice count below 3: count 2
    // still asks, count 3 does not. A score without a shot does not ask either.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameToSave << c.firedShot << c.count << c.saveAllowed);
        DialogApp app;
        app.MakePlayers({"Wren"}, "Wren");
        app.ShowGameBoard(c.gameToSave, c.firedShot)->saveAllowed = c.saveAllowed;
        app.mCurrentPlayer->mLeaveNoticeCount = c.count;
        app.AskLeaveGame();
        EXPECT_EQ(app.Header(GlintmoorApp::kLeaveGameDialog), c.asks ? "Leave Game?" : "");
        // Without the question the game is left at once, for the main menu.
        EXPECT_EQ(app.mBoard != nullptr, c.asks);
        EXPECT_EQ(app.mMainMenu != nullptr, !c.asks);
    }
}

// The in-game menu left open under the main menu would hold the next level's start, which waits
// for every dialog to close.
TEST_F(GlintmoorAppDialogs, LeavingTheGameClosesTheInGameMenu) {
    DialogApp app;
    app.MakePlayers({"Wren"}, "Wren");
    app.ShowOptionsDialog();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kOptionsDialog), nullptr);
    // The qualified name calls this class's version directly, without virtual dispatch. The count
    // below must be 0 at once, with no Settle, since a closed dialog leaves the list before it is
    // deleted.
    app.GlintmoorApp::LeaveGame();
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(GlintmoorAppDialogs, ARestartAsksByModeUnlessThereIsNothingToSave) {
    struct Case {
        int mode;
        bool gameToSave;
        const char* header;
        const char* label;
        bool levelScreen;
    } cases[] = {
        {4, false, "Restart Challenge?", "Restart", false},
        {1, false, "Restart Level?", "Restart", false},
        {2, true, "New Level?", "New Level", false},
        {2, false, "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DialogApp app;
        app.MakePlayers({"Wren"}, "Wren");
        app.ShowGameBoard(c.gameToSave, false);
        // Only the application's mode changes; the board keeps the 2 from ShowGameBoard. The
        // different titles therefore show that the question goes by the application's mode.
        app.mGameMode = c.mode;
        app.ConfirmRestart(-1);
        EXPECT_EQ(app.Header(GlintmoorApp::kRestartDialog), c.header);
        // The last row opens no dialog, which the empty header above has already checked, so there
        // is no label to compare.
        if (Dialog* dialog = app.GetDialog(GlintmoorApp::kRestartDialog)) {
            EXPECT_EQ(dialog->mYesButton->mLabel, c.label);
        }
        // Nothing to keep: a new level is picked at once, and no saved game is left behind.
        EXPECT_EQ(app.mLevelScreen != nullptr, c.levelScreen);
        EXPECT_FALSE(std::filesystem::exists(roots.user.Path() / app.mCurrentPlayer->GetSaveGamePath(2)));
    }
    DialogApp app;
    app.ConfirmRestartAdventure();
    Dialog* dialog = app.GetDialog(GlintmoorApp::kRestartAdventureDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mYesButton->mLabel, "Restart Adventure");
    // The first 30 characters end with the space after "to", so the rest of the question may
    // change without failing the test.
    EXPECT_EQ(dialog->mLines.substr(0, 30), "Are you sure that you want to ");
}

// The inner block ends the first application before the second starts, so the second knows only
// what was written out.
TEST_F(GlintmoorAppDialogs, OptionsApplyOnDoneAndAreReadBackFromTheSettings) {
    {
        DialogApp app("Test\\OptionsApplied");
        app.MakePlayers({"Wren"}, "Wren");
        ASSERT_TRUE(app.mWindowed);
        app.ShowOptionsDialog();
        auto* options = dynamic_cast<OptionsDialog*>(app.GetDialog(GlintmoorApp::kOptionsDialog));
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->mHeader, "OPTIONS");
        options->FinishSlide();
        app.Settle();
        options->mFullscreen->SetTicked(true, true);
        options->mCustomCursors->SetTicked(true, true);
        options->mColorblind->SetTicked(true, true);
        options->mSmoothScaling->SetTicked(true, true);
        options->OnSliderMoved(OptionsDialog::kMusicSlider, 0.25);
        EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);  // the volume at once
        EXPECT_TRUE(app.mWindowed);                    // the rest on Done
        options->OnButtonRelease(Dialog::kYesButton);
        EXPECT_FALSE(app.mWindowed);
        EXPECT_TRUE(app.mCustomCursors);
        EXPECT_TRUE(app.mSmoothScaling);
        // Colour blindness belongs to the player and the other options to the application. The
        // second half therefore loads the profiles as well as the settings.
        EXPECT_TRUE(app.mCurrentPlayer->mColorblindMode);
        EXPECT_TRUE(app.GetPlayFieldImages()->mColourBlindMode);
        app.SaveSettings();
    }
    DialogApp app("Test\\OptionsApplied");
    app.LoadSettings();
    app.mProfileMgr.Load();
    EXPECT_FALSE(app.mWindowed);
    EXPECT_TRUE(app.mCustomCursors);
    EXPECT_TRUE(app.mSmoothScaling);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);
    PlayerInfo* wren = app.mProfileMgr.SelectByName("Wren");
    ASSERT_NE(wren, nullptr);
    EXPECT_TRUE(wren->mColorblindMode);
}

// Unchosen, the picture is scaled sharp where the window shows it at a whole multiple of the size
// it is drawn at and smooth at any other size, and the Options box shows which; Done with the box
// as it was leaves it so. Once the player chooses in Options, the choice holds at every size and
// comes back at the next start.
TEST_F(GlintmoorAppDialogs, ScalingFollowsTheWindowsSizeUntilThePlayerChooses) {
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    // The picture is drawn at 800x600 and scaled by the smaller of the two ratios. 1700x1200 gives
    // 2.125 and 2, so 2 and sharp; 1600x1000 gives 2 and about 1.67, so smooth; 1000x600 gives
    // 1.25 and 1, so sharp.
    const struct {
        int width, height;
        bool smooth;
    } kSizes[] = {{800, 600, false},   {1600, 1200, false}, {1000, 750, true}, {2133, 1600, true},
                  {1000, 600, false},  // one to one, bars beside it
                  {1700, 1200, false}, {1600, 1000, true}};
    const auto options = [](DialogApp& app) {
        app.ShowOptionsDialog();
        auto* dialog = dynamic_cast<OptionsDialog*>(app.GetDialog(GlintmoorApp::kOptionsDialog));
        if (dialog) dialog->FinishSlide();
        app.Settle();
        return dialog;
    };
    const auto resize = [](DialogApp& app, int width, int height) {
        // The new size reaches the application as a window event, so the queue has to be drained
        // before the scaling is read.
        SDL_SetWindowSize(app.mMainWindow->Native(), width, height);
        app.DrainWindowMessages();
    };
    // The application started with its settings and its window.
    const auto start = [](DialogApp& app) {
        // The settings are loaded before the window is made, so that the display starts with the
        // stored scaling choice. The lambda returns nothing because ASSERT needs that; its callers
        // check for a failure themselves.
        app.LoadSettings();
        app.CreateMainWindow();
        ASSERT_NE(app.mDisplay, nullptr);
    };
    {
        DialogApp app("Test\\Scaling");
        ASSERT_NO_FATAL_FAILURE(start(app));
        for (const auto& size : kSizes) {
            SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
            resize(app, size.width, size.height);
            EXPECT_EQ(app.mDisplay->SmoothScaling(), size.smooth);
            OptionsDialog* dialog = options(app);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->mSmoothScaling->IsTicked(), size.smooth);
            dialog->OnButtonRelease(Dialog::kYesButton);
            app.Settle();
            // Done with the box untouched must not count as a choice, or the next size would no
            // longer be followed.
            EXPECT_FALSE(app.mSmoothScalingChosen);
        }
        // The player takes sharp scaling at 1.25 times the size.
        resize(app, 1000, 750);
        OptionsDialog* dialog = options(app);
        ASSERT_NE(dialog, nullptr);
        dialog->mSmoothScaling->SetTicked(false, true);
        dialog->OnButtonRelease(Dialog::kYesButton);
        app.Settle();
        EXPECT_FALSE(app.mDisplay->SmoothScaling());
        resize(app, 2133, 1600);
        EXPECT_FALSE(app.mDisplay->SmoothScaling());
        app.SaveSettings();
    }
    DialogApp app("Test\\Scaling");
    ASSERT_NO_FATAL_FAILURE(start(app));
    // The sizes that would be smooth by themselves, such as 1000x750, show that the stored choice
    // was read back.
    for (const auto& size : kSizes) {
        resize(app, size.width, size.height);
        EXPECT_FALSE(app.mDisplay->SmoothScaling()) << size.width << "x" << size.height;
    }
    OptionsDialog* dialog = options(app);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->mSmoothScaling->IsTicked());
}

}  // namespace
