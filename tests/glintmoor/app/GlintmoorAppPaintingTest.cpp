#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/app/ResourceIds.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/screens/CharacterDialog.h"
#include "support/TempDir.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/ActiveFontLayer.h"
#include "tovi/graphics/ImageFont.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/Surface.h"
#include "tovi/widgets/WidgetManager.h"

using namespace Tovi;

namespace {

const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

// The game on the headless display with the built content, loaded, its loop run by hand: one
// update and one draw (paint and present) at a time.
class PaintingApp : public GlintmoorApp {
public:
    PaintingApp() { mRegistryKey = "Test\\Painting"; }
    ~PaintingApp() override { Shutdown(); }
    void FatalErrorNarrow(const std::string& text) override { errors.push_back(text); }
    std::vector<std::string> errors;
};

class GlintmoorAppPainting : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        setenv("XDG_RUNTIME_DIR", config.Path().c_str(), 1);
        Platform::CommandLine::Set(std::vector<std::string>{"zubo"});
        Platform::Paths::SetUserDir(user.Path());
        Platform::Paths::SetContentDir(kContent);
    }
    void TearDown() override {
        Platform::CommandLine::Set(std::vector<std::string>{});
        Platform::Paths::SetUserDir({});
        Platform::Paths::SetContentDir({});
    }

    // The screen as the display's drawing surface holds it.
    static std::vector<uint32_t> Screen(PaintingApp& app) {
        Platform::Surface* surface = app.mDisplay->GetBackBufferImage()->GetSurface();
        std::vector<uint32_t> pixels;
        for (int32_t y = 0; y < surface->Height(); ++y)
            for (int32_t x = 0; x < surface->Width(); ++x) pixels.push_back(surface->PixelAt(x, y));
        return pixels;
    }
    // The screen after a repaint of every widget.
    static std::vector<uint32_t> RepaintAll(PaintingApp& app) {
        for (Widget* widget : app.mWidgetManager->Children()) widget->InvalidateFull();
        EXPECT_TRUE(app.mWidgetManager->PaintDirty());
        return Screen(app);
    }
    // Steps the game until ready() holds (at most limit updates).
    static bool RunUntil(PaintingApp& app, const std::function<bool()>& ready, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (ready()) return true;
            app.TryUpdate();
            app.DrawFrame();
        }
        return ready();
    }

    ZuboTest::TempDir user, config;
};

// A still board behind Quick play's character dialog (its bucket moving), the name entry's
// blinking caret over the main menu and a shot in flight: each frame repaints only the part that
// changed, and after hundreds of such frames the screen is what a repaint of everything gives.
TEST_F(GlintmoorAppPainting, PartRepaintsGiveTheFrameAWholeRepaintGives) {
    const auto quickPlay = [](PaintingApp& app) {
        app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Painter");
        app.mGameMode = 2;
        app.SetCurrentLevel(0, 0);
        app.ShowBoard(true);
    };
    struct Case {
        const char* name;
        std::function<void(PaintingApp&)> show;
        std::function<bool(PaintingApp&)> shown;
        std::function<void(PaintingApp&)> act = nullptr;  // once the scene has settled
        // Only a small part changes: no frame is painted whole (a shot may repaint the board).
        bool still = true;
    } cases[] = {
        {"character dialog over a quick play board",
         quickPlay,
         [](PaintingApp& app) { return app.GetDialog(GlintmoorApp::kCharacterDialogId) != nullptr; }},
        {"a shot in flight",
         [&](PaintingApp& app) {
             quickPlay(app);
             RunUntil(
                 app, [&] { return app.GetDialog(GlintmoorApp::kCharacterDialogId) != nullptr; }, 3000);
             RunUntil(
                 app, [] { return false; }, 200);
             auto* dialog =
                 dynamic_cast<CharacterDialog*>(app.GetDialog(GlintmoorApp::kCharacterDialogId));
             ASSERT_NE(dialog, nullptr);
             dialog->OnButtonRelease(Dialog::kYesButton);
         },
         [](PaintingApp& app) {
             return app.GetBoard() && app.GetDialogCount() == 0 &&
                    app.GetBoard()->logicMgr->state == LogicMgr::kStateAiming;
         },
         [](PaintingApp& app) {
             LogicMgr& rules = *app.GetBoard()->logicMgr;
             rules.fireRequest = true;
             ASSERT_TRUE(RunUntil(
                 app, [&] { return rules.state == LogicMgr::kStateBallInPlay; }, 100));
         },
         false},
        {"name entry over the main menu",
         // A first start: no player yet, so the menu asks for a name.
         [](PaintingApp& app) { app.ShowMainMenu(); },
         [](PaintingApp& app) { return app.GetDialog(GlintmoorApp::kNewUserDialog) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintingApp app;
        app.Init();
        ASSERT_TRUE(app.errors.empty()) << app.errors.front();
        app.LoadingThreadBody();
        app.mLoadingFinished = true;
        ASSERT_TRUE(app.TryUpdate());
        c.show(app);
        ASSERT_TRUE(RunUntil(
            app, [&] { return c.shown(app); }, 3000));
        // The dialog slides in and settles.
        RunUntil(
            app, [] { return false; }, 200);
        if (c.act) c.act(app);
        const std::vector<uint32_t> before = Screen(app);

        const Rect screen(0, 0, app.mDisplay->mWidth, app.mDisplay->mHeight);
        int partFrames = 0, wholeFrames = 0;
        bool changed = false;  // the bucket moved, the caret blinked
        for (int i = 0; i < 400; ++i) {
            app.TryUpdate();
            app.DrawFrame();
            const Rect painted = app.mWidgetManager->PaintedArea();
            if (painted == screen)
                ++wholeFrames;
            else if (painted.mWidth > 0)
                ++partFrames;
            if (i % 25 == 0 && !changed) changed = Screen(app) != before;
        }
        EXPECT_GT(partFrames, 0);
        if (c.still) {
            EXPECT_EQ(wholeFrames, 0);
        }
        EXPECT_TRUE(changed);
        const std::vector<uint32_t> parts = Screen(app);

        const std::vector<uint32_t> whole = RepaintAll(app);
        EXPECT_EQ(app.mWidgetManager->PaintedArea(), screen);
        // Nothing the widgets draw is left see-through: a repaint of
        // everything decides every pixel, whatever the screen held before.
        Graphics clear(app.mDisplay->GetBackBufferImage());
        clear.SetColor(Color::ColorRGB(255, 0, 255));
        clear.FillRect(0, 0, screen.mWidth, screen.mHeight);
        const std::vector<uint32_t> overMagenta = RepaintAll(app);
        size_t undecided = 0, differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            undecided += whole[i] != overMagenta[i];
            differing += whole[i] != parts[i];
        }
        EXPECT_EQ(undecided, 0u);
        EXPECT_EQ(differing, 0u);
    }
}

// What a first blit of a picture builds (its copy in the display's layout and its alpha runs)
// is built before play needs it: the fonts' pictures over the steps after loading, the level's
// pictures with the level's load; so no frame of play builds them.
TEST_F(GlintmoorAppPainting, FontsAndTheLevelsPicturesAreReadyForDrawingBeforeTheirFirstFrame) {
    PaintingApp app;
    app.Init();
    ASSERT_TRUE(app.errors.empty()) << app.errors.front();
    app.LoadingThreadBody();
    app.mLoadingFinished = true;
    const auto ready = [](const Image* image) {
        auto* picture = dynamic_cast<const MemoryImage*>(image);
        return !picture || (picture->mNativeAlpha && picture->mRLAlpha);
    };
    const auto fontsReady = [&] {
        for (Font* font : {FONT_HUGE, FONT_OVERLOAD24GRAD2, FONT_SPEECHBUBBLE, FONT_OVERLOAD16}) {
            auto* imageFont = dynamic_cast<ImageFont*>(font);
            if (!imageFont || !imageFont->mActiveLayersValid) return false;
            for (const auto& layer : imageFont->mActiveLayers)
                if (!ready(layer->mImage)) return false;
        }
        return true;
    };
    ASSERT_TRUE(app.TryUpdate());
    EXPECT_FALSE(fontsReady());  // not all in one step
    ASSERT_TRUE(RunUntil(app, fontsReady, 200));

    app.mCurrentPlayer = app.mProfileMgr.CreateProfile("Painter");
    app.mGameMode = 2;
    app.SetCurrentLevel(1, 2);
    app.ShowBoard(true);
    ASSERT_NE(app.GetBoard(), nullptr);
    int pictures = 0;
    for (const auto& object : app.GetBoard()->objects) {
        if (!object->image) continue;
        ++pictures;
        EXPECT_TRUE(ready(object->image)) << object->imageName;
    }
    EXPECT_GE(pictures, 2);  // the backdrop and the level's shapes
}

}  // namespace
