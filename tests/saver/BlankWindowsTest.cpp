/*
 * Checks which monitors get a blank window and how long a single one stays.
 */
#include "saver/BlankWindows.h"

#include <gtest/gtest.h>

#include "../tovi/platform/sdl/ScopedVideo.h"

using Tovi::BlankWindows;

// Several monitors are covered in either case, a single one only with the flag set, and none at
// all gives nothing to cover.
TEST(BlankWindows, WhichMonitorsAreCovered) {
    EXPECT_FALSE(BlankWindows::Covers(1, false));
    EXPECT_TRUE(BlankWindows::Covers(1, true));
    EXPECT_TRUE(BlankWindows::Covers(3, false));
    EXPECT_FALSE(BlankWindows::Covers(0, true));
}

// On one monitor the window hides the desktop only while the game starts.
TEST(BlankWindows, ASingleWindowGoesAfterThreeSeconds) {
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    BlankWindows blanks;
    blanks.Cover(false, 1000);
    EXPECT_EQ(blanks.Count(), 0);
    blanks.Cover(true, 1000);
    ASSERT_EQ(blanks.Count(), 1);
    // Times are in milliseconds. At 4000 exactly 3000 have passed and the window stays; it goes
    // once more than that has passed.
    blanks.Check(4000);
    EXPECT_EQ(blanks.Count(), 1);
    blanks.Check(4001);
    EXPECT_EQ(blanks.Count(), 0);
}
