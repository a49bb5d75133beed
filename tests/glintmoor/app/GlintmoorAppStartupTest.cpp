// The game's start-up and shut-down on the built content, with the music recorded and without a
// display or sound card.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/screens/GlintDialog.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "support/TempDir.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/ResourceManager.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;

namespace {

// Writes what the game asks of the music into the shared log.
class RecordingMusic : public MusicInterface {
public:
    explicit RecordingMusic(std::vector<std::string>& log) : mLog(log) {}
    bool LoadSong(int track, const std::string& path) override {
        mLog.push_back("load " + std::to_string(track) + " " + path);
        return true;
    }
    void StartSong(int track, int offset, bool noLoop) override {
        mLog.push_back("start " + std::to_string(track) + " at " + std::to_string(offset) +
                       (noLoop ? " once" : " looping"));
    }
    void HaltAllSongs() override { mLog.push_back("halt all"); }

private:
    std::vector<std::string>& mLog;
};

// The application with its music, screen-saver log and loading screen recorded in one log.
class StartupApp : public GlintmoorApp {
public:
    StartupApp() { mRegistryKey = "Test\\Startup"; }
    // The music is halted at shut-down and writes into the log, which goes before the framework's
    // own destructor runs.
    ~StartupApp() override { Shutdown(); }
    MusicInterface* CreateMusicInterface(uint32_t) override { return new RecordingMusic(log); }
    void LogScreenSaverError(const std::string& text) override { log.push_back("saver error " + text); }
    void FatalErrorNarrow(const std::string& text) override { log.push_back("fatal " + text); }
    std::vector<std::string> log;
};

using GlintmoorAppStartup = ZuboTest::BuiltGameFixture;

TEST_F(GlintmoorAppStartup, StartsTheTitleMusicCursorsFrameButtonsAndLoadingScreenThenShutsDownInOrder) {
    StartupApp app;
    app.Init();
    ASSERT_FALSE(app.mShutdownRequested);

    // Eleven tracks loaded, track 0 first, then track 1 looping from its start.
    std::vector<std::string> music(app.log.begin(), app.log.end());
    ASSERT_EQ(music.size(), 13u) << ::testing::PrintToString(music);
    EXPECT_EQ(music[0], "load 0 music/odetojoy.ogg");
    EXPECT_EQ(music[10], "load 10 music/10.mp3");
    EXPECT_EQ(music[11], "halt all");
    EXPECT_EQ(music[12], "start 1 at 0 looping");

    EXPECT_EQ(app.mCursorImages[0], IMAGE_CURSOR_POINTER);
    EXPECT_EQ(app.mCursorImages[3], IMAGE_CURSOR_TEXT);
    ASSERT_NE(IMAGE_CURSOR_TEXT, nullptr);

    // Close in the top right corner, windowed to its left, minimise left of that, all in front.
    ASSERT_NE(app.mCloseButton, nullptr);
    EXPECT_EQ(app.mCloseButton->mX + app.mCloseButton->mWidth, 800);
    EXPECT_EQ(app.mCloseButton->mY, 0);
    EXPECT_EQ(app.mWindowedButton->mX + app.mWindowedButton->mWidth, app.mCloseButton->mX);
    EXPECT_EQ(app.mMinimizeButton->mX + app.mMinimizeButton->mWidth, app.mWindowedButton->mX);
    EXPECT_EQ(app.mMinimizeButton->mPriority, 1000);
    EXPECT_EQ(app.mCloseButton->mParent, app.mWidgetManager);

    ASSERT_NE(app.mLoadingScreen, nullptr);
    EXPECT_EQ(app.mWidgetManager->mFocusWidget, app.mLoadingScreen);
    // The caption names the game with its version from the start, as it does over a level.
    ASSERT_NE(app.mMainWindow, nullptr);
    EXPECT_STREQ(SDL_GetWindowTitle(app.mMainWindow->Native()), "Zubo " ZUBO_VERSION);

    // The close button ends the run: the music stops, the screens and the buttons leave.
    app.log.clear();
    app.OnButtonRelease(GlintmoorApp::kCloseButtonId);
    EXPECT_TRUE(app.mQuit);
    EXPECT_EQ(app.log, std::vector<std::string>{"halt all"});
    EXPECT_EQ(app.mLoadingScreen, nullptr);
    EXPECT_EQ(app.mCloseButton->mParent, nullptr);
    app.Shutdown();  // the program's own call after the loop does nothing more
    EXPECT_EQ(app.log.size(), 1u);
}

TEST_F(GlintmoorAppStartup, AScreenSaverRunWithoutPlayersLogsItAndEndsBeforeTheLoadingScreen) {
    Platform::CommandLine::Set(std::vector<std::string>{"zubo", "-screensaver"});
    StartupApp app;
    app.Init();
    EXPECT_TRUE(app.IsScreenSaver());
    EXPECT_EQ(app.log.back(), "saver error No User Profile");
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_EQ(app.mLoadingScreen, nullptr);
    EXPECT_EQ(app.mCloseButton, nullptr);
}

// The framework's dialogs are the game's, placed at least 350 wide.
TEST_F(GlintmoorAppStartup, TheFrameworksDialogsAreTheGamesOwn) {
    StartupApp app;
    app.Init();
    Dialog* dialog = app.ShowDialog(40, true, "Header", "Some lines.", "OK", 3);
    auto* glint = dynamic_cast<GlintDialog*>(dialog);
    ASSERT_NE(glint, nullptr);
    EXPECT_GE(glint->mWidth, 350);
    EXPECT_EQ(app.GetDialog(40), dialog);
}

// The menu slides in over the loading screen with its own music; the dialogs of the screens that
// go (the character and stage dialogs) go with them, others stay.
TEST_F(GlintmoorAppStartup, TheMainMenuPlaysTrackTwoAndClosesTheOtherScreensDialogs) {
    StartupApp app;
    app.Init();
    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Wren");
    ASSERT_NE(app.mCurrentPlayer, nullptr);
    for (int id : {GlintmoorApp::kCharacterDialogId, GlintmoorApp::kStageDialogId, 40})
        app.ShowDialog(id, false, "Header", "Lines", "OK", 3);
    app.log.clear();
    app.ShowMainMenu();
    EXPECT_EQ(app.log, (std::vector<std::string>{"halt all", "start 2 at 0 looping"}));
    ASSERT_NE(app.mMainMenu, nullptr);
    EXPECT_EQ(app.mLoadingScreen, nullptr);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kCharacterDialogId), nullptr);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kStageDialogId), nullptr);
    EXPECT_NE(app.GetDialog(40), nullptr);
    // The loading screen slides off and goes, and its images with it.
    EXPECT_NE(IMAGE_LOAD_BACK, nullptr);
    for (int i = 0; i < 20; ++i) app.mWidgetMover.Update();
    EXPECT_EQ(IMAGE_LOAD_BACK, nullptr);
    const auto& res = static_cast<const ResourceManager::ImageRes&>(
        *app.mResourceManager->ImageMap().at("IMAGE_LOAD_BACK"));
    EXPECT_EQ(res.mImage.GetMemoryImage(), nullptr);
}

// The challenge count comes from the challenge table, whose opponents are the character table's;
// without a readable table no challenge is claimed.
TEST_F(GlintmoorAppStartup, TheChallengeCountIsTheChallengeTablesOnceItIsRead) {
    struct Case {
        const char* opponent;
        int count;
    } cases[] = {{"bobble", 2}, {"Nobody", std::numeric_limits<int>::max()}};
    for (const Case& c : cases) {
        // Levels that need no level file.
        user.Write("levels/trophy.cfg",
                   std::string("Page \"P\" {\n Desc: \"d\"\n SmallDesc: \"s\"\n") +
                       " Trophy \"A\" {\n  Id: 1\n  Levels: rand\n  Opponents: " + c.opponent +
                       "\n }\n Trophy \"B\" {\n  Id: 2\n  Levels: pick\n }\n}\n");
        StartupApp app;
        app.Init();
        EXPECT_EQ(app.ChallengeCount(), c.count) << c.opponent;
        if (c.count == 2) {
            EXPECT_EQ(app.mTrophyMgr.FindTrophy(1)->mOpponents.at(0).character, 1);
        }
    }
}

// The play statistics are read at start-up; a store without a name takes the current player's.
TEST_F(GlintmoorAppStartup, ReadsThePlayStatisticsAndNamesANewStoreAfterThePlayer) {
    {
        StartupApp first;
        first.Init();
        ASSERT_NE(first.mProfileMgr.CreateProfile("Wren"), nullptr);
        ASSERT_TRUE(first.mProfileMgr.Save());
    }
    {
        StartupApp app;
        app.Init();
        ASSERT_NE(app.mCurrentPlayer, nullptr);
        EXPECT_EQ(app.mUserStats.mName, "Wren");
        app.mUserStats.mName = "Ada";
        app.mUserStats.mPlays = 3;
        ASSERT_TRUE(app.mUserStats.Save());
    }
    StartupApp app;
    app.Init();
    EXPECT_EQ(app.mUserStats.mName, "Ada");
    EXPECT_EQ(app.mUserStats.mPlays, 3);
}

}  // namespace
