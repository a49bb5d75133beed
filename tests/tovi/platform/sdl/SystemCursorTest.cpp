#include <gtest/gtest.h>

#include "tovi/platform/sdl/SystemCursor.h"

using Tovi::Platform::SystemCursor;

TEST(SystemCursor, RowsBecomeDataAndMaskPlanesMostSignificantBitFirst) {
    const char* const rows[] = {
        "#o.......o......................#",
        "",
        "........#",
        nullptr,
    };
    SystemCursor::Masks m = SystemCursor::MasksFromRows(rows, 4, 30);
    // Row 30: black at 0 and 31 (data and mask), white at 1 and 9 (mask only);
    // the 33rd character is beyond the cursor.
    const int r30 = 30 * 4, r31 = 31 * 4;
    EXPECT_EQ(m.data[r30], 0x80);
    EXPECT_EQ(m.mask[r30], 0xC0);
    EXPECT_EQ(m.data[r30 + 1], 0x00);
    EXPECT_EQ(m.mask[r30 + 1], 0x40);
    EXPECT_EQ(m.data[r30 + 3], 0x00);
    EXPECT_EQ(m.mask[r30 + 3], 0x00);
    // Row 31 is empty; rows 32 and 33 lie outside and are dropped.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(m.data[r31 + i] | m.mask[r31 + i], 0);
    int set = 0;
    for (int i = 0; i < r30; ++i) set += m.data[i] | m.mask[i];
    EXPECT_EQ(set, 0);
}

TEST(SystemCursor, WithoutVideoNothingIsMadeOrShown) {
    SystemCursor::Masks m;
    EXPECT_EQ(SystemCursor::Create(m, 0, 0), nullptr);
    SystemCursor::Show(SystemCursor::Kind::Wait);
    SystemCursor::Hide();
    SystemCursor::Destroy(nullptr);
    SystemCursor::ReleaseAll();
}
