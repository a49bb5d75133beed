/*
 * Drives an app subclass without a real window loop: the tests call the widget manager's updates
 * by hand and count them, so timing is measured in updates. One test follows the wheel dialog from
 * opening over the board to closing, the other the hint counter held in the player profile.
 */
#include <gtest/gtest.h>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/SlotMachineDialog.h"
#include "support/TempDir.h"
#include "tovi/widgets/WidgetManager.h"
#include "tovi/widgets/WidgetTestSupport.h"

using namespace Tovi;

namespace {

class PowersApp : public GlintmoorApp {
public:
    PowersApp() { mRegistryKey = "Test\\Powers"; }
    // Runs before the base class is torn down, so widgets still closing get their last updates and
    // queued deletions are carried out while the manager exists.
    ~PowersApp() override {
        for (int i = 0; i < 10; ++i) mWidgetManager->RunUpdate();
        ProcessDeferredDeletes();
    }
    void SetProfile(PlayerInfo* profile) { mCurrentPlayer = profile; }
    void SetFocus(bool on) { mHasFocus = on; }

    ZuboTest::ScopedTestFonts fonts;
};

TEST(GlintmoorAppPowers, TheWheelOpensOverThePausedBoardAndClosesWhenItsPrizeIsOut) {
    ZuboTest::ScopedRoots roots;
    PowersApp app;
    Board board(&app);
    board.ShowSlotMachine(nullptr, nullptr);
    Dialog* wheel = app.GetDialog(SlotMachineDialog::kId);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->mHeader, "Lucky Spin!");
    EXPECT_TRUE(board.IsPaused());
    // Out of focus the wheel waits.
    app.SetFocus(false);
    // The longest run allowed below is 688 + 141 = 829 updates, so a wheel that kept turning
    // without focus would be gone within these 1000.
    for (int i = 0; i < 1000; ++i) app.mWidgetManager->RunUpdate();
    EXPECT_NE(app.GetDialog(SlotMachineDialog::kId), nullptr);
    app.SetFocus(true);
    int updates = 0;
    // The cap ends the loop if the wheel never closes; the null check after it then fails instead
    // of the test hanging.
    while (app.GetDialog(SlotMachineDialog::kId) && updates < 2000) {
        app.mWidgetManager->RunUpdate();
        ++updates;
    }
    EXPECT_EQ(app.GetDialog(SlotMachineDialog::kId), nullptr);
    // The spin (232 to 688 updates) and the 140 after the stop.
    EXPECT_GE(updates, 232 + 140);
    EXPECT_LE(updates, 688 + 141);
    EXPECT_FALSE(board.IsPaused());
    app.ProcessDeferredDeletes();
}

TEST(GlintmoorAppPowers, TheFlipperHintsCountUpToAHundredInTheProfile) {
    ZuboTest::ScopedRoots roots;
    PowersApp app;
    EXPECT_EQ(app.FlipperHintCount(), 0);
    app.CountFlipperHint();  // no profile: nothing
    PlayerInfo profile;
    // One short of the limit: the first call reaches 100 and the second must leave it there.
    profile.mFlipHintCount = 99;
    profile.mChanged = false;
    app.SetProfile(&profile);
    app.CountFlipperHint();
    app.CountFlipperHint();
    EXPECT_EQ(app.FlipperHintCount(), 100);
    EXPECT_TRUE(profile.mChanged);
    // The profile is declared after the app and so is destroyed first; the app must not keep its
    // address.
    app.SetProfile(nullptr);
}

}  // namespace
