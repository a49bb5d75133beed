// A level that cannot be loaded, met as a player meets it in the running game on the built
// content: the "Load Error" message, and where its OK leads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <functional>
#include <string>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/screens/AdventureScreen.h"
#include "glintmoor/screens/LevelScreen.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/NewUserDialog.h"

using namespace Tovi;
using ZuboTest::FlowApp;
using ZuboTest::kSlideUpdates;

namespace {

// The first bytes of a zip archive: a file of another kind in a level's place.
const std::string kNoLevel("PK\x03\x04\x14\0\0\0\x08\0", 10);

class GlintmoorAppLoadError : public ZuboTest::BuiltGameFixture {
protected:
    // The play field's program-wide values (the base level refused among them) start afresh.
    void SetUp() override {
        BuiltGameFixture::SetUp();
        GetPlayFieldState().Reset();
    }
    void TearDown() override {
        GetPlayFieldState().Reset();
        BuiltGameFixture::TearDown();
    }
    // The "Load Error" message come to rest, answered with its OK (Enter), and the screens settled.
    static void AnswerLoadError(FlowApp& app) {
        GlintDialog* error = app.AtRest(GlintmoorApp::kLoadErrorDialog);
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->mLines, "The level is damaged and cannot be played.");
        app.Press(SDLK_RETURN);
        app.Updates(kSlideUpdates * 3);
        EXPECT_EQ(app.GetDialog(GlintmoorApp::kLoadErrorDialog), nullptr);
    }
};

// A level that cannot be loaded leaves no empty board behind: OK leads back to where the level
// was chosen (the main menu or the adventure's screen for the adventure, the level picker for
// quick play), which has the keys, and nothing of the level is kept as the player's game.
TEST_F(GlintmoorAppLoadError, OkLeadsBackToWhereTheLevelWasChosen) {
    struct Case {
        const char* what;
        int adventuresCompleted;
        std::function<void(FlowApp&)> choose;
        std::function<Widget*(FlowApp&)> backAt;
        const char* savedGame;
        const char* picture;
    };
    const Case cases[] = {
        {"the adventure from the main menu", 0,
         [](FlowApp& app) { app.ClickCentre(app.mMainMenu->mAdventureButton); },
         [](FlowApp& app) -> Widget* { return app.mMainMenu; }, "userdata/stage1.sav",
         "after_load_error_adventure"},
        {"the adventure from its screen", 1,
         [](FlowApp& app) {
             app.ClickCentre(app.mMainMenu->mAdventureButton);
             app.Updates(kSlideUpdates);
             ASSERT_NE(app.mAdventureScreen, nullptr);
             app.ClickCentre(app.mAdventureScreen->mContinueButton);
         },
         [](FlowApp& app) -> Widget* { return app.mAdventureScreen; }, "userdata/stage1.sav",
         "after_load_error_adventure_screen"},
        {"quick play from the level picker", 0,
         [](FlowApp& app) {
             app.ClickCentre(app.mMainMenu->mQuickPlayButton);
             app.Updates(kSlideUpdates);
             ASSERT_NE(app.mLevelScreen, nullptr);
             app.ClickCentre(app.mLevelScreen->mSlots[0].button);
         },
         [](FlowApp& app) -> Widget* { return app.mLevelScreen; }, "userdata/arcade1.sav",
         "after_load_error_quick_play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& entry : std::filesystem::directory_iterator(user.Path()))
            std::filesystem::remove_all(entry.path());
        FlowApp app;
        app.Start();
        app.mCurrentPlayer->mAdventuresCompleted = c.adventuresCompleted;
        const std::string level = app.mStageMgr.GetStage(0)->GetLevel(0)->mName;
        user.Write("levels/" + level + ".dat", kNoLevel);
        app.AtMainMenu();
        c.choose(app);
        if (HasFatalFailure()) return;
        ASSERT_NE(app.mBoard, nullptr);
        AnswerLoadError(app);
        if (HasFatalFailure()) return;
        Widget* back = c.backAt(app);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(app.mBoard, nullptr);
        EXPECT_EQ(app.Focus(), back);
        app.KeepScreen(c.picture);
        app.Shutdown();
        EXPECT_FALSE(std::filesystem::exists(user / c.savedGame));
    }
}

// A damaged base level of the player's own met at a first start (the new player's certificate
// leads straight into the adventure): OK goes on to the main menu, and from there the adventure
// plays on the game's own base level.
TEST_F(GlintmoorAppLoadError, ADamagedBaseLevelAtAFirstStartGoesOnToTheMainMenuWithTheGamesOwn) {
    user.Write("levels/_base.dat", kNoLevel);
    FlowApp app;
    app.Init();
    app.LoadingThreadBody();
    app.mLoadingFinished = true;
    ASSERT_TRUE(app.RunUntil([&] { return app.mLoadingScreen && app.mLoadingScreen->mPlayButton->mVisible; }));
    app.ClickCentre(app.mLoadingScreen->mPlayButton);
    auto* certificate = dynamic_cast<NewUserDialog*>(app.AtRest(GlintmoorApp::kNewUserDialog));
    ASSERT_NE(certificate, nullptr);
    app.PressTyping(SDLK_w, KMOD_LSHIFT, "W");
    for (SDL_Keycode key : {SDLK_r, SDLK_e, SDLK_n}) app.Press(key);
    app.Press(SDLK_RETURN);
    ASSERT_TRUE(app.RunUntil([&] { return app.GetDialog(GlintmoorApp::kLoadErrorDialog) != nullptr; }));
    ASSERT_NE(app.mBoard, nullptr);
    AnswerLoadError(app);
    if (HasFatalFailure()) return;
    ASSERT_NE(app.mMainMenu, nullptr);
    EXPECT_EQ(app.mBoard, nullptr);
    EXPECT_EQ(app.Focus(), app.mMainMenu);
    app.KeepScreen("after_load_error_first_start");

    app.ClickCentre(app.mMainMenu->mAdventureButton);
    ASSERT_NE(app.mBoard, nullptr);
    EXPECT_EQ(app.GetDialog(GlintmoorApp::kLoadErrorDialog), nullptr);
    EXPECT_FALSE(app.mBoard->levelPath.empty());
    int baseObjects = 0;
    for (const auto& object : app.mBoard->objects) baseObjects += object->baseObj && !object->background;
    EXPECT_GT(baseObjects, 0);
}

}  // namespace
