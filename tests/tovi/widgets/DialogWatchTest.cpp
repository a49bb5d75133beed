#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "tovi/widgets/ButtonWidget.h"
#include "tovi/widgets/Checkbox.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/Dialog.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/DialogWatch.h"

namespace Tovi {
namespace {

using ZuboTest::ControlBench;
using ZuboTest::ScopedTestFonts;
using Lines = std::vector<std::string>;

std::string At(const Widget& w) {
    const Point p = w.AbsolutePosition();
    return "at " + std::to_string(p.mX) + "," + std::to_string(p.mY) + " " + std::to_string(w.mWidth) + "x" +
           std::to_string(w.mHeight);
}

// Updates the watch n times; the lines of the last update.
Lines UpdateTimes(DialogWatch& watch, const WidgetManager& manager, int n) {
    Lines lines;
    for (int i = 0; i < n; ++i) lines = watch.Update(manager);
    return lines;
}

TEST(DialogWatchTest, ADialogIsReportedOnceAtRestAndAgainWhereItStopsAfterAMove) {
    ScopedTestFonts fonts;
    ControlBench bench;
    Dialog dialog(nullptr, nullptr, 7, false, "Level Done", "Well played.", "Next", 3);
    dialog.SetBounds(100, 50, 300, 200);
    bench.Attach(dialog);
    ASSERT_NE(dialog.mYesButton, nullptr);
    DialogWatch watch(3);
    const Lines report = {"Dialog 7 \"Level Done\" at rest at 100,50 300x200",
                          "Button 1000 \"Next\" of dialog 7 " + At(*dialog.mYesButton)};

    // Seen first, then unchanged for three updates.
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 3).empty()) << "not at rest yet";
    EXPECT_EQ(watch.Update(bench.manager), report);
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 10).empty()) << "reported once";

    // Sliding: every move starts the wait again; the report gives where it stopped.
    for (int y = 60; y <= 90; y += 10) {
        dialog.SetBounds(100, y, 300, 200);
        EXPECT_TRUE(UpdateTimes(watch, bench.manager, 3).empty()) << y;
    }
    const Lines moved = watch.Update(bench.manager);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0], "Dialog 7 \"Level Done\" at rest at 100,90 300x200");
    EXPECT_EQ(moved[1], "Button 1000 \"Next\" of dialog 7 " + At(*dialog.mYesButton));

    // Hidden or taken off, it is reported closed, once; back again, it is reported anew. One that
    // slides away after its report is closed as it leaves.
    const Lines closed = {"Dialog 7 \"Level Done\" closed"};
    dialog.mVisible = false;
    EXPECT_EQ(watch.Update(bench.manager), closed);
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 5).empty());
    dialog.mVisible = true;
    EXPECT_EQ(UpdateTimes(watch, bench.manager, 4).size(), 2u);
    dialog.SetBounds(100, 400, 300, 200);
    EXPECT_TRUE(watch.Update(bench.manager).empty());
    bench.Detach(dialog);
    EXPECT_EQ(watch.Update(bench.manager), closed);
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 5).empty());
    bench.Attach(dialog);
    EXPECT_EQ(UpdateTimes(watch, bench.manager, 4).size(), 2u);
    bench.Detach(dialog);

    // One that leaves before it came to rest was never reported, nor is its going.
    bench.Attach(dialog);
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 2).empty());
    bench.Detach(dialog);
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 5).empty());
}

// A dialog may stand more buttons of its own on the manager, beside its yes and no: they are in its
// report; a button on the manager that another listens to is not.
TEST(DialogWatchTest, TheButtonsADialogListensToOnTheManagerAreInItsReport) {
    ScopedTestFonts fonts;
    ControlBench bench;
    Dialog dialog(nullptr, nullptr, 22, false, "Go On?", "", "Cancel", 3);
    dialog.SetBounds(100, 50, 300, 200);
    ButtonListener other;
    ButtonWidget restart(2, &dialog), stranger(3, &other);
    restart.mLabel = "Restart";
    restart.SetBounds(250, 180, 120, 30);
    stranger.mLabel = "Elsewhere";
    stranger.SetBounds(0, 0, 50, 20);
    bench.Attach(dialog);
    bench.Attach(restart);
    bench.Attach(stranger);
    DialogWatch watch(2);
    const Lines report = UpdateTimes(watch, bench.manager, 3);
    EXPECT_EQ(report, (Lines{"Dialog 22 \"Go On?\" at rest at 100,50 300x200",
                             "Button 1000 \"Cancel\" of dialog 22 " + At(*dialog.mYesButton),
                             "Button 2 \"Restart\" of dialog 22 at 250,180 120x30"}));
    bench.Detach(stranger);
    bench.Detach(restart);
    bench.Detach(dialog);
}

// The check boxes a dialog listens to on the manager are in its report with their state; ticking one
// changes the report, which comes again once the dialog rests.
TEST(DialogWatchTest, TheCheckBoxesADialogListensToAreInItsReportTickedOrNot) {
    class BoxDialog : public Dialog, public CheckboxListener {
    public:
        BoxDialog() : Dialog(nullptr, nullptr, 16, false, "OPTIONS", "", "Done", 3) {}
    };
    ScopedTestFonts fonts;
    ControlBench bench;
    BoxDialog dialog;
    dialog.SetBounds(100, 50, 300, 200);
    CheckboxListener other;
    Checkbox smooth(nullptr, nullptr, 9, &dialog), stranger(nullptr, nullptr, 4, &other);
    smooth.SetBounds(120, 100, 150, 20);
    stranger.SetBounds(0, 0, 20, 20);
    bench.Attach(dialog);
    bench.Attach(smooth);
    bench.Attach(stranger);
    DialogWatch watch(2);
    const Lines report = {"Dialog 16 \"OPTIONS\" at rest at 100,50 300x200",
                          "Button 1000 \"Done\" of dialog 16 " + At(*dialog.mYesButton),
                          "Checkbox 9 unticked of dialog 16 at 120,100 150x20"};
    EXPECT_EQ(UpdateTimes(watch, bench.manager, 3), report);
    smooth.SetTicked(true, false);
    const Lines ticked = UpdateTimes(watch, bench.manager, 3);
    ASSERT_EQ(ticked.size(), 3u);
    EXPECT_EQ(ticked[2], "Checkbox 9 ticked of dialog 16 at 120,100 150x20");
    bench.Detach(stranger);
    bench.Detach(smooth);
    bench.Detach(dialog);
}

// A screen of the application's own, reported by its class.
class TitleScreen : public Widget {};

TEST(DialogWatchTest, ScreensWithShownButtonsAreReportedWithTheirNestedButtons) {
    ScopedTestFonts fonts;
    ControlBench bench;
    ButtonListener listener;
    TitleScreen screen;
    Widget panel, plain;
    screen.SetBounds(0, 0, 800, 600);
    panel.SetBounds(200, 400, 400, 100);
    ButtonWidget go(4, &listener), hidden(5, &listener), disabled(6, &listener);
    go.mLabel = "Continue";
    go.SetBounds(10, 20, 150, 36);
    hidden.mVisible = false;
    disabled.SetDisabledState(true);
    disabled.SetBounds(200, 20, 100, 30);
    screen.AttachChild(&panel);
    panel.AttachChild(&go);
    panel.AttachChild(&hidden);
    panel.AttachChild(&disabled);
    plain.SetBounds(0, 0, 50, 50);  // no buttons: not reported
    bench.Attach(screen);
    bench.Attach(plain);
    DialogWatch watch(2);

    const Lines report = UpdateTimes(watch, bench.manager, 3);
    EXPECT_EQ(report,
              (Lines{"Screen at rest at 0,0 800x600: TitleScreen", "Button 4 \"Continue\" of screen at 210,420 150x36",
                     "Button 6 \"\" of screen at 400,420 100x30"}));
    // Enabling a button changes no place or label: no new report.
    disabled.SetDisabledState(false);
    EXPECT_TRUE(UpdateTimes(watch, bench.manager, 5).empty());
    bench.Detach(screen);
    EXPECT_EQ(watch.Update(bench.manager), Lines{"Screen closed: TitleScreen"});
    panel.DetachChild(&go);
    panel.DetachChild(&hidden);
    panel.DetachChild(&disabled);
    screen.DetachChild(&panel);
    bench.Detach(plain);
}

}  // namespace
}  // namespace Tovi
