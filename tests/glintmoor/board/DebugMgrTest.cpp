/*
 * Drives the developer keys of a board through fakes and checks what each changes and whether it
 * marks the level as cheated. The fixture installs its services, builds a board on a logging host
 * and puts the rules into the aiming state. Tests then send characters, key presses or mouse
 * events, mostly straight to the debug manager, and read the results from the rules, the board or
 * the host's logs. Held modifier keys are simulated through the host's key table, so a test that
 * sets one has to release it before a plain key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "support/QuietGameServices.h"

using Tovi::LogicMgr;
using Tovi::PegInfo;

namespace {

// Windows virtual key codes, used both as indexes into the host's key table and as arguments to
// the key handlers.
constexpr int kShift = 0x10, kCtrl = 0x11, kAlt = 0x12, kDelete = 0x2E;

// Gives the control character that typing the letter with Ctrl produces. Ctrl('G') is 71 - 65 + 1
// = 7. Only capital letters work, since the offset is taken from 'A'.
constexpr char Ctrl(char letter) {
    return char(letter - 'A' + 1);
}

// The application as the developer keys see it: what they asked of it is logged.
class DevHost : public ZuboTest::FakeBoardHost {
public:
    void SetCursorShape(int cursor) override { cursors.push_back(cursor); }
    // Logs every request, but switches the mode only when the level counts as found, so a test can
    // tell a refused request from one never made.
    bool EnterAdventureAt(const std::string& name) override {
        entered.push_back(name);
        if (levelInTable) mode = 1;
        return levelInTable;
    }
    // The application's game mode, which a level start reads.
    int GameMode() override { return mode; }
    void SetGameMode(int m) override { mode = m; }
    int mode = 0;
    void StepAdventure(int delta, bool moveProfile) override { steps.push_back({delta, moveProfile}); }
    Tovi::PlayerInfo* CurrentPlayer() override { return &player; }

    Tovi::PlayerInfo player;
    std::vector<int> cursors;
    std::vector<std::string> entered;
    bool levelInTable = true;
    struct Step {
        int delta;
        bool moveProfile;
    };
    std::vector<Step> steps;
};

// The screen as the play field's helpers see it: the board shown and the host's mouse.
class ShownBoardServices : public ZuboTest::QuietGameServices {
public:
    // Keeps a reference to the owning pointer, not to the board itself, so it follows along when
    // SetUp builds a new board.
    ShownBoardServices(DevHost& host, std::unique_ptr<Tovi::Board>& board) : host(host), board(board) {}
    Tovi::Board* GetBoard() override { return board.get(); }
    Tovi::Rect GetPlayFieldRect() override { return board->field; }
    Tovi::Point GetMousePosition() override { return host.mouse; }
    DevHost& host;
    std::unique_ptr<Tovi::Board>& board;
};

// Public: the table's checks reach the board through the fixture.
class DebugMgrTest : public ::testing::Test {
public:
    // Some tests call this again after TearDown to get a new board. The services go in before the
    // board is built. The host is not rebuilt, so its logs and held keys carry over.
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SetGameServices(&services);
        host.developerKeys = true;
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
        debug = board->debugMgr;
        rules->SetState(LogicMgr::kStateAiming);
        rules->balls[0] = 10;
        rules->score[0] = 50000;
    }
    void TearDown() override {
        // The board goes first, while the services it may ask for are still installed.
        board.reset();
        Tovi::SetGameServices(nullptr);
        Tovi::GetPlayFieldState().Reset();
    }
    Tovi::PhysObj* AddPeg(int type, float x = 100, float y = 100) {
        return ZuboTest::PlacePeg(*board, x, y, type);
    }
    // Hands a new ball to the board and returns a plain pointer for inspection. Nothing here
    // deletes the ball, and the pointer must not be used once the board has dropped it.
    Tovi::Ball* AddBall(float x, float y) {
        auto* ball = new Tovi::Ball(0);
        ball->PlaceAt(x, y);
        board->AddObject(ball);
        return ball;
    }
    // Holds Ctrl for this one call only, so keys sent afterwards are plain again.
    bool CtrlKey(int key) {
        host.keys[kCtrl] = true;
        const bool taken = debug->KeyDown(key);
        host.keys[kCtrl] = false;
        return taken;
    }

    DevHost host;
    std::unique_ptr<Tovi::Board> board;
    // Declared after the host and the board pointer because it binds references to both.
    ShownBoardServices services{host, board};
    LogicMgr* rules = nullptr;
    Tovi::DebugMgr* debug = nullptr;
};

// Each row starts from a fresh board in play: aiming, 10 balls, a score of 50000, two orange pegs
// and a blue one.
TEST_F(DebugMgrTest, KeysChangeTheGameInPlayAndFlagTheLevelAsCheated) {
    // One key and its expected effect. The before step runs once the pegs are placed, the key must
    // then be taken, and the check runs after the cheated flag has been compared.
    struct Row {
        const char* name;
        char ch;
        bool cheated;
        std::function<void(DebugMgrTest&)> before;
        std::function<void(DebugMgrTest&)> check;
    };
    const auto none = [](DebugMgrTest&) {};
    const Row rows[] = {
        {"+ adds a ball", '+', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->balls[0], 11); }},
        {"- takes a ball", '-', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->balls[0], 9); }},
        {". adds 100", '.', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->score[0], 50100); }},
        {", takes 100", ',', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->score[0], 49900); }},
        {"> adds 10000", '>', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->score[0], 60000); }},
        {"< takes 10000", '<', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->score[0], 40000); }},
        {"= gives 1000 balls", '=', true, none, [](DebugMgrTest& t) { EXPECT_EQ(t.rules->balls[0], 1000); }},
        {"g long guide", 'g', true, none, [](DebugMgrTest& t) { EXPECT_TRUE(t.board->gun->longGuide); }},
        {"u fireball", 'u', true, none,
         [](DebugMgrTest& t) { EXPECT_EQ(t.rules->PowerCounter(LogicMgr::kPowerFireball), 1); }},
        {"y zen shot", 'y', true, none,
         [](DebugMgrTest& t) {
             EXPECT_EQ(t.rules->PowerCounter(LogicMgr::kPowerZenShot), 1);
             EXPECT_TRUE(t.rules->zenPending);
         }},
        {"i triple score", 'i', true, none, [](DebugMgrTest& t) { EXPECT_TRUE(t.rules->tripleActive); }},
        {"Ctrl+G flippers", Ctrl('G'), true, none,
         [](DebugMgrTest& t) {
             EXPECT_EQ(t.rules->PowerCounter(LogicMgr::kPowerFlippers), 1000);
             EXPECT_TRUE(t.debug->flippers);
         }},
        {"l wins the level while aiming", 'l', true, none,
         [](DebugMgrTest& t) {
             // Both peg sets are emptied and a shot is requested, with one peg counted as lit. The
             // countdown starts at 10 for later updates to work down.
             EXPECT_TRUE(t.rules->orangePegs.empty());
             EXPECT_TRUE(t.rules->otherPegs.empty());
             EXPECT_TRUE(t.rules->fireRequest);
             EXPECT_EQ(t.rules->pegsLitThisShot, 1);
             EXPECT_EQ(t.debug->countdown, 10);
         }},
        {"l does nothing with a ball in play", 'l', false,
         [](DebugMgrTest& t) { t.rules->SetState(LogicMgr::kStateBallInPlay); },
         [](DebugMgrTest& t) {
             // The key still counts as taken here, yet it changes nothing and so leaves the level
             // unflagged.
             EXPECT_EQ(t.rules->orangePegs.size(), 2u);
             EXPECT_EQ(t.debug->countdown, 0);
         }},
        {"Ctrl+X ends the level", Ctrl('X'), true, none,
         [](DebugMgrTest& t) {
             EXPECT_EQ(t.rules->balls[0], 0);
             EXPECT_EQ(t.rules->state, LogicMgr::kStateBallInPlay);
             EXPECT_TRUE(t.rules->fireRequest);
             EXPECT_EQ(t.debug->countdown, 10);
         }},
        {"Ctrl+S opens the lucky spin", Ctrl('S'), true, none, none},
        {"d drag mode with the hand", 'd', true, none,
         [](DebugMgrTest& t) {
             EXPECT_TRUE(t.debug->DragMode());
             // The host's cursor log is not cleared between rows, so this exact match also
             // requires that no earlier row changed the cursor.
             EXPECT_EQ(t.host.cursors, std::vector<int>{1});
         }},
        {"z slow motion at a quarter", 'z', false, none,
         [](DebugMgrTest& t) {
             EXPECT_TRUE(t.board->slowMotionOn);
             // The rate is in thousandths: 250 of 1000 is a quarter.
             EXPECT_EQ(t.board->slowMotionRate, 250);
         }},
        {"z again ramps back", 'z', false, [](DebugMgrTest& t) { t.board->SetSlowMotion(true, 250); },
         [](DebugMgrTest& t) { EXPECT_TRUE(t.board->slowMotionRampOut); }},
        {"o steps the draw style", 'o', false, none,
         [](DebugMgrTest&) { EXPECT_EQ(Tovi::GetPlayFieldState().shapeViewMode, 1); }},
        {"Z camera close-up", 'Z', false, none,
         [](DebugMgrTest& t) { EXPECT_FALSE(t.board->closeUpEnabled); }},
        {"Ctrl+H allows high scores", Ctrl('H'), false, none,
         [](DebugMgrTest& t) { EXPECT_TRUE(t.debug->HighScoreAllowed()); }},
        {"? clears cheated", '?', false, [](DebugMgrTest& t) { t.debug->SetCheated(); }, none},
        {"r restarts the level", 'r', false, none, none},
        {"a shows the extreme fever letters", 'a', false, none,
         [](DebugMgrTest& t) { EXPECT_EQ(t.board->effectMgr->Count(), 12); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The framework has already run SetUp once, so the first pass discards that board and
        // builds another. Without this pair, scores, balls and the cheated flag would leak from
        // row to row.
        TearDown();
        SetUp();
        AddPeg(PegInfo::kGoal, 100, 100);
        AddPeg(PegInfo::kGoal, 150, 100);
        AddPeg(PegInfo::kNormal, 200, 100);
        row.before(*this);
        EXPECT_TRUE(debug->KeyChar(row.ch));
        EXPECT_EQ(debug->IsCheated(), row.cheated);
        row.check(*this);
    }
}

TEST_F(DebugMgrTest, UnlistedCharactersAndPlainKeysAreLeftToTheBoard) {
    // The letter h acts only as a control character, so typed plainly it is refused.
    for (char ch : {'!', 'h', '1', ' '}) EXPECT_FALSE(debug->KeyChar(ch)) << ch;
    // The digit needs Ctrl and the letter below needs Alt; neither is held here.
    EXPECT_FALSE(debug->KeyDown('5'));
    EXPECT_FALSE(debug->KeyDown('E'));
    EXPECT_FALSE(debug->IsCheated());
}

TEST_F(DebugMgrTest, WithTheSwitchOffNoKeyAndNoDragActs) {
    // Turned off after the board was built with it on, so the switch has to be consulted when a
    // key arrives, not just at construction.
    host.developerKeys = false;
    AddPeg(PegInfo::kGoal);
    AddPeg(PegInfo::kGoal, 150);
    Tovi::Ball* ball = AddBall(300, 300);
    AddBall(300, 200);
    // Keys go through the board's own handlers first and then straight to the debug manager, so
    // both routes are covered.
    board->OnChar('+');
    board->OnChar('r');
    host.keys[kCtrl] = true;
    board->OnKeyPress('5');
    host.keys[kCtrl] = false;
    board->OnKeyPress(kDelete);
    EXPECT_FALSE(debug->KeyChar('r'));
    EXPECT_FALSE(debug->KeyChar('d'));
    EXPECT_EQ(rules->balls[0], 10);
    EXPECT_EQ(debug->firstLimit, -1);
    EXPECT_EQ(rules->orangePegs.size(), 2u);
    EXPECT_EQ(board->balls.size(), 2u);
    // Set by hand because the d key was just refused. This shows that the mouse handler checks the
    // switch itself, even with a ball right under the pointer.
    debug->dragMode = true;
    EXPECT_FALSE(debug->MouseDown(75 + 300, 40 + 300, 1));
    EXPECT_FALSE(ball->isStatic);
    EXPECT_FALSE(debug->IsCheated());
}

TEST_F(DebugMgrTest, CtrlDigitsLimitTheGoalPegsAndASecondZeroClearsThem) {
    std::vector<Tovi::PhysObj*> oranges, blues;
    for (int i = 0; i < 5; ++i) oranges.push_back(AddPeg(PegInfo::kGoal, 20 + 20 * float(i), 100));
    for (int i = 0; i < 4; ++i) blues.push_back(AddPeg(PegInfo::kNormal, 20 + 20 * float(i), 200));
    // The first digit limits the orange pegs: 5 placed with a limit of 3 takes out 2, the first
    // one placed among them. The blue pegs have no limit yet and all 4 stay.
    EXPECT_TRUE(CtrlKey('3'));
    EXPECT_EQ(rules->orangePegs.size(), 3u);
    EXPECT_EQ(rules->otherPegs.size(), 4u);
    EXPECT_FALSE(oranges[0]->visible);
    EXPECT_FALSE(oranges[0]->collidable);
    EXPECT_TRUE(oranges[4]->visible);
    EXPECT_TRUE(debug->IsCheated());

    // The second digit limits the other pegs. Zero is a real limit that takes out all of them,
    // while -1 means no limit.
    EXPECT_TRUE(CtrlKey('0'));
    EXPECT_EQ(debug->firstLimit, 3);
    EXPECT_EQ(debug->secondLimit, 0);
    EXPECT_EQ(rules->orangePegs.size(), 3u);
    EXPECT_TRUE(rules->otherPegs.empty());
    EXPECT_FALSE(blues[3]->visible);

    // With both limits set, another zero clears the pair instead of becoming a new orange limit of
    // 0.
    EXPECT_TRUE(CtrlKey('0'));
    EXPECT_EQ(debug->firstLimit, -1);
    EXPECT_EQ(debug->secondLimit, -1);

    // A third digit after two starts over with it as the orange limit.
    CtrlKey('4');
    CtrlKey('2');
    CtrlKey('1');
    EXPECT_EQ(debug->firstLimit, 1);
    EXPECT_EQ(debug->secondLimit, -1);
}

TEST_F(DebugMgrTest, AGreenPegOutlastsTheOtherGoalPegsUnderALimitOfTwo) {
    AddPeg(PegInfo::kNormal, 10);
    Tovi::PhysObj* green = AddPeg(PegInfo::kPowerUp, 20);
    AddPeg(PegInfo::kNormal, 30);
    AddPeg(PegInfo::kNormal, 40);
    // Sets the limit directly, without a key. Four pegs under a limit of 2 means two must go, and
    // the green one, placed between blue ones, cannot survive merely by being first or last.
    debug->secondLimit = 2;
    debug->ApplyPegLimits();
    EXPECT_EQ(rules->otherPegs.size(), 2u);
    EXPECT_TRUE(green->visible);
    EXPECT_EQ(rules->otherPegs.count(Tovi::CountedRef<Tovi::PhysObj>(green)), 1u);
}

TEST_F(DebugMgrTest, ADraggedBallIsThrownAtTheSpeedItWasMovedCappedAtTen) {
    debug->KeyChar('d');
    Tovi::Ball* ball = AddBall(300, 300);
    // The play field starts at (75, 40) in window coordinates, so this press lands at (305, 300)
    // on the board, 5 to the right of the ball's centre.
    host.mouse = {75 + 305, 40 + 300};
    EXPECT_TRUE(debug->MouseDown(host.mouse.mX, host.mouse.mY, 1));
    EXPECT_TRUE(ball->isStatic);
    host.mouse.mX += 40;
    debug->Update();
    // The grip offset is kept: the pointer is at 345 on the board and the ball at 345 - 5 = 340.
    EXPECT_FLOAT_EQ(ball->x, 340);
    EXPECT_TRUE(debug->MouseUp(host.mouse.mX, host.mouse.mY, 1));
    EXPECT_FALSE(ball->isStatic);
    // The ball moved 40 in one update, so its speed is cut to 10 while its direction stays purely
    // horizontal.
    EXPECT_FLOAT_EQ(std::hypot(ball->vx, ball->vy), 10);
    EXPECT_FLOAT_EQ(ball->vy, 0);

    // A slow move keeps its own speed; a press beside every ball holds nothing but is taken.
    debug->MouseDown(75 + 340, 40 + 300, 1);
    // Moves the pointer by 3 and 4 from the ball's centre, which makes a speed of 5, below the
    // cap.
    host.mouse = {75 + 343, 40 + 304};
    debug->Update();
    // The release position does not matter; the throw comes from the movement seen in the last
    // update.
    debug->MouseUp(0, 0, 1);
    EXPECT_FLOAT_EQ(std::hypot(ball->vx, ball->vy), 5);
    EXPECT_TRUE(debug->MouseDown(75 + 10, 40 + 10, 1));
    EXPECT_FALSE(debug->heldBall);
    // A press with -1 as its last argument is not taken, even in drag mode.
    EXPECT_FALSE(debug->MouseDown(75 + 340, 40 + 300, -1));
}

TEST_F(DebugMgrTest, DeleteKeepsTheHighestBallAndTheCountdownRemovesEveryBall) {
    Tovi::Ball* low = AddBall(100, 400);
    Tovi::Ball* high = AddBall(200, 100);
    AddBall(300, 250);
    // Height on screen grows as y shrinks, so the ball at y 100 outlives those at 250 and 400.
    EXPECT_TRUE(debug->KeyDown(kDelete));
    ASSERT_EQ(board->balls.size(), 1u);
    EXPECT_EQ(board->balls[0], high);
    EXPECT_TRUE(debug->IsCheated());
    (void)low;
    // A single ball goes as well.
    debug->KeyDown(kDelete);
    EXPECT_TRUE(board->balls.empty());

    AddBall(100, 100);
    AddBall(100, 200);
    // Starts partway through the countdown. The first update already removes the balls, and three
    // updates bring it from 6 to 3, by which time the step count has been pushed from 3 to 100.
    debug->countdown = 6;
    rules->stateSteps = 3;
    debug->Update();
    EXPECT_TRUE(board->balls.empty());
    debug->Update();
    debug->Update();
    EXPECT_EQ(rules->stateSteps, 100);
    EXPECT_EQ(debug->countdown, 3);
}

TEST_F(DebugMgrTest, CheatedBarsHighScoresUnlessAllowedAndEndsWithTheLevel) {
    EXPECT_TRUE(debug->CountsForHighScores());
    debug->KeyChar('+');
    EXPECT_FALSE(debug->CountsForHighScores());
    EXPECT_EQ(board->OverlayLines(), std::vector<std::string>{"Cheated"});
    // Allowing high scores does not clear the cheated flag; it only overrides it, so both overlay
    // lines show.
    debug->KeyChar(Ctrl('H'));
    EXPECT_TRUE(debug->CountsForHighScores());
    EXPECT_EQ(board->OverlayLines(), (std::vector<std::string>{"Cheated", "HighScore Allowed"}));
    EXPECT_STREQ(Tovi::DebugMgr::kCheatStatsFile, "LevelEditor/stats_cheat.dat");

    // A new level starts clean; drag mode, flippers and the limits stay for it.
    debug->KeyChar('d');
    debug->firstLimit = 2;
    board->Reset(false);
    EXPECT_FALSE(debug->IsCheated());
    EXPECT_FALSE(debug->HighScoreAllowed());
    EXPECT_TRUE(debug->DragMode());
    EXPECT_EQ(debug->firstLimit, 2);
    // Reset cleared the flag although cheats such as drag mode are still on. Reapplying them flags
    // the new level again.
    debug->ReapplyToggles();
    EXPECT_TRUE(debug->IsCheated());
}

TEST_F(DebugMgrTest, StepLevelEntersTheAdventureAndShiftMovesTheProfileAsACheat) {
    // Starts outside the adventure, so the key must first enter it at the current level. The name
    // passed on is the path without its folder and extension.
    board->gameMode = 2;
    board->levelPath = "levels/Spindle.dat";
    EXPECT_TRUE(debug->KeyChar('n'));
    EXPECT_EQ(host.entered, std::vector<std::string>{"Spindle"});
    EXPECT_EQ(board->gameMode, 1);
    ASSERT_EQ(host.steps.size(), 1u);
    EXPECT_EQ(host.steps[0].delta, 1);
    EXPECT_FALSE(host.steps[0].moveProfile);
    EXPECT_FALSE(debug->IsCheated());

    // The capital letter stands for Shift: it steps back by one and also moves the profile, which
    // is what counts as a cheat.
    EXPECT_TRUE(debug->KeyChar('M'));
    ASSERT_EQ(host.steps.size(), 2u);
    EXPECT_EQ(host.steps[1].delta, -1);
    EXPECT_TRUE(host.steps[1].moveProfile);
    EXPECT_TRUE(debug->IsCheated());
    // The board is already in adventure mode by now, so this step did not enter it a second time.
    EXPECT_EQ(host.entered.size(), 1u);

    // A level outside the stage table goes nowhere.
    board->gameMode = 2;
    host.levelInTable = false;
    // The key is still taken, but since entering failed, no step follows and the mode stays as it
    // was.
    EXPECT_TRUE(debug->KeyChar('n'));
    EXPECT_EQ(host.steps.size(), 2u);
    EXPECT_EQ(board->gameMode, 2);
}

TEST_F(DebugMgrTest, TheFeverLayoutShowsTheFeverObjectsAtHalfTheirPath) {
    Tovi::PhysObj* fever = AddPeg(PegInfo::kNormal);
    fever->id = "fever";
    fever->EnsureMover();
    // Half of this period is the tick expected below: 400 / 2 = 200.
    fever->mover->period = 400;
    fever->SetCollidableAndVisible(false);
    Tovi::PhysObj* other = AddPeg(PegInfo::kNormal, 200);
    // Begins with the same letters, which shows that the id has to match in full.
    other->id = "feverish";
    other->SetCollidableAndVisible(false);
    EXPECT_TRUE(debug->KeyChar(Ctrl('F')));
    EXPECT_TRUE(fever->visible && fever->collidable);
    EXPECT_EQ(fever->moverTick, 200);
    EXPECT_FALSE(other->visible);
    EXPECT_TRUE(debug->BucketFrozen());
    EXPECT_TRUE(debug->IsCheated());
    // The second press undoes the layout: the object is hidden again and its tick returns to 0.
    debug->KeyChar(Ctrl('F'));
    EXPECT_FALSE(fever->visible || fever->collidable);
    EXPECT_EQ(fever->moverTick, 0);
}

TEST_F(DebugMgrTest, AltELoadsTheEditorsLevelAndCtrlPStartsAutoplay) {
    host.keys[kAlt] = true;
    EXPECT_TRUE(debug->KeyDown('E'));
    // Alt is still held from above, so both modifiers are down for this press. Shift with Alt
    // gives 500 rounds, Shift alone 100 and neither 20.
    host.keys[kShift] = true;
    EXPECT_TRUE(debug->KeyChar(Ctrl('P')));
    EXPECT_EQ(board->autoplayCount, 500);
    host.keys[kAlt] = false;
    debug->KeyChar(Ctrl('P'));
    EXPECT_EQ(board->autoplayCount, 100);
    host.keys[kShift] = false;
    debug->KeyChar(Ctrl('P'));
    EXPECT_EQ(board->autoplayCount, 20);
}

TEST_F(DebugMgrTest, CtrlBMarksTheFirstSevenTipsShownAndCtrlAClearsThem) {
    // Cleared first, so that finding it set afterwards proves the key marked the profile as
    // changed.
    host.player.mChanged = false;
    EXPECT_TRUE(debug->KeyChar(Ctrl('B')));
    // The low seven bits, one for each tip: 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
    EXPECT_EQ(host.player.mTipsShown, 0x7Fu);
    EXPECT_TRUE(host.player.mChanged);
    EXPECT_TRUE(debug->KeyChar(Ctrl('A')));
    EXPECT_EQ(host.player.mTipsShown, 0u);
    EXPECT_FALSE(debug->IsCheated());
}

// An editor that only notes how it was opened.
class NotedEditor : public Tovi::LevelEditor {
public:
    using LevelEditor::LevelEditor;
    // Does not call the base class, so the editor is recorded as opened without really opening.
    void SetActive(bool on, bool prepare) override { opened.push_back({on, prepare}); }
    static Tovi::LevelEditor* Make(Tovi::Board* board) { return new NotedEditor(board); }
    std::vector<std::pair<bool, bool>> opened;
};

TEST_F(DebugMgrTest, CtrlEOpensTheEditorReadyingTheLevelWithShift) {
    // The maker must be in place before the board is built, because the board gets its editor
    // then. Hence the board from the first SetUp is thrown away and rebuilt.
    Tovi::LevelEditor::SetMaker(&NotedEditor::Make);
    TearDown();
    SetUp();
    // Removed as soon as the board exists, so boards built by other tests do not get this editor.
    Tovi::LevelEditor::SetMaker(nullptr);
    // The cast is valid only because this board was built while the maker above was installed.
    auto* editor = static_cast<NotedEditor*>(board->levelEditor);
    EXPECT_TRUE(debug->KeyChar(Ctrl('E')));
    host.keys[kShift] = true;
    debug->KeyChar(Ctrl('E'));
    EXPECT_EQ(editor->opened, (std::vector<std::pair<bool, bool>>{{true, false}, {true, true}}));
    EXPECT_TRUE(debug->IsCheated());
}

}  // namespace
