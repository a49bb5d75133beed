#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"

using Tovi::AllocationTracker;
using ZuboTest::ReadBytes;

namespace {

std::string FixedTime() {
    return "Thu Jan  1 00:00:00 1970\n";
}

const char kSeparator[] = "-----------------------------------------------------------\n";

class AllocationTrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Tovi::Platform::Log::SetSink([this](std::string_view text) { log += text; });
        Tovi::Platform::Paths::SetStateDir(state.Path());
    }
    void TearDown() override {
        Tovi::Platform::Paths::SetStateDir({});
        Tovi::Platform::Log::SetSink(nullptr);
    }

    ZuboTest::ScopedRoots roots;  // outlive the trackers of the tests
    ZuboTest::TempDir state;
    std::string log;
    char blocks[16] = {};  // addresses in ascending order
};

}  // namespace

TEST_F(AllocationTrackerTest, ReportListsHeldBlocksByAddressToFileAndLog) {
    AllocationTracker tracker;
    tracker.SetTimeText(&FixedTime);
    tracker.Add(&blocks[2], 2, "Widget.cpp", 20);
    tracker.Add(&blocks[1], 1, "AppBase.cpp", 10);
    tracker.Add(&blocks[3], 40, "Gone.cpp", 30);
    tracker.Remove(&blocks[3]);
    tracker.Report();

    std::string expected = std::string("Memory Leak Report for Thu Jan  1 00:00:00 1970\n\n") +
                           "AppBase.cpp(10) : Leak 1 byte\n"
                           "Widget.cpp(20) : Leak 2 bytes\n" +
                           kSeparator + "Total Unfreed: 3 bytes (0KB)\n\n";
    EXPECT_EQ(ReadBytes(state / "mem_leaks.txt"), expected);
    EXPECT_FALSE(std::filesystem::exists(roots.user / "mem_leaks.txt")) << "a developer's file";
    EXPECT_EQ(log, "\n" + expected);
}

TEST_F(AllocationTrackerTest, TotalsInWholeKilobytes) {
    struct Case {
        size_t size;
        const char* total;
    };
    const Case cases[] = {
        {1500, "Total Unfreed: 1500 bytes (1KB)\n\n"},
        {1023, "Total Unfreed: 1023 bytes (0KB)\n\n"},
        {2048, "Total Unfreed: 2048 bytes (2KB)\n\n"},
    };
    for (const Case& c : cases) {
        AllocationTracker tracker;
        tracker.SetTimeText(&FixedTime);
        tracker.Add(&blocks[0], c.size, "a.cpp", 1);
        std::string expected = "Memory Leak Report for now\n\na.cpp(1) : Leak " + std::to_string(c.size) +
                               " bytes\n" + kSeparator + c.total;
        EXPECT_EQ(tracker.ReportText("now\n"), expected) << c.size;
    }
}

TEST_F(AllocationTrackerTest, NoReportWhenNothingWasEverRecorded) {
    { AllocationTracker tracker; }
    EXPECT_FALSE(std::filesystem::exists(state / "mem_leaks.txt"));
    EXPECT_EQ(log, "");

    // Once anything was recorded, the report is written at the end even
    // when every block was released.
    {
        AllocationTracker tracker;
        tracker.SetTimeText(&FixedTime);
        tracker.Add(&blocks[0], 8, "a.cpp", 1);
        tracker.Remove(&blocks[0]);
    }
    EXPECT_EQ(ReadBytes(state / "mem_leaks.txt"),
              std::string("Memory Leak Report for Thu Jan  1 00:00:00 1970\n\n") + kSeparator +
                  "Total Unfreed: 0 bytes (0KB)\n\n");
}

TEST_F(AllocationTrackerTest, RecordsAreReplacedAndUnknownReleasesIgnored) {
    AllocationTracker tracker;
    tracker.Add(&blocks[0], 4, "Old.cpp", 1);
    tracker.Add(&blocks[0], 6, "New.cpp", 2);  // same address again: the latest counts
    tracker.Remove(&blocks[5]);                // never recorded
    tracker.Remove(nullptr);
    std::string longName(300, 'x');
    tracker.Add(&blocks[1], 1, longName.c_str(), 3);
    EXPECT_EQ(tracker.Count(), 2u);
    EXPECT_EQ(tracker.ReportText("now\n"),
              "Memory Leak Report for now\n\n"
              "New.cpp(2) : Leak 6 bytes\n" +
                  std::string(260, 'x') + "(3) : Leak 1 byte\n" + kSeparator +
                  "Total Unfreed: 7 bytes (0KB)\n\n");
    tracker.Remove(&blocks[0]);
    tracker.Remove(&blocks[1]);
    EXPECT_EQ(tracker.Count(), 0u);
}

TEST_F(AllocationTrackerTest, ThreadsAddAndRemoveConcurrently) {
    AllocationTracker tracker;
    constexpr int kThreads = 8;
    constexpr int kBlocks = 2000;
    static char arena[kThreads * kBlocks];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&tracker, t] {
            for (int i = 0; i < kBlocks; ++i) {
                char* block = &arena[t * kBlocks + i];
                tracker.Add(block, 1, "Thread.cpp", t);
                if (i % 10 != 0) tracker.Remove(block);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(tracker.Count(), size_t(kThreads * kBlocks / 10));
    for (char& c : arena) tracker.Remove(&c);
    EXPECT_EQ(tracker.Count(), 0u);
}

namespace {
struct Throws {
    Throws() { throw std::runtime_error("constructor failed"); }
};
struct Holder {
    int value[4] = {1, 2, 3, 4};
};
}  // namespace

// The process-wide tracker records only where the global allocation
// functions are replaced (not in sanitizer builds).
TEST(ProcessAllocationTrackerTest, TrackedObjectsAreRecordedUntilDeleted) {
#ifndef TOVI_TRACK_ALLOCATIONS
    GTEST_SKIP() << "allocation tracking is off in this build";
#else
    if (!AllocationTracker::HooksInstalled()) GTEST_SKIP() << "global allocation functions not replaced";
    AllocationTracker& tracker = AllocationTracker::Instance();
    size_t before = tracker.Count();

    Holder* holder = TOVI_NEW Holder;
    Holder* many = TOVI_NEW Holder[3];
    EXPECT_EQ(holder->value[3], 4);
    EXPECT_EQ(tracker.Count(), before + 2);
    delete holder;
    delete[] many;
    EXPECT_EQ(tracker.Count(), before);

    EXPECT_THROW(TOVI_NEW Throws, std::runtime_error);
    EXPECT_EQ(tracker.Count(), before) << "the block of a failed constructor is released";
#endif
}

TEST(ProcessAllocationTrackerTest, ThrowingNewNeverReturnsNull) {
    if (!AllocationTracker::HooksInstalled()) GTEST_SKIP() << "global allocation functions not replaced";
    volatile size_t huge = SIZE_MAX / 2;
    EXPECT_THROW(::operator delete(::operator new(huge)), std::bad_alloc);
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_EQ(::operator new[](huge, std::align_val_t(64), std::nothrow), nullptr);
    void* zero = ::operator new(0);
    EXPECT_NE(zero, nullptr);
    ::operator delete(zero);
}

TEST_F(AllocationTrackerTest, ReportMakesTheMissingStateFolderAndAFailedOneIsOnlyLogged) {
    Tovi::Platform::SaveFailures::Clear();
    ZuboTest::TempDir fresh;
    Tovi::Platform::Paths::SetStateDir(fresh / "state/zubo");
    {
        AllocationTracker tracker;
        tracker.Add(&blocks[0], 8, "Board.cpp", 12);
        EXPECT_TRUE(tracker.Report());
    }
    EXPECT_NE(ReadBytes(fresh / "state/zubo/mem_leaks.txt").find("Board.cpp(12) : Leak 8 bytes"),
              std::string::npos);

    fresh.Write("blocked", "");
    Tovi::Platform::Paths::SetStateDir(fresh / "blocked/zubo");
    AllocationTracker tracker;
    tracker.Add(&blocks[0], 8, "Board.cpp", 12);
    log.clear();
    EXPECT_FALSE(tracker.Report());
    EXPECT_NE(log.find("Board.cpp(12) : Leak 8 bytes"), std::string::npos) << log;
    EXPECT_NE(log.find("The leak report could not be written: "), std::string::npos) << log;
    EXPECT_NE(log.find("mem_leaks.txt': Not a directory"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not saved: "), std::string::npos) << "a developer's file, no save of the player's";
    EXPECT_EQ(Tovi::Platform::SaveFailures::ExitCode(), 0);
    tracker.Remove(&blocks[0]);
}

// The process-wide report at exit: one that cannot be written leaves the exit code alone, and one
// skipped (a copy that gave way to a running one) is not written at all.
TEST_F(AllocationTrackerTest, ProcessWideReportLeavesTheExitCodeAlone) {
    ZuboTest::TempDir fresh;
    fresh.Write("blocked", "");
    EXPECT_EXIT(
        {
            Tovi::Platform::Log::SetSink(nullptr);
            Tovi::Platform::Paths::SetStateDir(fresh / "blocked/zubo");
            AllocationTracker::Instance().Add(&blocks[0], 8, "Board.cpp", 12);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "The leak report could not be written: .*mem_leaks.txt': Not a directory");
    EXPECT_EXIT(
        {
            Tovi::Platform::Log::SetSink(nullptr);
            Tovi::Platform::Paths::SetStateDir(fresh / "state/zubo");
            AllocationTracker::Instance().Add(&blocks[0], 8, "Board.cpp", 12);
            AllocationTracker::Instance().SkipReport();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(fresh / "state/zubo/mem_leaks.txt"));
}
