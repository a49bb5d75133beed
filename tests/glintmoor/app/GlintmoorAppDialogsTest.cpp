#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/EditDialog.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintSlider.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "glintmoor/screens/UserDialog.h"
#include "support/TempDir.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

constexpr int kYes = Dialog::kYesButton;
constexpr int kNo = Dialog::kNoButton;

// The application with a stand-in board and screens: what reaches them is logged. Player files
// go to the test's scratch folder; settings go under a key of the test's own.
class DialogApp : public GlintmoorApp {
public:
    explicit DialogApp(const char* key = "Test\\Dialogs") { mRegistryKey = key; }
    ~DialogApp() override { Settle(); }

    // Lets the slides end and the dialogs that left be deleted.
    void Settle() {
        for (int i = 0; i < 100; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    void Note(const std::string& what) { log += (log.empty() ? "" : " ") + what; }
    // Profiles made and saved, the named one current.
    void MakePlayers(std::initializer_list<const char*> names, const char* current) {
        for (const char* name : names) mProfileMgr.CreateProfile(name)->Save();
        ASSERT_TRUE(mProfileMgr.Save());
        mCurrentPlayer = current ? mProfileMgr.Find(current) : nullptr;
    }
    std::string Header(int id) {
        Dialog* dialog = GetDialog(id);
        return dialog ? dialog->mHeader : std::string();
    }
    // What the list file on disk holds.
    static std::vector<std::string> NamesOnDisk() {
        ProfileMgr fresh;
        fresh.Load();
        std::vector<std::string> names;
        for (const auto& [name, profile] : fresh.Profiles()) names.push_back(name);
        return names;
    }

    bool HasBoard() override { return board; }
    bool BoardHasGameToSave() override { return gameToSave; }
    bool BoardHasFiredShot() override { return firedShot; }
    void SetBoardPaused(bool paused) override { Note(paused ? "pause" : "unpause"); }
    void StartBoardLevel() override { Note("start-level"); }
    void AbandonBoardGame() override { Note("abandon"); }
    void ResetBoardChallenge() override { Note("reset-challenge"); }
    void ReleaseBoardNoticeHold() override { Note("release-hold"); }
    void SetBoardHighScoreName(const std::string& name) override { Note("score-name " + name); }
    void ResumeBoardAfterNotice() override { Note("resume"); }
    void AdventureRestarted() override { Note("adventure-restarted"); }
    void LeaveGame() override { Note("leave"); }
    void ShowLevelScreen(bool) override { Note("level-screen"); }
    void Shutdown() override { Note("shutdown"); }
    PlayStats* GetUserStats() override { return &stats; }

    ZuboTest::ScopedTestFonts fonts;
    PlayStats stats;
    bool board = true, gameToSave = true, firedShot = true;
    std::string log;
};

// Player files and the list go to one scratch folder for the whole test.
class GlintmoorAppDialogs : public testing::Test {
protected:
    ZuboTest::ScopedRoots roots;
};

TEST_F(GlintmoorAppDialogs, TheDispatcherActsByDialogIdAndButton) {
    struct Case {
        int id, button, mode;
        const char* log;
    } cases[] = {
        {5, kYes, 1, "shutdown"},
        {5, kNo, 1, ""},
        {7, kYes, 1, "adventure-restarted"},
        {7, kNo, 1, ""},
        {6, kYes, 2, "abandon level-screen"},
        {6, kYes, 3, "abandon level-screen"},
        {6, kYes, 4, "reset-challenge start-level"},
        {6, kYes, 1, "start-level"},
        {6, kNo, 2, ""},
        {4, kYes, 1, "leave"},
        {4, kNo, 1, ""},
        {11, kNo, 1, "release-hold"},
        {24, kYes, 1, "resume"},
        {31, kNo, 1, "resume"},
        {40, kYes, 1, ""},  // not in the table: it only closes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dialog " << c.id << " button " << c.button << " mode " << c.mode);
        DialogApp app;
        app.MakePlayers({"Wren"}, "Wren");
        app.mCurrentPlayer->mAdventureStage = 2;
        app.mCurrentPlayer->mLeaveNoticeCount = 1;
        app.mGameMode = c.mode;
        app.PopUpDialog(c.id, true, "Question", "", "", 1);
        app.OnDialogButtonRelease(c.id, c.button);
        EXPECT_EQ(app.log, c.log);
        EXPECT_EQ(app.GetDialog(c.id), nullptr);
        const bool restarted = c.id == 7 && c.button == kYes;
        EXPECT_EQ(app.mCurrentPlayer->mAdventureStage, restarted ? 0 : 2);
        EXPECT_EQ(app.mCurrentPlayer->mLeaveNoticeCount, c.id == 4 && c.button == kYes ? 2 : 1);
    }
}

TEST_F(GlintmoorAppDialogs, TheHighScoreNameAndTheOptionsReachTheirHandlers) {
    DialogApp app;
    auto* entry = new EditDialog(GlintmoorApp::kEnterNameDialog, "Enter Name", true);
    app.AddDialog(entry);
    entry->SetText("Wren");
    app.OnDialogButtonRelease(GlintmoorApp::kEnterNameDialog, kNo);  // whatever the button
    EXPECT_EQ(app.log, "score-name Wren");
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kEnterNameDialog), nullptr);

    app.log.clear();
    app.ShowOptionsDialog();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kOptionsDialog), nullptr);
    app.OnDialogButtonRelease(GlintmoorApp::kOptionsDialog, kYes);
    EXPECT_EQ(app.log, "pause unpause");
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kOptionsDialog), nullptr);
}

TEST_F(GlintmoorAppDialogs, TheBoardsDialogButtonsAreSkinnedAndFlashAtOnce) {
    DialogApp app;
    std::unique_ptr<DialogButton> button(app.CreateDialogButton(kNo, nullptr, "Next Level"));
    auto* glint = dynamic_cast<GlintButton*>(button.get());
    ASSERT_NE(glint, nullptr);
    EXPECT_EQ(glint->mLabel, "Next Level");
    EXPECT_EQ(glint->mId, kNo);
    app.FlashDialogButton(button.get(), 1000, 120, true);
    EXPECT_TRUE(glint->mGlow);
    EXPECT_EQ(glint->mFlashPeriod, 120);
    EXPECT_EQ(glint->mFlashCountdown, 1000 * 120 - 1);
    app.FlashDialogButton(button.get(), 0, 60, false);
    EXPECT_EQ(glint->mFlashCountdown, 0);
    EXPECT_FALSE(glint->mGlow);
}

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
        app.MakePlayers({"Ash"}, c.current);
        if (app.mCurrentPlayer) app.mCurrentPlayer->mChanged = true;
        app.ShowNewUserDialog();
        auto* dialog = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kNewUserDialog));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->mNoButton->mVisible, c.current != nullptr);
        dialog->mNameField->mText = c.typed;
        app.OnDialogButtonRelease(GlintmoorApp::kNewUserDialog, c.button);

        EXPECT_EQ(app.Header(GlintmoorApp::kEnterYourNameDialog), c.notice);
        const bool stays = *c.notice != '\0' || *c.made != '\0';
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kNewUserDialog) != nullptr, stays);
        if (*c.made == '\0') {
            EXPECT_EQ(app.mCurrentPlayer, c.current ? app.mProfileMgr.Find(c.current) : nullptr);
            EXPECT_EQ(DialogApp::NamesOnDisk(), std::vector<std::string>{"Ash"});
            EXPECT_EQ(dialog->mStampCounter, 0);
            continue;
        }
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        EXPECT_EQ(app.mCurrentPlayer->mName, c.made);
        EXPECT_EQ(DialogApp::NamesOnDisk(), (std::vector<std::string>{"Ash", c.made}));
        EXPECT_EQ(app.stats.mName, c.made);
        EXPECT_EQ(dialog->mStampCounter, 1);  // the certificate is stamped, then closes itself
        if (c.current) {
            EXPECT_FALSE(app.mProfileMgr.Find("Ash")->mChanged);  // the old player was saved
        }
    }
}

TEST_F(GlintmoorAppDialogs, TheStatisticsKeepTheirFirstPlayersName) {
    DialogApp app;
    app.stats.mName = "First";
    app.ShowNewUserDialog();
    auto* dialog = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kNewUserDialog));
    dialog->mNameField->mText = "Wren";
    app.OnDialogButtonRelease(GlintmoorApp::kNewUserDialog, kYes);
    EXPECT_EQ(app.mCurrentPlayer->mName, "Wren");
    EXPECT_EQ(app.stats.mName, "First");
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
    const auto boFile = std::filesystem::path(app.mCurrentPlayer->GetFilePath());
    ASSERT_TRUE(std::filesystem::exists(roots.user.Path() / boFile));
    roster->OnButtonRelease(UserDialog::kDeleteButton);
    EXPECT_EQ(app.Header(GlintmoorApp::kDeleteUserDialog), "Delete User?");
    app.OnDialogButtonRelease(GlintmoorApp::kDeleteUserDialog, kYes);
    ASSERT_NE(app.mCurrentPlayer, nullptr);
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
    EXPECT_FALSE(dialog->mNoButton->mVisible);
}

TEST_F(GlintmoorAppDialogs, RenamingKeepsTheCurrentPlayerAndRefusesATakenName) {
    DialogApp app;
    UserDialog* roster = OpenRoster(app, "Bo");
    PlayerInfo* bo = app.mCurrentPlayer;
    const uint32_t stamp = bo->mLastUseStamp;
    roster->OnButtonRelease(UserDialog::kRenameButton);
    auto* rename = dynamic_cast<NewUserDialog*>(app.GetDialog(GlintmoorApp::kRenameUserDialog));
    ASSERT_NE(rename, nullptr);
    EXPECT_EQ(rename->GetCleanName(), "Bo");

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
    struct Case {
        bool gameToSave, firedShot;
        int count;
        bool asks;
    } cases[] = {
        {true, true, 2, true},
        {true, true, 3, false},
        {true, false, 0, false},
        {false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gameToSave << c.firedShot << c.count);
        DialogApp app;
        app.MakePlayers({"Wren"}, "Wren");
        app.gameToSave = c.gameToSave;
        app.firedShot = c.firedShot;
        app.mCurrentPlayer->mLeaveNoticeCount = c.count;
        app.AskLeaveGame();
        EXPECT_EQ(app.Header(GlintmoorApp::kLeaveGameDialog), c.asks ? "Leave Game?" : "");
        EXPECT_EQ(app.log, c.asks ? "" : "leave");
    }
}

// The in-game menu left open under the main menu would hold the next level's start, which waits
// for every dialog to close.
TEST_F(GlintmoorAppDialogs, LeavingTheGameClosesTheInGameMenu) {
    DialogApp app;
    app.MakePlayers({"Wren"}, "Wren");
    app.ShowOptionsDialog();
    ASSERT_NE(app.GetDialog(GlintmoorApp::kOptionsDialog), nullptr);
    app.GlintmoorApp::LeaveGame();
    EXPECT_EQ(app.GetDialogCount(), 0);
}

TEST_F(GlintmoorAppDialogs, ARestartAsksByModeUnlessThereIsNothingToSave) {
    struct Case {
        int mode;
        bool gameToSave;
        const char* header;
        const char* label;
        const char* log;
    } cases[] = {
        {4, false, "Restart Challenge?", "Restart", ""},
        {1, false, "Restart Level?", "Restart", ""},
        {2, true, "New Level?", "New Level", ""},
        {2, false, "", "", "abandon level-screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        DialogApp app;
        app.mGameMode = c.mode;
        app.gameToSave = c.gameToSave;
        app.ConfirmRestart(-1);
        EXPECT_EQ(app.Header(GlintmoorApp::kRestartDialog), c.header);
        if (Dialog* dialog = app.GetDialog(GlintmoorApp::kRestartDialog)) {
            EXPECT_EQ(dialog->mYesButton->mLabel, c.label);
        }
        EXPECT_EQ(app.log, c.log);
    }
    DialogApp app;
    app.ConfirmRestartAdventure();
    Dialog* dialog = app.GetDialog(GlintmoorApp::kRestartAdventureDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->mYesButton->mLabel, "Restart Adventure");
    EXPECT_EQ(dialog->mLines.substr(0, 30), "Are you sure that you want to ");
}

TEST_F(GlintmoorAppDialogs, OptionsApplyOnDoneAndAreReadBackFromTheSettings) {
    {
        DialogApp app("Test\\OptionsApplied");
        app.board = false;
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
        options->OnSliderMoved(OptionsDialog::kMusicSlider, 0.25);
        EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);  // the volume at once
        EXPECT_TRUE(app.mWindowed);                    // the rest on Done
        options->OnButtonRelease(Dialog::kYesButton);
        EXPECT_FALSE(app.mWindowed);
        EXPECT_TRUE(app.mCustomCursors);
        EXPECT_TRUE(app.mCurrentPlayer->mColorblindMode);
        EXPECT_TRUE(app.GetPlayFieldImages()->mColourBlindMode);
        app.SaveSettings();
    }
    DialogApp app("Test\\OptionsApplied");
    app.LoadSettings();
    app.mProfileMgr.Load();
    EXPECT_FALSE(app.mWindowed);
    EXPECT_TRUE(app.mCustomCursors);
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.25);
    PlayerInfo* wren = app.mProfileMgr.SelectByName("Wren");
    ASSERT_NE(wren, nullptr);
    EXPECT_TRUE(wren->mColorblindMode);
}

}  // namespace
