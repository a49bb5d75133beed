// The pictures the player meets where flat art stood, in the running game on the built content:
// the bucket and the Pyramid power's pyramid are glossy pictures, a story page is a scene of its
// stage, and the adventure's statistics lie on a calm ground that fills the screen. Each screen is
// also kept as a picture among the build's test artifacts (test-artifacts/player_faults), to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Line.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/StoryPageLayout.h"
#include "glintmoor/screens/StoryScreen.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;
using ZuboTest::FlowApp;

namespace {

class GlintmoorAppPictures : public ZuboTest::BuiltGameFixture {
protected:
    static MemoryImage& Painted(FlowApp& app) { return app.Painted(); }
    static void Keep(MemoryImage& screen, const std::string& name) { FlowApp::Keep(screen, name); }
    static uint32_t At(MemoryImage& image, int x, int y) {
        return image.GetPixels()[size_t(y) * size_t(image.GetWidth()) + size_t(x)] & 0xFFFFFF;
    }
    // A picture of the content folder, read as the game reads it.
    static std::unique_ptr<MemoryImage> ContentPicture(FlowApp& app, const std::string& path) {
        return std::unique_ptr<MemoryImage>(app.LoadScreenImage(path));
    }
};

// The bucket's body and the pyramid the Pyramid power stands on it are pictures of the content,
// drawn smooth, rather than the flat polygons of their outlines.
TEST_F(GlintmoorAppPictures, TheBucketAndThePyramidArePictures) {
    FlowApp app;
    app.Start();
    app.AtBoard();
    ASSERT_NE(app.AtRest(GlintmoorApp::kCharacterDialogId), nullptr);
    app.Press(SDLK_ESCAPE);
    Board& board = *app.mBoard;
    LogicMgr& rules = *board.logicMgr;
    ASSERT_TRUE(app.RunUntil([&] { return rules.state == LogicMgr::kStateAiming; }));
    rules.powerCounters[LogicMgr::kPowerPyramid][rules.currentPlayer] = 3;
    rules.ArmBucketObjects(true);
    app.Updates(50);
    PhysObj *body = nullptr, *pyramid = nullptr;
    for (const auto& object : board.objects) {
        if (object->id == "freeball" && object->foreground) body = object.Get();
        if (object->id == "bumperhole" && object->subId == 1) pyramid = object.Get();
    }
    ASSERT_NE(body, nullptr);
    ASSERT_NE(pyramid, nullptr);
    EXPECT_TRUE(pyramid->visible);
    for (PhysObj* object : {body, pyramid}) {
        SCOPED_TRACE(object->imageName);
        EXPECT_NE(object->image, nullptr);
    }
    Keep(Painted(app), "painted_board_pyramid");
}

// A stage's story page shows the scene of its stage (its landscape with the two speakers) wherever
// the words and the buttons leave it free, and another stage's page another scene.
TEST_F(GlintmoorAppPictures, AStoryPageIsASceneOfItsStage) {
    for (int stage : {1, 3}) {
        SCOPED_TRACE(stage);
        FlowApp app;
        app.Start();
        app.mCurrentPlayer->mAdventureStage = stage;  // at the first level of the next stage
        app.mCurrentPlayer->mAdventureLevel = 0;
        app.ShowStoryScreen();
        app.Updates(ZuboTest::kSlideUpdates);
        ASSERT_NE(app.mStoryScreen, nullptr);
        ASSERT_EQ(app.mStoryScreen->mStageIndex, stage - 1);
        app.Click(400, 300);  // every word shown
        app.Updates(ZuboTest::kSlideUpdates * 3);
        MemoryImage& page = Painted(app);
        const auto scene = [&](int n) { return ContentPicture(app, StoryPage::kScenePrefix + std::to_string(n)); };
        const std::unique_ptr<MemoryImage> own = scene(stage), other = scene(stage == 1 ? 3 : 1);
        ASSERT_NE(own, nullptr);
        ASSERT_NE(other, nullptr);
        // Between the speakers, under the second one's words and over the Continue button.
        int same = 0, likeOther = 0, count = 0;
        for (int y = 430; y < 500; y += 5)
            for (int x = 250; x < 550; x += 5) {
                ++count;
                same += At(page, x, y) == At(*own, x, y);
                likeOther += At(page, x, y) == At(*other, x, y);
            }
        EXPECT_EQ(same, count);
        EXPECT_LT(likeOther, count / 2);
        Keep(page, "painted_story_stage" + std::to_string(stage));
    }
}

// The page that crowns the adventure, the last stage's, is painted as stage ten's before it: a scene
// of its stage behind the title and the words, its two speakers standing in it, and each speech
// opening with its speaker's name.
TEST_F(GlintmoorAppPictures, TheLastStagesStoryPageIsPaintedAsTheTenthsIs) {
    const auto luma = [](uint32_t c) { return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; };
    struct Page {
        int adventureStage;  // at its first level: the page of the stage before (the last after the adventure)
        int index;
    };
    for (const Page& p : {Page{10, 9}, Page{0, 10}}) {
        SCOPED_TRACE(p.index);
        FlowApp app;
        app.Start();
        app.mCurrentPlayer->mAdventureStage = p.adventureStage;
        app.mCurrentPlayer->mAdventureLevel = 0;
        app.ShowStoryScreen();
        app.Updates(ZuboTest::kSlideUpdates);
        StoryScreen* story = app.mStoryScreen;
        ASSERT_NE(story, nullptr);
        ASSERT_EQ(story->mStageIndex, p.index);
        ASSERT_FALSE(story->mClosingPage);
        ASSERT_NE(story->mStory, nullptr);
        app.Click(400, 300);  // every word shown
        app.Updates(ZuboTest::kSlideUpdates * 3);
        MemoryImage& page = Painted(app);
        Keep(page, "painted_story_stage" + std::to_string(p.index + 1));
        const std::unique_ptr<MemoryImage> scene = ContentPicture(app, StoryPage::kScenePrefix + std::to_string(p.index + 1));
        ASSERT_NE(scene, nullptr) << "no scene of its own";
        int same = 0, count = 0;
        for (int y = 430; y < 500; y += 5)
            for (int x = 250; x < 550; x += 5) {
                ++count;
                same += At(page, x, y) == At(*scene, x, y);
            }
        EXPECT_EQ(same, count) << "the scene is not what the page shows";
        // Each speaker a figure in the scene: dark outlines and bright highlights about its place.
        for (int at = 0; at < 2; ++at) {
            int darkest = 255, lightest = 0;
            const int r = StoryPage::kSpeakerRadius;
            for (int y = StoryPage::kSpeakerY[at] - r; y <= StoryPage::kSpeakerY[at] + r; y += 2)
                for (int x = StoryPage::kSpeakerX[at] - r; x <= StoryPage::kSpeakerX[at] + r; x += 2) {
                    const int l = luma(At(page, x, y));
                    darkest = std::min(darkest, l);
                    lightest = std::max(lightest, l);
                }
            EXPECT_GE(lightest - darkest, 150) << "no speaker standing at place " << at;
        }
        // "Name: words": a name of letters and spaces before a colon opens each speech.
        for (const std::vector<std::string>& text : story->mStory->mStoryTexts) {
            ASSERT_FALSE(text.empty());
            const std::string& first = text.front();
            const size_t colon = first.find(':');
            ASSERT_NE(colon, std::string::npos) << "no speaker named: " << first;
            EXPECT_GT(colon, 0u);
            EXPECT_LE(colon, 20u) << first;
            EXPECT_TRUE(std::all_of(first.begin(), first.begin() + long(colon),
                                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == ' '; }))
                << first;
        }
    }
}

// A level's own bonus hole (Sky Bridges has two) stands under the picture of its score's label, a
// well of its own beneath: not a plain oval with the number spilling out of it. Entered, it lights
// up: the label's area grows brighter while the hole flashes.
TEST_F(GlintmoorAppPictures, ALevelsBonusHoleShowsItsScoresLabel) {
    FlowApp app;
    app.Start();
    app.mGameMode = 2;
    app.SetCurrentLevel(7, 1);
    app.ShowBoard(true);
    Board& board = *app.mBoard;
    LogicMgr& rules = *board.logicMgr;
    ASSERT_TRUE(ZuboTest::RunUntil(app, [&] { return rules.state == LogicMgr::kStateAiming; }));
    app.Updates(ZuboTest::kSlideUpdates * 3);  // the dialogs gone
    ASSERT_EQ(app.GetCurrentLevelInfo()->mName, "skycity_2");
    std::vector<Hole*> holes;
    for (const auto& object : board.objects)
        if (auto* hole = dynamic_cast<Hole*>(object.Get()); hole && !hole->baseObj && hole->score > 0)
            holes.push_back(hole);
    ASSERT_EQ(holes.size(), 2u);
    const auto luma = [](uint32_t c) { return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10; };
    for (Hole* hole : holes) {
        SCOPED_TRACE("hole at " + std::to_string(int(hole->centreX)));
        EXPECT_NE(hole->image, nullptr) << "no well of its own";
        auto* label = dynamic_cast<MemoryImage*>(app.ResourceImage(Hole::BonusLabelName(hole->score)));
        ASSERT_NE(label, nullptr);
        const int lw = label->GetWidth(), lh = label->GetHeight();
        // The label's solid pixels, looked for on the screen at every place over the hole's top
        // half and up to 80 pixels above it: the best place shows nearly all of them.
        MemoryImage& screen = Painted(app);
        const int cx = int(hole->centreX) + board.field.mX, cy = int(hole->centreY) + board.field.mY;
        int best = 0, solid = 0, bestX = 0, bestY = 0;
        for (int top = cy - 80 - lh; top <= cy - lh / 2; ++top)
            for (int left = cx - lw / 2 - 4; left <= cx - lw / 2 + 4; ++left) {
                int same = 0;
                solid = 0;
                for (int y = 0; y < lh; ++y)
                    for (int x = 0; x < lw; ++x) {
                        const uint32_t p = label->GetPixels()[size_t(y * lw + x)];
                        if ((p >> 24) != 255) continue;
                        ++solid;
                        same += At(screen, left + x, top + y) == (p & 0xFFFFFF);
                    }
                if (same > best) best = same, bestX = left, bestY = top;
            }
        ASSERT_GT(solid, 100);
        EXPECT_GE(best, solid * 9 / 10) << "the label is not on the screen";
        const auto brightness = [&](MemoryImage& image) {
            int sum = 0;
            for (int y = 0; y < lh; ++y)
                for (int x = 0; x < lw; ++x) sum += luma(At(image, bestX + x, bestY + y));
            return sum;
        };
        const int calm = brightness(screen);
        Keep(screen, "painted_bonus_holes_skycity_2");
        hole->SetFlashCountdown(100);
        MemoryImage& lit = Painted(app);
        EXPECT_GT(brightness(lit), calm + lw * lh * 10) << "entered, the label does not light up";
        Keep(lit, "painted_bonus_hole_lit_skycity_2");
        hole->SetFlashCountdown(0);
    }
}

// The adventure screen's statistics lie on a ground that fills the screen to its edges: no margins
// of the plain fill around a smaller picture.
TEST_F(GlintmoorAppPictures, TheAdventureStatisticsLieOnAGroundThatFillsTheScreen) {
    FlowApp app;
    app.Start();
    app.mCurrentPlayer->mAdventuresCompleted = 1;
    app.AtMainMenu();
    app.ShowAdventureScreen();
    app.Updates(ZuboTest::kSlideUpdates * 3);
    ASSERT_NE(app.mAdventureScreen, nullptr);
    MemoryImage& screen = Painted(app);
    const std::unique_ptr<MemoryImage> ground = ContentPicture(app, "levels/level1");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->GetWidth(), screen.GetWidth());
    ASSERT_EQ(ground->GetHeight(), screen.GetHeight());
    // Along the left and right edges, below the window's buttons: the ground itself.
    for (int y = 40; y < 600; y += 20)
        for (int x : {2, 797}) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(At(screen, x, y), At(*ground, x, y));
        }
    Keep(screen, "painted_adventure_statistics");
}

// The solid pieces among the pegs (the crystals' slabs and prisms, the ruins' slabs, the night
// garden's domes) are shaded as the pegs are: lighter towards their top, with a darker rim, never
// one flat colour. Each stage's first level is kept as a picture, and the first level of a stage
// that has such pieces is checked.
TEST_F(GlintmoorAppPictures, TheSolidPiecesAmongThePegsAreShaded) {
    const auto luma = [](uint32_t c) {
        return int(((c >> 16) & 255) * 3 + ((c >> 8) & 255) * 6 + (c & 255)) / 10;
    };
    int stagesWithPieces = 0;
    FlowApp app;
    app.Start();
    app.mGameMode = 2;
    for (int stage = 0; stage < app.mStageMgr.GetStageCount(); ++stage) {
        bool checked = false;
        for (int level = 0; level < app.mStageMgr.GetStage(stage)->GetLevelCount() && !checked; ++level) {
            app.SetCurrentLevel(stage, level);
            app.ShowBoard(true);
            Board& board = *app.mBoard;
            LogicMgr& rules = *board.logicMgr;
            ASSERT_TRUE(ZuboTest::RunUntil(app, [&] { return rules.state == LogicMgr::kStateAiming; }));
            app.Updates(ZuboTest::kSlideUpdates * 3);  // the dialogs gone
            MemoryImage& screen = Painted(app);
            const std::string name = app.GetCurrentLevelInfo()->mName;
            if (level == 0) Keep(screen, "painted_first_level_" + name);
            std::vector<Poly*> pieces;
            for (const auto& object : board.objects) {
                auto* poly = dynamic_cast<Poly*>(object.Get());
                if (poly && !poly->pegInfo && !poly->image && poly->solidColor != 0 && poly->visible)
                    pieces.push_back(poly);
            }
            if (pieces.empty()) continue;
            checked = true;
            ++stagesWithPieces;
            if (level > 0) Keep(screen, "painted_pieces_" + name);
            for (Poly* piece : pieces) {
                SCOPED_TRACE(name + " piece at " + std::to_string(int(piece->pivotX)) + ", " +
                             std::to_string(int(piece->pivotY)));
                piece->EnsureEdgesCurrent();
                // The pixels inside its outline, as the screen shows them.
                const auto inside = [&](float x, float y) {
                    bool in = false;
                    for (const auto& edge : piece->edges) {
                        const float x0 = edge->startX, y0 = edge->startY, x1 = edge->endX, y1 = edge->endY;
                        if ((y0 > y) != (y1 > y) && x < x0 + (y - y0) * (x1 - x0) / (y1 - y0)) in = !in;
                    }
                    return in;
                };
                const int colour = luma(uint32_t(piece->solidColor));
                int lightest = 0, darkest = 255, count = 0;
                for (int y = int(piece->y1); y <= int(piece->y2); ++y)
                    for (int x = int(piece->x1); x <= int(piece->x2); ++x) {
                        if (!inside(float(x) + 0.5f, float(y) + 0.5f)) continue;
                        const int sx = x + board.field.mX, sy = y + board.field.mY;
                        if (sx < 0 || sy < 0 || sx >= screen.GetWidth() || sy >= screen.GetHeight()) continue;
                        const int l = luma(At(screen, sx, sy));
                        lightest = std::max(lightest, l);
                        darkest = std::min(darkest, l);
                        ++count;
                    }
                ASSERT_GT(count, 0);
                EXPECT_GE(lightest - colour, 20) << "no highlight";
                EXPECT_GE(colour - darkest, 20) << "no darker rim";
            }
        }
    }
    EXPECT_GE(stagesWithPieces, 3);
}

}  // namespace
