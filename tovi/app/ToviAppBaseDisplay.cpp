// Screen modes, 3D drawing and the rebuilding of the display.
#include "tovi/app/ToviAppBase.h"
#include "tovi/widgets/SoundManager.h"

#include "tovi/graphics/D3DTester.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/platform/sdl/Window.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

// Callers reach the window switch only through a changed mode or force. An unchanged mode without
// force touches just the 3D setting, and the window stays as it is.
void ToviAppBase::SwitchScreenMode(bool windowed, bool is3D, bool force) {
    if (mWindowedImpossible) windowed = false;
    if (windowed == mWindowed && !force) {
        Set3DAcceleration(is3D, true);
        return;
    }
    // Only the flag changes here. A rebuild now would be spent on the window that is about to be
    // replaced.
    Set3DAcceleration(is3D, false);
    mWindowed = windowed;
    // Before the first window there is nothing to switch: it is made in the new mode.
    if (!mMainWindow) return;
    CreateMainWindow();
    // A web page just handed to the browser may be in front: the new window
    // does not take its place.
    if (mUrlPending) {
        mMainWindow->ShowInactive();
    } else {
        mMainWindow->Show();
        mMainWindow->Raise();
    }
    // The sound follows the window and its mode.
    if (mSoundManager) mSoundManager->SetWindow(mMainWindowHandle, mWindowed);
}

// A snapshot of the settings, taken anew by ReinitDisplay for each Init, so a field changed later
// reaches the display at the next rebuild unless it is also written to the display's own config.
DisplayConfig ToviAppBase::GetDisplayConfig() const {
    DisplayConfig config;
    config.width = mWidth;
    config.height = mHeight;
    config.fullScreenBits = mFullScreenBits;
    config.auto3D = mAuto3D;
    config.run3DTest = mRun3DTest;
    config.minVideoMemory = mMinVideoMemory;
    config.recommendedVideoMemory = mRecommendedVideoMemory;
    config.settingsKey = mRegistryKey;
    config.smoothScaling = mSmoothScaling;
    config.scalingChosen = mSmoothScalingChosen;
    return config;
}

void ToviAppBase::SetWindowed(bool windowed) {
    SwitchScreenMode(windowed, Is3DAccelerated(), false);
}

// The mode passed is the current one, so without force the call would end in Set3DAcceleration and
// no window would be made.
void ToviAppBase::ReapplyScreenMode() {
    SwitchScreenMode(mWindowed, Is3DAccelerated(), true);
}

bool ToviAppBase::Is3DSupported() {
    return mDisplay && mDisplay->mD3DTester && mDisplay->mD3DTester->mFailureReason.empty();
}

void ToviAppBase::Set3DAcceleration(bool is3D, bool reinitialise) {
    // An equal value returns even with reinitialise set, so this method cannot be used to force a
    // rebuild.
    if (!mDisplay || mDisplay->mIs3D == is3D) return;
    m3DSwitched = true;
    mDisplay->mIs3D = is3D;
    if (!reinitialise) return;
    int result = ReinitDisplay();
    if (result != 0) {
        if (is3D) {
            // A failed switch to 3D falls back to 2D. The flag is true by now, so the nested call
            // gets past the first check, and if 2D fails as well it takes the fatal path below
            // instead of recursing again.
            Set3DAcceleration(false, true);
            return;
        }
        FatalErrorNarrow(GetStringProperty("FAILED_INIT_DIRECTDRAW", "Failed to initialize DirectDraw: ") +
                         DisplayResultName(result) + " " + mDisplay->mErrorString);
        Exit(kExitFatal);
    }
    ReinitAllImages();
    if (mWidgetManager) {
        mWidgetManager->mScreenImage = mDisplay->GetBackBufferImage();
        mWidgetManager->InvalidateSubtree();
    }
}

// Returns 0 on success and also when there is no display. The native data of the images is
// released here but not made again: after a success the caller runs ReinitAllImages and fetches
// the back buffer image for the widget manager.
int ToviAppBase::ReinitDisplay() {
    if (!mDisplay) return 0;
    // The whole rebuild holds the display lock, so that the loading thread
    // neither adds images to the set nor draws while the surfaces change.
    std::lock_guard<std::recursive_mutex> lock(GetDisplayLock());
    BeforeDisplayInit();
    ReleaseAllNativeData();
    int result = mDisplay->Init(mMainWindow, mWindowFramed, GetDisplayConfig());
    // Set before the result is checked, so that a failed Init leaves no offsets from the former
    // mode.
    mScreenX = mScreenY = 0;
    mScreenWidth = mDisplay->mWidth;
    mScreenHeight = mDisplay->mHeight;
    if (result != 0) return result;
    mScreenWidth = mDisplay->mWidth;
    mScreenHeight = mDisplay->mHeight;
    // Centres the display on the logical area. A display wider than that area gives a negative
    // offset: 800 logical and 1066 shown make (800 - 1066) / 2 = -133.
    mScreenX = (mWidth - mScreenWidth) / 2;
    mScreenY = (mHeight - mScreenHeight) / 2;
    UpdateMouseMapping();
    WriteDemoScreenMode();
    AfterDisplayInit();
    return 0;
}

// Reads the screen rectangle, so it has to run after ReinitDisplay has set the offsets and sizes.
void ToviAppBase::UpdateMouseMapping() {
    if (!mWidgetManager || !mDisplay || !mDisplay->IsInitialized()) return;
    Rect shown = mDisplay->GetWindowPresentationRect();
    mWidgetManager->SetMouseMapping({mScreenX, mScreenY, mScreenWidth, mScreenHeight},
                                    {shown.mX, shown.mY, shown.mWidth, shown.mHeight});
}

void ToviAppBase::SetSmoothScaling(bool smooth) {
    // The first choice goes through even if it equals the current value, because it must still be
    // marked as chosen.
    if (mSmoothScalingChosen && smooth == mSmoothScaling) return;
    // Taken before the fields change, to tell below whether the picture needs drawing again.
    const bool shown = ShowsSmoothScaling();
    mSmoothScaling = smooth;
    mSmoothScalingChosen = true;
    if (mDisplay) {
        mDisplay->mConfig.smoothScaling = smooth;
        mDisplay->mConfig.scalingChosen = true;
    }
    if (mWidgetManager && shown != smooth) mWidgetManager->InvalidateSubtree();
}

// A widescreen display comes first, then the user's choice, and last the display's own setting.
bool ToviAppBase::ShowsSmoothScaling() const {
    if (mDisplay && mDisplay->mIsWidescreen) return true;
    if (mSmoothScalingChosen) return mSmoothScaling;
    return mDisplay && mDisplay->SmoothScaling();
}

void ToviAppBase::RecoverDisplay() {
    // The rebuild replaces the surfaces, so the old back buffer image must not be kept. It stays
    // null if the rebuild fails and no fallback succeeds.
    if (mWidgetManager) mWidgetManager->mScreenImage = nullptr;
    int result = ReinitDisplay();
    if (mWindowed && result == RESULT_INVALID_COLORDEPTH) {
        if (mActive) {
            SetWindowed(false);
            mWindowedImpossible = true;
        }
        return;
    }
    if (result == RESULT_UNKNOWN) {
        Set3DAcceleration(false, true);
        return;
    }
    if (result != 0) return;
    ReinitAllImages();
    if (mWidgetManager && mDisplay) {
        mWidgetManager->mScreenImage = mDisplay->GetBackBufferImage();
        mWidgetManager->InvalidateSubtree();
    }
}

void ToviAppBase::SetVideoMemoryDrawing(bool on) {
    if (on == mVideoMemoryDrawing) return;
    mVideoMemoryDrawing = on;
    if (!mDisplay) return;
    mDisplay->SetVideoMemoryDrawBuffer(on);
    if (mWidgetManager) {
        // The back buffer image is fetched again after the change of draw buffer, and everything
        // is redrawn into it.
        mWidgetManager->mScreenImage = mDisplay->GetBackBufferImage();
        mWidgetManager->InvalidateSubtree();
    }
}

}  // namespace Tovi
