/*
 * Draws the sunrise shown during loading and decides where the run goes afterwards. Tick drives
 * it: it moves the shown progress toward the host's loaded count, derives the lights and the sun's
 * height from it, and asks for a repaint when the picture changes. Paint and PaintOverlay read
 * that state; in return Paint sets mSunTurns, which CurrentLook uses. The Play button stays hidden
 * until progress reaches 1, and its release is passed on to the host.
 */
#include "glintmoor/screens/LoadingScreen.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/LoadingScreenHost.h"
#include "glintmoor/screens/LoadTime.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

// The most the shown progress can grow in one tick, so 0 to 1 takes about 100 ticks even when
// loading is instant.
constexpr float kMaxStep = 0.01f;
constexpr double kPi = 3.14159265358979323846;

Image* Res(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceImage(name) : nullptr;
}

}  // namespace

LoadingScreen::LoadingScreen(LoadingScreenHost& host) : mHost(host) {
    Image* play = Res("IMAGE_LOAD_PLAYNOW");
    mPlayButton = new GlintButton(play, kPlayButtonId, this);
    if (play) {
        // The picture holds two cels stacked: the upper half is the normal face, the lower serves
        // both hover and press. A picture 80 high gives cels of 40.
        int w = play->GetWidth(), h = play->GetHeight() / 2;
        mPlayButton->mFaceCel = Rect(0, 0, w, h);
        mPlayButton->mHoverCel = mPlayButton->mPressedCel = Rect(0, h, w, h);
        mPlayButton->mFaceImage = mPlayButton->mHoverImage = mPlayButton->mPressedImage = play;
        mPlayButton->SetBounds(M(228), M(446), w, h);
    }
    mPlayButton->SetShown(false);
    AttachChild(mPlayButton);
}

LoadingScreen::~LoadingScreen() {
    // The button points at the play picture, so the children go before the host is told that the
    // images can be freed.
    DetachAllChildren(true, false);
    mHost.ReleaseLoadingImages();
}

float LoadingScreen::GetLoadTime(int loaded) {
    constexpr int kCounts = int(std::size(kLoadTimeCurve));
    if (loaded < 0 || loaded >= kCounts) return 1.0f;
    return kLoadTimeCurve[loaded];
}

void LoadingScreen::Tick() {
    Widget::Tick();
    float target = GetLoadTime(mHost.LoadedCount());
    if (mFinishedCount != 0) ++mFinishedCount;
    // GetLoadTime gives 1 for a count beyond its curve, so the target is held at 0.9999 until the
    // host reports completion; otherwise the branch that leaves this screen could run too early.
    if (mHost.IsLoadingComplete())
        target = 1.0f;
    else if (target >= 1.0f)
        target = 0.9999f;
    if (target > mShownProgress) {
        mShownProgress = std::min(mShownProgress + kMaxStep, target);
        // Rounded down: 0.5 lights 12 of the 25, 0.9999 lights 24, and only a full 1 lights the
        // last.
        mLightCount = int(mShownProgress * kLights);
        Invalidate();
        if (mShownProgress >= 1.0f) {
            mFinishedCount = 1;
            if (mHost.HasPendingReplay()) {
                mHost.PlayPendingReplay();
                // Still shown, the replay was declined (no player yet, or a dialog is open): the
                // player goes on with the Play button.
                if (mParent) mPlayButton->SetShown(true);
                return;
            }
            if (mHost.IsScreenSaverRun()) {
                mHost.StartScreenSaverGame();
                return;
            }
            mPlayButton->SetShown(true);
        }
    }
    // The sun follows progress but still creeps up when loading stalls: with progress held at 0.5,
    // it goes from 0.5 to 0.6 in 100 ticks.
    mRise = std::min(1.0f, std::max(mRise + M(0.001f), mShownProgress));
    if (mRise >= 1.0f) mSpinAngle -= M(0.2f);
    if (mStartCountdown > 0 && --mStartCountdown == 0) mHost.StartAdventure();
    // While loading, images arrive on the loading thread: drawn every tick.
    const Look look = CurrentLook();
    if (mShownProgress < 1.0f || !(look == mLook)) Invalidate();
    mLook = look;
}

// Counters are clamped or zeroed once they stop affecting the picture; otherwise mUpdateCount and
// mFinishedCount would make every tick look different and force a repaint.
LoadingScreen::Look LoadingScreen::CurrentLook() const {
    // The logo rises for 60 ticks; the Play button flashes until the count of 50.
    return {mRise,
            mSunTurns ? mSpinAngle : 0.0f,
            std::min(mUpdateCount, 60),
            mFinishedCount < 50 ? mFinishedCount : 0,
            mHost.IsScreenSaverRun(),
            mHost.HasPendingReplay(),
            mPlayButton->mVisible};
}

void LoadingScreen::Paint(Graphics* g) {
    g->SetColor(Color::ColorRGB(0, 0, 0));
    g->FillRect(0, 0, mWidth, mHeight);
    if (Image* back = Res("IMAGE_LOAD_BACK")) g->DrawImage(back, 0, 0);

    // The top of the glow goes from 286 at mRise 0 up to -214 at mRise 1.
    int y = int(M(500) * (1 - mRise) - 214);
    Image* glow = Res("IMAGE_SUNGLOW");
    mSunTurns = glow && g->mIs3D;
    if (glow && g->mIs3D && mSpinAngle != 0) {
        g->DrawImageRotated(glow, -36, y, mSpinAngle * kPi / 180, M(394), M(383));
        if (Image* head = Res("IMAGE_LOAD_SUNHEAD")) g->DrawImage(head, M(283), y + M(307));
    } else if (glow) {
        g->DrawImage(glow, -36, y);
    }

    Image* logo = Res("IMAGE_LOAD_LOGO");
    // Before tick 50 the logo lies under the hill and climbs from 348 to 152. From then on it is
    // drawn over the hill and drops from 148 to rest at 168.
    if (logo && mUpdateCount < 50) g->DrawImage(logo, 179, (87 - mUpdateCount) * 4);
    if (Image* hill = Res("IMAGE_LOAD_HILL")) g->DrawImage(hill, 0, 285);
    if (logo && mUpdateCount >= 50) g->DrawImage(logo, 179, mUpdateCount < 60 ? 2 * mUpdateCount + 48 : 168);

    if (Image* shadow = Res("IMAGE_LOAD_SHADOW")) {
        g->SetTintImages(true);
        // Squared, so the shadow comes in late: at half rise alpha is 63, not 127.
        g->SetColor(Color::ColorRGBA(255, 255, 255, int(mRise * mRise * 255)));
        g->DrawImage(shadow, 160, 289);
        g->SetTintImages(false);
    }
    for (int i = 0; i < mLightCount; ++i) DrawLight(g, i);

    const char* status = nullptr;
    if (mHost.IsScreenSaverRun())
        status = "Starting Screensaver";
    else if (mHost.HasPendingReplay() && !mPlayButton->mVisible)
        status = "Loading Replay...";
    else if (mShownProgress < 1.0f)
        status = "Loading...";
    GameServices* services = GetGameServices();
    Font* font = services ? services->ResourceFont("FONT_OVERLOAD16OUTLINE") : nullptr;
    if (status && font) {
        g->SetFont(font);
        g->SetColor(Color::ColorRGB(M(255), M(236), M(145)));
        g->DrawText(status, (mWidth - font->MeasureText(status)) / 2 + M(0), M(555));
    }
    // The frame goes over the picture but under the window's frame buttons, which lie on it.
    DrawScreenFrame(*g, Res("IMAGE_SCREENFRAMELEFT"), Res("IMAGE_SCREENFRAMETOP"),
                    Res("IMAGE_SCREENFRAMEBOTTOM"), Res("IMAGE_SCREENFRAMERIGHT"));
    RequestOverlay(0);
}

void LoadingScreen::DrawLight(Graphics* g, int index) {
    Image* lights = Res("IMAGE_LOAD_LIGHTS");
    if (!lights) return;
    // The two lights at each end have cells of their own, 4 and 3 on the left, 1 and 0 on the
    // right; those between share cell 2.
    int cell = 2;
    if (index == 0)
        cell = 4;
    else if (index == 1)
        cell = 3;
    else if (index == kLights - 2)
        cell = 1;
    else if (index == kLights - 1)
        cell = 0;
    g->DrawImageCellIndex(lights, int(M(224) + M(13.9) * index), M(447), cell);
}

void LoadingScreen::PaintOverlay(Graphics* g) {
    if (mFinishedCount < 1 || mFinishedCount > 49 || !mPlayButton->mFaceImage) return;
    // Brightness climbs until count 25 and falls again: counts 10 and 40 both give 40, and the
    // peak is 100.
    int f = mFinishedCount < 25 ? mFinishedCount : 50 - mFinishedCount;
    int b = int(M(100) * f * 0.04);
    Graphics flash(*g);
    flash.SetTintImages(true);
    flash.SetDrawMode(DRAW_ADDITIVE);
    flash.SetColor(Color::ColorRGB(b, b, b));
    flash.Translate(mPlayButton->mX, mPlayButton->mY);
    flash.DrawImageRegion(mPlayButton->mFaceImage, 0, 0, mPlayButton->mFaceCel);
}

void LoadingScreen::OnButtonPressClicks(int, int) {
    GameServices* services = GetGameServices();
    if (gToviApp && services) gToviApp->PlaySound(services->SoundId("SOUND_BUTTON1"));
}

void LoadingScreen::OnButtonRelease(int id) {
    if (id != kPlayButtonId) return;
    bool ctrl = false, h = false, d = false, a = false;
    // The shortcuts past the menu are the developer's.
    WidgetManager* manager = gToviApp && mHost.DeveloperKeysOn() ? gToviApp->mWidgetManager : nullptr;
    // Without the developer switch manager is null, and the host gets all four flags as false.
    if (manager) {
        ctrl = manager->mKeyDown[Platform::VKey::Control];
        h = manager->mKeyDown[int('H')];
        d = manager->mKeyDown[int('D')];
        a = manager->mKeyDown[int('A')];
    }
    mHost.OnPlayChosen(*this, ctrl, h, d, a);
}

}  // namespace Tovi
