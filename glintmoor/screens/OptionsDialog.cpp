/*
 * Builds the options dialog, which doubles as the menu of a running game. The constructor fills
 * the controls from the application and the profile, then settles which buttons are visible and,
 * from that, the extra height. SetBounds stacks sliders and boxes downwards from the content top
 * and the buttons upwards from the base dialog's Yes button. Slider moves take effect at once,
 * whereas a changed box is merely checked here and may be put back. Input that arrives while the
 * dialog slides is refused.
 */
#include "glintmoor/screens/OptionsDialog.h"

#include <algorithm>

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/AppDialogHost.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintCheckbox.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/GlintSlider.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Image.h"
#include "tovi/widgets/DialogButton.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// The label is chosen once, when the dialog is built. It changes the wording alone: the button
// asks for the same restart in each mode.
const char* NewLevelLabel(int gameMode) {
    if (gameMode == kChallengeMode) return "Restart Challenge";
    if (gameMode == kAdventureMode) return "Restart Level";
    return "New Level";
}

}  // namespace

OptionsDialog::OptionsDialog(AppDialogHost& host, bool inGame)
    : GlintDialog(kId, true, inGame ? "MENU" : "OPTIONS", "", inGame ? "Back To Game" : "Done", 3),
      mInGame(inGame),
      mHost(host) {
    mHangingConnector = true;
    mMusicSlider = TOVI_NEW GlintSlider("Music Volume", kMusicSlider, this);
    mSoundSlider = TOVI_NEW GlintSlider("Sound Effects", kSoundSlider, this);
    mFullscreen = CreateLabelledCheckbox(kFullscreen, this, "Fullscreen", 0);
    mCustomCursors = CreateLabelledCheckbox(kCustomCursors, this, "Custom Cursors", 0);
    m3D = CreateLabelledCheckbox(k3D, this, "3D Acceleration", 0);
    mColorblind = CreateLabelledCheckbox(kColorblind, this, "Colorblind Mode", 0);
    mSmoothScaling = CreateLabelledCheckbox(kSmoothScaling, this, "Smooth Scaling", 0);
    mHelpButton = CreateGlintButton(kHelp, this, "Help");
    mMainMenuButton = CreateGlintButton(kMainMenu, this, "Main Menu");
    mNewLevelButton = CreateGlintButton(kNewLevel, this, NewLevelLabel(host.GameMode()));

    // Without an application object the sliders and these boxes keep the state they were created
    // with.
    if (gToviApp) {
        mMusicSlider->SetPosition(gToviApp->GetMusicVolume());
        mSoundSlider->SetPosition(gToviApp->GetSfxVolume());
        mFullscreen->SetTicked(!gToviApp->mWindowed, false);
        mCustomCursors->SetTicked(gToviApp->mCustomCursors, false);
        m3D->SetTicked(gToviApp->Is3DAccelerated(), false);
        mSmoothScalingShown = gToviApp->ShowsSmoothScaling();
        mSmoothScaling->SetTicked(mSmoothScalingShown, false);
    }
    // This setting belongs to the profile, not the application, so it is left alone when no player
    // is named.
    if (PlayerInfo* player = host.CurrentPlayer()) mColorblind->SetTicked(player->mColorblindMode, false);

    mMainMenuButton->mVisible = mInGame;
    mNewLevelButton->mVisible = mInGame;
    // A replay or the screen saver leaves just Main Menu and the closing button. This must precede
    // the height sum below, which counts visible buttons.
    if (mInGame && (host.GameMode() == kReplayMode || host.GameMode() == kScreenSaverMode)) {
        mNewLevelButton->mVisible = false;
        mHelpButton->mVisible = false;
    }
    mBoxWidth = M(182);
    // The widest box sets the width for all five so that the columns line up: with boxes of 170
    // and 210, each gets 210, and MinimumWidth asks for 425 plus the insets.
    for (GlintCheckbox* box : {mFullscreen, mCustomCursors, m3D, mColorblind, mSmoothScaling})
        mBoxWidth = std::max(mBoxWidth, box->mWidth);
    // The boxes stand in two columns, the fifth in a row of its own.
    mExtraHeight = M(190) + mSmoothScaling->mHeight;
    // Each visible button row adds 35. New Level shares the row of Help and is not counted. With a
    // box 40 high, a normal game gives 190 + 40 + 70 = 300, and a replay gives 265.
    if (mMainMenuButton->mVisible) mExtraHeight += M(35);
    if (mHelpButton->mVisible) mExtraHeight += M(35);
}

OptionsDialog::~OptionsDialog() {
    DeleteDialogControls(Controls());
}

int OptionsDialog::MinimumWidth() {
    const Insets& b = mBoxInsets;
    const Insets& t = mTextInsets;
    return 2 * mBoxWidth + M(5) + t.mLeft + t.mRight + b.mLeft + b.mRight;
}

// Attaching, detaching, raising and deleting all go through this list, so a new control has to be
// added here as well. Hidden buttons belong in it too, because they are created in every case.
std::vector<Widget*> OptionsDialog::Controls() {
    return {mMusicSlider, mSoundSlider, mFullscreen,     mCustomCursors,  m3D,
            mColorblind,  mHelpButton,  mMainMenuButton, mNewLevelButton, mSmoothScaling};
}

void OptionsDialog::SetBounds(int x, int y, int width, int height) {
    // The base class goes first, because the content area and the place of mYesButton, both read
    // below, depend on the new bounds.
    GlintDialog::SetBounds(x, y, width, height);
    const int left = ContentLeft(), top = ContentTop(), contentWidth = ContentWidth();
    Image* hilight = SkinImage("IMAGE_DLG_SLIDERHILIGHT");
    // If the highlight image is missing, the slider shrinks to 10 pixels instead of failing.
    const int sliderWidth = (hilight ? hilight->GetWidth() : 0) + M(10);
    mMusicSlider->SetBounds(left + M(190), top + M(0), sliderWidth, 36);
    mSoundSlider->SetBounds(mMusicSlider->mX, mMusicSlider->mY + mMusicSlider->mHeight + M(0), sliderWidth,
                            36);
    const int boxWidth = mBoxWidth;
    // Each box takes its place from one set before it, so the order of these calls matters: moving
    // mFullscreen moves all the others.
    mFullscreen->SetBounds(left + M(0), mSoundSlider->mY + mSoundSlider->mHeight + M(15), boxWidth,
                           mFullscreen->mHeight);
    mCustomCursors->SetBounds(mFullscreen->mX, mFullscreen->mY + mFullscreen->mHeight + M(0), boxWidth,
                              mCustomCursors->mHeight);
    m3D->SetBounds(mFullscreen->mX + boxWidth + M(5), mFullscreen->mY, boxWidth, m3D->mHeight);
    mColorblind->SetBounds(m3D->mX, m3D->mY + m3D->mHeight + M(0), boxWidth, mColorblind->mHeight);
    mSmoothScaling->SetBounds(mFullscreen->mX, mCustomCursors->mY + mCustomCursors->mHeight + M(0), boxWidth,
                              mSmoothScaling->mHeight);

    DialogButton* done = mYesButton;
    if (!done) return;
    if (mInGame) {
        // The buttons climb from the closing button in steps of its height plus 5. With that
        // button at 400 and 30 high, Main Menu lands at 365 and the Help row at 330.
        mMainMenuButton->SetBounds(done->mX, done->mY + M(-5) - done->mHeight, done->mWidth, done->mHeight);
        const int gap = M(5);
        // Both divisions drop their remainder: a content width of 301 gives two halves of 148 with
        // the gap of 5 between them.
        const int halfWidth = contentWidth / 2 - gap / 2;
        mHelpButton->SetBounds(mMainMenuButton->mX, mMainMenuButton->mY + M(-5) - done->mHeight, halfWidth,
                               done->mHeight);
        mNewLevelButton->SetBounds(mHelpButton->mX + halfWidth + gap, mHelpButton->mY, halfWidth,
                                   done->mHeight);
    } else if (mHelpButton->mVisible) {
        mHelpButton->SetBounds(done->mX, done->mY + M(-5) - done->mHeight, done->mWidth, done->mHeight);
    }
}

int OptionsDialog::HeightForWidth(int width) {
    return GlintDialog::HeightForWidth(width) + mExtraHeight;
}

void OptionsDialog::OnAttachedToManager(WidgetManager* manager) {
    GlintDialog::OnAttachedToManager(manager);
    AttachDialogControls(this, manager, Controls(), false);
}

void OptionsDialog::OnDetachedFromManager(WidgetManager* manager) {
    GlintDialog::OnDetachedFromManager(manager);
    DetachDialogControls(manager, Controls());
}

void OptionsDialog::OnZOrderChanged() {
    GlintDialog::OnZOrderChanged();
    RaiseDialogControls(this, Controls());
}

void OptionsDialog::OnSliderMoved(int id, double value) {
    if (!gToviApp) return;
    if (IsSliding()) {
        // Nothing changes while the dialog slides: the thumb goes back.
        mMusicSlider->SetPosition(gToviApp->GetMusicVolume());
        mSoundSlider->SetPosition(gToviApp->GetSfxVolume());
        return;
    }
    if (id == kMusicSlider) {
        gToviApp->SetMusicVolume(value);
    } else if (id == kSoundSlider) {
        gToviApp->SetSfxVolume(value);
        // The sample sound plays after the volume is set, so it is heard at the new loudness.
        // During a drag it is held back, or each small move would start it again.
        if (!mSoundSlider->mDragging) PlayAppSound(SkinSound("SOUND_BUTTON1"));
    }
}

void OptionsDialog::OnCheckChanged(int id, bool checked) {
    if (IsSliding()) {
        // Nothing changes while the dialog slides: the box goes back.
        for (GlintCheckbox* box : {mFullscreen, mCustomCursors, m3D, mColorblind, mSmoothScaling})
            if (box->mId == id) box->SetTicked(!checked, false);
        return;
    }
    if (!gToviApp) return;
    // Only unticking is refused. The box is ticked again after the notice, so it keeps matching a
    // screen that can't leave fullscreen.
    if (id == kFullscreen && !checked && gToviApp->mWindowedImpossible) {
        mHost.PopUpDialog(kNoWindowedModeId, true, "No Windowed Mode",
                          "Windowed mode is only available if your desktop is running in either 16 bit or 32 "
                          "bit color mode, which it is not.",
                          "OK", 3);
        mFullscreen->SetTicked(true, true);
    } else if (id == k3D && checked) {
        // An unsupported card gets its tick taken away, while a card that is merely not
        // recommended keeps it and brings up a warning.
        if (!gToviApp->Is3DSupported()) {
            m3D->SetTicked(false, true);
            mHost.PopUpDialog(
                k3DNoticeId, true, "Not Supported",
                "Hardware Acceleration cannot be enabled on this computer.\nYour video card does "
                "not meet the minimum requirements for this game.",
                "OK", 3);
        } else if (!gToviApp->Is3DRecommended()) {
            mHost.PopUpDialog(k3DNoticeId, true, "Warning",
                              "Your video card may not fully support this feature.\nIf you experience slower "
                              "performance, please disable Hardware Acceleration.",
                              "OK", 3);
        }
    }
}

void OptionsDialog::OnButtonRelease(int id) {
    if (IsSliding()) return;
    GlintDialog::OnButtonRelease(id);
    switch (id) {
        case kHelp:
            // The second argument is true only for a duel in progress; help opened from the main
            // menu's options passes false.
            mHost.ShowHelpScreen(false, mInGame && mHost.GameMode() == kDuelMode);
            // Outside a game, Help also applies the options. In a game they are left as they
            // stand, since the help screen is shown over the running game.
            if (!mInGame) mHost.ApplyOptions(true, true);
            break;
        case kMainMenu:
            mHost.AskLeaveGame();
            break;
        case kNewLevel:
            mHost.ConfirmRestart(-1);
            break;
        default:
            break;
    }
}

}  // namespace Tovi
