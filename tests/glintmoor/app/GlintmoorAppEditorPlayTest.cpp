// The level editor over the adventure, as a developer meets it with "zubo -editor": the level the
// editor holds as it closes (Ctrl+E), or hands over to the game (Alt+E), is what the board then
// plays: on the base level, with its bucket and guide, and a click fires.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/PhysObj.h"
#include "support/TempDir.h"
#include "tovi/platform/FileDialog.h"
#include "tovi/platform/Paths.h"

using namespace Tovi;
using ZuboTest::FlowApp;

namespace {

// The game started with -editor; the editor's questions answered Yes (the question itself is the
// framework's, tested on its own).
class EditorFlowApp : public FlowApp {
public:
    EditorFlowApp() { mOpenEditor = true; }
    int MessageBoxNarrow(const std::string& text, const std::string&, int) override {
        asked.push_back(text);
        return 6;  // Yes
    }
    // Alt+E, as the keyboard sends it.
    void PressAltE() {
        PushKey(true, SDLK_LALT, KMOD_LALT);
        PushKey(true, SDLK_e, KMOD_LALT);
        PushKey(false, SDLK_e, KMOD_LALT);
        PushKey(false, SDLK_LALT);
        Pump();
    }
    std::vector<std::string> asked;
};

// The file dialog answers with the name the test gives, in the levels folder.
class EditorOverTheAdventure : public ZuboTest::BuiltGameFixture {
protected:
    void SetUp() override {
        BuiltGameFixture::SetUp();
        Platform::FileDialog::SetHook([this](const Platform::FileDialog::Request&, std::string& result) {
            result = fileName.empty() ? std::string() : "levels/" + fileName;
            return !result.empty();
        });
    }
    void TearDown() override {
        Platform::FileDialog::SetHook(nullptr);
        BuiltGameFixture::TearDown();
    }
    std::string fileName;
};

int CountOfType(const Board& board, int type) {
    int n = 0;
    for (const auto& object : board.objects) n += object->TypeCode() == type ? 1 : 0;
    return n;
}

bool HasBucket(const Board& board) {
    for (const auto& object : board.objects)
        if (object->id == "freeball" && object->baseObj) return true;
    return false;
}

TEST_F(EditorOverTheAdventure, TheBoardPlaysTheLevelTheEditorLeaves) {
    constexpr int kBrick = 6;
    struct Case {
        const char* name;
        int bricks;
        // From the editor open over Stage 2-1 to the board in play.
        std::function<void(EditorFlowApp&, std::string& fileName)> steps;
    };
    // The level cleared, three bricks placed and the level saved as "tiny".
    const auto makeTiny = [](EditorFlowApp& app, std::string& fileName) {
        app.PressCtrl(SDLK_n);
        for (int x : {250, 350, 450}) {
            app.PushMove(x, 300);
            app.Pump();
            app.Press(SDLK_b);
        }
        fileName = "tiny";
        app.PressCtrl(SDLK_s);
    };
    const Case cases[] = {
        {"cleared", 0,
         [](EditorFlowApp& app, std::string&) {
             app.PressCtrl(SDLK_n);
             app.PressCtrl(SDLK_e);
         }},
        {"saved_tiny_alt_e_in_editor", 3,
         [&](EditorFlowApp& app, std::string& fileName) {
             makeTiny(app, fileName);
             app.PressAltE();
             EXPECT_TRUE(app.mBoard->IsEditorActive());
             EXPECT_EQ(CountOfType(*app.mBoard, kBrick), 3);
             app.PressCtrl(SDLK_e);
         }},
        {"saved_tiny_alt_e_on_board", 3,
         [&](EditorFlowApp& app, std::string& fileName) {
             makeTiny(app, fileName);
             app.PressCtrl(SDLK_e);
             app.PressAltE();
         }},
    };
    // One case; a failed step ends that case only.
    const auto play = [&](const Case& c) {
        fileName.clear();
        ZuboTest::TempDir userFolder;
        Platform::Paths::SetUserDir(userFolder.Path());
        EditorFlowApp app;
        app.Start();
        app.mGameMode = kAdventureMode;
        app.SetCurrentLevel(1, 0);
        app.ShowBoard(true);
        ASSERT_TRUE(app.RunUntil([&] { return app.mBoard && app.mBoard->IsEditorActive(); }));
        Board& board = *app.mBoard;
        c.steps(app, fileName);
        EXPECT_EQ(app.asked, std::vector<std::string>{"Do you want to clear the level?"});
        EXPECT_EQ(std::filesystem::exists(userFolder.Path() / "levels/tiny.dat"), !fileName.empty());

        ASSERT_FALSE(board.IsEditorActive());
        EXPECT_EQ(CountOfType(board, kBrick), c.bricks);
        EXPECT_TRUE(HasBucket(board));
        LogicMgr& rules = *board.logicMgr;
        ASSERT_TRUE(ZuboTest::RunUntil(
            app, [&] { return rules.state == LogicMgr::kStateAiming && rules.fireLock == 0; }));
        for (int x : {399, 400}) {  // the pointer comes over the field and aims
            app.PushMove(x, 400);
            app.Pump();
        }
        app.Updates(20);
        EXPECT_TRUE(board.aimAreaHover);
        EXPECT_FALSE(board.gun->guidePath.empty());
        app.KeepScreen(std::string("painted_editor_") + c.name);
        EXPECT_TRUE(app.Shoot(400, 400));
        EXPECT_EQ(rules.shotStats[0].mShots, 1);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c);
    }
}

// However the game came to it, a level the editor was opened over is no longer the player's own:
// the board is marked cheated as the editor opens, and stays so when the editor closes on a level
// it cleared, which the board then begins anew. Won, that level earns the adventure nothing: its
// total and its place stay as they were.
TEST_F(EditorOverTheAdventure, ALevelTheEditorTouchedIsCheatedAndEarnsTheAdventureNothing) {
    ZuboTest::TempDir userFolder;
    Platform::Paths::SetUserDir(userFolder.Path());
    EditorFlowApp app;
    app.Start();
    PlayerInfo& wren = *app.mCurrentPlayer;
    wren.mAdventureTotal = 415310;
    wren.mAdventureStage = 1;
    wren.mAdventureLevel = 0;
    app.mGameMode = kAdventureMode;
    app.SetCurrentLevel(1, 0);
    app.ShowBoard(true);
    ASSERT_TRUE(app.RunUntil([&] { return app.mBoard && app.mBoard->IsEditorActive(); }));
    Board& board = *app.mBoard;
    EXPECT_TRUE(board.IsCheated());
    EXPECT_TRUE(board.PlayedInEditor());

    app.PressCtrl(SDLK_n);  // cleared: closing begins the empty level
    app.PressCtrl(SDLK_e);
    ASSERT_FALSE(board.IsEditorActive());
    EXPECT_TRUE(board.IsCheated());
    EXPECT_TRUE(board.PlayedInEditor());

    LogicMgr& rules = *board.logicMgr;
    ASSERT_TRUE(ZuboTest::RunUntil(
        app, [&] { return rules.state == LogicMgr::kStateAiming && rules.fireLock == 0; }));
    ASSERT_TRUE(app.Shoot(400, 400));  // no orange peg left: the shot wins the level
    ASSERT_TRUE(app.RunUntil([&] { return board.endLevelDialog && board.endLevelDialog->IsShown(); }));
    EXPECT_TRUE(rules.IsLevelWon());
    EXPECT_EQ(wren.mAdventureTotal, 415310);
    EXPECT_EQ(wren.mAdventureStage, 1);
    EXPECT_EQ(wren.mAdventureLevel, 0);
    EXPECT_EQ(app.CurrentStage(), 1);
    EXPECT_EQ(app.CurrentLevel(), 0);
}

}  // namespace
