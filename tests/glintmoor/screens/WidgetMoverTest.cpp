/*
 * Checks how WidgetMover slides widgets in and out, one step for each Update call. A slide makes
 * an entry for its widget, each update moves the widget, and the last of kSteps updates puts it
 * exactly on its target and drops the entry. A slide out can also hand the widget over for
 * deletion, so the tests count destructor calls to see who deletes what and when.
 */
#include <gtest/gtest.h>

#include "glintmoor/screens/WidgetMover.h"
#include "tovi/widgets/Widget.h"

using namespace Tovi;

namespace {

// Counts its deletion so that the tests see who deletes a leaving widget.
class Probe : public Widget {
public:
    // The counter belongs to the test and must outlive the probe. The tests declare it first, so
    // probes on the stack can still count their own end.
    explicit Probe(int* deleted) : mDeleted(deleted) {}
    ~Probe() override { ++*mDeleted; }
    int* mDeleted;
};

struct Position {
    int x, y;
};

}  // namespace

// The direction names the way the widget moves, for entering and leaving alike: 1 left, 2 right, 3
// down, 4 up, 0 in place. One step of 800 is 40, but leaving expects 39, because the computed
// value falls just short of 40 and the fraction is cut off.
TEST(WidgetMover, SlidePositionsOverTwentyUpdatesForEachDirection) {
    struct Case {
        bool in;
        int direction;
        Position first, last;
    };
    // A screen of 800x600 at (0, 0). The first step stands at 95 % of the way
    // back to the start, truncated toward zero.
    const Case cases[] = {
        {true, 1, {760, 0}, {0, 0}},   {true, 2, {-760, 0}, {0, 0}},    {true, 3, {0, -570}, {0, 0}},
        {true, 4, {0, 570}, {0, 0}},   {false, 1, {-39, 0}, {-800, 0}}, {false, 2, {39, 0}, {800, 0}},
        {false, 3, {0, 29}, {0, 600}}, {false, 4, {0, -29}, {0, -600}}, {true, 0, {0, 0}, {0, 0}},
        {false, 0, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.in ? "in " : "out ") << c.direction);
        Widget widget;
        widget.SetBounds(0, 0, 800, 600);
        WidgetMover mover;
        if (c.in) {
            mover.SlideIn(&widget, c.direction);
        } else {
            mover.SlideOut(&widget, c.direction, false);
        }
        EXPECT_EQ(widget.mX, 0);  // nothing moves before the first update
        mover.Update();
        EXPECT_EQ(widget.mX, c.first.x);
        EXPECT_EQ(widget.mY, c.first.y);
        // With the update above this makes 19, so the entry must still exist; the twentieth
        // removes it.
        for (int i = 1; i < WidgetMover::kSteps - 1; ++i) mover.Update();
        EXPECT_EQ(mover.Entries().size(), 1u);
        mover.Update();
        EXPECT_EQ(widget.mX, c.last.x);
        EXPECT_EQ(widget.mY, c.last.y);
        EXPECT_TRUE(mover.Entries().empty());
    }
}

TEST(WidgetMover, SlideInStartsFromTheWidgetsOwnSizeAndPlace) {
    Widget widget;
    widget.SetBounds(100, 50, 200, 100);
    WidgetMover mover;
    // The start lies one widget width left of the screen's edge, not one screen width. The first
    // step covers 5 % of the 300 pixels: -200 + 15 = -185.
    mover.SlideIn(&widget, 2);  // from x = -200 toward 100
    mover.Update();
    EXPECT_EQ(widget.mX, -185);
    EXPECT_EQ(widget.mY, 50);
}

TEST(WidgetMover, SlideOutStopsInputAndARemovingSlideDeletesTheWidgetOnArrivalOnly) {
    int deleted = 0;
    Widget parent;
    // Allocated with new because the mover deletes it on arrival, which also takes it out of its
    // parent.
    auto* leaving = new Probe(&deleted);
    leaving->SetBounds(0, 0, 800, 600);
    parent.AttachChild(leaving);
    WidgetMover mover;
    mover.SlideOut(leaving, 0, true);
    // Input is cut off at once, before the first update, so a widget on its way out cannot be
    // clicked.
    EXPECT_EQ(leaving->mFlagsRemove & 49, 49);
    EXPECT_FALSE(leaving->mMouseVisible);
    EXPECT_TRUE(mover.IsLeaving(leaving));
    for (int i = 0; i < WidgetMover::kSteps - 1; ++i) mover.Update();
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(leaving->mX, 0);  // direction 0 stays in place
    mover.Update();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(parent.Children().empty());
    EXPECT_TRUE(mover.Entries().empty());
}

TEST(WidgetMover, ASecondSlideReusesTheEntryAndSlidingBackInCancelsTheRemoval) {
    int deleted = 0;
    Probe widget(&deleted);
    widget.SetBounds(0, 0, 800, 600);
    WidgetMover mover;
    mover.SlideOut(&widget, 1, true);
    mover.SlideOut(&widget, 1, true);
    EXPECT_EQ(mover.Entries().size(), 1u);
    for (int i = 0; i < 5; ++i) mover.Update();
    const int outX = widget.mX;
    EXPECT_LT(outX, 0);

    // The target is the widget's present place, not the 0 it first stood at. The probe lives on
    // the stack, so the removal asked for earlier must be cancelled or the mover would delete it.
    mover.SlideIn(&widget, 2);  // back from the left edge to where it stands now
    EXPECT_EQ(mover.Entries().size(), 1u);
    EXPECT_FALSE(mover.IsLeaving(&widget));
    EXPECT_EQ(widget.mFlagsRemove, 0);
    EXPECT_TRUE(widget.mMouseVisible);
    for (int i = 0; i < WidgetMover::kSteps; ++i) mover.Update();
    EXPECT_EQ(widget.mX, outX);
    EXPECT_EQ(deleted, 0);
}

TEST(WidgetMover, RemoveLeavesTheWidgetAndClearDeletesOnlyTheLeavingOnes) {
    int deleted = 0;
    Probe staying(&deleted);
    staying.SetBounds(0, 0, 800, 600);
    auto* leaving = new Probe(&deleted);
    leaving->SetBounds(0, 0, 800, 600);
    WidgetMover mover;
    mover.SlideIn(&staying, 1);
    mover.Update();
    mover.Remove(&staying);
    EXPECT_EQ(mover.FindEntry(&staying, false), nullptr);
    mover.Update();
    EXPECT_EQ(staying.mX, 760);  // left where the removal found it

    mover.SlideIn(&staying, 1);
    mover.SlideOut(leaving, 3, true);
    // Clear does not wait for arrival: the leaving widget is deleted now, while the one sliding in
    // just loses its entry.
    mover.Clear();
    EXPECT_EQ(deleted, 1);
    EXPECT_TRUE(mover.Entries().empty());
}
