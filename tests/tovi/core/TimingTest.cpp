/*
 * Checks the tick rate, the timer, the section profiler and the nesting depth with time mostly
 * under the tests' control. The rate and timer tests install a local clock and take it out again
 * before it goes out of scope. The profiler gets its ticks and rate from two functions instead,
 * driven by a global counter.
 */
#include <gtest/gtest.h>

#include "tovi/core/HighResTimer.h"
#include "tovi/core/SectionProfiler.h"
#include "tovi/core/TickRate.h"
#include "tovi/platform/ManualClock.h"

using Tovi::HighResTimer;
using Tovi::SectionProfiler;
using Tovi::Platform::Clock;
using Tovi::Platform::ManualClock;

namespace {

// A clock without a high-resolution counter.
class NoCounterClock : public ManualClock {
public:
    uint64_t CounterFrequency() override { return 0; }
};

// Keeps its last value from one test to the next, so a profiler test sets it before calling Start.
uint64_t gFakeTicks = 0;
uint64_t FakeTicks() {
    return gFakeTicks;
}
int64_t FakeRate() {
    return 1000;  // one tick per millisecond
}

}  // namespace

TEST(TickRateTest, WithoutCounterRateIsOneAndMeasuredOnce) {
    NoCounterClock noCounter;
    Clock::Install(&noCounter);
    EXPECT_EQ(Tovi::MeasureTickRate(), 0);
    Tovi::ResetCpuTickRate();
    EXPECT_EQ(Tovi::CpuTickRate(), 1);
    Clock::Install(nullptr);
    EXPECT_EQ(Tovi::CpuTickRate(), 1) << "the rate is measured only once";

    // Without this second reset the stored 1 from the clock without a counter would still be
    // answered.
    Tovi::ResetCpuTickRate();
    EXPECT_GT(Tovi::CpuTickRate(), 1000000) << "a real counter ticks at least a million times a second";
}

TEST(HighResTimerTest, MeasuresOnTheClockUntilStopped) {
    ManualClock clock(5000);
    Clock::Install(&clock);
    HighResTimer timer;
    timer.Start();
    clock.AdvanceNanos(1234567);
    EXPECT_DOUBLE_EQ(timer.Milliseconds(), 1.234567);
    clock.Advance(1000);
    timer.Stop();
    EXPECT_FALSE(timer.IsRunning());
    clock.Advance(1000);
    EXPECT_DOUBLE_EQ(timer.Milliseconds(), 1001.234567);
    timer.Stop();  // stopping again changes nothing
    EXPECT_DOUBLE_EQ(timer.Milliseconds(), 1001.234567);
    timer.Clear();
    EXPECT_EQ(timer.Milliseconds(), 0.0);
    Clock::Install(nullptr);
}

TEST(SectionProfilerTest, ReportWithoutSamplesIsTheTotalLine) {
    SectionProfiler profiler(&FakeTicks, &FakeRate);
    gFakeTicks = 100;
    profiler.Start();
    EXPECT_TRUE(profiler.IsProfiling());
    gFakeTicks = 350;
    profiler.Stop();
    EXPECT_FALSE(profiler.IsProfiling());
    EXPECT_EQ(profiler.Report(), "Total Time: 250.00\n");
}

TEST(SectionProfilerTest, NestedCallsCountOnceAndSectionsAreReportedByName) {
    SectionProfiler profiler(&FakeTicks, &FakeRate);
    auto at = [](uint64_t tick) { gFakeTicks = tick; };
    at(0);
    profiler.Start();
    at(10), profiler.BeginSection("update");
    at(12), profiler.BeginSection("update");  // nested: timed with the outer call
    at(15), profiler.EndSection("update");
    at(30), profiler.EndSection("update");
    at(40), profiler.BeginSection("update");
    at(45), profiler.EndSection("update");
    at(50), profiler.BeginSection("draw");
    at(60), profiler.EndSection("draw");
    at(70), profiler.EndSection("never begun");
    at(100);
    profiler.Stop();
    // "update" ran from 10 to 30 and from 40 to 45: 20 + 5 = 25 ticks of 1 ms, a quarter of the
    // total of 100. The nested begin adds a call but no time, hence 3 calls and an average of 25 /
    // 3 = 8.33. The end without a begin leaves no line.
    EXPECT_EQ(profiler.Report(),
              "Total Time: 100.00\n"
              "draw (1 calls, %10.00 time): 10.00 (10.00 avg, 10.00 longest)\n"
              "update (3 calls, %25.00 time): 25.00 (8.33 avg, 20.00 longest)\n");

    // Started again (kept off): the old sections are gone and none record.
    profiler.Start(true);
    EXPECT_FALSE(profiler.IsProfiling());
    profiler.BeginSection("draw");
    profiler.EndSection("draw");
    at(130);
    profiler.Stop();
    // The total still runs while sections are kept off: 130 - 100 = 30.
    EXPECT_EQ(profiler.Report(), "Total Time: 30.00\n");
}

TEST(ProfileDepthTest, NeverGoesBelowZero) {
    EXPECT_EQ(Tovi::ProfileDepth(true), 0);
    EXPECT_EQ(Tovi::ProfileDepth(false), 1);
    {
        EXPECT_EQ(Tovi::ProfileDepth(false), 2);
        Tovi::LeaveProfileDepth leave;
    }
    // The guard's destructor has taken the depth from 2 to 1 at the closing brace, so this step
    // down reaches 0; the next one finds nothing to take off.
    EXPECT_EQ(Tovi::ProfileDepth(true), 0);
    EXPECT_EQ(Tovi::ProfileDepth(true), 0);
}
