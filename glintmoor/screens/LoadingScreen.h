#pragma once

#include <memory>

#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class LoadingScreenHost;

// The first screen of a run: a sun rising over a hill, the logo bouncing up from behind it and a
// row of lights that fill as the loading thread advances; once loading has completed it starts
// the pending replay or the screen saver's game, or offers the Play button.
class LoadingScreen : public Widget, public ButtonListener {
public:
    static constexpr int kLights = 25;
    static constexpr int kPlayButtonId = 0;

    explicit LoadingScreen(LoadingScreenHost& host);
    ~LoadingScreen() override;

    // The fraction of the loading time that had passed when `loaded` resources were loaded, on
    // the measured curve; 1 for a count beyond it.
    static float GetLoadTime(int loaded);

    void Tick() override;
    void Paint(Graphics* g) override;
    void PaintOverlay(Graphics* g) override;
    void OnButtonPressClicks(int id, int clicks) override;
    void OnButtonRelease(int id) override;
    // One light of the row.
    void DrawLight(Graphics* g, int index);

    GlintButton* mPlayButton = nullptr;  // a child
    float mShownProgress = 0;
    float mSpinAngle = 0;
    int mFinishedCount = 0;
    float mRise = 0;
    int mStartCountdown = 0;
    int mLightCount = 0;

private:
    // What the picture is made of, drawn again only when it changes: once the
    // screen has settled and offers Play, an idle screen costs no drawing.
    struct Look {
        float rise;
        float spin;  // 0 while the sun is drawn without turning
        int logoStep;
        int flash;
        bool screenSaver, replay, playShown;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;

    LoadingScreenHost& mHost;
    Look mLook{};
    bool mSunTurns = false;  // the last paint turned the sun (3D drawing)
};

}  // namespace Tovi
