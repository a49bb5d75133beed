#include <gtest/gtest.h>

#include <algorithm>

#include "TestApp.h"

using namespace Tovi::Platform;
using Tovi::ToviAppBase;
using Tovi::WidgetManager;
using ZuboTest::TestApp;

TEST(ToviAppBaseInputTest, QueueCoalescingTable) {
    struct Case {
        std::vector<uint32_t> sent;
        std::vector<uint32_t> queued;
    } cases[] = {
        {{Msg::Timer, Msg::Timer}, {Msg::Timer}},
        {{Msg::KeyDown, Msg::Timer, Msg::Timer}, {Msg::KeyDown, Msg::Timer}},
        {{Msg::Timer, Msg::KeyDown, Msg::Timer}, {Msg::Timer, Msg::KeyDown, Msg::Timer}},
        {{Msg::Close, Msg::KeyDown, Msg::Char, Msg::Timer}, {Msg::Close}},
        {{Msg::SysColorChange, Msg::KeyDown, Msg::DisplayChange}, {Msg::SysColorChange, Msg::KeyDown}},
        {{Msg::Paint, Msg::SysChar, Msg::MouseMove}, {Msg::MouseMove}},  // handled at once
        {{Msg::WindowPosChanged, Msg::MouseMove, Msg::WindowPosChanged}, {Msg::MouseMove}},
    };
    for (const Case& c : cases) {
        ManualClock clock(1000);
        TestApp app(clock);
        for (uint32_t m : c.sent) app.Send(m, 'A');
        std::vector<uint32_t> queued;
        for (const auto& m : app.mDeferredMessages) queued.push_back(m.message);
        EXPECT_EQ(queued, c.queued);
    }
    // Messages for a window that is not the application's are not queued.
    ManualClock clock(1000);
    TestApp app(clock);
    app.AppWindowProc({99, Msg::KeyDown, 'A', 0});
    EXPECT_TRUE(app.mDeferredMessages.empty());
}

TEST(ToviAppBaseInputTest, QueuedInputReachesTheWidgetsOneMessageAtATime) {
    ManualClock clock(1000);
    TestApp app(clock);
    Tovi::Rect window{0, 0, 400, 300}, screen{0, 0, 800, 600};
    app.widgets->SetMouseMapping(screen, window);
    app.Send(Msg::LButtonDblClk, 0, PackPoint(10, 20));
    app.Send(Msg::Char, 'z');
    app.Send(Msg::MouseWheel, uint64_t(uint16_t(int16_t(-240))) << 16);
    EXPECT_TRUE(app.ProcessDeferredMessages(true));
    EXPECT_EQ(app.widgets->log, std::vector<std::string>({"down 20,40 2"}));
    EXPECT_FALSE(app.ProcessDeferredMessages(false));
    EXPECT_EQ(app.widgets->log, std::vector<std::string>({"down 20,40 2", "char z", "wheel -2"}));
}

TEST(ToviAppBaseInputTest, AltEnterNeverReachesTheWidgetsAndCtrlAltDTogglesDebugKeys) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.mWindowedImpossible = true;
    app.Send(Msg::SysKeyDown, VKey::Return);
    app.ProcessDeferredMessages(false);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_TRUE(app.widgets->log.empty());

    app.mWindowedImpossible = false;
    app.Send(Msg::KeyDown, VKey::Control);
    app.Send(Msg::SysKeyDown, VKey::Return);
    app.ProcessDeferredMessages(false);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_FALSE(app.widgets->mKeyDown[VKey::Control]);  // key state cleared
    EXPECT_EQ(app.widgets->log, std::vector<std::string>({"key 17"}));

    app.Send(Msg::KeyDown, VKey::Control);
    app.Send(Msg::SysKeyDown, VKey::Menu);
    app.Send(Msg::SysKeyDown, 'D');
    app.ProcessDeferredMessages(false);
    EXPECT_TRUE(app.mDebugKeysEnabled);
}

// A screen-saver run: the mouse moves that follow a monitor powering down or up do not end it, other
// moves do; a key ends it either way.
TEST(ToviAppBaseInputTest, TheMonitorsPowerChangeKeepsTheSaverRunningThroughMouseMoves) {
    for (bool powered : {false, true}) {
        SCOPED_TRACE(powered);
        ManualClock clock(1000);
        TestApp app(clock);
        app.mScreenSaverMode = true;
        if (powered) app.Send(Msg::SysCommand, SysCmd::MonitorPower | 2);
        for (int i = 0; i < 6; ++i) app.Send(Msg::MouseMove, 0, PackPoint(10 + 7 * i, 10));
        const auto closes = [&] {
            return std::count_if(app.mPostedMessages.begin(), app.mPostedMessages.end(),
                                 [](const auto& m) { return m.message == Msg::Close; });
        };
        EXPECT_EQ(closes() > 0, !powered);
        app.Send(Msg::KeyDown, 'A');
        EXPECT_GT(closes(), 0);
    }
}

TEST(ToviAppBaseInputTest, FocusLossMutesAutomaticallyAndCloseEndsTheRun) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.Send(Msg::ActivateApp, 0);
    app.ProcessDeferredMessages(false);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(app.mAutoMuteCount, 1);
    app.Send(Msg::ActivateApp, 1);
    app.Send(Msg::Size, SizeKind::Minimized);
    app.ProcessDeferredMessages(false);
    EXPECT_TRUE(app.IsMuted());
    EXPECT_EQ(app.widgets->log, std::vector<std::string>({"deactivated", "activated", "deactivated"}));
    app.Send(Msg::Close);
    app.Send(Msg::KeyDown, 'A');
    app.ProcessDeferredMessages(false);
    EXPECT_TRUE(app.mQuit);
}

TEST(ToviAppBaseInputTest, WindowPlacementTable) {
    struct Case {
        int preferredX, preferredY, x, y;
    } cases[] = {{-1, -1, 189, 89}, {2000, 2000, 374, 229}, {0, 0, 4, 4}, {100, 50, 100, 50}};
    for (const Case& c : cases) {
        auto p = ToviAppBase::PlaceWindow(0, 0, 1024, 738, 646, 505, c.preferredX, c.preferredY);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
    }
}

// A new framed window takes the largest whole multiple of the game's size
// that fits the work area with its frame and margins; a size kept from an
// earlier run wins while it fits and is not below half the game's size.
TEST(ToviAppBaseInputTest, FramedWindowSizeTable) {
    struct Case {
        int workWidth, workHeight, frameHeight, keptWidth, keptHeight, width, height;
    } cases[] = {
        {2560, 1600, 24, 0, 0, 1600, 1200},        // the laptop of the issue
        {1280, 800, 24, 0, 0, 800, 600},           // twice does not fit
        {1920, 1040, 30, 0, 0, 800, 600},          // a full-HD screen with a panel
        {3840, 2160, 30, 0, 0, 2400, 1800},        // three times
        {1608, 1232, 24, 0, 0, 1600, 1200},        // exactly room for twice
        {1608, 1231, 24, 0, 0, 800, 600},          // a pixel short
        {640, 480, 24, 0, 0, 800, 600},            // never below the game's size
        {2560, 1600, 24, 1000, 700, 1000, 700},    // kept
        {2560, 1600, 24, 2560, 1600, 1600, 1200},  // kept, but too large now
        {2560, 1600, 24, 399, 300, 1600, 1200},    // kept, but too small
    };
    for (const Case& c : cases) {
        auto size = ToviAppBase::FramedWindowSize(c.workWidth, c.workHeight, 0, c.frameHeight, 800, 600,
                                                  c.keptWidth, c.keptHeight);
        EXPECT_EQ(size.width, c.width) << c.workWidth << "x" << c.workHeight << " kept " << c.keptWidth;
        EXPECT_EQ(size.height, c.height) << c.workWidth << "x" << c.workHeight << " kept " << c.keptWidth;
    }
}

TEST(ToviAppBaseInputTest, MouseMappingTable) {
    struct Case {
        Tovi::Rect destination, source;
        int x, y, mappedX, mappedY;
    } cases[] = {
        {{0, 0, 800, 600}, {0, 0, 800, 600}, 13, 17, 13, 17},
        {{10, 20, 800, 600}, {0, 0, 400, 300}, 13, 17, 36, 54},
        {{0, 0, 800, 600}, {0, 0, 0, 0}, 13, 17, 13, 17},  // minimised: unchanged
    };
    for (const Case& c : cases) {
        WidgetManager wm(nullptr);
        wm.SetMouseMapping(c.destination, c.source);
        int x = c.x, y = c.y;
        wm.MapMousePoint(x, y);
        EXPECT_EQ(x, c.mappedX);
        EXPECT_EQ(y, c.mappedY);
    }
}

// The timer's tick alone in a drain is handled in the same loop step as
// before, without the trip through the queue; behind queued input it waits
// its turn.
TEST(ToviAppBaseInputTest, ATimerTickAloneIsHandledInItsStepAndBehindInputInTurn) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.mMainLoopRunning = true;
    app.mPostedMessages.push_back({TestApp::kWindow, Msg::Timer, 100, 0});
    app.LoopStep(nullptr);
    EXPECT_TRUE(app.mDeferredMessages.empty());
    EXPECT_EQ(app.mLastTimerTick, 1000u);

    clock.Advance(10);
    app.mLoopState = ToviAppBase::LoopState::DrainMessages;
    app.mPostedMessages.push_back({TestApp::kWindow, Msg::KeyDown, 'A', 0});
    app.mPostedMessages.push_back({TestApp::kWindow, Msg::Timer, 100, 0});
    app.LoopStep(nullptr);
    EXPECT_EQ(app.widgets->log, std::vector<std::string>({"key 65"}));
    EXPECT_EQ(app.mDeferredMessages.size(), 1u);
    EXPECT_EQ(app.mLastTimerTick, 1000u);
    app.LoopStep(nullptr);
    EXPECT_TRUE(app.mDeferredMessages.empty());
    EXPECT_EQ(app.mLastTimerTick, 1010u);
}
