/*
 * Exercises the work an application shares between threads: loading in the background and handing
 * over the result, a fatal error raised away from the main thread, and the thread that moves the
 * cursor. The tests step the main loop by hand through LoopStep, so they decide when the main
 * thread polls, while an atomic flag holds the loading body back. Where a test waits for another
 * thread to reach a state, it polls through Eventually. The tables for loading progress and cursor
 * choice set the state directly and start no thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "TestApp.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/sdl/MessageBox.h"

using Tovi::ToviAppBase;
using Tovi::Platform::ManualClock;
using ZuboTest::Eventually;
using ZuboTest::TestApp;
using Choice = ToviAppBase::CursorChoice;

namespace {

// Loading work that waits for the test's go, builds a table and counts its
// steps; the completion hook notes its thread and what it sees.
class LoadingApp : public TestApp {
public:
    // Cleared so that the main loop still has a completion to handle.
    explicit LoadingApp(ManualClock& c) : TestApp(c) { mLoadingCompletionHandled = false; }
    // Records 1 of 4 before waiting, so that the main thread can see a progress of 0.25 while the
    // body is held. It ends at 3 on purpose: a final progress of 1.0 can then only come from the
    // handled completion.
    void LoadingThreadBody() override {
        mLoadingTotal = 4;
        mLoadingDone = 1;
        while (!go) std::this_thread::yield();
        // Thrown before the table is built and before the count moves on, so a failed run leaves
        // both behind.
        if (fail) throw std::runtime_error("disk gone");
        for (int i = 0; i < 1000; ++i) built.push_back(i);
        mLoadingDone = 3;
    }
    // Writes plain fields without a lock, which works only because the thread that calls LoopStep,
    // and with it this hook, also reads them.
    void OnLoadingFinished() override {
        ++finished;
        finishedOn = std::this_thread::get_id();
        seen = built.size();
    }
    std::atomic<bool> go{false};
    bool fail = false;
    std::vector<int> built;  // plain data, published by the end of loading
    int finished = 0;
    size_t seen = 0;
    std::thread::id finishedOn;
};

TEST(AppThreads, LoadingFinishesWhileTheMainLoopPolls) {
    ManualClock clock(1000);
    LoadingApp app(clock);
    EXPECT_EQ(app.GetLoadingProgress(), 0.0);  // never started
    app.StartLoadingThread();
    app.StartLoadingThread();  // once per run
    ASSERT_TRUE(Eventually([&] { return app.mLoadingDone == 1; }));
    EXPECT_EQ(app.GetLoadingProgress(), 0.25);
    // However often the loop polls, it must not report completion while the body is still waiting
    // for go.
    for (int i = 0; i < 200; ++i) app.LoopStep(nullptr);
    EXPECT_EQ(app.finished, 0);
    EXPECT_TRUE(app.mLoadingRunning);

    app.go = true;
    // The condition steps the loop itself, because the completion is handled inside LoopStep and
    // would never come from waiting alone.
    ASSERT_TRUE(Eventually([&] {
        app.LoopStep(nullptr);
        return app.mLoadingCompletionHandled;
    }));
    // More steps after the completion show that the hook runs once and not on every pass.
    for (int i = 0; i < 50; ++i) app.LoopStep(nullptr);
    EXPECT_EQ(app.finished, 1);
    EXPECT_EQ(app.finishedOn, std::this_thread::get_id());
    EXPECT_EQ(app.seen, 1000u);
    EXPECT_FALSE(app.mLoadingRunning);
    EXPECT_EQ(app.GetLoadingProgress(), 1.0);  // handled, though 3 of 4 were counted
    // Waiting again for a thread whose end has been handled has to return and not hang.
    app.WaitForLoadingThread();
}

TEST(AppThreads, AFatalErrorOnTheLoadingThreadIsShownByTheMainThread) {
    ManualClock clock(1000);
    struct ErrorApp : LoadingApp {
        using LoadingApp::LoadingApp;
        void LoadingThreadBody() override { FatalErrorNarrow("Bad font descriptor"); }
    } app(clock);
    std::vector<std::thread::id> shownOn;
    Tovi::Platform::MessageBox::SetHandler([&](const std::string& text, const std::string&,
                                               Tovi::Platform::MessageBox::Icon,
                                               Tovi::Platform::MessageBox::Buttons) {
        EXPECT_EQ(text, "Bad font descriptor");
        shownOn.push_back(std::this_thread::get_id());
        return Tovi::Platform::MessageBox::kOk;
    });
    // Names this thread as the main one, which is where the box is expected.
    app.mMainThread = std::this_thread::get_id();
    app.StartLoadingThread();
    // The thread has ended by now, yet no box was shown: the message is kept until a LoopStep on
    // this thread picks it up.
    app.WaitForLoadingThread();
    EXPECT_TRUE(shownOn.empty());
    for (int i = 0; i < 50; ++i) app.LoopStep(nullptr);
    // The handler refers to the local list, so it has to be removed before the test returns.
    Tovi::Platform::MessageBox::SetHandler(nullptr);
    // Exactly one entry: the 50 steps show the error once.
    EXPECT_EQ(shownOn, std::vector<std::thread::id>{std::this_thread::get_id()});
}

TEST(AppThreads, LoadingProgressTable) {
    struct Case {
        bool started;
        int done, total;
        double progress;
    };
    // Counts are ignored before the start, so 3 of 4 gives 0. Afterwards the share is kept between
    // 0 and 1: 5 of 4 gives 1 and -1 of 4 gives 0. A total of 0 gives 0 instead of a division by
    // zero.
    const Case cases[] = {
        {false, 3, 4, 0}, {true, 3, 4, 0.75}, {true, 5, 4, 1}, {true, 2, 0, 0}, {true, -1, 4, 0}};
    ManualClock clock(1000);
    for (const Case& c : cases) {
        LoadingApp app(clock);
        app.mLoadingStarted = c.started;
        app.mLoadingDone = c.done;
        app.mLoadingTotal = c.total;
        EXPECT_EQ(app.GetLoadingProgress(), c.progress) << c.done << "/" << c.total;
    }
}

TEST(AppThreads, AnEscapeFromTheLoadingWorkReachesTheMainThread) {
    ManualClock clock(1000);
    LoadingApp app(clock);
    app.fail = true;
    // Set before the start, so that the body runs straight on to its throw.
    app.go = true;
    app.StartLoadingThread();
    app.WaitForLoadingThread();  // returns: the thread did end
    // The end of the thread is noted even though the body did not return normally; otherwise the
    // main loop would have nothing to react to.
    EXPECT_TRUE(app.mLoadingFinished);
    EXPECT_THROW(
        {
            for (int i = 0; i < 1000; ++i) app.LoopStep(nullptr);
        },
        std::runtime_error);
    // The completion hook is left out when loading failed, so it never sees a half-built table.
    EXPECT_EQ(app.finished, 0);
}

TEST(AppThreads, CursorChoiceTable) {
    struct Case {
        bool crashed, inWindow, image, custom, demo;
        int number;
        Choice choice;
    };
    // The rows follow the order of precedence. A crash or a mouse outside the window gives the
    // arrow, whatever else is set. During a demo, number 2 gets its image even with custom cursors
    // off, while number 1 outside a demo falls back to the hand. Numbers just beyond the range, -1
    // and 13, give the arrow as well.
    const Case cases[] = {
        {true, true, true, true, false, 12, Choice::Arrow},
        {false, false, true, true, false, 12, Choice::Arrow},
        {false, true, false, false, false, 0, Choice::Arrow},
        {false, true, false, false, false, 1, Choice::Hand},
        {false, true, true, false, false, 1, Choice::Hand},  // custom cursors off
        {false, true, true, true, false, 1, Choice::Image},
        {false, true, true, false, true, 2, Choice::ImageOverDemo},
        {false, true, false, false, true, 2, Choice::Dragging},
        {false, true, true, false, false, 12, Choice::Image},  // 12 always uses its image
        {false, true, false, false, false, 12, Choice::None},
        {false, true, false, false, false, 11, Choice::None},
        {false, true, false, false, false, 3, Choice::System},
        {false, true, false, false, false, 10, Choice::System},
        {false, true, false, false, false, 13, Choice::Arrow},
        {false, true, false, false, false, -1, Choice::Arrow},
    };
    for (const Case& c : cases) {
        ToviAppBase::CursorState s;
        s.crashed = c.crashed;
        s.mouseInWindow = c.inWindow;
        s.hasImage = c.image;
        s.customCursors = c.custom;
        s.playingDemo = c.demo;
        s.number = c.number;
        EXPECT_EQ(ToviAppBase::ChooseCursor(s), c.choice) << "number " << c.number;
    }
}

TEST(AppThreads, CursorImagesReachTheDisplay) {
    ManualClock clock(1000);
    TestApp app(clock);
    const uint32_t pixels[4] = {0xFFFFFFFF, 0, 0, 0xFF000000};
    Tovi::MemoryImage cursor(&app);
    cursor.SetPixels(pixels, 2, 2, true);
    Tovi::MemoryImage* image = &cursor;
    // With the mouse outside the window the arrow would be chosen, and the image would never reach
    // the display.
    app.mMouseInWindow = true;
    app.SetCursorImage(13, image);  // no such number
    EXPECT_FALSE(app.mForcePresent);
    app.SetCursorImage(12, image);
    EXPECT_EQ(app.display->mCursorImage, nullptr);  // number 0 shows the arrow
    app.SetCursor(12);
    EXPECT_EQ(app.display->mCursorImage, image);
    EXPECT_TRUE(app.mForcePresent);
    // Reset by hand, so that the next check sees only what ApplyCursor itself does.
    app.mForcePresent = false;
    app.ApplyCursor();  // unchanged: nothing to present
    EXPECT_FALSE(app.mForcePresent);
    app.CleanupAfterCrash();  // only the arrow after a crash
    EXPECT_EQ(app.display->mCursorImage, nullptr);
    EXPECT_TRUE(app.mForcePresent);
}

// A clock whose time stands still while threads sleep (for real, briefly).
class StillClock : public ManualClock {
public:
    using ManualClock::ManualClock;
    // Does not advance the time, so deadlines stay where the test puts them. The short real sleep
    // keeps a polling thread from spinning, and the counter tells whether it polled at all.
    void Sleep(uint32_t) override {
        ++sleeps;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::atomic<int> sleeps{0};
};

TEST(AppThreads, CursorThreadFollowsTheMouseUntilQuit) {
    StillClock clock(1000);
    TestApp app(clock);
    Tovi::DDInterface& display = *app.display;
    // A presentation due right now holds the drawing back: the new position is stored, but the
    // drawn one stays at 0.
    app.mEarliestNextPresent = clock.Milliseconds();
    app.StartCursorThread();
    app.PublishMousePosition(30, 40);
    // A presentation was just due: the position waits for it.
    ASSERT_TRUE(Eventually([&] { return display.mCursorX == 30 && display.mCursorY == 40; }));
    // There is no state to wait for when nothing is meant to happen, so the test gives the thread
    // real time in which it could go wrong.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(display.mCursorDrawnX, 0);

    // Puts the due time 100000 ms before the present one, so that the thread may draw the cursor
    // itself.
    app.mEarliestNextPresent = clock.Milliseconds() - 100000;
    ASSERT_TRUE(Eventually([&] { return display.mCursorDrawnX == 30 && display.mCursorDrawnY == 40; }));

    // While a demo plays the cursor follows the recorded mouse.
    app.PublishDemoCursor(true, 7, 8);
    ASSERT_TRUE(Eventually([&] { return display.mCursorDrawnX == 7 && display.mCursorDrawnY == 8; }));

    app.Shutdown();
    EXPECT_FALSE(app.mCursorThreadRunning);
}

TEST(AppThreads, CursorThreadSleepsWhileTheCursorIsStill) {
    StillClock clock(1000);
    TestApp app(clock);
    Tovi::DDInterface& display = *app.display;
    app.mEarliestNextPresent = clock.Milliseconds() - 100000;
    app.StartCursorThread();
    // The cursor is drawn where the mouse is: the thread waits without ticking.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // No call to Sleep at all means the thread is blocked until a new position is published, and
    // does not wake up on a timer.
    EXPECT_EQ(clock.sleeps, 0);
    app.PublishMousePosition(5, 6);
    ASSERT_TRUE(Eventually([&] { return display.mCursorDrawnX == 5 && display.mCursorDrawnY == 6; }));
    // Ticks spent on the move itself are allowed; from here on the count has to stand still.
    const int afterMove = clock.sleeps;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clock.sleeps, afterMove);
    app.Shutdown();
    EXPECT_FALSE(app.mCursorThreadRunning);
}

}  // namespace
