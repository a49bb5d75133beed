/*
 * Checks what a Line derives from its two ends, namely normal, plane offset, slope flag and
 * bounds, and the queries and edits that rest on them. The query tests compare distances, circle
 * crossings and rectangle hits with answers worked out by hand. The edit tests move, mirror or
 * drag a line and read the ends or derived values back, because those values must follow the ends.
 */
#include "glintmoor/playfield/Line.h"

#include <gtest/gtest.h>

#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

using namespace Tovi;

TEST(LineTest, GeometryFromEnds) {
    // The normal is the unit direction turned a quarter, (-dy, dx), and the offset is minus the
    // dot product of normal and start. From (10, 0) to (0, 10) that gives (-0.707, -0.707) and
    // 7.07. Exactly 45 degrees is not steep, and a line of no length has a zero normal.
    struct Case {
        float sx, sy, ex, ey;
        float nx, ny, offset;
        bool steep;
    } cases[] = {
        {0, 0, 10, 0, 0, 1, 0, false},
        {0, 0, 0, 10, -1, 0, 0, true},
        {0, 0, 10, 10, -0.70710677f, 0.70710677f, 0, false},
        {10, 0, 0, 10, -0.70710677f, -0.70710677f, 7.0710678f, false},
        {0, 5, 10, 5, 0, 1, -5, false},
        {3, 4, 3, 4, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        Line line(c.sx, c.sy, c.ex, c.ey);
        EXPECT_NEAR(line.normalX, c.nx, 1e-6) << c.sx << "," << c.sy << " " << c.ex << "," << c.ey;
        EXPECT_NEAR(line.normalY, c.ny, 1e-6);
        EXPECT_NEAR(line.planeOffset, c.offset, 1e-5);
        EXPECT_EQ(line.steep, c.steep);
        EXPECT_EQ(line.x1, std::min(c.sx, c.ex));
        EXPECT_EQ(line.y2, std::max(c.sy, c.ey));
    }
}

TEST(LineTest, DistanceToSegment) {
    Line flat(0, 0, 10, 0), upright(0, 0, 0, 10), point(3, 4, 3, 4);
    EXPECT_FLOAT_EQ(flat.Distance(5, 3), 3);
    EXPECT_FLOAT_EQ(flat.Distance(13, 4), 5);
    EXPECT_FLOAT_EQ(flat.Distance(-3, -4), 5);
    EXPECT_FLOAT_EQ(upright.Distance(4, 5), 4);
    EXPECT_FLOAT_EQ(upright.Distance(3, 14), 5);
    // A line of no length measures to its point, also straight above or beside it.
    EXPECT_FLOAT_EQ(point.Distance(3, 10), 6);
    EXPECT_FLOAT_EQ(point.Distance(6, 8), 5);
    EXPECT_TRUE(flat.HitTest(5, 4.9f, false));
    // The reach is exclusive: 5 without the flag, 20 with it.
    EXPECT_FALSE(flat.HitTest(5, 5, false));
    EXPECT_TRUE(flat.HitTest(5, 19.9f, true));
    EXPECT_FALSE(flat.HitTest(5, 20, true));
}

TEST(LineTest, CircleCrossings) {
    Line line(0, 0, 10, 0);
    Vector2 first(-1, -1), second(-1, -1);
    EXPECT_EQ(line.CircleCrossings(5, 0, 20, first, second), 0);
    EXPECT_EQ(line.CircleCrossings(5, 10, 3, first, second), 0);
    // The circle meets the line at x -5 and 5, but only 5 lies on the segment. With two crossings,
    // as below, the one nearer the line's end comes first.
    EXPECT_EQ(line.CircleCrossings(0, 0, 5, first, second), 1);
    EXPECT_FLOAT_EQ(first.x, 5);
    EXPECT_EQ(line.CircleCrossings(5, 0, 3, first, second), 2);
    EXPECT_FLOAT_EQ(first.x, 8);
    EXPECT_FLOAT_EQ(second.x, 2);
    EXPECT_EQ(Line(1, 1, 1, 1).CircleCrossings(0, 0, 5, first, second), 0);
}

TEST(LineTest, IntersectsRect) {
    // The bounding boxes of both corner cases overlap the rectangle, so comparing boxes alone
    // would report a hit.
    struct Case {
        const char* name;
        float sx, sy, ex, ey;
        bool hit;
    } cases[] = {
        {"end inside", 5, 5, 20, 20, true},
        {"both left", -5, 0, -1, 10, false},
        {"both below", 0, 12, 10, 15, false},
        {"straight across", -5, 5, 15, 5, true},
        {"diagonal across", -5, 12, 12, -5, true},
        {"diagonal past a corner", -6, 5, 5, -6, false},
        {"diagonal past the far corner", 6, 15, 15, 6, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Line(c.sx, c.sy, c.ex, c.ey).IntersectsRect(Rect(0, 0, 10, 10)), c.hit) << c.name;
}

TEST(LineTest, MoveAndMirror) {
    Line line(10, 0, 20, 5);
    const float nx = line.normalX, ny = line.normalY;
    line.MoveTo(0, 10);
    EXPECT_EQ(line.endX, 10);
    EXPECT_EQ(line.endY, 15);
    EXPECT_EQ(line.normalX, nx);
    EXPECT_EQ(line.normalY, ny);
    EXPECT_NEAR(line.Distance(5, 12.5f), 0, 1e-5);

    // With flip both ends are mirrored and swapped. Without it the start is mirrored and the end
    // keeps its offset from the start, so mirroring (10, 0) to (-10, 0) puts the end at (0, 5).
    struct Case {
        bool horizontal, flip;
        float sx, sy, ex, ey;
    } cases[] = {
        {true, true, -20, 5, -10, 0},
        {false, true, 20, -5, 10, 0},
        {true, false, -10, 0, 0, 5},
        {false, false, 10, 0, 20, 5},
    };
    for (const Case& c : cases) {
        Line m(10, 0, 20, 5);
        m.Mirror(0, 0, c.horizontal, c.flip);
        EXPECT_FLOAT_EQ(m.startX, c.sx) << c.horizontal << c.flip;
        EXPECT_FLOAT_EQ(m.startY, c.sy) << c.horizontal << c.flip;
        EXPECT_FLOAT_EQ(m.endX, c.ex) << c.horizontal << c.flip;
        EXPECT_FLOAT_EQ(m.endY, c.ey) << c.horizontal << c.flip;
    }
}

TEST(LineTest, HandleDragMovesTheNearerEnd) {
    Line line(0, 0, 10, 0);
    line.BeginHandleDrag(1, 1);
    EXPECT_EQ(line.dragHandle, 1);
    line.DragHandleTo(0, -10);
    EXPECT_EQ(line.startY, -10);
    EXPECT_TRUE(line.steep == false);
    line.BeginHandleDrag(9, 0);
    EXPECT_EQ(line.dragHandle, 2);
    // The drag target is an absolute position: the end lands on (0, 10), above which the start
    // already sits at (0, -10), so the line turns vertical.
    line.DragHandleTo(0, 10);
    EXPECT_TRUE(line.steep);
    EXPECT_FLOAT_EQ(line.normalX, -1);
}

TEST(LineTest, DrawsInItsOutlineColour) {
    MemoryImage canvas(nullptr);
    canvas.SetSize(20, 20);
    canvas.ClearPixels();
    Graphics g(&canvas);
    Line line(2, 5, 15, 5);
    line.outlineColor = 0xFF0000;
    line.Draw(g);
    const uint32_t* pixels = canvas.GetPixels();
    EXPECT_EQ(pixels[5 * 20 + 8], 0xFFFF0000u);
    EXPECT_EQ(pixels[6 * 20 + 8], 0u);
    EXPECT_EQ(pixels[5 * 20 + 17], 0u);
}
