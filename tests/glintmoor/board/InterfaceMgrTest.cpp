/*
 * Checks the score, ball and fever display that a board owns, by driving its real update and draw
 * calls against fake services, a fake host and a drawing recorder. The fixture builds a board per
 * test and borrows its display and rules from it. Tests set state in the rules, advance the
 * display one Update() at a time, then read its fields or collect the texts and blits of one
 * drawing. Shared playfield state is reset before and after each fixture test. The last tests
 * cover the saved state block, byte for byte, and its refusal of out-of-range values.
 */
#include "glintmoor/board/InterfaceMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "DisplayFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/DrawRecorder.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/SyncStream.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using ZuboTest::DisplayServices;

namespace {

// Backs the board with a settable profile and a real score list, and collects button paints and
// flashes in one log, in call order. The buttons keep a reference to that log, so the host has to
// outlive the board that uses them.
class DisplayHost : public ZuboTest::FakeBoardHost {
public:
    // Null until a test sets a profile, so most tests here run the display without a current
    // player.
    Tovi::PlayerInfo* CurrentPlayer() override { return profile.get(); }
    Tovi::HighScoreMgr& HighScores() override { return scores; }
    // Plain widgets stand for the board's buttons; their paints and flashes are noted.
    Tovi::Widget* CreateImageButton(int, Tovi::ButtonListener*, const std::string& image, bool) override {
        auto* button = new NotedButton(image, log);
        return button;
    }
    void FlashBoardButton(Tovi::Widget*, int count) override {
        // Only the count is noted, not which button flashed; the tests compare entries such as
        // "flash 8".
        log.push_back("flash " + std::to_string(count));
    }

    class NotedButton : public Tovi::Widget {
    public:
        // In the initializer the inner `log` is the parameter and the outer one the member, which
        // binds to the host's vector rather than copying it.
        NotedButton(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}
        void Paint(Tovi::Graphics*) override { log.push_back("paint " + name); }
        std::string name;
        std::vector<std::string>& log;
    };

    std::vector<std::string> log;
    std::unique_ptr<Tovi::PlayerInfo> profile;
    Tovi::HighScoreMgr scores;
};

// Owns everything a display needs to run without a window. Members are destroyed in reverse order,
// so the host and services declared before the board are still there when it goes.
class InterfaceMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The playfield state is global, so whatever an earlier test left in it has to be cleared
        // before the board is built.
        Tovi::GetPlayFieldState().Reset();
        services.AddImage("IMAGE_INT_BALL", 16, 16);
        services.AddImage("IMAGE_INT_FEVERMETER", 20, 14);
        services.AddImage("IMAGE_INT_FEVERMETERTOP", 20, 14);
        services.AddImage("IMAGE_INT_FEVERMETERBOTTOM", 20, 14);
        // The last two arguments are columns and rows: 10x40 in four rows gives bars 10 px high,
        // which is why a blit's source y divided by 10 is the bar's index.
        services.AddImage("IMAGE_INT_FEVERBARS", 10, 40, 1, 4);
        services.AddImage("IMAGE_INT_FEVERBARLITES", 10, 40, 1, 4);
        services.AddImage("IMAGE_INT_FREEBALLMETER", 48, 300, 3, 1);
        board = std::make_unique<Tovi::Board>(&host);
        // Borrowed pointers to the board's own objects; the fixture doesn't delete them, and a
        // test has to use them before the board is reset.
        display = board->interfaceMgr;
        rules = board->logicMgr;
        screen.SetSize(800, 600);
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    // The rules see `hit` of 25 orange pegs hit.
    void SetOrangeHit(int hit) {
        // What the rules hold is the pegs still standing, so `hit` is turned round: 10 hit inserts
        // 15. Each entry is a separate new object, so the set can't merge them. A `hit` of 25
        // leaves it empty.
        rules->orangePegs.clear();
        for (int i = 0; i < 25 - hit; ++i)
            rules->orangePegs.insert(Tovi::CountedRef<Tovi::PhysObj>(new Tovi::PhysObj()));
    }
    // The texts of one drawing of the display.
    std::vector<std::string> Texts() {
        // Take() hands over the texts noted so far and empties the list; this first call drops
        // leftovers so that the result holds one drawing only. The drawing also paints the
        // buttons, which adds to the host's log.
        services.Take();
        Tovi::Graphics g(&screen);
        display->Draw(g);
        std::vector<std::string> texts;
        for (const auto& written : services.Take()) texts.push_back(written.text);
        return texts;
    }
    // The blits of one drawing of the display.
    std::vector<ZuboTest::DrawRecorder::Blit> Blits() {
        // A new recorder for each call keeps blits of earlier drawings out of the result.
        ZuboTest::DrawRecorder recorder;
        Tovi::Graphics g(&recorder);
        display->Draw(g);
        return recorder.blits;
    }

    DisplayServices services;
    DisplayHost host;
    std::unique_ptr<Tovi::Board> board;
    Tovi::InterfaceMgr* display = nullptr;
    Tovi::LogicMgr* rules = nullptr;
    Tovi::MemoryImage screen;
};

// The step grows with the gap: 10 for a gap of 50, 100 for 500, 1000 for 20000, and 5000 for 20000
// once the level is over. Falling from 250000 takes 6000 at once. A step stops at the real score,
// so 0 towards 50 at level end gives 50, not 5000. In the last row, adding 5000 to 2147480000
// would overflow a 32-bit int, yet the result has to be exactly 2147483647.
TEST(InterfaceMgrScores, ShownScoreStepsTowardsTheRealOne) {
    const struct {
        int shown, real;
        bool levelOver;
        int next;
    } cases[] = {
        {0, 250000, false, 5000},
        {250000, 0, false, 244000},
        {100000, 0, false, 99000},
        {0, 20000, false, 1000},
        {0, 20000, true, 5000},
        {0, 50, true, 50},
        {0, 500, false, 100},
        {0, 50, false, 10},
        {0, 5, false, 5},
        {105, 0, false, 5},
        {50, 0, false, 40},
        {7, 7, false, 7},
        {2147480000, 2147483647, true, 2147483647},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tovi::InterfaceMgr::NextShownScore(c.shown, c.real, c.levelOver), c.next)
            << c.shown << " -> " << c.real;
}

TEST_F(InterfaceMgrTest, ScoresHoldThenCountAndTheTopScoreFollows) {
    rules->score[0] = 1000;
    display->SetScoreHold(40);
    display->SetScoreHold(10);  // a shorter hold does not cut the longer one
    // The hold covers exactly 40 updates; the 41st is the first to count, and a gap of 1000 moves
    // the shown score by 100.
    for (int i = 0; i < 40; ++i) display->Update();
    EXPECT_EQ(display->shownScore[0], 0);
    display->Update();
    EXPECT_EQ(display->shownScore[0], 100);
    EXPECT_FALSE(display->ScoresShown());
    // Jumps the shown scores straight to the real ones, so the next part starts counting from
    // 1000.
    display->SyncScores();
    EXPECT_TRUE(display->ScoresShown());

    host.profile = std::make_unique<Tovi::PlayerInfo>();
    host.profile->mName = "Ann";
    board->gameMode = 2;
    display->topScore = 1200;
    display->topScoreName = "Best";
    rules->score[0] = 1300;
    display->Update();
    EXPECT_EQ(display->topScore, 1200);  // 1100 shown
    display->Update();
    EXPECT_EQ(display->topScore, 1200);  // 1200 shown: it follows only above
    EXPECT_EQ(display->topScoreName, "Best");
    // The gap is now 1300 - 1200 = 100, which takes the small step of 10, hence 1210. Passing the
    // old top score also replaces its name with the profile's.
    display->Update();
    EXPECT_EQ(display->topScore, 1210);
    EXPECT_EQ(display->topScoreName, "Ann");

    // In mode 6 the shown score reaches 1400, but the top score stays where it was.
    board->gameMode = 6;
    rules->score[0] = 1400;
    display->SyncScores();
    EXPECT_EQ(display->topScore, 1210);
}

TEST_F(InterfaceMgrTest, TopScoreComesFromTheLevelsListAndTheStageFromTheApplication) {
    board->levelPath = "levels/Twirl.dat";
    // The list is keyed by the level file's name in lower case, without folder or extension:
    // "levels/Twirl.dat" finds "twirl".
    host.scores.SubmitScore("twirl", "Zed", 99000000, true, false);
    host.profile = std::make_unique<Tovi::PlayerInfo>();
    host.profile->mAdventureTotal = 4321;
    // The host counts stage and level from 0 and the display from 1, so 1 and 2 become 2 and 3.
    host.progress.currentStage = 1;
    host.progress.currentLevel = 2;
    display->PrepareLevel();
    EXPECT_EQ(display->topScore, 99000000);
    EXPECT_EQ(display->topScoreName, "Zed");
    EXPECT_EQ(display->adventureTotal, 4321);
    EXPECT_EQ(display->stageNumber, 2);
    EXPECT_EQ(display->levelNumber, 3);
    // With no level path there is no list to look in, and the previous level's score and name have
    // to be cleared rather than kept.
    board->levelPath.clear();
    display->LoadTopScore();
    EXPECT_EQ(display->topScore, 0);
    EXPECT_EQ(display->topScoreName, "");
}

TEST_F(InterfaceMgrTest, PanelsOfEachMode) {
    display->shownScore[0] = 12345;
    display->topScore = 50000;
    display->topScoreName = "Ann";
    display->stageNumber = 2;
    display->levelNumber = 3;
    board->gameMode = 2;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Quick", "Score", "12,345", "Top Score", "Ann", "50,000"}));
    board->gameMode = 7;
    // A top score of 0 leaves the heading but drops both the name and the number, although the
    // name is still set.
    display->topScore = 0;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Score", "12,345", "Top Score"}));

    board->gameMode = 1;
    // The adventure total differs from the top score here: a total of 0 is still written.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Stage", "2-3", "12,345", "Total", "Score", "0"}));
    display->adventureTotal = 900;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Stage", "2-3", "12,345", "Total", "Score", "900"}));

    board->gameMode = 4;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Score", "12,345"}));  // no challenge record
    Tovi::TrophyInfo challenge;
    challenge.mLabel = "Peg Sweep";
    challenge.mSmallDesc = "Clear it";
    challenge.mLevels = {"one"};
    board->challenge = &challenge;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Score", "Challenge", "Peg Sweep", "Clear it", "12,345"}));
    // A challenge of several levels shows progress instead of its label and description: index 2
    // of five levels reads "3-5". The lives line says "Last Life" at 1 and gives the number at 2.
    challenge.mLevels = {"a", "b", "c", "d", "e"};
    challenge.mLives = 3;
    board->challengeLevelIndex = 2;
    board->challengeLives = 1;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Score", "Chal. 3-5", "Last Life", "12,345"}));
    board->challengeLives = 2;
    EXPECT_EQ(Texts()[2], "Lives: 2");
    // The record is a local of this test, while the board lives until TearDown(), so the pointer
    // is taken back before the record goes out of scope.
    board->challenge = nullptr;

    // The score is right-aligned in the score font; titles and labels in the small font.
    board->gameMode = 2;
    services.Take();
    Tovi::Graphics g(&screen);
    display->Draw(g);
    const auto written = services.Take();
    // Four texts, not six, because the top score is still 0 and its name and number are left out.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].font, "FONT_SMALL_DISP");
    EXPECT_EQ(written[0].x, 128);
    EXPECT_EQ(written[0].y, 20);
    EXPECT_EQ(written[2].font, "FONT_SCORE_DISP");
    // "12,345" is six characters of 6 px, so a text that ends at x 295 starts at 259.
    EXPECT_EQ(written[2].x, 295 - 6 * 6);
    EXPECT_EQ(written[2].y, 28);
    EXPECT_EQ(written[3].x, 508);
}

TEST_F(InterfaceMgrTest, DuelPanelNamesLastBallAndBallCounts) {
    Tovi::CharacterMgr characters(
        [](const std::string&, uint32_t) { return std::unique_ptr<Tovi::MemoryImage>(); });
    // Feeds the parser from a string instead of the disk. Bob is the second entry and so index 1,
    // the character given to player 2 below; the empty result of ParseCharacters means no error.
    characters.SetFileReader([](const std::string&, std::string& out) {
        out = "Character \"Pim\" { }\nCharacter \"Bob\" { }\n";
        return true;
    });
    ASSERT_EQ(characters.ParseCharacters("c.cfg"), "");
    board->characterMgr = &characters;
    rules->character[1] = 1;
    rules->duel = true;
    rules->playerName[0] = "Ann";
    rules->playerName[1] = "Bo";
    rules->balls[0] = 1;
    rules->balls[1] = 5;
    rules->currentPlayer = 0;
    rules->SetState(Tovi::LogicMgr::kStateAiming);
    rules->stateSteps = 100;
    // Player 2 has not shot yet: the character's name stands for the ball count.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ann", "Last Ball", "Bo", "Bob", "0", "0"}));
    rules->shotStats[1].mShots = 1;
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ann", "Last Ball", "Bo", "Balls 5", "0", "0"}));
    // The other side never shows "Last Ball"; in flight the current player's is the ball in play.
    rules->balls[1] = 1;
    rules->balls[0] = 0;
    rules->SetState(Tovi::LogicMgr::kStateBallInPlay);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Ann", "Last Ball", "Bo", "Balls 1", "0", "0"}));
    // The character list is a local that ends before the board does, so the board must not keep
    // its address.
    board->characterMgr = nullptr;
}

TEST_F(InterfaceMgrTest, BallsLeftNumberIsCentredUnlessTheFreeBallFlashShows) {
    rules->balls[0] = 12;
    Tovi::Graphics g(&screen);
    services.Take();
    display->DrawBallPanel(g);
    auto written = services.Take();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].font, "FONT_BALLSLEFT");
    EXPECT_EQ(written[0].text, "12");
    // Two digits of 6 px make 12, so centring on x 39 starts the text 6 px to the left.
    EXPECT_EQ(written[0].x, 39 - 6);
    EXPECT_EQ(written[0].y, 140);
    display->FlashFreeBallMeter();
    display->DrawBallPanel(g);
    EXPECT_TRUE(services.Take().empty());
    // The flash runs down by one per update and ends within 399 updates, which fits the state
    // block refusing 400.
    for (int i = 0; i < 399; ++i) display->Update();
    EXPECT_EQ(display->freeBallFlash, 0);
}

// Balls are indexed from the bottom up and rest 16 px apart: with the floor at 419, ball 1 is at
// 403 and the top one at 387. Upward speed is negative.
TEST_F(InterfaceMgrTest, TubeRestsLaunchesAndTakesBallsIn) {
    display->SetTubeBalls(3);
    EXPECT_EQ(display->TubeFloorY(), 419);
    ASSERT_EQ(display->TubeCount(), 3);
    EXPECT_EQ(display->tube[0].y, 419);
    EXPECT_EQ(display->tube[1].y, 403);
    EXPECT_EQ(display->TopBallY(), 387);
    EXPECT_TRUE(display->TubeAtRest());

    // The launch reports back through the rules' fire lock: 1 while the ball is on its way, 2 once
    // it has left the tube.
    rules->fireLock = 1;
    EXPECT_TRUE(display->StartLaunch());
    int steps = 0;
    // The limit of 100 keeps a launch that never finishes from hanging the test; the checks after
    // the loop then fail instead.
    while (rules->fireLock != 2 && steps < 100) {
        display->Update();
        ++steps;
        if (steps == 20) {
            // The top ball is still in the tube at step 20, so index 2 is valid here; it
            // disappears only when the launch completes.
            EXPECT_LT(display->tube[2].vy, -14.0f);  // kicked, then one step of gravity
        }
    }
    EXPECT_GT(steps, 20);
    EXPECT_LE(steps, 61);
    EXPECT_EQ(display->TubeCount(), 2);
    for (int i = 0; i < 300 && !display->TubeAtRest(); ++i) display->Update();
    EXPECT_TRUE(display->TubeAtRest());
    // Compared with the ball below rather than with a fixed height, because the floor moves with
    // the number of balls: 419 for three, but 413 for the single ball in the state block test.
    EXPECT_EQ(display->tube[1].y, display->tube[0].y - 16);

    // A dropped ball falls onto the stack and everything settles with no speed left.
    display->DropBallsIn(1);
    EXPECT_FALSE(display->TubeAtRest());
    // A dropped ball enters at y 100, high above the stack, and takes the next index up, so the
    // bottom-to-top order holds.
    EXPECT_EQ(display->tube[2].y, 100);
    for (int i = 0; i < 500 && !display->TubeAtRest(); ++i) display->Update();
    EXPECT_TRUE(display->TubeAtRest());
    EXPECT_EQ(display->tube[2].y, display->tube[1].y - 16);
    EXPECT_EQ(display->tube[2].vy, 0);

    // A ball given back at the bottom after a delay.
    display->AddBallAtBottom(5);
    // A delay of 5 means that the count is unchanged after four updates and grows on the fifth.
    for (int i = 0; i < 4; ++i) display->Update();
    EXPECT_EQ(display->TubeCount(), 3);
    display->Update();
    EXPECT_EQ(display->TubeCount(), 4);
    for (int i = 0; i < 500 && !display->TubeAtRest(); ++i) display->Update();
    EXPECT_TRUE(display->TubeAtRest());

    // An empty tube releases the fire lock at the call.
    display->SetTubeBalls(0);
    rules->fireLock = 1;
    // With nothing to launch, no later update would release the lock, so the call itself has to
    // set it to 2 and answer false.
    EXPECT_FALSE(display->StartLaunch());
    EXPECT_EQ(rules->fireLock, 2);
    EXPECT_EQ(display->TopBallY(), -1);
}

// Normally the meter rises by 200 per update. When the shot score passes a threshold it jumps
// there at once and lights up: from 200 with a score of 80000 it goes to 75000, then on by 200
// each time.
TEST_F(InterfaceMgrTest, FreeBallMeterJumpsToThePassedThresholdThenCounts) {
    rules->SetState(Tovi::LogicMgr::kStateBallInPlay);
    rules->shotScore = 10000;
    display->Update();
    EXPECT_EQ(display->meterShown, 200);
    rules->shotScore = 80000;
    display->Update();
    EXPECT_EQ(display->meterShown, 75000);
    EXPECT_TRUE(display->meterLit);
    display->Update();
    EXPECT_EQ(display->meterShown, 75200);
    display->Update();
    EXPECT_EQ(display->meterShown, 75400);
    // Takes the target away without emptying the meter, so the next update begins the fall: 75400
    // - 1000 = 74400.
    display->ResetShotPanel();
    rules->SetState(Tovi::LogicMgr::kStateAfterScore);
    display->Update();
    EXPECT_EQ(display->meterShown, 74400);  // falls by 1000 above a gap of 25000
    // The light survives the fall and goes out only when the next shot's panel begins.
    display->BeginShotPanel();
    EXPECT_FALSE(display->meterLit);

    // Above 125000: the background of the third colour and no fill.
    display->meterShown = 130000;
    ZuboTest::DrawRecorder recorder;
    Tovi::Graphics g(&recorder);
    display->DrawBallPanel(g);
    std::vector<Tovi::Rect> sources;
    for (const auto& blit : recorder.blits)
        if (blit.image == services.resources["IMAGE_INT_FREEBALLMETER"].get()) sources.push_back(blit.source);
    // The sheet is 48 px wide in three columns of 16, so the third starts at x 32. Comparing the
    // whole list also proves that no second blit was made from it for a fill.
    EXPECT_EQ(sources, (std::vector<Tovi::Rect>{Tovi::Rect(32, 0, 16, 300)}));  // the left half
}

// Two rhythms run side by side. The three new cells change every 30 steps, starting hidden, so the
// plain count goes 10, 13, 10 and so on, and stays 13 from step 150. The reached bar changes every
// 15 steps, starting lit: on at 14, off at 15, on again at 30.
TEST_F(InterfaceMgrTest, FeverMeterBlinksNewCellsAndLightsBars) {
    Tovi::Image* cell = services.resources["IMAGE_INT_FEVERMETER"].get();
    Tovi::Image* bottom = services.resources["IMAGE_INT_FEVERMETERBOTTOM"].get();
    Tovi::Image* lights = services.resources["IMAGE_INT_FEVERBARLITES"].get();
    // Cells drawn plainly, and the bars lit (as a bit set).
    const auto state = [&](int& cells, int& bars) {
        // Blits in another draw mode aren't counted, so a cell counts only while it is drawn
        // normally. The top cell's own image is left out as well.
        cells = bars = 0;
        for (const auto& blit : Blits()) {
            if ((blit.image == cell || blit.image == bottom) && blit.mode == Tovi::DRAW_NORMAL) ++cells;
            if (blit.image == lights) bars |= 1 << (blit.source.mY / 10);
        }
    };
    SetOrangeHit(10);
    // Takes the 10 pegs hit so far as the base of the blinking; the three added afterwards are the
    // new cells, 11 to 13.
    display->BeginShotPanel();
    SetOrangeHit(13);
    display->BlinkNewCells();
    display->FlashMultiplier();
    const struct {
        int step, cells, bars;
    } timeline[] = {{1, 10, 1},  {14, 10, 1},  {15, 10, 0},  {29, 10, 0},  {30, 13, 1},
                    {60, 10, 1}, {119, 13, 0}, {121, 10, 1}, {150, 13, 1}, {180, 13, 1}};
    int step = 1;
    for (const auto& t : timeline) {
        // Step 1 is the state before any update, so step n is reached after n - 1 of them. The
        // loop carries on from the previous row, so the rows must stay in ascending order.
        while (step < t.step) {
            display->Update();
            ++step;
        }
        int cells, bars;
        state(cells, bars);
        EXPECT_EQ(cells, t.cells) << "step " << t.step;
        EXPECT_EQ(bars, t.bars) << "step " << t.step;
    }

    // The fever: all bars reached, 0 and 3 against 1 and 2 every 20 steps.
    SetOrangeHit(25);
    display->StartFeverFlash();
    int cells, bars;
    state(cells, bars);
    EXPECT_EQ(bars, 0b1001);
    // 19 updates are enough to reach the swapped pair, since the drawing before them already
    // counts as the first of the 20 steps.
    for (int i = 0; i < 19; ++i) display->Update();
    state(cells, bars);
    EXPECT_EQ(bars, 0b0110);
    EXPECT_EQ(cells, 24);  // the top cell has an image of its own
}

TEST_F(InterfaceMgrTest, ButtonsArePaintedByTheDisplayAndTheReplayCoverOpensThenFlashes) {
    ASSERT_NE(board->replayButton, nullptr);
    // Called for its drawing alone; the returned texts are ignored and the paints in the host's
    // log are what is checked.
    Texts();
    EXPECT_EQ(host.log, (std::vector<std::string>{"paint IMAGE_DLG_MENU", "paint IMAGE_DLG_INSTANTREPLAY"}));
    host.log.clear();
    // The cover is 10 when closed and 0 when open, and moves by one per update while the button's
    // state calls for it.
    EXPECT_EQ(display->replayCover, 10);
    board->replayButton->SetDisabledState(false);
    for (int i = 0; i < 9; ++i) display->Update();
    EXPECT_EQ(display->replayCover, 1);
    EXPECT_TRUE(host.log.empty());
    // The tenth update takes the cover to 0 and flashes the button once. The update after it has
    // to add nothing, or an open button would flash without end.
    display->Update();
    EXPECT_EQ(host.log, (std::vector<std::string>{"flash 1"}));
    display->Update();
    EXPECT_EQ(host.log.size(), 1u);

    // Closed again, then opened during the fever: eight flashes.
    board->replayButton->SetDisabledState(true);
    // Two updates more than closing needs, to show that the cover stops at 10.
    for (int i = 0; i < 12; ++i) display->Update();
    EXPECT_EQ(display->replayCover, 10);
    rules->fever = true;
    board->replayButton->SetDisabledState(false);
    for (int i = 0; i < 10; ++i) display->Update();
    EXPECT_EQ(host.log.back(), "flash 8");
}

TEST_F(InterfaceMgrTest, FrameIsComposedOncePerThemeAndTheMeterCapsAreCutFromIt) {
    // 1300 px in ten columns gives cells of 130 px, wider than the left frame's 88, so the piece
    // has to be shared between the left and top frames.
    services.AddImage("IMAGE_IP_TLC", 1300, 147, 10, 1);
    services.AddImage("IMAGE_INT_BALLOMASKBL", 12, 14);
    board->levelPath = "levels/unknown.dat";
    display->BuildFrame();
    EXPECT_EQ(display->theme, 0);
    const uint32_t* left = display->leftFrame->GetPixels();
    ASSERT_NE(left, nullptr);
    // Pixels are stored row by row, 88 to a row, so the index is y * 88 + x; the top eight bits
    // are the alpha.
    EXPECT_EQ(left[10 * 88 + 10] >> 24, 0xFFu);  // the corner piece's first cell
    EXPECT_EQ(left[300 * 88 + 10], 0u);          // nothing there: transparent
    // The top frame gets the part of the corner piece right of x 88.
    EXPECT_EQ(display->topFrame->GetPixels()[10 * 624 + 20] >> 24, 0xFFu);
    EXPECT_EQ(display->topFrame->GetPixels()[10 * 624 + 60] >> 24, 0u);  // right of the 130 px cell
    EXPECT_EQ(display->meterCaps[0]->GetWidth(), 12);
    EXPECT_EQ(display->meterCaps[0]->GetHeight(), 14);

    // The same level again: nothing is rebuilt.
    display->leftFrame->ClearPixels();
    display->BuildFrame();
    EXPECT_EQ(display->leftFrame->GetPixels()[10 * 88 + 10], 0u);
}

using ZuboTest::ReadBlock;
using ZuboTest::WriteBlock;

// Pins the saved layout: numbers are little-endian, a text has a two-byte length before it, and a
// ball is stored as two floats, its y and its speed. A changed order or width breaks existing
// states even if writing and reading still agree with each other, which is why the bytes are
// spelled out.
TEST_F(InterfaceMgrTest, StateBlockRoundTripAndGoldenBytes) {
    display->SetTubeBalls(1);
    display->topScoreName = "Al";
    display->shownScore[1] = 7;
    display->feverFlashSteps = 3;
    display->adventureTotal = 9;
    const auto bytes = WriteBlock(*display, 53);
    // clang-format off
    const std::vector<uint8_t> golden = {
        0x01,                                                   // bits: at rest, not lit
        0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0,         // meterBase -1, blinkSteps, topScore
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                     // meterShown, meterTarget, freeBallFlash
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                     // launchSteps, tubeRise, addDelay
        1, 0, 0, 0, 0x00, 0x80, 0xCE, 0x43, 0, 0, 0, 0,         // one ball at y 413.0, speed 0
        0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,  // chaseCell, chaseTimer, blinkBase
        2, 0, 'A', 'l', 0, 0, 0, 0, 0, 0, 0, 0,                 // topScoreName, stage, level
        0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0,                     // shown scores, scoreHold
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                     // reserved counter and text of each player
        1, 0, 0, 0, 1, 0, 0, 0,                                 // stackTarget, stackShown
        3, 0, 0, 0,                                             // feverFlashSteps
        0, 0, 0, 0,                                             // highlight flashes
        9, 0, 0, 0,                                             // adventureTotal
    };
    // clang-format on
    EXPECT_EQ(bytes, golden);

    Tovi::InterfaceMgr loaded(board.get());
    // Set beforehand so that the 0 after loading proves that the load clears it.
    loaded.cellFlash[3] = 5;
    ReadBlock(loaded, bytes, 53);
    EXPECT_EQ(loaded.cellFlash[3], 0);
    EXPECT_EQ(WriteBlock(loaded, 53), bytes);

    // A version-8 state leaves out what came later: the fever flash and the total go back to 0.
    Tovi::InterfaceMgr old(board.get());
    // Both fields start away from 0, so they show a real reset and not just an untouched default.
    // The shown score of 7 doesn't come back either, while the top score's name does.
    old.feverFlashSteps = 4;
    old.adventureTotal = 5;
    ReadBlock(old, WriteBlock(*display, 8), 8);
    EXPECT_EQ(old.topScoreName, "Al");
    EXPECT_EQ(old.shownScore[1], 0);
    EXPECT_EQ(old.feverFlashSteps, 0);
    EXPECT_EQ(old.adventureTotal, 0);
}

TEST_F(InterfaceMgrTest, ImpossibleStateValuesAreRefused) {
    const auto bytes = WriteBlock(*display, 53);
    // Offsets follow the block's layout: one byte of bits, then four-byte values, which puts the
    // tube count, after nine of them, at 1 + 9 * 4 = 37. A new field ahead of these would shift
    // them all.
    const struct {
        size_t offset;
        uint32_t value;
    } broken[] = {
        {37, 100001},      // tube count
        {37, 0x80000000},  // negative tube count reads as none: accepted below
        {25, 61},          // launchSteps
        {21, 400},         // freeBallFlash
        {5, 180},          // blinkSteps
        {29, 0xFFFFFFFF},  // tubeRise -1
    };
    for (const auto& b : broken) {
        // Each case starts from a fresh copy, so exactly one value is wrong at a time.
        std::vector<uint8_t> changed = bytes;
        // Writes the value lowest byte first, as the block stores it: 400 becomes 0x90, 0x01, 0,
        // 0.
        for (int i = 0; i < 4; ++i) changed[b.offset + size_t(i)] = uint8_t(b.value >> (8 * i));
        Tovi::InterfaceMgr loaded(board.get());
        // The value itself marks the one row that has to load. Read as a signed number it is
        // negative and gives an empty tube, whereas 100001 is refused as too many.
        if (b.value == 0x80000000) {
            EXPECT_NO_THROW(ReadBlock(loaded, changed, 53));
            EXPECT_EQ(loaded.TubeCount(), 0);
        } else {
            EXPECT_THROW(ReadBlock(loaded, changed, 53), Tovi::DataReaderException) << b.offset;
        }
    }
}

}  // namespace
