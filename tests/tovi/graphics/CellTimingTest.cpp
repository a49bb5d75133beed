/*
 * Checks how the tables that Build makes from a frame count and delays turn a time into a cell
 * number, and how an Image uses them. Kind, frame delay and any frame map are set before Build,
 * which works out the frame count, per-frame delays and total from them. GetCellForTime then looks
 * a time up in the result.
 */
#include <gtest/gtest.h>

#include "tovi/graphics/CellTiming.h"
#include "tovi/graphics/Image.h"

namespace Tovi {
namespace {

TEST(CellTimingTest, BuildTable) {
    CellTiming none;
    // Zero frames still count as one frame with a total of 1, so every lookup has a cell to
    // return.
    none.Build(0, 0, 0);
    EXPECT_EQ(none.mFrameCount, 1);
    EXPECT_EQ(none.mTotal, 1);
    EXPECT_EQ(none.GetCellForTime(12345), 0);

    struct Case {
        int32_t frames;
        std::vector<int32_t> map;
    } pingpong[] = {{4, {0, 1, 2, 3, 2, 1}}, {2, {0, 1}}, {1, {}}};
    for (const Case& c : pingpong) {
        CellTiming t;
        t.mKind = ANIM_PINGPONG;
        t.mFrameDelay = 10;
        t.Build(c.frames, 0, 0);
        EXPECT_EQ(t.mFrameMap, c.map) << c.frames;
        EXPECT_EQ(t.mTotal, 10 * static_cast<int32_t>(std::max<size_t>(c.map.size(), 1)));
    }
    CellTiming p;
    p.mKind = ANIM_PINGPONG;
    p.mFrameDelay = 10;
    p.Build(4, 0, 0);
    const int32_t cells[] = {0, 1, 2, 3, 2, 1, 0};
    // Six map entries of 10 make a period of 60. At i = 6 the time is 65, which wraps to 5 and
    // gives cell 0 again.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(p.GetCellForTime(i * 10 + 5), cells[i]);
}

TEST(CellTimingTest, PerFrameDelaysAndKinds) {
    for (int32_t kind : {ANIM_ONCE, ANIM_LOOP, ANIM_NONE}) {
        CellTiming t;
        t.mKind = kind;
        t.mFrameDelay = 10;
        // The last argument sets the delay of the last frame: 10 + 10 + 10 + 50 = 80. Time 35 is
        // in the last cell, which spans 30 to 79.
        t.Build(4, 0, 50);
        EXPECT_EQ(t.mPerFrameDelays, (std::vector<int32_t>{10, 10, 10, 50}));
        EXPECT_EQ(t.mTotal, 80);
        EXPECT_EQ(t.GetCellForTime(35), 3);
        EXPECT_EQ(t.GetCellForTime(9), 0);
        EXPECT_EQ(t.GetCellForTime(10), 1);
        // Once stays on the last cell; the others wrap around.
        EXPECT_EQ(t.GetCellForTime(85), kind == ANIM_ONCE ? 3 : 0);
        EXPECT_EQ(t.GetCellForTime(80), kind == ANIM_ONCE ? 3 : 0);
    }
    CellTiming begin;
    begin.mFrameDelay = 5;
    begin.mFrameMap = {7, 3};
    // A map set beforehand wins over the count of 9. Its two frames last 20 and 5.
    begin.Build(9, 20, 0);
    EXPECT_EQ(begin.mFrameCount, 2);
    EXPECT_EQ(begin.mTotal, 25);
    EXPECT_EQ(begin.GetCellForTime(19), 7);
    EXPECT_EQ(begin.GetCellForTime(20), 3);
    // The kind takes effect without another Build: 1000 is past the total of 25, so the last cell
    // holds.
    begin.mKind = ANIM_ONCE;
    EXPECT_EQ(begin.GetCellForTime(1000), 3);
}

// A manifest's grid and delays may be anything: the tables stay bounded and the total never
// overflows.
TEST(CellTimingTest, AGridOrDelaysAtTheirExtremesStayBounded) {
    for (int32_t kind : {ANIM_PINGPONG, ANIM_LOOP, ANIM_ONCE}) {
        CellTiming t;
        t.mKind = kind;
        t.mFrameDelay = INT32_MAX;
        t.Build(INT32_MAX, 0, INT32_MAX);
        // A ping-pong map runs forward and back, hence the factor of two.
        EXPECT_LE(t.mFrameCount, 2 * CellTiming::kMostFrames) << kind;
        EXPECT_LE(t.mPerFrameDelays.size(), size_t(2 * CellTiming::kMostFrames)) << kind;
        EXPECT_EQ(t.mTotal, INT32_MAX) << kind;
        const int32_t cell = t.GetCellForTime(INT32_MAX - 1);
        EXPECT_GE(cell, 0) << kind;
        EXPECT_LT(cell, CellTiming::kMostFrames) << kind;
    }
}

TEST(CellTimingTest, ImageCellsAndCopies) {
    Image image;
    image.mWidth = 100;
    image.mHeight = 30;
    image.mColumns = 4;
    EXPECT_EQ(image.GetCellWidth(), 25);
    // With 4 columns, cell 5 is column 1 of row 1.
    EXPECT_EQ(image.GetCellRect(5), Rect(25, 30, 25, 30));
    EXPECT_EQ(image.GetCellRectAt(2, 0), Rect(50, 0, 25, 30));
    EXPECT_EQ(image.GetAnimCellForTime(999), 0);

    image.mFileName = "images/a.png";
    image.mDrawn = 1;
    image.mCellTiming = std::make_unique<CellTiming>();
    image.mCellTiming->mKind = ANIM_LOOP;
    image.mCellTiming->Build(4, 0, 0);
    Image copy(image);
    EXPECT_TRUE(copy.mFileName.empty());
    EXPECT_EQ(copy.mDrawn, 0);
    ASSERT_TRUE(copy.mCellTiming);
    EXPECT_NE(copy.mCellTiming.get(), image.mCellTiming.get());
    EXPECT_EQ(copy.GetAnimCellForTime(2), 2);

    Image other;
    other.mRows = 3;
    // The source has no timing, so the copy loses its own.
    copy.CopyCellLayout(other);
    EXPECT_EQ(copy.mRows, 3);
    EXPECT_EQ(copy.mColumns, 1);
    EXPECT_FALSE(copy.mCellTiming);
}

}  // namespace
}  // namespace Tovi
