/*
 * Tests a popup list and the combo box built on it, with real widget managers and simulated input.
 * A popup opens in the application's manager, sizes itself to its lines and reports clicks and
 * closings to its listener. The combo box listens to its own popup: a chosen line goes into the
 * field, and the owner then hears of it under the combo box's id. Because a click outside closes
 * an open popup, the order of mouse events within one update matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include "SkinFixture.h"
#include "glintmoor/screens/ComboEdit.h"
#include "glintmoor/screens/Combobox.h"
#include "glintmoor/screens/PopupListWidget.h"
#include "tovi/widgets/ListWidget.h"
#include "tovi/widgets/ScrollbarWidget.h"
#include "tovi/widgets/ScrollbuttonWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {
namespace {

using ZuboTest::SkinBench;

// Writes each notification as one line of text, id first, so a test can compare the whole sequence
// at once.
struct ListLog : ListListener {
    void OnLineClicked(int id, int line, int clicks) override {
        log.push_back("click " + std::to_string(id) + " " + std::to_string(line) + " " +
                      std::to_string(clicks));
    }
    void OnListClosed(int id) override { log.push_back("closed " + std::to_string(id)); }
    std::vector<std::string> log;
};

// The application's own manager, 800 x 600: popups open there.
WidgetManager& AppManager(SkinBench& bench) {
    ZuboTest::SizeManager(*bench.app.mWidgetManager, 800, 600);
    return *bench.app.mWidgetManager;
}

TEST(PopupListWidgetTest, ShowAtSizesAlignsAndKeepsInside) {
    SkinBench bench;
    WidgetManager& manager = AppManager(bench);
    ListLog owner;
    PopupListWidget popup(4, &owner);
    for (const char* line : {"a", "bb", "ccc"}) popup.AddItem(line, line);
    // The popup needs 4 more than the list's own height, and it never goes below 20.
    const int listHeight = popup.mList->OptimalHeight() + 4;

    popup.ShowAt(100, 100, 0);
    EXPECT_EQ(popup.GetBounds(), Rect(100, 100, 100, std::max(20, listHeight))) << "the minimum width";
    EXPECT_EQ(manager.mPopup, &popup);
    // A popup that is open ignores a further ShowAt, which is why each case below closes it before
    // the next one.
    popup.ShowAt(300, 300, 0);
    EXPECT_EQ(popup.mX, 100) << "already shown: nothing";
    popup.Close(false);

    struct Case {
        int x, y, alignment;
        std::pair<int, int> at;
    };
    // Alignment 0 puts the top left corner at the point, 1 the right edge, 2 the bottom edge, and
    // 4 | 8 centres on it: 300 - 100 / 2 = 250. The first and last cases are pushed back to stay
    // 10 inside the 800 x 600 area, so x = 790 becomes 800 - 100 - 10 = 690.
    const Case cases[] = {
        {790, 590, 0, {800 - 100 - 10, 600 - listHeight - 10}},
        {300, 300, 1, {200, 300}},
        {300, 300, 2, {300, 300 - listHeight}},
        {300, 300, 4 | 8, {250, 300 - listHeight / 2}},
        {0, 0, 0, {10, 10}},
    };
    for (const Case& c : cases) {
        popup.ShowAt(c.x, c.y, c.alignment);
        EXPECT_EQ(std::make_pair(popup.mX, popup.mY), c.at) << c.x << "," << c.y << " " << c.alignment;
        popup.Close(false);
    }

    // Titles widen the popup and add their row above the list.
    popup.mTitle = std::string(20, 't');
    popup.mRightTitle = std::string(10, 'r');
    popup.ShowAt(100, 100, 0);
    // Twenty and ten letters at 6 each give 120 and 60; another 20 makes 200. The title row adds
    // 20 to the height and moves the list down by as much.
    EXPECT_EQ(popup.mWidth, 120 + 60 + 20);
    EXPECT_EQ(popup.mHeight, std::max(20, listHeight) + 20);
    EXPECT_EQ(popup.mList->GetBounds(), Rect(0, 20, 200, popup.mHeight - 20));
    popup.Close(false);
    EXPECT_EQ(owner.log, std::vector<std::string>{}) << "closing without notify tells nobody";
}

TEST(PopupListWidgetTest, EveryClosingTellsTheOwnerOnce) {
    SkinBench bench;
    WidgetManager& manager = AppManager(bench);
    ListLog owner;
    PopupListWidget popup(4, &owner);
    popup.AddItem("one", "1");
    popup.AddItem("two", "2");

    popup.ShowAt(100, 100, 0);
    // 27 is the Escape key. The Close after it finds the popup already closed and must not report
    // a second time.
    popup.OnKeyPress(27);
    popup.Close(true);
    EXPECT_EQ(owner.log, std::vector<std::string>{"closed 4"});

    popup.ShowAt(100, 100, 0);
    // The owner hears of the click before the closing.
    popup.OnLineClicked(4, 1, 1);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"closed 4", "click 4 1 1", "closed 4"}));

    popup.ShowAt(100, 100, 0);
    popup.OnFocusLost();
    EXPECT_TRUE(popup.IsShown()) << "closes on its next tick";
    popup.Tick();
    EXPECT_FALSE(popup.IsShown());

    popup.ShowAt(100, 100, 0);
    // A press at 700, 500 is far from the popup at 100, 100, and the manager closes it.
    manager.OnMouseDown(700, 500, 1);
    manager.OnMouseUp(700, 500, 1);
    EXPECT_FALSE(popup.IsShown()) << "a click outside";
    // One entry from Escape, two from the chosen line, one from the lost focus and one from the
    // click outside.
    EXPECT_EQ(owner.log.size(), 5u);
}

TEST(PopupListWidgetTest, ScrollBarOnlyWhenTheLinesDoNotFitAndTheWheelPages) {
    SkinBench bench;
    AppManager(bench);
    PopupListWidget popup(4, nullptr);
    popup.AddItem("one", "1");
    popup.ShowAt(100, 100, 0);
    EXPECT_FALSE(popup.mScrollBar->mVisible);
    // Everything fits, so there is nothing to scroll and the value stays at 0.
    popup.OnMouseWheel(-1);
    EXPECT_EQ(popup.mScrollBar->mValue, 0);
    popup.Close(false);

    for (int i = 0; i < 40; ++i) popup.AddItem("line", "");
    popup.ShowAt(100, 100, 0);
    EXPECT_TRUE(popup.mScrollBar->mVisible);
    EXPECT_EQ(popup.mHeight, 200) << "the maximum height";
    EXPECT_EQ(popup.mScrollBar->mX, popup.mWidth - 16);
    // One notch down moves a whole page and one notch up moves it back.
    popup.OnMouseWheel(-1);
    const double page = popup.mScrollBar->mPageSize;
    EXPECT_GT(page, 0);
    EXPECT_DOUBLE_EQ(popup.mScrollBar->mValue, page);
    popup.OnMouseWheel(1);
    EXPECT_DOUBLE_EQ(popup.mScrollBar->mValue, 0);
    popup.Close(false);
}

struct ComboBench : SkinBench {
    // The owner is declared before the combo box, so it exists when its address is passed on. The
    // manager belongs to the base class and is ready before either.
    ComboBench() : combo(&owner, nullptr, 9) {
        WidgetManager& manager = AppManager(*this);
        for (const char* line : {"Easy", "Normal", "Hard"}) combo.mPopup->AddItem(line, line);
        combo.SetBounds(100, 100, 150, 20);
        manager.AttachChild(&combo);
    }
    // The manager outlives the combo box, so the box has to be detached before it is destroyed.
    ~ComboBench() { app.mWidgetManager->DetachChild(&combo); }
    void Click(int x, int y) {
        // The move comes first so that the manager knows which widget lies under the mouse when
        // the button goes down.
        app.mWidgetManager->OnMouseMove(x, y);
        app.mWidgetManager->OnMouseDown(x, y, 1);
        app.mWidgetManager->OnMouseUp(x, y, 1);
    }
    ListLog owner;
    Combobox combo;
};

TEST(ComboboxTest, ArrowOpensBelowChoosingFillsTheFieldAndTellsTheOwner) {
    ComboBench b;
    EXPECT_EQ(b.combo.mArrow->GetBounds(), Rect(134, 0, 16, 20));
    EXPECT_EQ(b.combo.mField->GetBounds(), Rect(0, 0, 134, 20));
    // The box starts at 100, 100 and is 150 wide, with the arrow in its last 16 pixels from 134
    // on. The click at 240, 110 is 140, 10 inside the box and so hits the arrow. The list opens at
    // 100 + 20 = 120, right below.
    b.Click(240, 110);
    ASSERT_TRUE(b.combo.mPopup->IsShown());
    EXPECT_EQ(b.combo.mPopup->GetBounds().mX, 100);
    EXPECT_EQ(b.combo.mPopup->GetBounds().mY, 120);
    EXPECT_EQ(b.combo.mPopup->mWidth, 150) << "as wide as the combo box";

    b.combo.mPopup->OnLineClicked(0, 2, 1);
    EXPECT_FALSE(b.combo.mPopup->IsShown());
    EXPECT_EQ(b.combo.mSelected, 2);
    EXPECT_EQ(b.combo.mField->mText, "Hard");
    // The line arrives from the popup with id 0 but reaches the owner as 9, the id of the combo
    // box, and the closing is not passed on.
    EXPECT_EQ(b.owner.log, std::vector<std::string>{"click 9 2 1"});
    EXPECT_EQ(b.app.mWidgetManager->mFocusWidget, b.combo.mField);
}

TEST(ComboboxTest, ArrowOnAnOpenListClosesWithoutReopening) {
    ComboBench b;
    b.Click(240, 110);
    ASSERT_TRUE(b.combo.mPopup->IsShown());
    // The click outside the popup closes it first; the arrow's press in the same update must
    // not open it again.
    b.Click(240, 110);
    EXPECT_FALSE(b.combo.mPopup->IsShown());
    EXPECT_TRUE(b.owner.log.empty());
    // In a later update the arrow opens it again.
    ++b.app.mUpdateCount;
    b.Click(240, 110);
    EXPECT_TRUE(b.combo.mPopup->IsShown());
    // Pressed directly while open: closed.
    b.combo.OnButtonPress(1);
    EXPECT_FALSE(b.combo.mPopup->IsShown());
}

TEST(ComboboxTest, UpAndDownStepWithinTheLinesAndReadOnlyClicksOpen) {
    ComboBench b;
    // 38 is Up and 40 is Down. With nothing selected, Up leaves the selection at -1.
    b.combo.OnKeyPress(38);
    EXPECT_EQ(b.combo.mSelected, -1);
    b.combo.mField->OnKeyPress(40);
    EXPECT_EQ(b.combo.mSelected, 0);
    for (int i = 0; i < 4; ++i) b.combo.OnKeyPress(40);
    EXPECT_EQ(b.combo.mSelected, 2);
    EXPECT_EQ(b.combo.mField->mText, "Hard");
    EXPECT_TRUE(b.owner.log.empty()) << "stepping does not tell the owner";

    b.combo.SetEditable(false);
    EXPECT_FALSE(b.combo.mField->AcceptsFocus());
    b.Click(120, 110);
    EXPECT_TRUE(b.combo.mPopup->IsShown()) << "a read-only field opens the list";
    b.combo.mPopup->OnLineClicked(0, 1, 1);
    // The read-only field refuses the focus, so the combo box takes it itself and goes on
    // receiving the keys.
    EXPECT_EQ(b.app.mWidgetManager->mFocusWidget, &b.combo);
    EXPECT_EQ(b.combo.mField->mText, "Normal");
}

}  // namespace
}  // namespace Tovi
