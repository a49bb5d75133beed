#include <gtest/gtest.h>

#include <string>

#include "DialogHostFake.h"
#include "SkinFixture.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/EditWidget.h"

namespace Tovi {
namespace {

TEST(NewUserDialogTest, TheCleanNameDropsOuterSpacesAndCollapsesRuns) {
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {
        {"  Wren   Bo ", "Wren Bo"}, {"Wren", "Wren"}, {"   ", ""}, {"", ""}, {"A B C ", "A B C"},
    };
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    NewUserDialog dialog(host, true, false, true);
    for (const auto& c : cases) {
        dialog.SetInitialName(c.typed);
        EXPECT_EQ(dialog.GetCleanName(), c.clean) << "'" << c.typed << "'";
        EXPECT_EQ(CleanName(c.typed), c.clean);
    }
}

TEST(NewUserDialogTest, TheCertificateDateReadsOnlyItsNumbers) {
    EXPECT_EQ(NewUserDialog::FormatDate("%d / %d / %d", 3, 7, 2026), "3 / 7 / 2026");
    EXPECT_EQ(NewUserDialog::FormatDate("%s %d-%d-%d-%d", 12, 31, 1999), "%s 12-31-1999-%d");
}

TEST(NewUserDialogTest, TheCertificateHidesOkAndCancelOnlyForTheFirstPlayer) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    for (bool allowCancel : {false, true}) {
        NewUserDialog dialog(host, false, true, allowCancel);
        EXPECT_EQ(dialog.mId, NewUserDialog::kNewUserId);
        EXPECT_FALSE(dialog.mYesButton->mVisible);
        EXPECT_EQ(dialog.mNoButton->mVisible, allowCancel);
        ASSERT_NE(dialog.mStampButton, nullptr);
        EXPECT_EQ(dialog.mStampButton->mId, Dialog::kYesButton);
    }
    NewUserDialog rename(host, true, false, true);
    EXPECT_EQ(rename.mId, NewUserDialog::kRenameId);
    EXPECT_EQ(rename.mHeader, "RENAME USER");
    EXPECT_EQ(rename.mStampButton, nullptr);
    rename.StartStamp();
    EXPECT_EQ(rename.mStampCounter, 0);
}

TEST(NewUserDialogTest, TheStampComesDownAndTheDialogClosesItselfOnlyWithAPlayer) {
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(0), 3.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(10), 2.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(20), 1.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(60), 1.0f);

    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    NewUserDialog dialog(host, false, true, false);
    dialog.StartStamp();
    EXPECT_TRUE(dialog.mStampButton->mDisabled);
    for (int i = 0; i < 73; ++i) dialog.Tick();
    EXPECT_EQ(dialog.mStampCounter, 74);
    dialog.Tick();
    EXPECT_EQ(dialog.mStampCounter, 0);  // no player yet: the stamp starts over when asked
    EXPECT_EQ(host.log, "");

    PlayerInfo player;
    host.current = &player;
    dialog.StartStamp();
    for (int i = 0; i < 74; ++i) dialog.Tick();
    EXPECT_EQ(host.log, "countdown 20, close 8, focus-menu");
}

TEST(NewUserDialogTest, EnterInTheNameFieldIsOk) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    ZuboTest::AnswerLog answers;
    NewUserDialog dialog(host, false, true, false);
    dialog.mDialogListener = &answers;
    dialog.OnEditEntered(0, "Wren");
    EXPECT_EQ(answers.answers, std::vector<std::string>{"8:1000"});
    for (char ch : {'-', '_', '.', '\''}) EXPECT_FALSE(dialog.AllowChar(0, ch)) << ch;
    for (char ch : {'a', 'Z', '7', ' ', '\xE9'}) EXPECT_TRUE(dialog.AllowChar(0, ch)) << ch;
}

}  // namespace
}  // namespace Tovi
