#include <gtest/gtest.h>

#include <string>

#include "TestApp.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/SystemSaver.h"

using namespace Tovi::Platform;
using ZuboTest::NotingWidget;
using ZuboTest::TestApp;
using Loop = Tovi::ToviAppBase::LoopState;

namespace {

// Plays a demo whose only record (a filler) lies at the given update, so
// that updates run freely until then.
void PlayDemoWithRecordAt(TestApp& app, int update) {
    app.mUpdateCount = update;
    app.WriteDemoTimingBlock();
    app.mDemoBuffer.WriteBits(0, 1);
    app.mDemoBuffer.WriteBits(31, 5);
    app.mUpdateCount = 0;
    app.mLastDemoRecordTime = 0;
    app.mDemoBuffer.RewindRead();
    app.mPlayingDemo = true;
}

}  // namespace

TEST(ToviAppBaseLoopTest, SchedulerTableOfStallsAndSpeeds) {
    struct Case {
        double speed;
        uint32_t stallMs;
        const char* trace;  // updates (U), draws (D) and sleeps (S<ms>) after the stall
    } cases[] = {
        // A 35 ms backlog: three updates, a draw, then sleep out the 5 ms left.
        {1.0, 35, "U U U D S5 "},
        // Half speed: 20 ms frames; the forced draw interrupts the catch-up
        // on the fifth update-wanted step.
        {0.5, 100, "U U U U D U D S20 "},
        // A 2 s stall is capped at 200 ms: exactly 20 updates, drawn every
        // ten update-wanted steps.
        {1.0, 2000, "U U U U U U U U U D U U U U U U U U U D U U D S10 "},
        // Double speed: 5 ms frames; the draw is forced on the twentieth step.
        {2.0, 100, "U U U U U U U U U U U U U U U U U U U D U D S5 "},
    };
    for (const Case& c : cases) {
        ManualClock clock(1000);
        TestApp app(clock);
        app.mSpeedFactor = c.speed;
        app.widgets->dirty = false;
        clock.Advance(c.stallMs);
        app.RunUntilSleeps(1);
        EXPECT_EQ(app.Trace(), c.trace) << "speed " << c.speed << " stall " << c.stallMs;
    }
}

TEST(ToviAppBaseLoopTest, IdleLoopSleepsOneUpdateLengthPerUpdateAndPresentsOncePerSecond) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.widgets->dirty = false;
    app.RunUntilSleeps(300);
    EXPECT_EQ(app.widgets->updates, 299);
    EXPECT_EQ(clock.SleptMs(), 3000u);
    // Nothing was repainted: after the first frame, one is shown only once a second.
    EXPECT_EQ(app.display->presents, 3);
}

TEST(ToviAppBaseLoopTest, FirstFrameIsPresentedAtTheFirstDrawEvenWhenNothingIsDirty) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.widgets->dirty = false;
    app.RunUntilSleeps(1);
    EXPECT_EQ(app.Trace(), "D S10 ");
    EXPECT_EQ(app.display->presents, 1);
    // The keep-alive then counts from that frame.
    app.RunUntilSleeps(99);
    EXPECT_EQ(app.display->presents, 1);
    app.RunUntilSleeps(2);
    EXPECT_EQ(app.display->presents, 2);
}

TEST(ToviAppBaseLoopTest, WhilePausedMessagesDrainAndTheResumeKeyGetsThrough) {
    ManualClock clock(1000);
    TestApp app(clock);
    PlayDemoWithRecordAt(app, 100000);
    app.mDemoLoadingComplete = true;
    app.Send(Msg::Char, 'P');
    EXPECT_TRUE(app.mPaused);

    bool deleted = false;
    app.mLoopDepth = 1;
    app.SafeDeleteWidget(new NotingWidget(deleted));
    app.mLoopDepth = 0;
    clock.Advance(100);
    for (int i = 0; i < 20; ++i) app.LoopStep(nullptr);
    EXPECT_EQ(app.widgets->updates, 0);
    EXPECT_TRUE(deleted);
    EXPECT_GE(clock.SleptMs(), 90u);  // sleeping, not spinning

    // The resume key arrives through the message drain of the paused loop.
    app.Send(Msg::Char, 'p');
    EXPECT_FALSE(app.mPaused);
    for (int i = 0; i < 20; ++i) app.LoopStep(nullptr);
    EXPECT_GT(app.widgets->updates, 0);
}

// Keys that come in one drain are handled in order; one that asks for a single step has the
// step taken (an update and a draw) before the key after it is handled.
TEST(ToviAppBaseLoopTest, ASingleStepIsTakenBeforeTheKeysAfterIt) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.widgets->dirty = false;
    app.mDebugKeysEnabled = true;
    app.widgets->onKey = [&app](int key) { app.trace.push_back("K" + std::to_string(key)); };
    app.mPostedMessages.push_back({TestApp::kWindow, Msg::KeyDown, 'A', 0});
    app.mPostedMessages.push_back({TestApp::kWindow, Msg::KeyDown, VKey::F10, 0});
    app.mPostedMessages.push_back({TestApp::kWindow, Msg::KeyDown, 'B', 0});
    app.RunUntilSleeps(2);
    EXPECT_EQ(app.Trace(), "K65 U D S10 K66 S10 ");
    EXPECT_EQ(app.mStepMode, Tovi::ToviAppBase::StepMode::Hold);
}

TEST(ToviAppBaseLoopTest, FastForwardHandsBackToTheMessageDrainAtEachDraw) {
    ManualClock clock(1000);
    TestApp app(clock);
    PlayDemoWithRecordAt(app, 100000);
    app.mDemoLoadingComplete = true;
    app.widgets->updateCostMs = 5;  // 200 updates a second of real time
    app.mJumpTarget = 100000;
    app.mLoopState = Loop::UpdateOrDraw;
    app.LoopStep(nullptr);
    EXPECT_EQ(app.widgets->updates, 200);
    EXPECT_EQ(app.mLoopState, Loop::StepDone);
    EXPECT_TRUE(app.IsMuted());

    // A close request is seen at the next drain and ends the run.
    app.Send(Msg::Close);
    app.LoopStep(nullptr);
    EXPECT_TRUE(app.mQuit);
    EXPECT_EQ(app.widgets->updates, 200);
}

TEST(ToviAppBaseLoopTest, RefusedUpdateSleepsInsteadOfSpinning) {
    ManualClock clock(1000);
    TestApp app(clock);
    bool saverRunning = true;
    SystemSaver::SetHook([&](SystemSaver::State& s) {
        s.active = saverRunning;
        s.running = saverRunning;
        return true;
    });
    app.ApplyDesktopSaver();  // loaded, in a framed window: the saver may come
    app.mSystemSaverRunning = true;
    clock.Advance(50);
    for (int i = 0; i < 10; ++i) app.LoopStep(nullptr);
    EXPECT_EQ(app.widgets->updates, 0);
    EXPECT_GE(clock.SleptMs(), 40u);
    saverRunning = false;
    app.mSystemSaverRunning = false;
    for (int i = 0; i < 10; ++i) app.LoopStep(nullptr);
    EXPECT_GT(app.widgets->updates, 0);
    SystemSaver::SetHook(nullptr);
}

TEST(ToviAppBaseLoopTest, DeferredDeletionWaitsForItsLoopDepth) {
    ManualClock clock(1000);
    TestApp app(clock);
    bool outer = false, inner = false;
    // A key handler queues its own widget, then runs a nested (modal) loop.
    app.widgets->onKey = [&](int key) {
        if (key == 'A') {
            app.SafeDeleteWidget(new NotingWidget(outer));
            app.Send(Msg::KeyDown, 'B');
            for (int i = 0; i < 6; ++i) app.LoopStep(nullptr);
            EXPECT_FALSE(outer) << "deleted while its handler still runs";
            EXPECT_TRUE(inner) << "the nested loop's own widget goes at its depth";
        } else if (key == 'B') {
            app.SafeDeleteWidget(new NotingWidget(inner));
        }
    };
    app.Send(Msg::KeyDown, 'A');
    for (int i = 0; i < 6; ++i) app.LoopStep(nullptr);
    EXPECT_TRUE(outer);

    bool deep = false;
    app.mLoopDepth = 3;
    app.SafeDeleteWidget(new NotingWidget(deep));
    app.mLoopDepth = 4;
    app.ProcessDeferredDeletes();
    EXPECT_FALSE(deep);
    app.mLoopDepth = 3;
    app.ProcessDeferredDeletes();
    EXPECT_TRUE(deep);
}

TEST(ToviAppBaseLoopTest, LostDisplayRetriesAndRecoversAtMostOncePerSecondWhileInactive) {
    ManualClock clock(5000);
    TestApp app(clock);
    app.mActive = false;
    app.display->failing = true;
    app.mForcePresent = true;
    EXPECT_FALSE(app.DrawFrame() && !app.mDisplayLost);
    EXPECT_TRUE(app.mDisplayLost);
    uint32_t firstRecovery = app.mLastRecoveryTime;
    EXPECT_EQ(firstRecovery, 5000u);
    for (int i = 0; i < 10; ++i) {
        clock.Advance(50);
        EXPECT_FALSE(app.DrawFrame());  // only retries the presentation
    }
    EXPECT_EQ(app.mLastRecoveryTime, firstRecovery);
    clock.Advance(600);
    app.DrawFrame();
    EXPECT_EQ(app.mLastRecoveryTime, 6100u);

    app.mMinimized = true;
    clock.Advance(5000);
    app.DrawFrame();
    EXPECT_EQ(app.mLastRecoveryTime, 6100u);

    app.mMinimized = false;
    app.display->failing = false;
    app.DrawFrame();
    EXPECT_FALSE(app.mDisplayLost);
}

TEST(ToviAppBaseLoopTest, ShutdownFromAnotherThreadTakesEffectAtTheNextStep) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.mMainThread = std::this_thread::get_id();
    std::thread([&] { app.Shutdown(); }).join();
    EXPECT_FALSE(app.mQuit);
    EXPECT_TRUE(app.mShutdownRequested);
    app.mLoopState = Loop::UpdateOrDraw;
    app.LoopStep(nullptr);
    EXPECT_TRUE(app.mQuit);
}

namespace {

// An application whose sleeps can end when input arrives. A message handed to
// it arrives partway through the next long sleep, which ends then.
class WaitingApp : public TestApp {
public:
    explicit WaitingApp(ManualClock& c) : TestApp(c) {
        widgets->onKey = [this](int) { trace.push_back("K"); };
    }
    bool CanWaitForInput() const override { return true; }
    void WaitForInput(uint32_t ms) override {
        if (arrivalMs == 0 || arrivalMs >= ms) {
            clock.Sleep(ms);
            return;
        }
        clock.Sleep(arrivalMs);
        mPostedMessages.push_back({kWindow, Msg::KeyDown, 'A', 0});
        arrivalMs = 0;
    }
    uint32_t arrivalMs = 0;
};

}  // namespace

TEST(ToviAppBaseLoopTest, StillScreenSleepsSeveralUpdatesAtATimeAtTheSameUpdateRate) {
    ManualClock clock(1000);
    WaitingApp app(clock);
    app.widgets->dirty = false;
    app.RunUntilSleeps(300);
    // Half a second of wake-ups every update, then one every eight updates,
    // which run in a row; the updates keep pace with the clock (those of the
    // last sleep are yet to run).
    EXPECT_EQ(app.Trace().substr(0, 18), "D S10 U D S10 U D ");
    EXPECT_EQ(app.widgets->updates, int(clock.SleptMs() - 80) / 10);
    app.trace.clear();
    app.RunUntilSleeps(2);
    EXPECT_EQ(app.Trace(), "U U U U U U U U D S80 U U U U U U U U D S80 ");

    // A lone repaint keeps the pace; repaints in a row make the loop wake
    // every update again.
    app.widgets->dirty = true;
    app.trace.clear();
    app.RunUntilSleeps(3);
    EXPECT_EQ(app.Trace(), "U U U U U U U U D S80 U U U U U U U U D S10 U D S10 ");

    // Repaints of what moves in the background alone, one a wake-up, keep the
    // still pace.
    app.widgets->dirty = false;
    app.RunUntilSleeps(60);
    app.widgets->dirty = app.widgets->background = true;
    app.trace.clear();
    app.RunUntilSleeps(3);
    EXPECT_EQ(app.Trace(), "U U U U U U U U D S80 U U U U U U U U D S80 U U U U U U U U D S80 ");
    app.widgets->background = false;

    // So does a message; one arriving during a long sleep ends it at once and
    // is handled before the update that is due.
    app.widgets->dirty = false;
    app.RunUntilSleeps(60);
    app.arrivalMs = 15;
    app.trace.clear();
    app.RunUntilSleeps(3);
    EXPECT_EQ(app.Trace(), "U U U U U U U U D S15 K U D S5 U D S10 ");
}

// A caret changes every 41 updates. On a still screen each change is shown at the end of the
// wake-up that ran its update: 400 ms apart, one gap in eight 480 ms (nine updates to a wake-up
// would alternate 450 and 360 ms).
TEST(ToviAppBaseLoopTest, ABlinkingCaretOnAStillScreenIsShownAtAnEvenPace) {
    ManualClock clock(1000);
    WaitingApp app(clock);
    app.widgets->dirty = false;
    app.widgets->changeEvery = 41;
    app.RunUntilSleeps(3000);
    const std::vector<uint32_t>& shown = app.widgets->shownAt;
    ASSERT_GE(shown.size(), 40u);
    int even = 0, late = 0;
    // The first change comes before the screen counts as still.
    for (size_t i = 2; i < shown.size(); ++i) {
        const uint32_t gap = shown[i] - shown[i - 1];
        if (gap == 400) ++even;
        else if (gap == 480) ++late;
        else ADD_FAILURE() << "gap " << gap << " ms before change " << i;
    }
    EXPECT_LE(late * 7, even + 7) << even << " even gaps, " << late << " late";
}

TEST(ToviAppBaseLoopTest, NoLongSleepsWithoutAWatchableInputOrWhileLoadingOrPlayingADemo) {
    for (int c = 0; c < 3; ++c) {
        ManualClock clock(1000);
        std::unique_ptr<TestApp> app(c == 0 ? new TestApp(clock) : new WaitingApp(clock));
        app->widgets->dirty = false;
        if (c == 1) app->mLoadingCompletionHandled = false;
        if (c == 2) PlayDemoWithRecordAt(*app, 100000);
        if (c == 2) app->mDemoLoadingComplete = true;
        app->RunUntilSleeps(200);
        app->trace.clear();
        app->RunUntilSleeps(1);
        EXPECT_EQ(app->Trace(), "U D S10 ") << "case " << c;
    }
}

// Scripted runs (-testlog) pace themselves by the update count the log gives every 50 updates;
// an ordinary run logs none.
TEST(ToviAppBaseLoopTest, ScriptedRunsLogTheUpdateCountEveryFiftyUpdates) {
    for (bool testLog : {true, false}) {
        ManualClock clock(1000);
        TestApp app(clock);
        app.mTestLog = testLog;
        std::string said;
        Log::SetSink([&](std::string_view text) { said += text; });
        for (int i = 0; i < 120; ++i) ASSERT_TRUE(app.TryUpdate());
        Log::SetSink(nullptr);
        EXPECT_EQ(said.find("Updates 50\n") != std::string::npos, testLog) << said;
        EXPECT_EQ(said.find("Updates 100\n") != std::string::npos, testLog) << said;
        EXPECT_EQ(said.find("Updates 120"), std::string::npos) << said;
        EXPECT_EQ(said.find("Updates 99"), std::string::npos) << said;
    }
}
