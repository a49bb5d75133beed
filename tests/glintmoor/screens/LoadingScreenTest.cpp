#include <gtest/gtest.h>

#include <string>

#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/LoadingScreen.h"
#include "glintmoor/screens/LoadingScreenHost.h"
#include "tests/glintmoor/screens/SkinFixture.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/widgets/WidgetContainer.h"

using namespace Tovi;

namespace {

// The loading thread's counters and the run's state, set by each test.
class FakeHost : public LoadingScreenHost {
public:
    int LoadedCount() override { return loaded; }
    bool IsLoadingComplete() override { return complete; }
    bool IsScreenSaverRun() override { return screenSaver; }
    bool DeveloperKeysOn() override { return false; }
    bool HasPendingReplay() override { return replay; }
    void PlayPendingReplay() override { calls += "replay "; }
    void StartScreenSaverGame() override { calls += "saver "; }
    void OnPlayChosen(LoadingScreen&, bool, bool, bool, bool) override { calls += "play "; }
    void StartAdventure() override { calls += "adventure "; }
    void ReleaseLoadingImages() override {}

    int loaded = 0;
    bool complete = false, screenSaver = false, replay = false;
    std::string calls;
};

TEST(LoadingScreen, LightsMoveAtMostAHundredthPerTickAndHoldShortOfFullUntilLoadingCompletes) {
    FakeHost host;
    LoadingScreen screen(host);
    host.loaded = 100000;  // beyond the curve, but the thread has not finished
    float last = 0;
    for (int i = 0; i < 300; ++i) {
        screen.Tick();
        EXPECT_LE(screen.mShownProgress - last, 0.01f + 1e-6f);
        last = screen.mShownProgress;
    }
    EXPECT_LT(screen.mShownProgress, 1.0f);
    EXPECT_EQ(screen.mLightCount, LoadingScreen::kLights - 1);
    EXPECT_FALSE(screen.mPlayButton->mVisible);
    EXPECT_EQ(screen.mFinishedCount, 0);

    host.complete = true;
    screen.Tick();
    EXPECT_EQ(screen.mLightCount, LoadingScreen::kLights);
    EXPECT_TRUE(screen.mPlayButton->mVisible);
    EXPECT_EQ(screen.mFinishedCount, 1);
    screen.Tick();
    EXPECT_EQ(screen.mFinishedCount, 2);
    EXPECT_EQ(host.calls, "");
}

TEST(LoadingScreen, WhatStartsWhenLoadingCompletes) {
    struct Case {
        bool replay, screenSaver;
        const char* calls;
        bool playShown;
    } cases[] = {
        {true, true, "replay ", false},
        {false, true, "saver ", false},
        {false, false, "", true},
    };
    for (const Case& c : cases) {
        FakeHost host;
        host.replay = c.replay;
        host.screenSaver = c.screenSaver;
        host.complete = true;
        host.loaded = 100000;
        LoadingScreen screen(host);
        for (int i = 0; i < 150; ++i) screen.Tick();
        EXPECT_EQ(host.calls, c.calls) << c.replay << c.screenSaver;
        EXPECT_EQ(screen.mPlayButton->mVisible, c.playShown) << c.replay << c.screenSaver;
    }
}

// Once the screen has settled behind the Play button it is drawn again only
// when its picture changes: never while the sun stands still, every tick while
// the sun turns (3D drawing).
TEST(LoadingScreen, ASettledScreenIsDrawnAgainOnlyWhileTheSunTurns) {
    for (bool turning : {false, true}) {
        ZuboTest::SkinServices skin;
        auto glow = std::make_unique<MemoryImage>();
        glow->SetSize(8, 8);
        skin.images["IMAGE_SUNGLOW"] = std::move(glow);
        FakeHost host;
        host.complete = true;
        LoadingScreen screen(host);
        screen.SetBounds(0, 0, 64, 48);
        MemoryImage canvas;
        canvas.SetSize(64, 48);
        auto tickAndPaint = [&] {
            screen.mDirty = false;
            screen.Tick();
            Graphics g(&canvas);
            g.mIs3D = turning;
            screen.Paint(&g);
            return screen.mDirty;
        };
        // Loading (a hundredth a tick), then the Play button's flash (50 ticks); the sun has
        // risen and the logo settled before.
        for (int i = 0; i < 150; ++i) ASSERT_TRUE(tickAndPaint()) << turning << " tick " << i;
        ASSERT_EQ(screen.mRise, 1.0f);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(tickAndPaint(), turning) << "settled tick " << i;
        // A change of what the screen says shows at once.
        host.screenSaver = true;
        EXPECT_TRUE(tickAndPaint()) << turning;
    }
}

TEST(LoadingScreen, TheStartCountdownStartsTheAdventureOnceAndPlayGoesToTheHost) {
    FakeHost host;
    LoadingScreen screen(host);
    screen.mStartCountdown = 3;
    for (int i = 0; i < 10; ++i) screen.Tick();
    EXPECT_EQ(host.calls, "adventure ");
    screen.OnButtonRelease(LoadingScreen::kPlayButtonId);
    EXPECT_EQ(host.calls, "adventure play ");
}

// The measured curve starts at 0, never falls, stays short of 1, and reads 1 past its end.
TEST(LoadingScreen, TheLoadingCurveRisesFromZeroAndIsCompleteOnlyPastItsEnd) {
    EXPECT_EQ(LoadingScreen::GetLoadTime(0), 0.0f);
    int n = 1;
    for (; LoadingScreen::GetLoadTime(n) < 1.0f; ++n) {
        EXPECT_GE(LoadingScreen::GetLoadTime(n), LoadingScreen::GetLoadTime(n - 1)) << n;
        EXPECT_LE(LoadingScreen::GetLoadTime(n), 0.999f) << n;
    }
    EXPECT_GT(n, 100);
    EXPECT_EQ(LoadingScreen::GetLoadTime(-1), 1.0f);
}

// A replay the application declines leaves the screen shown: Play is offered after all.
TEST(LoadingScreen, ADeclinedReplayOffersPlay) {
    FakeHost host;
    host.replay = true;
    host.complete = true;
    host.loaded = 100000;
    WidgetContainer parent;
    LoadingScreen screen(host);
    parent.AttachChild(&screen);
    for (int i = 0; i < 150; ++i) screen.Tick();
    EXPECT_EQ(host.calls, "replay ");
    EXPECT_TRUE(screen.mPlayButton->mVisible);
    parent.DetachChild(&screen);
}

}  // namespace
