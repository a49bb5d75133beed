#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BoardFakes.h"
#include "glintmoor/playfield/DrawRecorder.h"
#include "glintmoor/playfield/PlayFieldFakes.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using ZuboTest::FakeBoardHost;

namespace {

using Log = std::vector<std::string>;

// An object that logs each drawing call with its name, and the tint alpha when tinting is on.
class RecordingObject : public Tovi::PhysObj {
public:
    // The log is held by reference, so the calls of all objects land in one list and their order
    // across objects can be checked. The log must outlive the object.
    RecordingObject(Log& log, std::string name, float key = 0) : log(log), name(std::move(name)), key(key) {}
    void Draw(Tovi::Graphics& g) override { Note(g, "draw"); }
    void DrawShadow(Tovi::Graphics& g) override { Note(g, "shadow"); }
    void DrawPegEffects(Tovi::Graphics& g) override { Note(g, "peg"); }
    // Stands in for the object's position, so a test sets the sorting order through the key
    // without moving anything.
    float Y() const override { return key; }

private:
    // The alpha suffix appears just while tinting is on: "back:draw@63" is a tinted call,
    // "back:draw" an untinted one.
    void Note(Tovi::Graphics& g, const char* what) {
        std::string entry = name + ":" + what;
        if (g.GetTintImages()) entry += "@" + std::to_string(g.GetColor().mAlpha);
        log.push_back(entry);
    }
    Log& log;
    std::string name;
    float key;
};

// A real ball by type, so the board treats it as one. All of them log under the same name, so two
// balls can be counted but not told apart.
class RecordingBall : public Tovi::Ball {
public:
    explicit RecordingBall(Log& log) : log(log) {}
    void Draw(Tovi::Graphics&) override { log.push_back("ball:draw"); }
    void DrawShadow(Tovi::Graphics&) override { log.push_back("ball:shadow"); }

private:
    Log& log;
};

class BoardDrawTest : public ZuboTest::BoardTestBase {
protected:
    void SetUp() override {
        BoardTestBase::SetUp();
        Fill(0xFFFFFFFFu);
    }
    // The pointer is returned so that the caller can set layer flags after the object has joined
    // the board; the flags therefore have to take effect when drawing, not when adding.
    RecordingObject* Add(const std::string& name, float key = 0) {
        auto* object = new RecordingObject(log, name, key);
        board->AddObject(object);
        return object;
    }
    void Fill(uint32_t colour) {
        std::vector<uint32_t> pixels(800 * 600, colour);
        image.SetPixels(pixels.data(), 800, 600, false);
    }
    // Clearing first keeps calls of an earlier frame out of the result.
    Log Paint() {
        log.clear();
        Tovi::Graphics g(&image);
        board->Draw(g);
        return log;
    }

    Tovi::MemoryImage image;
    Log log;
};

TEST_F(BoardDrawTest, ObjectsGoToTheirLayersAndSortedOnesInStableOrderOfY) {
    Add("back")->background = true;
    Add("hidden")->visible = false;
    RecordingObject* fore = Add("fore");
    fore->foreground = true;
    RecordingObject* top = Add("top");
    // Both flags together put it above the peg effects; "fore", with the first flag alone, stays
    // below them.
    top->foreground = top->foreground2 = true;
    Add("sortB", 50)->drawSort = true;
    Add("plain");
    Add("sortA", 10)->drawSort = true;
    // Same key as "sortB" but added later, so it must follow it, while "sortA" with 10 moves ahead
    // of both.
    Add("sortC", 50)->drawSort = true;
    RecordingObject* purple = Add("purple");
    purple->SetHasPegInfo(true);
    purple->SetPegType(Tovi::PegInfo::kScore);
    RecordingObject* litHidden = Add("litHidden");
    litHidden->SetHasPegInfo(true);
    litHidden->pegInfo->SetLit(true);
    litHidden->visible = false;
    // Has peg info but is neither lit nor of the score type, so no "blue:peg" is expected.
    RecordingObject* blue = Add("blue");
    blue->SetHasPegInfo(true);
    board->AddObject(new RecordingBall(log));

    // Background; shadows of every other visible object (the moving ball too); the normal layer
    // with the sorted objects after it; the balls; the foreground; peg effects (also of a hidden
    // lit peg); the top layer.
    const Log painted = Paint();
    const Log expected = {"back:draw",    "fore:shadow",  "top:shadow",    "sortB:shadow", "plain:shadow",
                          "sortA:shadow", "sortC:shadow", "purple:shadow", "blue:shadow",  "ball:shadow",
                          "plain:draw",   "purple:draw",  "blue:draw",     "sortA:draw",   "sortB:draw",
                          "sortC:draw",   "ball:draw",    "fore:draw",     "purple:peg",   "litHidden:peg",
                          "top:draw"};
    EXPECT_EQ(painted, expected);
}

TEST_F(BoardDrawTest, TheIntroFadesTheBackgroundIn) {
    Add("back")->background = true;
    Add("peg");
    Tovi::LogicMgr& rules = *board->logicMgr;
    rules.SetState(Tovi::LogicMgr::kStateIntro);
    struct Case {
        int step;
        std::string background;
    };
    // The alphas fit 255 * (step - 10) / 20 rounded down: step 15 gives 63, step 29 gives 242. At
    // step 10 that is 0 and no background call is expected; at 30 the fade is complete and the
    // tint gone.
    for (const Case& c :
         {Case{10, ""}, Case{15, "back:draw@63"}, Case{29, "back:draw@242"}, Case{30, "back:draw"}}) {
        SCOPED_TRACE(c.step);
        rules.stateSteps = c.step;
        const Log painted = Paint();
        ASSERT_FALSE(painted.empty());
        // Without a background call the frame starts with the peg's shadow, which is mapped to the
        // empty string of the first case.
        EXPECT_EQ(painted.front() == "peg:shadow" ? "" : painted.front(), c.background);
        // Tinting ends with the background.
        EXPECT_EQ(painted.back(), "peg:draw");
    }
}

TEST_F(BoardDrawTest, ABallAboveTheFieldUnderTheLauncherIsDrawnTwice) {
    auto* ball = new RecordingBall(log);
    ball->PlaceAt(325, -20);
    board->AddObject(ball);
    auto* away = new RecordingBall(log);
    away->PlaceAt(40, 400);
    board->AddObject(away);
    const Log painted = Paint();
    // Two calls for the ball at y -20 and one for the ball inside the field.
    EXPECT_EQ(std::count(painted.begin(), painted.end(), "ball:draw"), 3);
}

TEST_F(BoardDrawTest, ThePauseOverlayDimsOnlyLiveGamesWithoutDialogs) {
    // The mask drops the alpha byte, so the comparison with white concerns colour alone.
    const auto centre = [this]() { return image.GetPixels()[300 * 800 + 400] & 0xFFFFFFu; };
    const auto overlay = [this]() {
        // Refilled with white each time, or the dimming of an earlier call would still show in the
        // next check.
        Fill(0xFFFFFFFFu);
        Tovi::Graphics g(&image);
        board->DrawPauseOverlay(g);
    };
    board->pauseFade = 10;
    overlay();
    EXPECT_NE(centre(), 0xFFFFFFu);  // dimmed
    host.dialogs = 1;
    overlay();
    EXPECT_EQ(centre(), 0xFFFFFFu);
    host.dialogs = 0;
    board->logicMgr->replaying = true;  // only the "Paused" line, no dimming
    overlay();
    EXPECT_EQ(centre(), 0xFFFFFFu);
    board->logicMgr->replaying = false;
    board->pauseFade = 0;
    overlay();
    EXPECT_EQ(centre(), 0xFFFFFFu);
}

}  // namespace

namespace {

TEST(BackShadow, DrawsFiveRegionsOrTheLowerBand) {
    ZuboTest::DrawRecorder target;
    auto shadow = ZuboTest::RowsImage(700, 120, {0xFF000000u});
    {
        Tovi::Graphics g(&target);
        Tovi::DrawBackShadow(g, shadow.get(), 76, 49, false);
    }
    // k = 120 - 25 = 95: the sides down to k, three pieces of the top, the middle 108 deep.
    const std::vector<std::pair<Tovi::Point, Tovi::Rect>> expected = {{{76, 49}, {0, 0, 30, 95}},
                                                                      {{106, 49}, {30, 0, 205, 25}},
                                                                      {{311, 49}, {235, 0, 173, 108}},
                                                                      {{484, 49}, {408, 0, 207, 25}},
                                                                      {{691, 49}, {615, 0, 85, 95}}};
    // Must stop the test on a mismatch, since the loop indexes the blits by the expected count.
    ASSERT_EQ(target.blits.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(target.blits[i].x, float(expected[i].first.mX));
        EXPECT_EQ(target.blits[i].y, float(expected[i].first.mY));
        EXPECT_TRUE(target.blits[i].source == expected[i].second) << i;
    }
    target.blits.clear();
    {
        Tovi::Graphics g(&target);
        Tovi::DrawBackShadow(g, shadow.get(), 5, 10, true);
    }
    ASSERT_EQ(target.blits.size(), 1u);
    // The band keeps its place within the image: its source starts at row 95, so it is drawn 95
    // below the given y.
    EXPECT_EQ(target.blits[0].y, 10.0f + 95);
    EXPECT_TRUE(target.blits[0].source == Tovi::Rect(0, 95, 700, 25));
}

}  // namespace

namespace {

// The developer statistics are where the games flagged as cheated (autoplay's own) are counted.
class RecordHost : public FakeBoardHost {
public:
    // Normal games get no statistics here, so a record shown in the overlay can come from the
    // developer's alone.
    Tovi::PlayStats* Statistics(bool cheated) override { return cheated ? &developer : nullptr; }
    Tovi::PlayStats developer{[] { return int64_t(0); }};
};

TEST(BoardOverlay, AutoplayShowsTheLevelsDeveloperRecordAndCheatsAreMarked) {
    // The play field state is global, so it is reset before the board is built to keep leftovers
    // of other tests out.
    Tovi::GetPlayFieldState().Reset();
    RecordHost host;
    Tovi::Board board(&host);
    EXPECT_TRUE(board.OverlayLines().empty());
    board.autoplayCount = 4;
    board.levelPath = "levels/meadow_2.dat";
    EXPECT_EQ(board.OverlayLines(), std::vector<std::string>({"Autoplay 4"}));
    // The name is the path without folder and extension, and case doesn't matter: both spellings
    // reach one record. 3 wins of 3 + 1 games make the 75%.
    host.developer.GetLevelStats("MEADOW_2").mWins = 3;
    host.developer.GetLevelStats("meadow_2").mLosses = 1;
    EXPECT_EQ(board.OverlayLines(), std::vector<std::string>({"Autoplay 4", "3-1  75%"}));
    // With the count at 0 the record line goes too, although the record still exists.
    board.autoplayCount = 0;
    board.debugMgr->cheated = true;
    EXPECT_EQ(board.OverlayLines(), std::vector<std::string>({"Cheated"}));
    board.debugMgr->highScoreAllowed = true;
    EXPECT_EQ(board.OverlayLines(), std::vector<std::string>({"Cheated", "HighScore Allowed"}));
}

}  // namespace
