/*
 * Checks the help screen against a fake host: paging, the page buttons, leaving with OK and the
 * shape of the page texts. The host's fields are set before a screen is built, because the
 * constructor already reads the open dialog and changes the character. Pages count from 1 on the
 * screen but from 0 in kPageTexts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "FakeScreenHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/HelpScreen.h"

using namespace Tovi;
using ZuboTest::FakeScreenHost;

TEST(HelpScreen, PagesWrapBothWays) {
    FakeScreenHost host;
    host.openDialog = HelpScreen::kOptionsDialogId;
    HelpScreen screen(host, false);
    EXPECT_EQ(screen.mPage, 1);
    screen.OnButtonRelease(HelpScreen::kPrevious);
    EXPECT_EQ(screen.mPage, 8);
    screen.OnButtonRelease(HelpScreen::kNext);
    EXPECT_EQ(screen.mPage, 1);
    // One past either end wraps instead of stopping there: 9 gives 1 and 0 gives 8.
    screen.SetPage(9);
    EXPECT_EQ(screen.mPage, 1);
    screen.SetPage(0);
    EXPECT_EQ(screen.mPage, 8);
}

TEST(HelpScreen, PageButtonsOnlyFromTheOptionsDialog) {
    FakeScreenHost host;
    {
        HelpScreen screen(host, false);
        EXPECT_FALSE(screen.mNavigation);
        // Both buttons exist even without navigation; they are just not attached, so they have no
        // parent.
        EXPECT_EQ(screen.mPreviousButton->mParent, nullptr);
        EXPECT_EQ(screen.mNextButton->mParent, nullptr);
        EXPECT_EQ(screen.mOkButton->mParent, &screen);
    }
    host.openDialog = HelpScreen::kOptionsDialogId;
    HelpScreen screen(host, false);
    EXPECT_TRUE(screen.mNavigation);
    EXPECT_EQ(screen.mPreviousButton->mParent, &screen);
    screen.Tick();
    EXPECT_EQ(screen.mPreviousButton->mX, 266);
    // Next stands 22 pixels to the right of where Previous ends.
    EXPECT_EQ(screen.mNextButton->mX, 266 + screen.mPreviousButton->mWidth + 22);
}

TEST(HelpScreen, OkRestoresTheCharacterChosenBefore) {
    FakeScreenHost host;
    host.character = 4;
    HelpScreen screen(host, false);
    // The constructor itself switches to character 0, so it must note the 4 first or OK would have
    // nothing to restore.
    EXPECT_EQ(host.character, 0);
    screen.OnButtonRelease(HelpScreen::kOk);
    EXPECT_EQ(host.character, 4);
    EXPECT_EQ(host.calls, "leave-help ");
}

TEST(HelpScreen, EveryRowHasItsTextAndTheOneLineRowsAreTheKnownOnes) {
    // (page, row) from 1 that have a single line.
    const std::pair<int, int> single[] = {{2, 1}, {4, 1}, {4, 2}, {8, 2}};
    for (int p = 0; p < HelpScreen::kPages; ++p) {
        const HelpScreen::Page& page = HelpScreen::kPageTexts[p];
        EXPECT_NE(page.intro[0], nullptr);
        EXPECT_EQ(page.intro[1] != nullptr, p == 0 || p == 2 || p == 6) << p + 1;
        for (int r = 0; r < HelpScreen::kRows; ++r) {
            bool oneLine = false;
            // The list counts from 1, so {2, 1} matches p 1 and r 0.
            for (auto [sp, sr] : single) oneLine |= sp == p + 1 && sr == r + 1;
            ASSERT_NE(page.rows[r][0], nullptr);
            EXPECT_EQ(page.rows[r][1] == nullptr, oneLine) << p + 1 << "," << r + 1;
        }
    }
    EXPECT_STREQ(HelpScreen::kPageTexts[5].rows[3][1], "when both players run out of balls.");
    // The fever meter stands right of the field.
    EXPECT_STREQ(HelpScreen::kPageTexts[2].rows[1][1],
                 "The meter on the right shows how much they are worth.");
}
