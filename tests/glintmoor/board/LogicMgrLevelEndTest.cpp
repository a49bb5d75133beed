/*
 * Checks the rules for the end of a shot and of a level: balls caught or lost in holes, the coin
 * flip, style shots, tripling and the closing ribbon. SetUp puts the rules straight into the
 * ball-in-play state, and the tests then set the fields of a shot by hand and call one rule. Where
 * a wait counts in steps, they repeat the update and count along. Results show in the balls, the
 * score, the shot's statistics and the effects, which are looked up by kind. Fields outlive a
 * table row, so a loop writes again whatever its rows depend on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BoardFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "tovi/core/MersenneTwister.h"

namespace {

using L = Tovi::LogicMgr;

class ProfileHost : public ZuboTest::FakeBoardHost {
public:
    Tovi::PlayerInfo* CurrentPlayer() override { return profile; }
    void ShowTrophyScreen() override { ++trophyScreens; }
    // Null stands for a game without a profile, which one of the coin flip cases uses.
    Tovi::PlayerInfo* profile = nullptr;
    int trophyScreens = 0;
};

// A board with the bucket at the bottom and a ball in play; player 1 has three balls.
class LevelEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::GetPlayFieldState().Reset();
        Tovi::SeedRandom(99);
        board = std::make_unique<Tovi::Board>(&host);
        rules = board->logicMgr;
        bucket = new Tovi::Hole();
        // The id makes this hole the bucket; without it a hole counts as an ordinary one. It is
        // set before the board gets the object.
        bucket->id = "freeball";
        bucket->MoveTo(325, 540);
        board->AddObject(bucket);
        rules->balls[0] = 3;
        // No StartLevel runs here, so the field has no pegs and the ball count is the 3 set above.
        rules->SetState(L::kStateBallInPlay);
    }
    void TearDown() override {
        board.reset();
        Tovi::GetPlayFieldState().Reset();
    }
    Tovi::Ball* AddBall() {
        auto* ball = new Tovi::Ball(0);
        // Ten above the bucket, as if about to fall in. The board takes the ball, so the returned
        // pointer must not be used once a hole has removed it.
        ball->PlaceAt(325, 530);
        board->AddObject(ball);
        return ball;
    }
    int StyleShots(int kind) const { return rules->shotStats[0].mStyleShots[kind]; }

    ProfileHost host;
    std::unique_ptr<Tovi::Board> board;
    L* rules = nullptr;
    Tovi::Hole* bucket = nullptr;
};

TEST_F(LevelEndTest, TheBucketGivesABallAndTheFirstStyleShotThatApplies) {
    struct Case {
        const char* what;
        int pegsLit;
        bool follower, burnt, secondCatch, wrapped, duel;
        int kind;  // -1: "Free Ball!"
        int ballsGiven;
        // A second catch pays 25000, but 2500 in a duel. The duel without a lit peg gives neither
        // a ball nor points.
        int bonus;
    } cases[] = {
        {"plain catch", 3, false, false, false, false, false, -1, 1, 0},
        {"hat with pegs to pop", 3, true, false, false, false, false, 6, 1, 5000},
        {"fireball through a cover", 3, false, true, false, false, false, 7, 1, 10000},
        {"second catch", 3, false, false, true, false, false, 8, 1, 25000},
        {"one peg, main ball", 1, false, false, false, false, false, 9, 1, 1000},
        {"one peg, wrapped ball", 1, false, false, false, true, false, -1, 1, 0},
        {"duel, no lit peg", 0, false, false, false, false, true, -1, 0, 0},
        {"duel, second catch", 2, false, false, true, false, true, 8, 1, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Statistics, score, balls and the pop queue collect over a shot, so they start again for
        // each row; otherwise the counts of 1 below would grow.
        rules->shotStats[0].Reset();
        rules->score[0] = 0;
        rules->balls[0] = 3;
        rules->duel = c.duel;
        rules->pegsLitThisShot = c.pegsLit;
        rules->bucketBallThisShot = c.secondCatch;
        rules->freeBallTextId = 0;
        rules->popQueue.clear();
        // The bucket is just something to put in the queue: the hat's style shot is checked with a
        // follower on the ball and pegs waiting to pop.
        if (c.follower) rules->popQueue.emplace_back(bucket);
        rules->powerCounters[L::kPowerFireball][0] = c.burnt ? 1 : 0;
        Tovi::Ball* ball = AddBall();
        if (c.follower) ball->follower = new Tovi::Ball(0);
        // BurntCover and Wrapped give access to a mark kept for this ball, so they can stand on
        // the left of an assignment.
        L::BurntCover(*ball) = c.burnt;
        L::Wrapped(*ball) = c.wrapped;
        // Called directly, so the outcome does not depend on the ball's flight or on the moving
        // bucket.
        rules->OnBallInHole(bucket, ball);
        EXPECT_EQ(rules->balls[0], 3 + c.ballsGiven);
        EXPECT_EQ(rules->shotStats[0].mFreeBalls[0], c.ballsGiven);
        EXPECT_EQ(rules->score[0], c.bonus);
        // With kind -1 no index matches, so the loop then demands that no style shot at all was
        // counted.
        for (int kind = 0; kind < L::kStyleShotKinds; ++kind)
            EXPECT_EQ(StyleShots(kind), kind == c.kind ? 1 : 0);
        // The flag is set by a catch that gives a ball. In the duel without a lit peg it stays
        // off, so a later catch in that shot would not count as the second.
        EXPECT_EQ(rules->bucketBallThisShot, c.ballsGiven == 1 || c.secondCatch);
        // A style shot shows its own text, so "Free Ball!" appears just for a plain catch that
        // gave a ball.
        EXPECT_EQ(rules->freeBallTextId != 0, c.kind < 0 && c.ballsGiven == 1);
        if (const Tovi::FloatingText* text = board->floatingTextMgr->FindText(rules->freeBallTextId)) {
            // "Free Ball!" rides on the moving bucket, under the objects.
            EXPECT_EQ(text->followTarget.Get(), bucket);
            EXPECT_EQ(text->layer, -1);
        }
        // The caught ball leaves the field.
        EXPECT_TRUE(board->balls.empty());
    }
}

TEST_F(LevelEndTest, HolesScoreWarpOrBurstAndTakeTheBall) {
    auto* fever = new Tovi::Hole();
    fever->id = "fever";
    fever->score = 80000;
    fever->MoveTo(100, 540);
    board->AddObject(fever);
    // An orange peg still to hit: the shot's score wins free balls.
    Tovi::CountedRef<Tovi::Ball> orange(new Tovi::Ball(1));
    // The reference held here keeps the peg alive on its own, as it is given to the rules but not
    // to the board.
    orange->SetHasPegInfo(true);
    orange->SetPegType(Tovi::PegInfo::kGoal);
    rules->AddPeg(orange.Get());
    auto* in = new Tovi::Hole();
    in->MoveTo(100, 100);
    in->linked = bucket;
    in->outDelay = 5;
    board->AddObject(in);

    Tovi::Ball* ball = AddBall();
    rules->OnBallInHole(in, ball);
    // A linked hole does not take the ball away: it stays on the board with a warp target, and the
    // same ball can drop into the next hole below.
    EXPECT_EQ(board->balls.size(), 1u);
    EXPECT_TRUE(ball->warpTarget);
    EXPECT_TRUE(board->effectMgr->FindEffect(27));

    rules->OnBallInHole(fever, ball);
    EXPECT_TRUE(board->balls.empty());
    // The hole's points go into the score of the shot, and the free balls are worked out from
    // that.
    EXPECT_EQ(rules->shotScore, 80000);
    EXPECT_EQ(rules->balls[0], 3 + 2);  // the score passed two free-ball thresholds
    EXPECT_GT(board->effectMgr->Count(), 1);
}

TEST_F(LevelEndTest, TheCoinFlipWinsByTheFirstMissOrTheShotsRoll) {
    Tovi::PlayerInfo fresh, seen;
    // Tip 2 is the one for a total miss. A profile that has seen it gets no guaranteed win, so its
    // rows depend on the roll alone.
    seen.FlagTipShown(2);
    struct Case {
        const char* what;
        Tovi::PlayerInfo* profile;
        bool duel, computer;
        // The rows stand on the limits: a roll up to 60 wins, up to 80 with no ball left, and up
        // to 160 for the computer. One more loses.
        int ballsLeft, roll;
        bool wins;
    } cases[] = {
        {"first miss of a profile", &fresh, false, false, 3, 99, true},
        {"no profile, roll 60", nullptr, false, false, 3, 60, true},
        {"roll 61", &seen, false, false, 3, 61, false},
        {"last ball, roll 80", &seen, false, false, 0, 80, true},
        {"last ball, roll 81", &seen, false, false, 0, 81, false},
        {"duel ignores the tip", &fresh, true, false, 3, 99, false},
        {"computer ignores the tip", &fresh, false, true, 3, 161, false},
        {"computer, roll 160", &fresh, false, true, 3, 160, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.profile = c.profile;
        rules->duel = c.duel;
        rules->computerPlayer[0] = c.computer;
        rules->balls[0] = c.ballsLeft;
        // The roll belongs to the shot and is set before the toss, so the result is fixed before
        // the coin flies.
        rules->shotRoll2 = c.roll;
        EXPECT_EQ(rules->WinsCoinFlip(), c.wins);
    }

    // A whole toss: the coin lands, then the ball comes back and the turn goes on.
    host.profile = &fresh;
    rules->duel = rules->computerPlayer[0] = false;
    rules->balls[0] = 2;
    // The last row left the roll at 160, which would lose for a human with balls left. The ball
    // comes back through the first miss of this profile.
    rules->BeginCoinFlip();
    EXPECT_EQ(rules->state, L::kStateCoinFlip);
    ASSERT_TRUE(board->effectMgr->FindEffect(8));
    int steps = 0;
    // The limit of 400 steps turns a toss that never lands into a failed check instead of an
    // endless loop.
    while (rules->state == L::kStateCoinFlip && steps < 400) {
        board->Update();
        ++steps;
    }
    EXPECT_GE(steps, 100);
    EXPECT_EQ(rules->state, L::kStateAfterScore);
    // From 2 back to 3: the lost ball is returned.
    EXPECT_EQ(rules->balls[0], 3);
}

TEST_F(LevelEndTest, ScoreTripledWaitsAndTriplesOnItsStep75) {
    // A duel shot without an orange is not tripled.
    rules->duel = true;
    rules->tripleActive = true;
    rules->shotScore = 1000;
    // The id ties the rules to the first line of the summary, the text that later changes to
    // "Score Tripled!".
    rules->pointsTextId = rules->AddFloatingText("1,000 x 0 Pegs", 330, 150).id;
    EXPECT_FALSE(rules->UpdateScoreTripled());
    EXPECT_EQ(rules->shotScore, 1000);

    rules->duel = false;
    int waited = 0;
    // One call is one step, and true means that the turn has to wait.
    while (rules->UpdateScoreTripled()) {
        ++waited;
        // The change comes in a single step: 1000 while the count is below 75, 3000 from 75 on.
        EXPECT_EQ(rules->shotScore, rules->tripleSteps < 75 ? 1000 : 3000);
    }
    // 124 calls ask to wait and call 125 lets the turn go on, so the tripled score stays on show
    // for a while after step 75.
    EXPECT_EQ(waited, 124);
    EXPECT_EQ(rules->shotScore, 3000);
    EXPECT_EQ(rules->tallyShown, 3000);
    ASSERT_TRUE(board->floatingTextMgr->FindText(rules->pointsTextId));
    EXPECT_EQ(board->floatingTextMgr->FindText(rules->pointsTextId)->lines.front(), "Score Tripled!");

    // Without the summary's first line nothing is tripled, but the animation still waits.
    rules->tripleSteps = 0;
    rules->pointsTextId = 0;
    while (rules->UpdateScoreTripled()) {
    }
    // A second tripling would have made 9000.
    EXPECT_EQ(rules->shotScore, 3000);
}

TEST_F(LevelEndTest, LongShotNeedsTwoFarApartHits) {
    constexpr int kBlue = Tovi::PegInfo::kNormal, kOrange = Tovi::PegInfo::kGoal;
    struct Hit {
        int type;
        float x;
        int step;
    };
    struct Case {
        const char* what;
        // The first and last hit must be orange, and the distance must be more than 200. With a
        // blue in between it is measured to the blue: 200 there fails although the second orange
        // lies at 210. The blue must also be followed soon: steps 5 to 14 are 9 and pass, 5 to 15
        // are 10 and fail.
        std::vector<Hit> hits;
        bool longShot;
    } cases[] = {
        {"two oranges 201 apart", {{kOrange, 0, 0}, {kOrange, 201, 5}}, true},
        {"two oranges 200 apart", {{kOrange, 0, 0}, {kOrange, 200, 5}}, false},
        {"a blue first", {{kBlue, 0, 0}, {kOrange, 300, 5}}, false},
        {"through a blue, 9 steps", {{kOrange, 0, 0}, {kBlue, 201, 5}, {kOrange, 210, 14}}, true},
        {"through a blue, 10 steps", {{kOrange, 0, 0}, {kBlue, 201, 5}, {kOrange, 210, 15}}, false},
        {"through a blue, 200 apart", {{kOrange, 0, 0}, {kBlue, 200, 5}, {kOrange, 210, 14}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The earlier hits of the ball decide the next one, so the list of the previous row has to
        // go.
        rules->mainBallHits.clear();
        rules->shotStats[0].Reset();
        Tovi::Ball* ball = AddBall();
        for (const Hit& hit : c.hits) {
            Tovi::Ball peg(1);
            peg.SetHasPegInfo(true);
            peg.SetPegType(hit.type);
            // The ball is moved and the peg is not: the distance comes from where the ball was at
            // the hit.
            ball->x = hit.x;
            rules->stateSteps = hit.step;
            rules->RecordMainBallHit(ball, &peg);
        }
        EXPECT_EQ(StyleShots(0), c.longShot ? 1 : 0);
        board->RemoveObject(ball);
    }
}

// A ball sliding along bricks: its twelfth peg in the slide window is the Extreme Slide.
TEST_F(LevelEndTest, TheTwelfthHitOfASlideIsTheExtremeSlide) {
    Tovi::Ball* ball = AddBall();
    // Opens the slide by hand. No update runs in the loop, so the window cannot run out between
    // the hits.
    L::SlideWindow(*ball) = 20;
    for (int hit = 1; hit <= 13; ++hit) {
        auto* peg = new Tovi::Ball(1);
        peg->SetHasPegInfo(true);
        peg->SetPegType(Tovi::PegInfo::kNormal);
        board->AddObject(peg);
        rules->OnPegHit(ball, peg, false);
        // The thirteenth hit still expects 1: going past twelve does not award the shot again.
        EXPECT_EQ(StyleShots(2), hit < 12 ? 0 : 1) << "hit " << hit;
    }
    board->RemoveObject(ball);
}

TEST_F(LevelEndTest, StyleShotsAwardTheirBonusSingleAndDuel) {
    // The index is the kind, so 6 to 9 are the bucket shots from the catch test. A duel pays a
    // flat 2500 instead, except for kind 9, which stays at its smaller 1000.
    const int single[] = {5000, 5000, 10000, 20000, 25000, 25000, 5000, 10000, 25000, 1000, 25000};
    for (bool duel : {false, true}) {
        rules->duel = duel;
        for (int kind = 0; kind < L::kStyleShotKinds; ++kind) {
            rules->score[0] = 0;
            rules->StyleShot(100, 100, kind, nullptr);
            EXPECT_EQ(rules->score[0], duel && kind != 9 ? 2500 : single[kind]) << kind;
            // The bonus goes straight to the player's score, so it is not multiplied or tripled
            // along with the shot.
            EXPECT_EQ(rules->shotScore, 0);
        }
    }
    rules->score[0] = 0;
    // The table ends at kind 10. The next number is accepted and gives nothing.
    rules->StyleShot(100, 100, 11, nullptr);
    EXPECT_EQ(rules->score[0], 0);
}

TEST_F(LevelEndTest, TheAttemptBonusFallsWithEachAttempt) {
    // The first attempt pays 100000, the next two half of the one before, and from the fourth on
    // there is nothing. Attempt 0 pays nothing either.
    const int bonus[] = {0, 100000, 50000, 25000, 0, 0};
    for (int attempt = 0; attempt < 6; ++attempt) {
        rules->levelAttempt = attempt;
        EXPECT_EQ(rules->GetAttemptBonus(), bonus[attempt]) << attempt;
    }
}

TEST_F(LevelEndTest, ACleanClearShowsTheRibbonUntilAClick) {
    rules->allCleared = true;
    rules->EndLevel();
    EXPECT_EQ(rules->state, L::kStateLevelOver);
    EXPECT_TRUE(rules->clickToContinue);
    ASSERT_TRUE(board->effectMgr->FindEffect(7));
    EXPECT_NE(rules->hintTextId, 0);
    // The level waits for the click.
    for (int i = 0; i < 150; ++i) board->Update();
    // 150 updates have passed and the count is still below 100: it is held back while the ribbon
    // waits.
    EXPECT_LT(rules->stateSteps, 100);
    EXPECT_TRUE(rules->OnClick(400, 300, 1, false, false));
    // The click moves the count straight to 100, the point that the waiting kept it from reaching.
    EXPECT_EQ(rules->stateSteps, 100);
    EXPECT_EQ(rules->hintTextId, 0);
    Tovi::Effect* ribbon = board->effectMgr->FindEffect(7);
    ASSERT_TRUE(ribbon);
    EXPECT_EQ(ribbon->layer, 2);
    // The ribbon is not cut off but gets 20 more steps from its present age to leave.
    EXPECT_EQ(ribbon->duration, ribbon->age + 20);
    EXPECT_EQ(host.trophyScreens, 0);

    // A won challenge's badge: the click opens the challenges.
    rules->stateSteps = 0;
    // Takes the ribbon away and puts the badge in its place, so the next click is answered for the
    // badge.
    board->effectMgr->RemoveKind(7);
    board->effectMgr->AddMasterBadge(325, 275, 0);
    EXPECT_TRUE(rules->OnClick(400, 300, 1, false, false));
    EXPECT_EQ(host.trophyScreens, 1);
}

TEST_F(LevelEndTest, TheBucketsPathEasesToItsRadiusTarget) {
    auto* mover = new Tovi::Mover();
    mover->radius = 250;
    mover->period = 400;
    bucket->SetMover(mover);
    rules->bucketRadiusTarget = 253;
    // The rules ease only while a target is pending, on every other step.
    int steps = 0;
    for (; rules->bucketRadiusTarget != 0 && steps < 50; ++steps) {
        // The step is set by hand because the board's own update does not run here, and the easing
        // looks at it to skip every other call.
        board->stepCount = steps;
        rules->UpdateBucketRadius();
    }
    // Eight calls mean that the target was cleared at step 7. As every other call does nothing,
    // four of them did the work for a gap of 3.
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(bucket->mover->radius, 253);
    EXPECT_EQ(rules->bucketRadiusTarget, 0);
}

}  // namespace
