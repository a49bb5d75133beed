/*
 * Checks the turn rules that LogicMgr runs on a board: who starts, the duel penalty, the turn
 * banners, the rules dialog in the intro, the computer's wait and flippers, and the halved hole
 * scores. The fixture builds a fresh Board on a recording host for each test and drives the
 * board's own LogicMgr directly, by setting its fields and calling Update or a single step method.
 * The outcome is read back from LogicMgr, the floating texts, the AI manager or the host. The
 * starter fields are static and the random generator is shared, so the fixture sets both before
 * each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "tovi/core/MersenneTwister.h"

using Tovi::LogicMgr;

namespace {

class DuelHost : public ZuboTest::FakeBoardHost {
public:
    // A null player stands for a game without a profile; otherwise tests change the options in
    // profile directly.
    Tovi::PlayerInfo* CurrentPlayer() override { return withProfile ? &profile : nullptr; }
    // Raises the dialog count and returns at once, so the dialog counts as open until a test sets
    // dialogs back to 0.
    bool ShowDuelRulesDialog(const std::string& text, int w, bool slide) override {
        rules.push_back(text);
        width = w;
        slid = slide;
        ++dialogs;
        return true;
    }

    bool withProfile = true;
    Tovi::PlayerInfo profile;
    std::vector<std::string> rules;
    int width = 0;
    bool slid = false;
};

// The first seed whose first draws satisfy the test (the game's generator is seeded with it).
uint32_t SeedWhere(const std::function<bool(Tovi::MersenneTwister&)>& wanted) {
    // Each seed gets its own generator, so the test sees the same first draws the game makes after
    // SeedRandom with that seed. The result 0 means that no seed below 1000000 fitted.
    for (uint32_t seed = 1; seed < 1000000; ++seed) {
        Tovi::MersenneTwister draws(seed);
        if (wanted(draws)) return seed;
    }
    return 0;
}

class DuelTurnsTest : public ::testing::Test {
protected:
    // The statics must be cleared here because they outlive a Board: a streak left by an earlier
    // test would change who starts.
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(11);
        LogicMgr::lastStarter = -1;
        LogicMgr::starterStreak = 0;
        board = std::make_unique<Tovi::Board>(&host);
        // A plain pointer into the board, so it is valid only until TearDown resets the board.
        rules = board->logicMgr;
    }
    void TearDown() override {
        board.reset();
        LogicMgr::lastStarter = -1;
        LogicMgr::starterStreak = 0;
        Tovi::GetPlayFieldState().Reset();
    }
    // Looks the banner up by the id LogicMgr last stored and joins its lines without a separator.
    // No such text gives an empty string, which the cases use for "no banner".
    std::string BannerText() {
        Tovi::FloatingText* text = board->floatingTextMgr->FindText(rules->hintTextId);
        if (!text) return "";
        std::string joined;
        for (const auto& line : text->lines) joined += line;
        return joined;
    }

    DuelHost host;
    std::unique_ptr<Tovi::Board> board;
    LogicMgr* rules = nullptr;
};

TEST_F(DuelTurnsTest, NoPlayerStartsMoreThanThreeDuelsInARow) {
    rules->duel = true;
    int run = 0, last = -1, longest = 0;
    for (int duel = 0; duel < 400; ++duel) {
        // Each call draws a starter and carries the streak over in the statics, so the 400 duels
        // form one sequence.
        rules->ChooseStartingPlayer(0, true);
        run = rules->currentPlayer == last ? run + 1 : 1;
        last = rules->currentPlayer;
        longest = std::max(longest, run);
    }
    // Equality checks both sides: a run of four never happens, and runs of three are still
    // allowed.
    EXPECT_EQ(longest, 3);

    // Three in a row by the player the draw picks again: the other one starts.
    const int r = Tovi::MersenneTwister(Tovi::RandomGenerator()).Next() % 2;
    // The value r comes from a temporary generator built from the game's, so the game's own one
    // does not advance and the call below draws r again. With a streak of 3 for r, the start must
    // pass to 1 - r and the streak begins again at 1.
    LogicMgr::lastStarter = r;
    LogicMgr::starterStreak = 3;
    rules->ChooseStartingPlayer(0, true);
    EXPECT_EQ(rules->currentPlayer, 1 - r);
    EXPECT_EQ(LogicMgr::lastStarter, 1 - r);
    EXPECT_EQ(LogicMgr::starterStreak, 1);

    // A restored duel keeps its player; single play always starts with player 1.
    rules->ChooseStartingPlayer(1, false);
    EXPECT_EQ(rules->currentPlayer, 1);
    rules->ChooseStartingPlayer(7, false);
    // Player 7 does not exist, so the restored value falls back to player 0.
    EXPECT_EQ(rules->currentPlayer, 0);
    rules->duel = false;
    rules->ChooseStartingPlayer(1, true);
    EXPECT_EQ(rules->currentPlayer, 0);
}

TEST_F(DuelTurnsTest, TheDuelPenaltyTakesAQuarterRoundedDownToFives) {
    struct Case {
        int score;
        int after;
    };
    // The loss is a quarter cut down to a multiple of 5. From 39 the quarter is 9, cut to 5,
    // leaving 34; from 15 it is 3, cut to 0, so nothing is lost; from 10003 it is 2500, leaving
    // 7503.
    for (const Case& c : {Case{10000, 7500}, Case{15, 15}, Case{0, 0}, Case{10003, 7503}, Case{39, 34}}) {
        rules->currentPlayer = 1;
        rules->score[1] = c.score;
        rules->shotScore = 700;
        rules->ApplyDuelPenalty();
        EXPECT_EQ(rules->score[1], c.after) << c.score;
        // The shot's own points are dropped even when the penalty itself comes to 0.
        EXPECT_EQ(rules->shotScore, 0);
    }
    // The summary's two lines wait 30 steps when pegs were lit.
    rules->pointsTextId = rules->AddFloatingText("No Orange", 330, 150).id;
    rules->summaryTextId = rules->AddFloatingText("-25%", 330, 170).id;
    rules->pegsLitThisShot = 3;
    rules->ApplyDuelPenalty();
    // A negative age is a delay: the text counts up from -30 before it starts.
    EXPECT_EQ(board->floatingTextMgr->FindText(rules->pointsTextId)->age, -30);
    EXPECT_EQ(board->floatingTextMgr->FindText(rules->summaryTextId)->age, -30);
}

TEST_F(DuelTurnsTest, TurnBannersBySinglePlayOrDuelAndBallsLeft) {
    struct Case {
        bool duel;
        int balls;
        const char* text;
    };
    rules->playerName[1] = "Ossa";
    rules->currentPlayer = 1;
    const Case cases[] = {
        {false, 4, ""},           {false, 3, "3 Balls Left"}, {false, 2, "2 Balls Left"},
        {false, 1, "Last Ball!"}, {true, 5, "Ossa's Turn"},   {true, 1, "Ossa's Last Ball!"}};
    for (const Case& c : cases) {
        // Forgets the banner of the previous case, so that BannerText can only find one made by
        // this call.
        rules->hintTextId = 0;
        rules->duel = c.duel;
        rules->balls[1] = c.balls;
        rules->ShowTurnBanner();
        EXPECT_EQ(BannerText(), c.text) << c.duel << " " << c.balls;
    }
    // After player 1's first shot the single-play banner waits 80 steps; a duel's does not.
    rules->shotStats[0].mShots = 1;
    rules->duel = false;
    rules->ShowTurnBanner();
    // The last case left balls[1] at 1, so single play has a banner to put up here.
    EXPECT_EQ(board->floatingTextMgr->FindText(rules->hintTextId)->age, -80);
    rules->duel = true;
    rules->ShowTurnBanner();
    EXPECT_EQ(board->floatingTextMgr->FindText(rules->hintTextId)->age, 0);
}

TEST_F(DuelTurnsTest, TheDuelRulesShowOncePerLevelAndTheIntroWaitsForThem) {
    rules->duel = true;
    rules->SetState(LogicMgr::kStateIntro);
    // The dialog is opened by the first Update in the intro state, not by SetState.
    rules->Update();
    ASSERT_EQ(host.rules.size(), 1u);
    EXPECT_NE(host.rules[0].find("take turns"), std::string::npos);
    EXPECT_NE(host.rules[0].find("penalized"), std::string::npos);
    EXPECT_EQ(host.width, 340);
    EXPECT_TRUE(host.slid);
    EXPECT_TRUE(board->blockingDialog);
    // While the dialog is open the intro waits; after it, 15 more steps.
    for (int i = 0; i < 50; ++i) rules->Update();
    EXPECT_EQ(rules->state, LogicMgr::kStateIntro);
    // Closes the dialog as far as the board can tell. The 15 steps count from here: 14 updates
    // stay in the intro and the 15th leaves it.
    host.dialogs = 0;
    for (int i = 0; i < 14; ++i) rules->Update();
    EXPECT_EQ(rules->state, LogicMgr::kStateIntro);
    rules->Update();
    EXPECT_EQ(rules->state, LogicMgr::kStateLevelGoal);
    EXPECT_EQ(host.rules.size(), 1u);
    // Not with the profile's option off, nor in single play.
    for (bool duel : {true, false}) {
        rules->Reset(false, false);
        rules->duel = duel;
        // Each round has just one reason to stay quiet: a duel with the option off, then single
        // play with the option on. Without the dialog a single Update leaves the intro.
        host.profile.mShowDuelRules = !duel;
        rules->SetState(LogicMgr::kStateIntro);
        rules->Update();
        EXPECT_EQ(rules->state, LogicMgr::kStateLevelGoal);
    }
    EXPECT_EQ(host.rules.size(), 1u);
    // A click during a duel's intro shows the rules at once, without sliding, and the intro waits.
    rules->Reset(false, false);
    rules->duel = true;
    host.profile.mShowDuelRules = true;
    rules->SetState(LogicMgr::kStateIntro);
    // No Update runs in this part, so the second dialog can only come from SkipIntro.
    rules->SkipIntro();
    EXPECT_EQ(host.rules.size(), 2u);
    EXPECT_FALSE(host.slid);
    EXPECT_EQ(rules->state, LogicMgr::kStateIntro);
}

TEST_F(DuelTurnsTest, TheComputerWaitsBeforeItsSearch) {
    for (bool snapshot : {false, true}) {
        board->aiMgr->ResetSearch();
        board->replayRing.clear();
        // One recorded entry in the replay ring is enough to lengthen the wait from 100 to 150
        // steps.
        if (snapshot) board->replayRing.emplace_back(8, 0);
        rules->computerPlayer[0] = true;
        rules->computerSkill[0] = 1;
        rules->SetState(LogicMgr::kStateAiming);
        const int wait = snapshot ? 150 : 100;
        // Stops one step short, so the next Update must be the very one that starts the search.
        for (int i = 0; i < wait - 1; ++i) rules->Update();
        EXPECT_FALSE(board->aiMgr->active);
        rules->Update();
        EXPECT_TRUE(board->aiMgr->active);
        EXPECT_EQ(board->aiMgr->searchSkill, 1);
        EXPECT_EQ(board->aiMgr->thinkSteps, 100);
        EXPECT_EQ(board->aiMgr->stepsPerTick, 10);
    }
    // A human player's aim starts nothing.
    board->aiMgr->ResetSearch();
    rules->computerPlayer[0] = false;
    rules->SetState(LogicMgr::kStateAiming);
    // The ring still holds its entry, so 200 updates also pass the longer wait of 150.
    for (int i = 0; i < 200; ++i) rules->Update();
    EXPECT_FALSE(board->aiMgr->active);
}

TEST_F(DuelTurnsTest, ComputerFlippersByCornerSpeedAndEarlierFlips) {
    rules->computerPlayer[0] = true;
    rules->powerCounters[LogicMgr::kPowerFlippers][0] = 1;
    Tovi::CountedRef<Tovi::Ball> ball(new Tovi::Ball(0));
    board->balls.push_back(ball.Get());
    struct Case {
        float vx, vy;  // squared speed 4, 8 or 20
        bool flipped;  // flipped earlier in the shot
        int chance;
    };
    const Case cases[] = {{2, 0, false, 10}, {2, 2, false, 20}, {4, 2, false, 40},
                          {2, 0, true, 2},   {2, 2, true, 5},   {4, 2, true, 10}};
    for (const Case& c : cases) {
        // The chance is inclusive: with chance 10 a draw of 10 flips and 11 does not. Testing both
        // sides of the limit pins the exact number.
        for (int draw : {c.chance, c.chance + 1}) {
            // Deep in the left corner, moving outwards: a long flip when it flips.
            Tovi::SeedRandom(SeedWhere(
                [&](Tovi::MersenneTwister& d) { return d.Next() % 100 == draw && d.Next() % 100 < 10; }));
            ball->PlaceAt(20, 430);
            ball->vx = -c.vx;
            ball->vy = c.vy;
            rules->stateSteps = 200;
            // Step 100 lies before the current step 200 and counts as an earlier flip, which
            // lowers the chance; -1000 stands for none.
            rules->computerFlipperStep = c.flipped ? 100 : -1000;
            rules->computerFlipperRelease = -1;
            rules->UpdateComputerFlippers();
            const bool flips = draw <= c.chance;
            // The release field holds the step at which the flipper lets go, here 305, or -1 when
            // nothing is held.
            EXPECT_EQ(rules->computerFlipperRelease, flips ? 200 + 105 : -1) << c.chance << " " << draw;
        }
    }
    // A ball just inside the right corner moving inwards gets a quick flip, released 5 steps on.
    Tovi::SeedRandom(SeedWhere([](Tovi::MersenneTwister& d) { return d.Next() % 100 == 0; }));
    // The state is still at step 200, and draw 0 flips under whichever chance applies, so only the
    // length of the flip is in question.
    ball->PlaceAt(640 - 75 + 15, 430);
    ball->vx = -1;
    ball->vy = 0;
    rules->computerFlipperStep = -1000;
    rules->computerFlipperRelease = -1;
    rules->UpdateComputerFlippers();
    EXPECT_EQ(rules->computerFlipperRelease, 205);
    // At step 204 the flipper is still held. At 205 it is released: the release goes back to -1
    // and the flip's step is noted as 205.
    rules->stateSteps = 204;
    rules->UpdateComputerFlippers();
    EXPECT_EQ(rules->computerFlipperRelease, 205);
    rules->stateSteps = 205;
    rules->UpdateComputerFlippers();
    EXPECT_EQ(rules->computerFlipperRelease, -1);
    EXPECT_EQ(rules->computerFlipperStep, 205);
    // Outside the corners nothing flips.
    ball->PlaceAt(300, 430);
    rules->stateSteps = 400;
    rules->UpdateComputerFlippers();
    EXPECT_EQ(rules->computerFlipperRelease, -1);
    // The ball ends with this test, before TearDown destroys the board, so it must leave the
    // board's list first.
    board->balls.clear();
}

TEST_F(DuelTurnsTest, FeverHolesScoreHalfInADuel) {
    auto* fever = new Tovi::Hole();
    fever->id = "fever";
    fever->score = 25001;
    auto* other = new Tovi::Hole();
    other->score = 1000;
    board->AddObject(fever);
    board->AddObject(other);
    rules->HalveFeverHoles();
    // Half of 25001 is rounded down to 12500. The hole without the "fever" id keeps its score.
    EXPECT_EQ(fever->score, 12500);
    EXPECT_EQ(other->score, 1000);
}

}  // namespace
