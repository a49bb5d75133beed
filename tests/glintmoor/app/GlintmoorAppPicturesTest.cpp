// The pictures the player meets where flat art stood, in the running game on the built content:
// the bucket and the Pyramid power's pyramid are glossy pictures, a story page is a scene of its
// stage, and the adventure's statistics lie on a calm ground that fills the screen. Each screen is
// also kept as a picture among the build's test artifacts (test-artifacts/player_faults), to look at.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BuiltGameFixture.h"
#include "FlowApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PhysObj.h"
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

}  // namespace
