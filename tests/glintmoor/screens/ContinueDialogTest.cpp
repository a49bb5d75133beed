/*
 * Checks the dialog that asks whether to resume a saved game, with a host that turns each answer
 * into a word in a list. One test builds a fresh dialog for each game mode and reads its button
 * labels. The other lays out a single dialog, calls its button and key handlers directly, and
 * compares the recorded words in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SkinFixture.h"
#include "glintmoor/screens/ContinueDialog.h"
#include "glintmoor/screens/ContinueDialogHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {
namespace {

struct ContinueHost : ContinueDialogHost {
    int GameMode() override { return mode; }
    void ContinueChosen(bool resume) override { answers.push_back(resume ? "continue" : "afresh"); }
    void ContinueCancelled() override { answers.push_back("cancel"); }
    int mode = 1;
    std::vector<std::string> answers;
};

TEST(ContinueDialogTest, TheSecondChoiceRestartsTheLevelInTheAdventureElseStartsANewGame) {
    ZuboTest::SkinBench bench;
    ContinueHost host;
    for (int mode : {1, 2, 3, 4}) {
        host.mode = mode;
        // The dialog gets its mode only through the host, so the mode is set first and a new
        // dialog is built for each one.
        ContinueDialog dialog(host, "Stage 2, level 3");
        EXPECT_EQ(dialog.mRestartButton->mLabel, mode == 1 ? "Restart Level" : "New Game") << mode;
        EXPECT_EQ(dialog.mContinueButton->mLabel, "Continue");
    }
}

TEST(ContinueDialogTest, EachAnswerGoesStraightToTheApplicationAndEscapeCancels) {
    ZuboTest::SkinBench bench;
    ContinueHost host;
    ContinueDialog dialog(host, "Quick play");
    // The height is the dialog's own figure for a width of 440, so the positions compared below
    // come from a layout with room for the buttons.
    dialog.SetBounds(180, 200, 440, dialog.HeightForWidth(440));
    // The two choices sit side by side right above Cancel.
    EXPECT_LT(dialog.mContinueButton->mX, dialog.mRestartButton->mX);
    EXPECT_EQ(dialog.mContinueButton->mY, dialog.mRestartButton->mY);
    EXPECT_LT(dialog.mContinueButton->mY, dialog.mYesButton->mY);
    dialog.OnButtonRelease(ContinueDialog::kContinueButton);
    dialog.OnButtonRelease(ContinueDialog::kRestartButton);
    dialog.OnKeyPress(int(Platform::VKey::Escape));
    EXPECT_EQ(host.answers, (std::vector<std::string>{"continue", "afresh", "cancel"}));
}

}  // namespace
}  // namespace Tovi
