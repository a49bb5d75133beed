/*
 * Checks the options dialog in its two forms, opened from outside a game and from within one. Its
 * constructor reads the host's mode, the current player and the application's settings, so each
 * test sets these up first and then makes the dialog. Controls are driven through the dialog's own
 * callbacks, and the results are read from the application's fields, the sounds it noted and the
 * host's log of requests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogHostFake.h"
#include "SkinFixture.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintSlider.h"
#include "glintmoor/screens/OptionsDialog.h"
#include "tovi/graphics/D3DTester.h"
#include "tovi/widgets/DialogButton.h"

namespace Tovi {
namespace {

TEST(OptionsDialogTest, WhatShowsDependsOnTheGameAndItsMode) {
    struct Case {
        bool inGame;
        int mode;
        bool help, mainMenu, newLevel;
        const char* header;
        const char* done;
        const char* newLevelLabel;
        int extraHeight;
    } cases[] = {
        {false, 1, true, false, false, "OPTIONS", "Done", "Restart Level", 245},
        {true, 1, true, true, true, "MENU", "Back To Game", "Restart Level", 280},
        {true, 4, true, true, true, "MENU", "Back To Game", "Restart Challenge", 280},
        {true, 2, true, true, true, "MENU", "Back To Game", "New Level", 280},
        {true, 5, false, true, false, "MENU", "Back To Game", "New Level", 245},
        {true, 6, false, true, false, "MENU", "Back To Game", "New Level", 245},
    };
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "in game " << c.inGame << " mode " << c.mode);
        // The mode must be set before the dialog is made, since the labels and visible buttons are
        // checked straight after construction.
        host.mode = c.mode;
        OptionsDialog dialog(host, c.inGame);
        EXPECT_EQ(dialog.mHelpButton->mVisible, c.help);
        EXPECT_EQ(dialog.mMainMenuButton->mVisible, c.mainMenu);
        EXPECT_EQ(dialog.mNewLevelButton->mVisible, c.newLevel);
        EXPECT_EQ(dialog.mHeader, c.header);
        EXPECT_EQ(dialog.mYesButton->mLabel, c.done);
        EXPECT_EQ(dialog.mNoButton, nullptr);
        EXPECT_EQ(dialog.mNewLevelButton->mLabel, c.newLevelLabel);
        EXPECT_EQ(dialog.mExtraHeight, c.extraHeight);
        dialog.SetBounds(100, 50, 440, dialog.HeightForWidth(440));
        // Smooth Scaling in a row of its own under Custom Cursors.
        EXPECT_EQ(dialog.mSmoothScaling->mX, dialog.mCustomCursors->mX);
        EXPECT_EQ(dialog.mSmoothScaling->mY, dialog.mCustomCursors->mY + dialog.mCustomCursors->mHeight);
        // Main Menu over Done, Help and New Level side by side over it.
        if (c.inGame) {
            // These positions are checked in modes 5 and 6 as well, so Help and New Level are laid
            // out even while they are hidden.
            EXPECT_EQ(dialog.mMainMenuButton->mY + dialog.mMainMenuButton->mHeight,
                      dialog.mYesButton->mY - 5);
            EXPECT_EQ(dialog.mHelpButton->mY + dialog.mHelpButton->mHeight, dialog.mMainMenuButton->mY - 5);
            EXPECT_EQ(dialog.mNewLevelButton->mX, dialog.mHelpButton->mX + dialog.mHelpButton->mWidth + 5);
        } else {
            EXPECT_EQ(dialog.mHelpButton->mY + dialog.mHelpButton->mHeight, dialog.mYesButton->mY - 5);
        }
    }
}

TEST(OptionsDialogTest, StartsFromTheSettingsAndHandsItsButtonsOver) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    PlayerInfo player;
    player.mColorblindMode = true;
    host.current = &player;
    // The application stores windowed and the box shows fullscreen, so false here must appear as a
    // tick.
    bench.app.mWindowed = false;
    bench.app.mCustomCursors = true;
    bench.app.mSmoothScaling = true;
    bench.app.mSmoothScalingChosen = true;
    bench.app.mMusicVolume = 0.5;
    {
        OptionsDialog dialog(host, false);
        EXPECT_TRUE(dialog.mFullscreen->IsTicked());
        EXPECT_TRUE(dialog.mCustomCursors->IsTicked());
        // No 3D test has run on this bench, so the box starts empty.
        EXPECT_FALSE(dialog.m3D->IsTicked());
        EXPECT_TRUE(dialog.mColorblind->IsTicked());
        EXPECT_TRUE(dialog.mSmoothScaling->IsTicked());
        EXPECT_DOUBLE_EQ(dialog.mMusicSlider->mValue, 0.5);
        dialog.OnButtonRelease(OptionsDialog::kHelp);
        EXPECT_EQ(host.log, "help 00, apply 11");  // outside a game Help applies and closes
    }
    host.log.clear();
    host.mode = 3;
    OptionsDialog dialog(host, true);
    // Within a game Help is not followed by an apply, unlike above, so the dialog stays. Main Menu
    // and New Level ask the host first.
    for (int id : {OptionsDialog::kHelp, OptionsDialog::kMainMenu, OptionsDialog::kNewLevel})
        dialog.OnButtonRelease(id);
    EXPECT_EQ(host.log, "help 01, leave?, restart? -1");
}

TEST(OptionsDialogTest, ImpossibleScreenChoicesAreTurnedBackWithANotice) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    OptionsDialog dialog(host, false);
    // No 3D test has run: 3D is not supported.
    dialog.m3D->SetTicked(true, true);
    EXPECT_FALSE(dialog.m3D->IsTicked());
    EXPECT_EQ(host.log, "popup 0 Not Supported");

    host.log.clear();
    auto* tester = new D3DTester(nullptr, "Test\\Options3D");
    // With a tester present and a warning text set, the choice is allowed: the tick stays and the
    // notice is just a warning.
    tester->mWarning = "slow";
    bench.app.display->mD3DTester = tester;  // the display deletes it
    dialog.m3D->SetTicked(true, true);
    EXPECT_TRUE(dialog.m3D->IsTicked());
    EXPECT_EQ(host.log, "popup 0 Warning");

    host.log.clear();
    bench.app.mWindowedImpossible = true;
    // The first call ticks the box with its second argument false and leaves nothing in the log.
    // The untick after it is the one turned back: the box ends ticked and one notice is logged.
    dialog.mFullscreen->SetTicked(true, false);
    dialog.mFullscreen->SetTicked(false, true);
    EXPECT_TRUE(dialog.mFullscreen->IsTicked());
    EXPECT_EQ(host.log, "popup 3 No Windowed Mode");
}

TEST(OptionsDialogTest, VolumesApplyAtOnceAndTheSoundClicksWhenADragEnds) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    OptionsDialog dialog(host, false);
    dialog.OnSliderMoved(OptionsDialog::kMusicSlider, 0.3);
    EXPECT_DOUBLE_EQ(bench.app.mMusicVolume, 0.3);
    // A sound volume takes effect during the drag, but the click waits until the slider is no
    // longer dragging; otherwise each small movement would play it. Sound 11 is what SkinServices
    // returns for SOUND_BUTTON1.
    dialog.mSoundSlider->mDragging = true;
    dialog.OnSliderMoved(OptionsDialog::kSoundSlider, 0.4);
    EXPECT_DOUBLE_EQ(bench.app.mSfxVolume, 0.4);
    EXPECT_TRUE(bench.app.sounds.empty());
    dialog.mSoundSlider->mDragging = false;
    dialog.OnSliderMoved(OptionsDialog::kSoundSlider, 0.6);
    EXPECT_EQ(bench.app.sounds, std::vector<int>{11});
}

TEST(OptionsDialogTest, NothingChangesWhileTheDialogSlides) {
    ZuboTest::SkinBench bench;
    ZuboTest::DialogHostFake host;
    bench.app.mMusicVolume = 0.5;
    OptionsDialog dialog(host, true);
    dialog.SetBounds(100, 50, 440, dialog.HeightForWidth(440));
    dialog.SlideIn(1);
    ASSERT_TRUE(dialog.IsSliding());
    // The slider is moved first, as a real drag would do, and then reports it. The dialog has to
    // put the slider back to the volume in force, 0.5, besides ignoring the new value.
    dialog.mMusicSlider->SetPosition(0.9);
    dialog.OnSliderMoved(OptionsDialog::kMusicSlider, 0.9);
    dialog.mColorblind->SetTicked(true, true);
    for (int id :
         {int(OptionsDialog::kHelp), int(OptionsDialog::kMainMenu), int(OptionsDialog::kNewLevel), 1000})
        dialog.OnButtonRelease(id);
    EXPECT_DOUBLE_EQ(bench.app.mMusicVolume, 0.5);
    EXPECT_DOUBLE_EQ(dialog.mMusicSlider->mValue, 0.5);
    EXPECT_FALSE(dialog.mColorblind->IsTicked());
    EXPECT_EQ(host.log, "");
}

}  // namespace
}  // namespace Tovi
