#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/Graphics.h"

using Tovi::AllocationTracker;

namespace {

// A framework object left undeleted is listed under the framework's own
// source file, by its bare name, until it is deleted.
TEST(ProcessAllocationTrackerTest, ReportListsALeakedFrameworkObject) {
#ifndef TOVI_TRACK_ALLOCATIONS
    GTEST_SKIP() << "allocation tracking is off in this build";
#else
    if (!AllocationTracker::HooksInstalled()) GTEST_SKIP() << "global allocation functions not replaced";
    Tovi::Graphics g;
    Tovi::Graphics* leaked = g.Clone();
    const std::regex line("(^|\n)Graphics\\.cpp\\(\\d+\\) : Leak " + std::to_string(sizeof(Tovi::Graphics)) +
                          " bytes\n");
    AllocationTracker& tracker = AllocationTracker::Instance();
    EXPECT_TRUE(std::regex_search(tracker.ReportText("now\n"), line)) << tracker.ReportText("now\n");
    delete leaked;
    EXPECT_FALSE(std::regex_search(tracker.ReportText("now\n"), line));
#endif
}

}  // namespace
