#include <gtest/gtest.h>

#include <functional>

#include "WidgetTestSupport.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {
namespace {

using ZuboTest::Join;
using ZuboTest::LogWidget;

// back covers the screen; panel (20, 20) holds btn at (10, 10); front has an
// inset margin of 5 all round; off is disabled; ghost is hidden.
struct Scene {
    Scene() {
        ZuboTest::SizeManager(manager);
        front.mInsets = {5, 5, 5, 5};
        panel.AttachChild(&btn);
        for (LogWidget* w : {&back, &panel, &front, &off, &ghost}) manager.AttachChild(w);
        off.SetDisabledState(true);
        ghost.SetShown(false);
        log.clear();
    }
    ~Scene() { manager.DetachAllChildren(false, true); }
    std::string Take() {
        std::string s = Join(log);
        log.clear();
        return s;
    }

    std::vector<std::string> log;
    WidgetManager manager{nullptr};
    LogWidget back{log, "back", 0, 0, 200, 150}, panel{log, "panel", 20, 20, 100, 100},
        btn{log, "btn", 10, 10, 30, 20}, front{log, "front", 150, 100, 40, 40},
        off{log, "off", 160, 10, 30, 30}, ghost{log, "ghost", 0, 0, 200, 150};
};

TEST(WidgetManagerTest, MouseRoutingTable) {
    Scene s;
    struct Step {
        std::function<void(WidgetManager&)> event;
        std::string log;
    } steps[] = {
        {[](WidgetManager& m) { m.OnMouseMove(35, 35); }, "btn enter; btn move 5,5"},
        {[](WidgetManager& m) { m.OnMouseMove(36, 35); }, "btn move 6,5"},
        {[](WidgetManager& m) { m.OnMouseMove(25, 25); }, "btn leave; panel enter; panel move 5,5"},
        {[](WidgetManager& m) { m.OnMouseMove(152, 102); },
         "panel leave; back enter; back move 152,102"},  // inset
        {[](WidgetManager& m) { m.OnMouseMove(156, 106); }, "back leave; front enter; front move 6,6"},
        {[](WidgetManager& m) { m.OnMouseMove(170, 20); }, "front leave"},  // disabled swallows the mouse
        {[](WidgetManager& m) { m.OnMouseDown(170, 20, 1); }, ""},
        {[](WidgetManager& m) { m.OnMouseUp(170, 20, 1); }, ""},
        // Capture: the press on btn keeps every button and drag on btn.
        {[](WidgetManager& m) { m.OnMouseDown(35, 35, 1); },
         "btn enter; btn move 5,5; btn down 5,5 1; btn button 0x1"},
        // The widget under the mouse is updated first; the capture widget gets
        // the point as converted for that widget.
        {[](WidgetManager& m) { m.OnMouseDown(100, 100, -2); },
         "btn leave; panel enter; panel move 80,80; btn down 80,80 -2; btn button 1x2"},
        {[](WidgetManager& m) { m.OnMouseMove(100, 100); }, "panel leave; btn drag 70,70"},
        {[](WidgetManager& m) { m.OnMouseMove(36, 36); }, "btn drag 6,6; btn enter"},
        {[](WidgetManager& m) { m.OnMouseUp(36, 36, 3); }, ""},  // middle is not held on btn
        {[](WidgetManager& m) { m.OnMouseUp(36, 36, 1); },
         "btn up 26,26 1"},  // relative to its place in its parent
        {[](WidgetManager& m) { m.OnMouseUp(100, 100, -1); },
         "btn up 90,90 -1; btn leave; panel enter; panel move 80,80"},
        {[](WidgetManager& m) { m.OnMouseLeftWindow(0, 0); }, "panel leave"},
    };
    int i = 0;
    for (const Step& step : steps) {
        step.event(s.manager);
        EXPECT_EQ(s.Take(), step.log) << "step " << i++;
    }
    EXPECT_EQ(s.manager.mCaptureWidget, nullptr);
    EXPECT_EQ(s.manager.mDownButtons, 0);
    EXPECT_EQ(s.manager.mHeldButtons, 0);
    EXPECT_FALSE(s.btn.mIsDown);
}

TEST(WidgetManagerTest, PopupClosesOnAClickOutsideBeforeTheClickIsRouted) {
    Scene s;
    LogWidget popup(s.log, "popup", 50, 50, 20, 20);
    s.manager.OpenPopup(&popup);
    s.manager.OnMouseDown(55, 55, 1);
    s.manager.OnMouseUp(55, 55, 1);
    EXPECT_EQ(s.manager.mPopup, &popup);
    s.Take();
    s.manager.OnMouseDown(5, 5, 1);
    EXPECT_EQ(s.Take(),
              "popup leave; back enter; back move 5,5; popup detached; back down 5,5 1; back button 0x1");
    EXPECT_EQ(s.manager.mPopup, nullptr);
    EXPECT_FALSE(s.manager.HasChild(&popup));
}

TEST(WidgetManagerTest, KeysWheelFocusAndTabLinks) {
    Scene s;
    LogWidget other(s.log, "other");
    s.btn.mWantsFocus = true;
    s.btn.mTabNext = &s.front;
    s.btn.mTabPrev = &s.panel;
    s.manager.OnMouseDown(35, 35, 1);
    s.manager.OnMouseUp(35, 35, 1);
    s.Take();
    s.manager.OnMouseMove(170, 120);  // over front; the wheel still goes to the focus
    s.Take();
    s.manager.OnWheel(-2);
    s.manager.OnChar('a');
    EXPECT_EQ(s.Take(), "btn wheel -2; btn char 97");

    // Ctrl+Tab: the press reaches the focus widget (and moves the focus), the
    // character goes to the ctrl-tab widget, the release is swallowed.
    s.manager.OnKeyPressed(17);
    s.manager.OnKeyPressed(9);
    s.manager.OnChar(9);
    s.manager.OnKeyReleased(9);
    EXPECT_EQ(s.Take(), "btn key 17; btn key 9; btn blur; front focus");
    s.manager.mCtrlTabWidget = &s.back;
    s.manager.OnChar(9);
    s.manager.OnKeyReleased(17);
    EXPECT_EQ(s.Take(), "back char 9; front keyup 17");

    s.manager.GiveFocus(&s.btn);
    s.manager.OnKeyPressed(16);
    s.manager.OnKeyPressed(9);  // Shift+Tab goes back
    EXPECT_EQ(s.Take(), "front blur; btn focus; btn key 16; btn key 9; btn blur; panel focus");
    s.manager.OnKeyReleased(16);
    s.manager.OnKeyPressed(300);  // outside the table: passed on, not kept
    s.manager.GiveFocus(&other);  // not attached: no focus
    EXPECT_EQ(s.Take(), "panel keyup 16; panel key 300; panel blur");
    EXPECT_EQ(s.manager.mFocusWidget, nullptr);
}

TEST(WidgetManagerTest, DeactivationReleasesHeldKeysInOrderAndActivationRestoresFocus) {
    Scene s;
    s.manager.GiveFocus(&s.front);
    for (int key : {9, 17, 16}) s.manager.OnKeyPressed(key);
    s.manager.OnMouseDown(5, 5, 1);
    s.Take();
    s.manager.OnAppDeactivated();
    EXPECT_EQ(s.Take(), "front keyup 16; front keyup 17; front blur");  // Tab went with Ctrl held
    EXPECT_EQ(s.manager.mHeldButtons, 0);
    EXPECT_EQ(s.manager.mFocusWidget, &s.front);
    s.manager.OnAppDeactivated();
    EXPECT_EQ(s.Take(), "");
    s.manager.OnAppActivated();
    s.manager.OnAppActivated();
    EXPECT_EQ(s.Take(), "front focus");
    for (bool down : s.manager.mKeyDown) EXPECT_FALSE(down);
}

TEST(WidgetManagerTest, ModalDialogTakesMouseCaptureAndFocusFromWhatLiesBehind) {
    Scene s;
    LogWidget dialog(s.log, "dialog", 100, 0, 60, 60), field(s.log, "field", 5, 5, 20, 20);
    dialog.AttachChild(&field);
    s.btn.mWantsFocus = true;
    s.front.mPriority = 1;  // stays in front of the dialog
    s.manager.RaiseWidget(&s.front);
    s.manager.OnMouseDown(35, 35, 1);
    s.Take();
    s.manager.AttachChild(&dialog);
    s.manager.PushModal(&dialog);
    EXPECT_EQ(s.Take(), "btn leave; btn up 25,25 1; btn blur");
    EXPECT_EQ(s.manager.mCaptureWidget, nullptr);

    // Behind the dialog nothing is hit; the dialog and what lies in front are.
    s.manager.OnMouseUp(35, 35, 1);
    s.manager.OnMouseMove(40, 40);
    s.manager.OnMouseMove(110, 10);
    s.manager.OnMouseMove(170, 120);
    EXPECT_EQ(s.Take(), "field enter; field move 5,5; field leave; front enter; front move 20,20");
    s.manager.GiveFocus(&s.front);
    s.manager.GiveFocus(nullptr);
    s.Take();

    // Walks: widgets behind keep update and draw.
    s.manager.RunUpdate();
    EXPECT_EQ(s.Take(),
              "back tick; panel tick; btn tick; off tick; ghost tick; dialog tick; field tick; front tick");

    s.manager.PopModal(&s.btn);  // not on top: nothing
    s.manager.PopModal(&dialog);
    EXPECT_EQ(s.Take(), "btn focus");
    EXPECT_EQ(s.manager.mBaseModal, nullptr);
    s.manager.DetachChild(&dialog);
}

TEST(WidgetManagerTest, PoppingUnwindsRecordsOfDetachedModalWidgets) {
    Scene s;
    LogWidget first(s.log, "first", 0, 0, 10, 10), second(s.log, "second", 20, 0, 10, 10);
    s.manager.GiveFocus(&s.front);
    s.manager.AttachChild(&first);
    s.manager.PushModal(&first);
    s.manager.AttachChild(&second);
    s.manager.PushModal(&second);
    ASSERT_EQ(s.manager.mModalStack.size(), 2u);
    s.manager.DetachChild(&first);
    s.Take();
    s.manager.PopModal(&second);
    EXPECT_TRUE(s.manager.mModalStack.empty());
    EXPECT_EQ(s.manager.mBaseModal, nullptr);
    EXPECT_EQ(s.Take(), "front focus");  // the focus saved by the first push
    s.manager.DetachChild(&second);
}

// The keys' way back. back has the keys; a modal dialog (holding field, served by control, beside
// it) borrows them and is popped: they go back to back when they are with the dialog, inside it,
// with its control or with nobody, and stay with a widget that took them meanwhile. A popup the
// dialog lent them to owes them to back once the dialog has gone; back, behind the dialog, waits
// for the dialog to be popped.
TEST(WidgetManagerTest, KeysGoBackToTheLenderUnlessAnotherWidgetTookThem) {
    struct Case {
        const char* name;
        std::function<void(Scene&, Widget& dialog, Widget& field, Widget& control, Widget& popup)> meanwhile;
        const char* keysWhilePopped;  // the widget with the keys once the dialog is popped
        bool detachPopup;             // then the popup closes: the keys are back's
    };
    const Case cases[] = {
        {"with the dialog", [](Scene&, Widget&, Widget&, Widget&, Widget&) {}, "back", false},
        {"inside it", [](Scene& s, Widget&, Widget& field, Widget&, Widget&) { s.manager.GiveFocus(&field); },
         "back", false},
        {"with its control",
         [](Scene& s, Widget&, Widget&, Widget& control, Widget&) { s.manager.GiveFocus(&control); }, "back", false},
        {"with nobody", [](Scene& s, Widget&, Widget&, Widget&, Widget&) { s.manager.GiveFocus(nullptr); }, "back",
         false},
        {"taken by a widget in front",
         [](Scene& s, Widget&, Widget&, Widget&, Widget& popup) {
             s.manager.AttachChild(&popup);
             s.manager.GiveFocus(&popup);
         },
         "popup", false},
        {"lent on to a popup",
         [](Scene& s, Widget&, Widget&, Widget&, Widget& popup) {
             s.manager.AttachChild(&popup);
             s.manager.LendFocus(&popup);
         },
         "popup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        LogWidget dialog(s.log, "dialog", 100, 0, 60, 60), field(s.log, "field", 5, 5, 20, 20),
            control(s.log, "control", 100, 70, 20, 20), popup(s.log, "popup", 0, 0, 10, 10);
        dialog.AttachChild(&field);
        control.mFocusOwner = &dialog;
        s.manager.GiveFocus(&s.back);
        s.manager.NoteFocusLoan(&dialog);
        s.manager.AttachChild(&dialog);
        s.manager.AttachChild(&control);
        s.manager.PushModal(&dialog);
        s.manager.GiveFocus(&dialog);
        c.meanwhile(s, dialog, field, control, popup);
        s.manager.PopModal(&dialog);
        s.manager.DetachChild(&control);
        s.manager.DetachChild(&dialog);
        const auto* keys = dynamic_cast<LogWidget*>(s.manager.mFocusWidget);
        EXPECT_EQ(keys ? keys->mName : "nobody", c.keysWhilePopped);
        if (c.detachPopup) {
            s.manager.DetachChild(&popup);
            EXPECT_EQ(s.manager.mFocusWidget, &s.back);
        }
        if (popup.mManager) s.manager.DetachChild(&popup);
    }

    // back lends the keys to a popup kept in front of a dialog that comes next: when the popup
    // closes with them, back, behind the dialog, gets them only as the dialog is popped.
    Scene s;
    LogWidget dialog(s.log, "dialog", 100, 0, 60, 60), popup(s.log, "popup", 0, 0, 10, 10);
    popup.mPriority = 1;
    s.manager.GiveFocus(&s.back);
    s.manager.AttachChild(&popup);
    s.manager.LendFocus(&popup);
    s.manager.AttachChild(&dialog);
    s.manager.PushModal(&dialog);
    ASSERT_EQ(s.manager.mFocusWidget, &popup);
    s.manager.DetachChild(&popup);
    EXPECT_EQ(s.manager.mFocusWidget, nullptr);
    s.manager.PopModal(&dialog);
    EXPECT_EQ(s.manager.mFocusWidget, &s.back);
    s.manager.DetachChild(&dialog);
}

// The keys' loan as the player meets it, beyond the way back above: what the player types next
// goes to the widget the rule names when a loan ends after the loans changed hands. Here back has
// the keys and panel (holding btn) borrows them; front is another widget.
TEST(WidgetManagerTest, TheKeysGoWhereTheLoanRuleSaysWhenALoanEnds) {
    using Step = std::function<void(Scene&)>;
    const Step lend = [](Scene& s) { s.manager.LendFocus(&s.panel); };
    const Step toFront = [](Scene& s) { s.manager.GiveFocus(&s.front); };
    enum End { kGivesBack, kLeaves };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        End end;
        const char* typist;  // empty: nobody has the keys
        bool wentBack;       // what giving back answers
    } cases[] = {
        {"the lender left meanwhile: nobody", {lend, [](Scene& s) { s.manager.DetachChild(&s.back); }}, kGivesBack,
         "", false},
        {"the lender left and came back meanwhile: nobody, its claim went as it left",
         {lend, [](Scene& s) { s.manager.DetachChild(&s.back); }, [](Scene& s) { s.manager.AttachChild(&s.back); }},
         kGivesBack, "", false},
        {"given back before: a second time moves nothing",
         {lend, [](Scene& s) { s.manager.ReturnFocus(&s.panel); }, [](Scene& s) { s.manager.GiveFocus(&s.panel); }},
         kGivesBack, "panel", false},
        {"lent again while it has them: still the first lender", {lend, lend}, kGivesBack, "back", true},
        {"lent again while a control inside it has them: still the first lender",
         {lend, [](Scene& s) { s.manager.GiveFocus(&s.btn); }, lend}, kGivesBack, "back", true},
        {"lent again by another: that one", {lend, toFront, lend}, kGivesBack, "front", true},
        {"a loan within a loan, given back in turn: the first lender",
         {lend, [](Scene& s) { s.manager.LendFocus(&s.front); },
          [](Scene& s) { EXPECT_TRUE(s.manager.ReturnFocus(&s.front)); }},
         kGivesBack, "back", true},
        {"nothing lent: nothing moves", {toFront}, kGivesBack, "front", false},
        {"the borrower leaves with them: the lender", {lend}, kLeaves, "back", false},
        {"a control inside the leaving borrower had them: the lender",
         {lend, [](Scene& s) { s.manager.GiveFocus(&s.btn); }}, kLeaves, "back", false},
        {"the borrower leaves while another has them: that one keeps them", {lend, toFront}, kLeaves, "front",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene s;
        s.manager.GiveFocus(&s.back);
        for (const Step& step : c.steps) step(s);
        if (c.end == kGivesBack)
            EXPECT_EQ(s.manager.ReturnFocus(&s.panel), c.wentBack);
        else
            s.manager.DetachChild(&s.panel);
        s.Take();
        s.manager.OnChar('k');
        EXPECT_EQ(s.Take(), *c.typist ? std::string(c.typist) + " char 107" : "");
    }

    // A lender behind a modal dialog waits for the dialog, but the dialog's own lender stands:
    // front, kept in front of the dialog, had the keys as it came; panel gives back back's keys
    // while the dialog is up, nobody holding them; the dialog popped gives them to front.
    Scene s;
    LogWidget dialog(s.log, "dialog", 100, 0, 60, 60);
    s.front.mPriority = 1;
    s.manager.RaiseWidget(&s.front);
    s.manager.GiveFocus(&s.back);
    s.manager.LendFocus(&s.panel);
    s.manager.GiveFocus(&s.front);
    s.manager.AttachChild(&dialog);
    s.manager.PushModal(&dialog);
    s.manager.GiveFocus(nullptr);
    EXPECT_FALSE(s.manager.ReturnFocus(&s.panel));
    s.manager.PopModal(&dialog);
    EXPECT_EQ(s.manager.mFocusWidget, &s.front);
    s.manager.DetachChild(&dialog);
}

TEST(WidgetManagerTest, PaintPassPaintsDirtyTopLevelWidgetsBackToFrontWithOverlays) {
    Scene s;
    LogWidget late(s.log, "late", 0, 0, 10, 10);
    late.mOverlayLayer = 5;
    s.manager.AttachChild(&late);
    // btn asks for two overlays while it paints; one lies below late's layer.
    struct Asker : LogWidget {
        using LogWidget::LogWidget;
        void Paint(Graphics* g) override {
            LogWidget::Paint(g);
            RequestOverlay(7);
            RequestOverlay(2);
        }
    } asker(s.log, "asker", 0, 0, 5, 5);
    s.panel.AttachChild(&asker);

    EXPECT_TRUE(s.manager.PaintDirty());
    EXPECT_EQ(
        s.Take(),
        "back paint; panel paint; btn paint; asker paint; front paint; off paint; asker overlay; late paint; "
        "asker overlay");
    EXPECT_FALSE(s.manager.PaintDirty());
    EXPECT_EQ(s.Take(), "");
    s.front.Invalidate();
    EXPECT_TRUE(s.manager.PaintDirty());
    EXPECT_EQ(s.Take(), "front paint");
    EXPECT_TRUE(s.manager.RunUpdate());  // the manager's own flag stays set

    // A redraw flag repaints after every update; removing draw paints nothing
    // but still clears the dirty flags.
    s.front.mFlagsAdd = WIDGET_REDRAW;
    s.panel.mFlagsRemove = WIDGET_DRAW;
    s.Take();
    s.manager.RunUpdate();
    s.Take();
    s.panel.InvalidateSubtree();
    EXPECT_TRUE(s.manager.PaintDirty());
    EXPECT_EQ(s.Take(), "front paint");
    EXPECT_FALSE(s.btn.mDirty);
    s.panel.DetachChild(&asker);
    s.manager.DetachChild(&late);
}

// Fills its whole paint area (as far as the clip lets it) with one colour.
struct FillWidget : Widget {
    FillWidget(uint32_t argb, int x, int y, int w, int h) : color(Color::ColorFromARGB(argb)) {
        mX = x, mY = y, mWidth = w, mHeight = h;
    }
    void Paint(Graphics* g) override {
        g->SetColor(color);
        g->FillRect(-100, -100, 400, 400);
    }
    Color color;
};

TEST(WidgetManagerTest, PaintsIntoTheScreenImageClippedToEachWidget) {
    WidgetManager manager(nullptr);
    ZuboTest::SizeManager(manager, 12, 4);
    MemoryImage screen(nullptr);
    ZuboTest::Blank(screen, 12, 4);
    manager.mScreenImage = &screen;
    FillWidget base(0xFF0000AA, 0, 0, 12, 4), box(0xFF00BB00, 2, 1, 3, 2), inner(0xFFCC0000, 1, 0, 1, 1),
        loose(0xFF0000DD, 8, 1, 2, 2);
    box.AttachChild(&inner);
    loose.mClips = false;  // paints beyond its own rectangle, within the screen
    for (Widget* w : {&base, &box, &loose}) manager.AttachChild(w);
    auto rows = [&] {
        std::string s;
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 12; ++x) {
                uint32_t p = screen.GetPixels()[size_t(y * 12 + x)];
                s += p == 0xFF0000AA   ? 'a'
                     : p == 0xFF00BB00 ? 'b'
                     : p == 0xFFCC0000 ? 'c'
                     : p == 0xFF0000DD ? 'd'
                                       : '?';
            }
            s += '/';
        }
        return s;
    };
    EXPECT_TRUE(manager.PaintDirty());
    EXPECT_EQ(rows(), "dddddddddddd/dddddddddddd/dddddddddddd/dddddddddddd/");
    loose.SetShown(false);
    EXPECT_TRUE(manager.PaintDirty());
    EXPECT_EQ(rows(), "aaaaaaaaaaaa/aabcbaaaaaaa/aabbbaaaaaaa/aaaaaaaaaaaa/");
    manager.DetachAllChildren(false, false);
}

}  // namespace
}  // namespace Tovi
