#include <gtest/gtest.h>

#include "ControlTestSupport.h"
#include "tovi/widgets/ListListener.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollListener.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/ScrollbuttonWidget.h"

namespace Tovi {
namespace {

using ZuboTest::ControlBench;
using ZuboTest::TestFont;

struct ScrollLog : ScrollListener {
    void OnScrollMoved(int, double value) override { values.push_back(value); }
    std::vector<double> values;
};

// A vertical bar of 16 x height at (0, 0): arrows of 16, track height - 32.
void PlaceBar(ScrollbarWidget& bar, int height) {
    bar.SetBoundsWithButtons(0, 0, 16, height);
}

TEST(ScrollbarTest, GeometryTable) {
    struct Case {
        double total, page, value;
        int height;
        int length, offset;
        bool disabled;
    };
    const Case cases[] = {
        {100, 10, 0, 132, 10, 16, false},    // track 100: thumb 10 at the arrow
        {100, 10, 45, 132, 10, 61, false},   // halfway: 90 * 45 / 90 + 16
        {100, 10, 90, 132, 10, 106, false},  // at the end
        {1000, 10, 0, 132, 8, 16, false},    // 1 pixel by the ratio: at least 8
        {10, 10, 0, 132, 100, 16, true},     // equal: the thumb fills the track, disabled
        {5, 10, 0, 132, 0, 16, true},        // the page is larger: no thumb
        {0, 0, 0, 132, 100, 16, true},       // nothing at all: as equal, no division by nothing
    };
    for (const Case& c : cases) {
        ScrollLog log;
        ScrollbarWidget bar(1, &log);
        PlaceBar(bar, c.height);
        bar.SetTotal(c.total);
        bar.SetPageExtent(c.page);
        bar.SetScrollPos(c.value);
        EXPECT_EQ(bar.TrackLength(), c.height - 32);
        EXPECT_EQ(bar.ThumbLength(), c.length) << c.total << "/" << c.page;
        EXPECT_EQ(bar.ThumbOffset(), c.offset) << c.total << "/" << c.page << "@" << c.value;
        EXPECT_EQ(bar.mDisabled, c.disabled);
        EXPECT_EQ(bar.mUpButton->mDisabled, c.disabled);
        EXPECT_EQ(bar.mDownButton->mDisabled, c.disabled);
        bar.SetAutoHide(true);
        bar.SetTotal(c.total);
        EXPECT_EQ(bar.mVisible, !c.disabled);
        EXPECT_EQ(bar.mDownButton->mVisible, !c.disabled);
    }
}

TEST(ScrollbarTest, ValueIsClampedAndReported) {
    ScrollLog log;
    ScrollbarWidget bar(1, &log);
    PlaceBar(bar, 132);
    bar.SetTotal(100);
    bar.SetPageExtent(10);
    bar.SetScrollPos(500);  // clamped: heard from the clamp and from the set
    EXPECT_EQ(log.values, (std::vector<double>{90, 90}));
    EXPECT_TRUE(bar.IsAtEnd());
    log.values.clear();
    bar.SetTotal(50);  // the clamp alone reports
    EXPECT_EQ(log.values, (std::vector<double>{40}));
    bar.SetScrollPos(-3);
    EXPECT_EQ(bar.mValue, 0);
    EXPECT_FALSE(bar.IsAtEnd());
    log.values.clear();
    bar.ScrollToEnd();
    EXPECT_EQ(log.values, (std::vector<double>{40}));

    // Horizontal: arrows are h wide at both ends, and x measures the thumb.
    bar.SetHorizontal(true);
    bar.SetBoundsWithButtons(0, 0, 132, 16);
    EXPECT_TRUE(bar.mUpButton->mHorizontal);
    EXPECT_EQ(bar.mDownButton->GetBounds(), Rect(116, 0, 16, 16));
    EXPECT_EQ(bar.PartAt(15, 99), -1);
    EXPECT_EQ(bar.PartAt(bar.ThumbOffset(), 0), 0);
    EXPECT_EQ(bar.PartAt(bar.ThumbOffset() + bar.ThumbLength(), 0), 1);
}

// Notes each report with the update count at which it came.
struct TimedScrollLog : ScrollListener {
    void OnScrollMoved(int, double value) override {
        if (values.empty() || values.back().second != value) values.push_back({manager->mUpdateCount, value});
    }
    WidgetManager* manager = nullptr;
    std::vector<std::pair<int, double>> values;
};

TEST(ScrollbarTest, HoldsRepeatOnTheirSchedule) {
    struct Case {
        const char* name;
        int pressY;
        int updates;
        std::vector<std::pair<int, double>> reports;  // (update count, value)
        int pagingAfter;
    };
    const Case cases[] = {
        // Track hold below the thumb at y 60: at once, after 25 updates, then
        // every 5, until the thumb (value + 16 .. value + 25) covers y 60.
        {"track hold", 60, 60, {{0, 10}, {25, 20}, {30, 30}, {35, 40}}, 0},
        // A hold above the thumb pages backward.
        {"track hold backward", 17, 30, {{0, 40}, {25, 30}, {30, 20}}, 1},
        // Arrow hold: at once, then every update from the 25th.
        {"down arrow hold", 125, 28, {{0, 51}, {25, 52}, {26, 53}, {27, 54}, {28, 55}}, 0},
    };
    for (const Case& c : cases) {
        ControlBench bench;
        TimedScrollLog log;
        log.manager = &bench.manager;
        ScrollbarWidget bar(1, &log);
        PlaceBar(bar, 132);
        bar.SetTotal(100);
        bar.SetPageExtent(10);
        if (c.pagingAfter == 1 || c.pressY > 116) bar.SetScrollPos(50);
        log.values.clear();
        bench.Attach(bar);
        bench.manager.OnMouseMove(5, c.pressY);
        bench.manager.OnMouseDown(5, c.pressY, 1);
        for (int i = 0; i < c.updates; ++i) bench.manager.RunUpdate();
        EXPECT_EQ(log.values, c.reports) << c.name;
        EXPECT_EQ(bar.mPagingPart, c.pagingAfter) << c.name;
        bench.manager.OnMouseUp(5, c.pressY, 1);
        EXPECT_EQ(bar.mPagingPart, 0) << c.name;
        bench.Detach(bar);
    }
}

TEST(ScrollbarTest, ThumbDragFollowsTheMouseAndAFullTrackStaysAtZero) {
    ControlBench bench;
    ScrollLog log;
    ScrollbarWidget bar(1, &log);
    PlaceBar(bar, 132);
    bar.SetTotal(100);
    bar.SetPageExtent(10);
    bench.Attach(bar);
    bench.DragThrough({{5, 20}, {5, 65}});
    EXPECT_EQ(bar.mValue, 45);
    bench.DragThrough({{5, 65}, {5, 400}});
    EXPECT_EQ(bar.mValue, 90);
    EXPECT_FALSE(bar.mDraggingThumb);

    // A track of 8 with the minimum thumb of 8: scrollable, but the thumb
    // has no room to move.
    PlaceBar(bar, 40);
    bar.SetScrollPos(0);
    ASSERT_FALSE(bar.mDisabled);
    ASSERT_EQ(bar.ThumbLength(), bar.TrackLength());
    log.values.clear();
    bench.DragThrough({{5, 18}, {5, 30}});
    EXPECT_EQ(bar.mValue, 0);
    ASSERT_FALSE(log.values.empty());
    for (double v : log.values) EXPECT_EQ(v, 0);
    bench.Detach(bar);
}

struct ListLog : ListListener {
    explicit ListLog(std::string name) : name(std::move(name)) {}
    void OnLineClicked(int, int line, int clicks) override {
        log.push_back(name + " click " + std::to_string(line) + " " + std::to_string(clicks));
    }
    void OnListClosed(int id) override { log.push_back(name + " closed " + std::to_string(id)); }
    void OnHiliteChanged(int, int oldLine, int newLine) override {
        log.push_back(name + " hilite " + std::to_string(oldLine) + ">" + std::to_string(newLine));
    }
    std::string Take() {
        std::string s = ZuboTest::Join(log);
        log.clear();
        return s;
    }
    std::string name;
    std::vector<std::string> log;
};

// Three linked columns a | b | c.
struct Table {
    Table() {
        a.mNextList = &b;
        b.mPrevList = &a;
        b.mNextList = &c;
        c.mPrevList = &b;
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < a.LineCount(); ++i)
            rows.push_back(a.LineAt(i) + "|" + b.LineAt(i) + "|" + c.LineAt(i));
        return rows;
    }
    TestFont font;
    ListWidget a{1, &font, nullptr}, b{2, &font, nullptr}, c{3, &font, nullptr};
};

using Rows = std::vector<std::string>;

TEST(ListWidgetTest, LinkedColumnsStayAligned) {
    Table t;
    EXPECT_EQ(t.b.AppendLine("x", false), 0);
    EXPECT_EQ(t.a.AppendLine("5", false), 1);
    t.c.ReplaceLine(1, "k");
    EXPECT_EQ(t.Rows(), (Rows{"-|x|-", "5|-|k"}));
    // Sorted: before the first greater line, in every column.
    t.a.ReplaceLine(0, "7");
    EXPECT_EQ(t.a.AppendLine("6", true), 0);
    EXPECT_EQ(t.a.AppendLine("8", true), 3);
    EXPECT_EQ(t.Rows(), (Rows{"6|-|-", "7|x|-", "5|-|k", "8|-|-"}));
    EXPECT_EQ(t.c.mLineColors.size(), 4u);

    t.b.DeleteLine(1);
    t.c.DeleteLine(2);
    EXPECT_EQ(t.Rows(), (Rows{"6|-|-", "5|-|k"}));
    // Bad indices change nothing and read as empty.
    for (int bad : {-1, 2, 100}) {
        t.a.DeleteLine(bad);
        t.a.ReplaceLine(bad, "bad");
        t.a.SetLineColor(bad, Color::ColorRGB(1, 2, 3));
        EXPECT_EQ(t.a.LineAt(bad), "");
    }
    EXPECT_EQ(t.Rows(), (Rows{"6|-|-", "5|-|k"}));

    t.c.SetLineColorByText("k", Color::ColorRGB(9, 9, 9));
    EXPECT_EQ(t.a.mLineColors[1].mRed, 9);
    EXPECT_EQ(t.a.FindLine("nothing"), -1);
    t.b.SelectLine(1);
    EXPECT_EQ(t.a.mSelected, 1);
    EXPECT_EQ(t.c.mSelected, 1);
    t.b.ClearLines();
    EXPECT_EQ(t.a.LineCount() + t.b.LineCount() + t.c.LineCount(), 0);
    EXPECT_EQ(t.c.mSelected, -1);
}

TEST(ListWidgetTest, SortingUsesPaddedCombinedKeysInEveryColumn) {
    struct Case {
        const char* name;
        int pad;
        bool childFirst, ascending;
        Rows sorted;
    };
    // Rows a|b|c; the keys combine a, b and c (b before a with childFirst).
    const Rows start = {"10|b|z", "9|a|y", "10|a|x", "2|c|w"};
    const Case cases[] = {
        {"plain bytes", 0, false, true, {"10|a|x", "10|b|z", "2|c|w", "9|a|y"}},
        {"padded numbers", 3, false, true, {"2|c|w", "9|a|y", "10|a|x", "10|b|z"}},
        {"padded, descending", 3, false, false, {"10|b|z", "10|a|x", "9|a|y", "2|c|w"}},
        {"next column first", 3, true, true, {"10|a|x", "9|a|y", "10|b|z", "2|c|w"}},
    };
    for (const Case& c : cases) {
        Table t;
        for (const std::string& row : start) {
            const int i = t.a.AppendLine(row.substr(0, row.find('|')), false);
            t.b.ReplaceLine(i, row.substr(row.find('|') + 1, 1));
            t.c.ReplaceLine(i, row.substr(row.size() - 1));
        }
        t.a.SetLineColor(3, Color::ColorRGB(7, 7, 7));  // goes with its row
        t.a.mSortPadWidth = c.pad;
        t.a.mChildKeyFirst = c.childFirst;
        t.a.SortLines(c.ascending);
        EXPECT_EQ(t.Rows(), c.sorted) << c.name;
        const int moved = t.a.FindLine("2");
        EXPECT_EQ(t.c.mLineColors[size_t(moved)].mRed, 7) << c.name;
    }
    // The last column has no next one to put first: its own key alone.
    Table t;
    t.c.mChildKeyFirst = true;
    t.c.mSortPadWidth = 4;
    t.c.AppendLine("7", false);
    EXPECT_EQ(t.c.SortKeyAt(0), "0007");
    EXPECT_EQ(t.a.SortKeyAt(0), "--0007");
}

TEST(ListWidgetTest, MouseHilitesClicksAndScrolls) {
    ControlBench bench;
    Table t;
    ListLog logA("a"), logB("b");
    t.a.mListener = &logA;
    t.b.mListener = &logB;
    ScrollLog barLog;
    ScrollbarWidget bar(9, &t.a);
    t.a.mScrollBar = &bar;
    // Lines of 13 between margins of 4: a height of 73 shows 65 / 13 = 5 lines.
    t.a.SetBounds(0, 0, 60, 73);
    t.b.SetBounds(60, 0, 60, 73);
    bar.SetBoundsWithButtons(120, 0, 16, 73);
    EXPECT_EQ(t.a.mPageSize, 5);
    EXPECT_EQ(bar.mPageSize, 5);
    for (int i = 0; i < 20; ++i) t.a.AppendLine(std::to_string(i), false);
    EXPECT_EQ(bar.mTotal, 20);
    bench.Attach(t.a);
    bench.Attach(t.b);
    bench.Attach(bar);

    bench.manager.OnMouseMove(10, 2);  // the top margin belongs to line 0
    EXPECT_EQ(t.a.mHilite, 0);
    EXPECT_EQ(t.b.mHilite, 0);
    EXPECT_EQ(bench.Cursor(), 1);
    EXPECT_EQ(logA.Take() + "; " + logB.Take(), "a hilite -1>0; b hilite -1>0");
    bench.manager.OnMouseMove(70, 4 + 13 * 2);  // over b's line 2
    EXPECT_EQ(t.a.mHilite, 2);
    bench.manager.OnMouseDown(70, 30, 2);
    bench.manager.OnMouseUp(70, 30, 2);
    EXPECT_EQ(logB.Take(), "b hilite 0>-1; b hilite -1>2; b click 2 2");  // left a, entered b
    EXPECT_EQ(t.b.mSelected, -1) << "a click does not select";

    bench.manager.GiveFocus(&t.b);
    bench.manager.OnWheel(-1);  // b has no bar: nothing moves
    EXPECT_EQ(t.a.mPosition, 0);
    bench.manager.GiveFocus(&t.a);
    bench.manager.OnWheel(-1);  // a's bar: five lines down, for every column
    EXPECT_EQ(bar.mValue, 5);
    EXPECT_EQ(t.a.mPosition, 5);
    EXPECT_EQ(t.b.mPosition, 5);
    EXPECT_EQ(t.c.mPosition, 5);
    bench.manager.OnMouseMove(10, 30);  // scrolled: line 5 + 2
    bench.manager.OnWheel(1);
    EXPECT_EQ(t.b.mPosition, 0);
    bench.manager.OnWheel(-1);
    EXPECT_EQ(t.a.mHilite, 7);
    t.a.mHandCursorOverLines = false;
    bench.manager.OnMouseMove(10, 31);
    EXPECT_EQ(bench.Cursor(), 0);
    logA.Take();
    bench.manager.OnMouseMove(300, 100);  // out of the list
    EXPECT_EQ(t.b.mHilite, -1);
    EXPECT_EQ(logA.Take(), "a hilite 7>-1");

    // Raising a column keeps the next column and the bar just in front of it.
    bench.manager.RaiseWidget(&t.a);
    std::vector<Widget*> order(bench.manager.Children().begin(), bench.manager.Children().end());
    EXPECT_EQ(order, (std::vector<Widget*>{&t.a, &bar, &t.b}));

    bench.Detach(bar);
    bench.Detach(t.b);
    bench.Detach(t.a);
    EXPECT_EQ(logA.Take(), "a closed 1");
}

TEST(ListWidgetTest, OptimalSizeAndPaintedLines) {
    TestFont font;
    ListWidget list(1, &font, nullptr);
    list.AppendLine("ab", false);
    list.AppendLine("abcd", false);
    EXPECT_EQ(list.OptimalWidth(), 6 * 4 + 16);
    EXPECT_EQ(list.OptimalHeight(), 13 * 2 + 8);
    list.mLineHeight = 20;
    list.mJustify = 2;
    list.SetBounds(0, 0, 60, 60);
    list.SelectLine(1);
    MemoryImage screen(nullptr);
    ZuboTest::Blank(screen, 60, 60);
    Graphics g(&screen);
    auto* drawn = &font.drawn;
    list.Paint(&g);
    ASSERT_EQ(drawn->size(), 2u);
    // Right-justified 4 from the edge; base line at y + ascent + (20 - 13) / 2.
    EXPECT_EQ((*drawn)[0].x, 60 - 12 - 4);
    EXPECT_EQ((*drawn)[0].y, 4 + 10 + 3);
    EXPECT_EQ((*drawn)[1].y, 24 + 10 + 3);
    EXPECT_EQ((*drawn)[0].color, 0xFF000000u);
    EXPECT_EQ((*drawn)[1].color, 0xFFFFFFFFu) << "selected text";
    EXPECT_EQ(ZuboTest::PixelAt(screen, 1, 30), 0xFF000080u) << "selection fill";
}

}  // namespace
}  // namespace Tovi
