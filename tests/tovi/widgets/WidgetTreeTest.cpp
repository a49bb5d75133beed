#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "WidgetTestSupport.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {
namespace {

using ZuboTest::Join;
using ZuboTest::LogWidget;

TEST(WidgetTreeTest, UpdateWalkSurvivesChangesDuringTick) {
    // During B's Tick one change happens; every widget still attached ticks
    // exactly once and the walk ends.
    struct Case {
        const char* name;
        std::function<void(WidgetManager&, LogWidget* [4])> change;
        std::vector<int> ticks;  // A, B, C, D
    } cases[] = {
        {"B detaches itself", [](WidgetManager& m, LogWidget* w[4]) { m.DetachChild(w[1]); }, {1, 1, 1, 1}},
        {"B detaches C", [](WidgetManager& m, LogWidget* w[4]) { m.DetachChild(w[2]); }, {1, 1, 0, 1}},
        {"B raised to the front",
         [](WidgetManager& m, LogWidget* w[4]) { m.RaiseWidget(w[1]); },
         {1, 1, 1, 1}},
        // Moved behind the walk before its turn: it waits for the next update.
        {"C placed behind A",
         [](WidgetManager& m, LogWidget* w[4]) { w[2]->mPriority = -1, m.RaiseWidget(w[2]); },
         {1, 1, 0, 1}},
        {"B detaches A (already walked)",
         [](WidgetManager& m, LogWidget* w[4]) { m.DetachChild(w[0]); },
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        WidgetManager manager(nullptr);
        LogWidget a(log, "A"), b(log, "B"), cw(log, "C"), d(log, "D");
        LogWidget* all[4] = {&a, &b, &cw, &d};
        for (LogWidget* w : all) manager.AttachChild(w);
        b.onTick = [&] {
            b.onTick = nullptr;
            c.change(manager, all);
        };
        manager.RunUpdate();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(all[i]->mUpdateCount, c.ticks[size_t(i)]) << c.name << " " << i;
        manager.DetachAllChildren(false, false);
    }
}

TEST(WidgetTreeTest, NestedWidgetDetachingItselfAndDetachedSubtreesAreNotTicked) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    LogWidget parent(log, "P"), first(log, "1"), second(log, "2"), loose(log, "L"), looseChild(log, "LC");
    parent.AttachChild(&first);
    parent.AttachChild(&second);
    manager.AttachChild(&parent);
    loose.AttachChild(&looseChild);  // never attached to the manager
    first.onTick = [&] { parent.DetachChild(&first); };
    manager.RunUpdate();
    EXPECT_EQ(Join(log), "P tick; 1 tick; 1 detached; 2 tick");
    EXPECT_EQ(first.mManager, nullptr);
    EXPECT_EQ(first.mParent, nullptr);
    EXPECT_EQ(looseChild.mManager, nullptr);
    manager.DetachChild(&parent);
}

TEST(WidgetTreeTest, PriorityOrderAndReordering) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    LogWidget a(log, "a"), b(log, "b"), top(log, "top"), c(log, "c");
    top.mPriority = 5;
    manager.AttachChild(&a);
    manager.AttachChild(&top);
    manager.AttachChild(&b);
    manager.AttachChild(&c);
    manager.AttachChild(&b);  // already a child: unchanged
    auto order = [&] {
        std::string s;
        for (Widget* w : manager.Children()) s += static_cast<LogWidget*>(w)->mName + " ";
        return s;
    };
    EXPECT_EQ(order(), "a b c top ");
    manager.RaiseWidget(&a);
    EXPECT_EQ(order(), "b c a top ");
    manager.PlaceInFrontOf(&a, &b);
    EXPECT_EQ(order(), "b a c top ");
    EXPECT_EQ(Join(log), "a zorder; a zorder");
    manager.DetachChild(&c);
    manager.DetachChild(&c);  // not a child: nothing
    EXPECT_EQ(order(), "b a top ");
    manager.DetachAllChildren(false, false);
}

TEST(WidgetTreeTest, DirtyFlagsTable) {
    // Top-level widgets: back covers everything, cover lies over mid, front in mid.
    struct Case {
        const char* name;
        std::function<void(std::map<std::string, LogWidget*>&)> action;
        std::string dirty;
    } cases[] = {
        {"invalidate mid", [](auto& w) { w["mid"]->Invalidate(); }, "mid front"},
        {"full mid: cover hides back", [](auto& w) { w["mid"]->InvalidateFull(); }, "cover mid front"},
        {"full mid: transparent cover",
         [](auto& w) { w["cover"]->mHasTransparency = true, w["mid"]->InvalidateFull(); },
         "back cover mid front"},
        {"full mid: hidden cover", [](auto& w) { w["cover"]->mVisible = false, w["mid"]->InvalidateFull(); },
         "back mid front"},
        {"see-through mid", [](auto& w) { w["mid"]->mSeeThrough = true, w["mid"]->Invalidate(); },
         "cover mid front"},
        {"same bounds", [](auto& w) { w["mid"]->SetBounds(50, 50, 50, 50); }, ""},
        {"hide front", [](auto& w) { w["front"]->SetShown(false); }, "mid front"},
        {"move mid off the cover", [](auto& w) { w["mid"]->MoveTo(150, 100); }, "cover mid front"},
        {"nested child", [](auto& w) { w["child"]->Invalidate(); }, "child mid front"},
        {"colour", [](auto& w) { w["back"]->SetColorAt(2, Color::ColorRGB(1, 2, 3)); },
         "back cover mid front"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        WidgetManager manager(nullptr);
        ZuboTest::SizeManager(manager);
        LogWidget back(log, "back", 0, 0, 200, 150), cover(log, "cover", 40, 40, 80, 80),
            mid(log, "mid", 50, 50, 50, 50), front(log, "front", 60, 60, 20, 20),
            child(log, "child", 1, 1, 5, 5);
        std::map<std::string, LogWidget*> w{
            {"back", &back}, {"cover", &cover}, {"mid", &mid}, {"front", &front}, {"child", &child}};
        for (LogWidget* x : {&back, &cover, &mid, &front}) manager.AttachChild(x);
        mid.AttachChild(&child);
        for (auto& [name, x] : w) x->mDirty = false;
        manager.mDirty = false;
        c.action(w);
        std::string dirty;
        for (LogWidget* x : {&back, &child, &cover, &mid, &front})
            if (x->mDirty) dirty += (dirty.empty() ? "" : " ") + x->mName;
        EXPECT_EQ(dirty, c.dirty) << c.name;
        EXPECT_EQ(manager.mDirty, !c.dirty.empty()) << c.name;
        manager.DetachAllChildren(false, false);
    }
}

TEST(WidgetTreeTest, PlaceRelativeTable) {
    struct Case {
        int flags;
        bool parentIsOther;
        int dx, dy, dw, dh;
        Rect expected;
    } cases[] = {
        {PLACE_CENTER_X | PLACE_BELOW, false, 0, 5, 0, 0, Rect(35, 85, 10, 8)},
        {PLACE_CENTER_X | PLACE_CENTER_Y, true, 0, 0, 0, 0,
         Rect(145, 96, 10, 8)},  // parent's position not added
        {PLACE_WIDTH_OF | PLACE_LEFT_OF, false, 0, 0, 2, 0, Rect(-22, 7, 42, 8)},  // size before position
        {PLACE_WIDTH | PLACE_ALIGN_RIGHT, false, 1, 0, 30, 0, Rect(31, 7, 30, 8)},
        {PLACE_X | PLACE_STRETCH_TO_RIGHT, false, 5, 0, -1, 0, Rect(5, 7, 54, 8)},
        {PLACE_HEIGHT | PLACE_ABOVE, false, 0, -2, 0, 12, Rect(3, 16, 10, 12)},
        {PLACE_HEIGHT_OF | PLACE_ALIGN_BOTTOM | PLACE_RIGHT_OF, false, 1, 0, 0, -10, Rect(61, 40, 10, 40)},
        {PLACE_Y | PLACE_STRETCH_TO_BOTTOM | PLACE_ALIGN_LEFT, false, 4, 10, 0, 0, Rect(24, 10, 10, 70)},
        {PLACE_STRETCH_TO_LEFT | PLACE_STRETCH_TO_TOP | PLACE_ALIGN_TOP, false, 0, 0, 1, 1,
         Rect(3, 30, 18, 1)},
        {8 | 4, false, 9, 9, 9, 9, Rect(3, 7, 10, 8)},  // bits without effect
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        LogWidget parent(log, "P", 100, 100, 300, 200), other(log, "O", 20, 30, 40, 50),
            w(log, "W", 3, 7, 10, 8);
        parent.AttachChild(&other);
        parent.AttachChild(&w);
        w.PlaceRelative(c.flags, c.parentIsOther ? static_cast<WidgetContainer*>(&parent) : &other, c.dx,
                        c.dy, c.dw, c.dh);
        EXPECT_EQ(w.GetBounds(), c.expected) << c.flags;
    }
}

TEST(WidgetTreeTest, ColourTableAndClickCodes) {
    std::vector<std::string> log;
    LogWidget w(log, "w");
    w.SetColorAt(5, Color::ColorRGBA(1, 2, 3, 4));
    ASSERT_EQ(w.mColors.size(), 6u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.ColorAt(i).ToARGB(), 0xFF000000u);
    EXPECT_EQ(w.ColorAt(5).ToARGB(), 0x04010203u);
    EXPECT_EQ(w.ColorAt(9).ToARGB(), 0xFF000000u);
    EXPECT_EQ(w.ColorAtOr(9, Color::ColorRGB(9, 9, 9)).ToARGB(), 0xFF090909u);
    const int rows[2][3] = {{10, 20, 30}, {40, 50, 60}};
    w.SetColorTableRgb(rows, 2);
    EXPECT_EQ(w.mColors.size(), 2u);
    EXPECT_EQ(w.ColorAt(1).ToARGB(), 0xFF28323Cu);

    for (int clicks : {1, 2, -1, -2, 3}) w.Widget::OnMouseDown(0, 0, clicks);
    EXPECT_EQ(Join(log), "w button 0x1; w button 0x2; w button 1x1; w button 1x2; w button 2x1");
}

TEST(WidgetTreeTest, DetachingTellsTheWidgetWhatItLosesBeforeItIsDetached) {
    std::vector<std::string> log;
    WidgetManager manager(nullptr);
    ZuboTest::SizeManager(manager);
    LogWidget dialog(log, "dialog", 0, 0, 100, 100), field(log, "field", 10, 10, 30, 30);
    field.mWantsFocus = true;
    dialog.AttachChild(&field);
    manager.AttachChild(&dialog);
    manager.OnMouseDown(15, 15, 1);
    manager.OnMouseDown(15, 15, -1);
    log.clear();
    manager.DetachChild(&dialog);
    EXPECT_EQ(
        Join(log),
        "field leave; field up 5,5 1; field up 5,5 -1; field blur; field detached; dialog detached; field "
        "detached");
    EXPECT_EQ(manager.mOverWidget, nullptr);
    EXPECT_EQ(manager.mCaptureWidget, nullptr);
    EXPECT_EQ(manager.mFocusWidget, nullptr);
    EXPECT_EQ(manager.mDownButtons, 0);
    EXPECT_EQ(field.mManager, nullptr);
    EXPECT_EQ(field.mParent, &dialog);  // the subtree keeps its shape
}

TEST(WidgetTreeTest, DigitCountAndDigitStrip) {
    for (auto [value, digits] : std::vector<std::pair<int, int>>{
             {0, 1}, {9, 1}, {10, 2}, {99, 2}, {100, 3}, {105, 3}, {2147483647, 10}}) {
        std::vector<std::string> log;
        EXPECT_EQ(LogWidget(log, "w").DigitCount(value), digits) << value;
    }
    // A strip of ten 4 x 3 cells; cell d is opaque blue 20 * (d + 1).
    std::vector<uint32_t> strip(40 * 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 40; ++x) strip[size_t(y * 40 + x)] = 0xFF000000u | uint32_t(20 * (x / 4 + 1));
    MemoryImage stripImage(nullptr);
    stripImage.SetPixels(strip.data(), 40, 3, true);
    struct Case {
        int value;
        std::string row;  // the cells drawn at x = 2, spacing 1: the digit + 1, '.' for untouched
    } cases[] = {{0, "..1111.........."}, {105, "..2222.1111.6666"}};
    for (const Case& c : cases) {
        MemoryImage dest(nullptr);
        ZuboTest::Blank(dest, 16, 5);
        Graphics g(&dest);
        std::vector<std::string> log;
        LogWidget(log, "w").DrawDigitStripNumber(&g, c.value, 2, 1, &stripImage, 1);
        std::string row;
        for (int x = 0; x < 16; ++x) {
            uint32_t p = dest.GetPixels()[size_t(1 * 16 + x)];
            row += p == 0 ? '.' : char('0' + ((p & 0xFF) + 10) / 20);
        }
        EXPECT_EQ(row, c.row) << c.value;
        EXPECT_EQ(dest.GetPixels()[0 * 16 + 3], 0u) << c.value;  // nothing above the strip
    }
}

}  // namespace
}  // namespace Tovi
