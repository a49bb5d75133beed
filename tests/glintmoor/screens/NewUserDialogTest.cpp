/*
 * Exercises the dialog that asks for a player name, both as the certificate for a new player and
 * as the plain rename box. The tests cover cleaning and filtering the typed name, which buttons
 * show, and the stamp animation, which runs on a counter started by StartStamp and advanced by
 * Tick. When the counter runs out, the dialog closes itself if the host has a current player.
 * Drawing is checked through a recorder, and answers through a listener or the host's log.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "../playfield/DrawRecorder.h"
#include "DialogHostFake.h"
#include "SkinFixture.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/NewUserDialog.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/graphics/Graphics.h"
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
    // The bench has to exist before the dialog, because building it installs the game services and
    // the skin.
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
    // Only %d is replaced, in order, by the three numbers. Anything else stays as text, and so
    // does a fourth %d, so a format string from elsewhere cannot ask for arguments that were not
    // passed.
    EXPECT_EQ(NewUserDialog::FormatDate("%s %d-%d-%d-%d", 12, 31, 1999), "%s 12-31-1999-%d");
}

TEST(NewUserDialogTest, TheCertificateHidesOkAndCancelOnlyForTheFirstPlayer) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    for (bool allowCancel : {false, true}) {
        NewUserDialog dialog(host, false, true, allowCancel);
        EXPECT_EQ(dialog.mId, NewUserDialog::kNewUserId);
        EXPECT_FALSE(dialog.mYesButton->mVisible);
        // The Cancel button exists in both cases and is merely hidden when there is no going back.
        // The stamp button carries OK's id and so stands in for the hidden OK.
        EXPECT_EQ(dialog.mNoButton->mVisible, allowCancel);
        ASSERT_NE(dialog.mStampButton, nullptr);
        EXPECT_EQ(dialog.mStampButton->mId, Dialog::kYesButton);
    }
    NewUserDialog rename(host, true, false, true);
    EXPECT_EQ(rename.mId, NewUserDialog::kRenameId);
    EXPECT_EQ(rename.mHeader, "RENAME USER");
    EXPECT_EQ(rename.mStampButton, nullptr);
    // Without a certificate there is no stamp button, so starting the stamp must leave the counter
    // at 0.
    rename.StartStamp();
    EXPECT_EQ(rename.mStampCounter, 0);
}

TEST(NewUserDialogTest, TheStampComesDownAndTheDialogClosesItselfOnlyWithAPlayer) {
    // The scale falls by 0.1 a count, from 3 at 0 through 2 at 10 to 1 at 20, and holds there.
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(0), 3.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(10), 2.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(20), 1.0f);
    EXPECT_FLOAT_EQ(NewUserDialog::StampScale(60), 1.0f);

    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    NewUserDialog dialog(host, false, true, false);
    dialog.StartStamp();
    EXPECT_TRUE(dialog.mStampButton->mDisabled);
    // StartStamp sets the counter to 1, so 73 ticks bring it to 74 and the next one ends the
    // animation.
    for (int i = 0; i < 73; ++i) dialog.Tick();
    EXPECT_EQ(dialog.mStampCounter, 74);
    dialog.Tick();
    EXPECT_EQ(dialog.mStampCounter, 0);  // no player yet: the stamp starts over when asked
    EXPECT_EQ(host.log, "");

    PlayerInfo player;
    host.current = &player;
    dialog.StartStamp();
    // The same 74 ticks now end with a player present: the host is told to start its countdown and
    // to close dialog 8, the new-user dialog.
    for (int i = 0; i < 74; ++i) dialog.Tick();
    EXPECT_EQ(host.log, "countdown 20, close 8");
}

TEST(NewUserDialogTest, TheCertificateIsItsOwnPictureWithTheStampScaledOverIt) {
    // Made before the application, as the skin's own pictures are.
    std::map<std::string, std::unique_ptr<MemoryImage>> pictures;
    for (const auto& [name, w, h] :
         {std::tuple{"IMAGE_MM_CERTIFICATE", 480, 420}, std::tuple{"IMAGE_MM_APPROVEDSTAMP", 40, 40},
          std::tuple{"IMAGE_MM_CERTIFICATEOK", 60, 30}}) {
        pictures[name] = std::make_unique<MemoryImage>();
        ZuboTest::Fill(*pictures[name], w, h, 0xFFFFFFFF);
    }
    ZuboTest::SkinBench bench;
    for (auto& [name, image] : pictures) bench.skin.images[name] = std::move(image);
    ZuboTest::DialogHostFake host;
    NewUserDialog dialog(host, false, true, false);
    EXPECT_EQ(dialog.PreferredWidth(), 480);
    EXPECT_EQ(dialog.HeightForWidth(480), 420);
    dialog.SetBounds(30, 30, 480, 420);
    EXPECT_EQ(dialog.mNameField->GetBounds(), Rect(130, 215, 300, 24));
    dialog.StartStamp();
    for (int i = 0; i < 9; ++i) dialog.Tick();  // counter 10: twice the size
    ZuboTest::DrawRecorder recorder;
    Graphics g(&recorder);
    dialog.Paint(&g);
    // Paint itself draws just the certificate and the stamp; the picture for the OK button is not
    // among its blits.
    ASSERT_EQ(recorder.blits.size(), 2u);
    EXPECT_EQ(recorder.blits[0].image, bench.skin.images["IMAGE_MM_CERTIFICATE"].get());
    EXPECT_EQ(recorder.blits[0].x, 0);
    EXPECT_EQ(recorder.blits[1].image, bench.skin.images["IMAGE_MM_APPROVEDSTAMP"].get());
    // The 40 x 40 stamp at scale 2 is 80 x 80, and its centre lies at (250, 305).
    EXPECT_EQ(recorder.blits[1].dest, Rect(210, 265, 80, 80));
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
    // The last character lies outside ASCII and is negative where char is signed, so the filter
    // must not take it for a control character.
    for (char ch : {'a', 'Z', '7', ' ', '\xE9'}) EXPECT_TRUE(dialog.AllowChar(0, ch)) << ch;
}

}  // namespace
}  // namespace Tovi
