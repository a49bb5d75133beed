#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardFakes.h"
#include "glintmoor/playfield/LevelFile.h"
#include "support/TempDir.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/PlayFieldState.h"

using ZuboTest::FakeBoardHost;

namespace {

constexpr float kDegree = 3.14159265f / 180;

class BoardInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    void Type(const std::string& text) {
        for (char ch : text) board->OnChar(ch);
    }
    // The rules aim with the fire lock open: a click that reaches them asks to fire.
    void ReadyToFire() {
        rules->SetState(Tovi::LogicMgr::kStateAiming);
        rules->fireLock = 0;
        rules->fireRequest = false;
    }

    FakeBoardHost host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::LogicMgr* rules = nullptr;
};

TEST_F(BoardInputTest, PausesNestAndTheClickThatEndsOneDoesNothingElse) {
    host.updates = 5;
    Type(" ");
    board->SetPaused(true);  // a dialog over the paused game
    EXPECT_EQ(board->pauseCount, 2);
    EXPECT_EQ(host.musicPauses, std::vector<bool>{true});
    board->SetPaused(false);
    EXPECT_TRUE(board->IsPaused());
    board->SetPaused(false);
    EXPECT_FALSE(board->IsPaused());
    EXPECT_TRUE(board->reenableButtons);
    EXPECT_EQ(board->unpauseTick, 5);
    EXPECT_EQ(host.musicPauses, (std::vector<bool>{true, false}));
    board->SetPaused(false);
    EXPECT_EQ(board->pauseCount, 0);

    // Paused again and ended by a click: neither that click nor a second one in the same tick fires.
    ReadyToFire();
    board->aimAreaHover = true;
    host.updates = 9;
    Type(" ");
    board->OnMouseDown(400, 300, 1);
    EXPECT_FALSE(board->IsPaused());
    board->OnMouseDown(400, 300, 1);
    EXPECT_FALSE(rules->fireRequest);
    host.updates = 10;
    board->OnMouseDown(400, 300, 1);
    EXPECT_TRUE(rules->fireRequest);

    // Under the name entry or the end-of-level dialog the music plays on.
    host.shownDialog = 13;
    board->SetPaused(true);
    EXPECT_EQ(host.musicPauses.size(), 4u);  // the pause and resume around the click, nothing since
    EXPECT_TRUE(board->IsPaused());
}

TEST_F(BoardInputTest, AClickReachesTheRulesOnlyOverTheAimArea) {
    struct Case {
        const char* name;
        int autoplay;
        bool paused;
        bool hover;
        int clicks;
        bool fires;
    };
    for (const Case c :
         {Case{"left over the aim area", 0, false, true, 1, true},
          Case{"double click", 0, false, true, 2, true},
          Case{"outside the aim area", 0, false, false, 1, false},
          Case{"middle button", 0, false, true, 3, false}, Case{"paused", 0, true, true, 1, false},
          Case{"autoplay", 4, false, true, 1, false}}) {
        SCOPED_TRACE(c.name);
        ReadyToFire();
        board->pauseCount = c.paused ? 1 : 0;
        board->autoplayCount = c.autoplay;
        board->aimAreaHover = c.hover;
        ++host.updates;
        board->OnMouseDown(400, 300, c.clicks);
        EXPECT_EQ(rules->fireRequest, c.fires);
        EXPECT_FALSE(board->IsPaused());
        if (c.autoplay != 0) {
            EXPECT_EQ(board->autoplayCount, 1);
        }
    }
    // A cleared level waiting for a click to continue takes the click while the computer plays, and
    // autoplay goes on.
    board->autoplayCount = 4;
    rules->state = Tovi::LogicMgr::kStateLevelOver;
    rules->clickToContinue = true;
    rules->stateSteps = 5;
    ++host.updates;
    board->OnMouseDown(400, 300, 1);
    EXPECT_EQ(rules->stateSteps, 100);
    EXPECT_EQ(board->autoplayCount, 4);
}

TEST_F(BoardInputTest, KeysAndTheWheelTurnTheAimInTenthsOfADegree) {
    struct Case {
        const char* name;
        int key;     // 0: the wheel
        int steps;   // wheel notches
        float turn;  // degrees
    };
    for (const Case c :
         {Case{"left arrow", 37, 0, -0.1f}, Case{"right arrow", 39, 0, 0.1f}, Case{"wheel up", 0, 3, 0.3f},
          Case{"wheel down", 0, -12, -1.2f}, Case{"another key", 65, 0, 0}}) {
        SCOPED_TRACE(c.name);
        ReadyToFire();
        rules->aimAngle = 270 * kDegree;
        if (c.key != 0) {
            board->OnKeyPress(c.key);
        } else {
            board->OnMouseWheel(c.steps);
        }
        EXPECT_NEAR(rules->aimAngle, (270 + c.turn) * kDegree, 1e-5);
    }
    // Keys are ignored while a blocking dialog is up; the wheel while paused.
    rules->aimAngle = 270 * kDegree;
    board->blockingDialog = true;
    board->OnKeyPress(39);
    board->blockingDialog = false;
    board->pauseCount = 1;
    board->OnMouseWheel(5);
    board->OnKeyPress(39);
    EXPECT_EQ(rules->aimAngle, 270 * kDegree);

    // Enter clicks where the mouse is.
    board->pauseCount = 0;
    ReadyToFire();
    board->aimAreaHover = true;
    ++host.updates;
    board->OnKeyPress(13);
    EXPECT_TRUE(rules->fireRequest);
}

TEST_F(BoardInputTest, TypedCodesSwitchTheirOptions) {
    board->gameMode = 2;
    const bool closeUp = board->closeUpEnabled, speedUp = board->rightClickSpeedUp;
    const bool bigImages = board->bigImagesShown;
    // Every matcher watches the same letters: "vix" broken by "brelm" completes brelm only.
    Type("ViXt");
    EXPECT_NE(board->closeUpEnabled, closeUp);
    Type("vixbrelm");
    EXPECT_NE(board->closeUpEnabled, closeUp);
    EXPECT_NE(board->rightClickSpeedUp, speedUp);
    Type("plumet");
    EXPECT_NE(board->bigImagesShown, bigImages);
    EXPECT_EQ(board->bigBackgroundImage, !bigImages);

    // While paused only the space passes: the code does nothing and the space resumes.
    Type(" brelm");
    EXPECT_NE(board->rightClickSpeedUp, speedUp);
    Type(" ");
    EXPECT_FALSE(board->IsPaused());

    // The follower ball and the Flippers toggle only while aiming, the Flippers in quick play only.
    rules->SetState(Tovi::LogicMgr::kStateBallInPlay);
    Type("dowakmirel");
    EXPECT_FALSE(rules->followerBallOption);
    EXPECT_EQ(rules->heldPower[0], 0);
    rules->SetState(Tovi::LogicMgr::kStateAiming);
    Type("dowakmirel");
    EXPECT_TRUE(rules->followerBallOption);
    EXPECT_EQ(rules->heldPower[0], Tovi::LogicMgr::kPowerFlippers);
    EXPECT_EQ(rules->powerCounters[Tovi::LogicMgr::kPowerFlippers][0], 1000);
    board->gameMode = 1;
    Type("mirel");
    EXPECT_EQ(rules->heldPower[0], Tovi::LogicMgr::kPowerFlippers);
}

TEST_F(BoardInputTest, HiddenLevelsLoadInQuickPlayAndDuelsOnly) {
    // The hidden levels' files, which their start loads.
    ZuboTest::ScopedRoots roots;
    for (const char* name : {"quandor", "tufek", "gramble", "horvicmallet"})
        roots.content.Write(std::string("levels/") + name + ".dat", Tovi::LevelFile::Write({}));
    struct Case {
        int mode;
        const char* typed;
        const char* path;
        int index;
    };
    for (const Case c :
         {Case{2, "quandor", "levels/quandor.dat", 0}, Case{3, "tufek", "levels/tufek.dat", 1},
          Case{2, "gramble", "levels/gramble.dat", 2}, Case{3, "HORVIC", "levels/horvicmallet.dat", 3},
          Case{1, "tufek", "", 0}, Case{4, "gramble", "", 0}}) {
        SCOPED_TRACE(c.typed);
        board->gameMode = c.mode;
        board->levelPath.clear();
        board->hiddenLevel = false;
        board->hiddenLevelIndex = 0;
        Type(c.typed);
        EXPECT_EQ(board->levelPath, c.path);
        EXPECT_EQ(board->hiddenLevel, *c.path != 0);
        EXPECT_EQ(board->hiddenLevelIndex, c.index);
    }
}

TEST_F(BoardInputTest, TheLauncherSeesTheRulesThroughTheBoard) {
    using Phase = Tovi::GunHost::Phase;
    Tovi::GunHost* gunHost = board->gun->Host();
    ASSERT_NE(gunHost, nullptr);
    struct Case {
        int state;
        Phase phase;
    };
    for (const Case c : {Case{Tovi::LogicMgr::kStateAiming, Phase::Aiming},
                         Case{Tovi::LogicMgr::kStateZenShot, Phase::SearchingShot},
                         Case{Tovi::LogicMgr::kStateBallInPlay, Phase::BallInPlay},
                         Case{Tovi::LogicMgr::kStateIntro, Phase::Other},
                         Case{Tovi::LogicMgr::kStateShotSummary, Phase::Other}}) {
        rules->SetState(c.state);
        rules->stateSteps = 17;
        rules->fireLock = 12;
        EXPECT_EQ(gunHost->GunPhase(), c.phase);
        EXPECT_EQ(gunHost->PhaseSteps(), 17);
        EXPECT_EQ(gunHost->GuideIntro(), 12);
    }
    board->HideCursorForShot();
    EXPECT_EQ(host.cursorHides, 1);
}

}  // namespace
