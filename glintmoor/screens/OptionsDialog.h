#pragma once

#include <vector>

#include "glintmoor/screens/GlintDialog.h"
#include "tovi/widgets/CheckboxListener.h"
#include "tovi/widgets/SliderListener.h"

namespace Tovi {

class AppDialogHost;
class GlintButton;
class GlintCheckbox;
class GlintSlider;

// The player's settings: music and sound volumes (applied while they move) and full screen,
// custom cursors, smooth scaling of the picture, 3D acceleration and the colour-blind look (applied
// by the application when the dialog closes). In a game it is also the pause menu, with Help, Main Menu and
// New Level.
class OptionsDialog : public GlintDialog, public SliderListener, public CheckboxListener {
public:
    static constexpr int kId = 16;
    enum ControlId {
        kMusicSlider = 0,
        kSoundSlider = 1,
        kFullscreen = 2,
        kCustomCursors = 3,
        k3D = 4,
        kColorblind = 5,
        kHelp = 6,
        kMainMenu = 7,
        kNewLevel = 8,
        kSmoothScaling = 9,
    };
    // The message dialogs it opens.
    static constexpr int kNoWindowedModeId = 3;
    static constexpr int k3DNoticeId = 0;

    OptionsDialog(AppDialogHost& host, bool inGame);
    ~OptionsDialog() override;

    // The narrowest the dialog may be with its two columns of boxes side by side.
    int MinimumWidth();

    void SetBounds(int x, int y, int width, int height) override;
    int HeightForWidth(int width) override;
    void OnAttachedToManager(WidgetManager* manager) override;
    void OnDetachedFromManager(WidgetManager* manager) override;
    void OnZOrderChanged() override;
    void OnSliderMoved(int id, double value) override;
    void OnCheckChanged(int id, bool checked) override;
    void OnButtonRelease(int id) override;

    GlintSlider* mMusicSlider = nullptr;
    GlintSlider* mSoundSlider = nullptr;
    GlintCheckbox* mFullscreen = nullptr;
    GlintCheckbox* mCustomCursors = nullptr;
    GlintCheckbox* m3D = nullptr;
    GlintCheckbox* mColorblind = nullptr;
    GlintCheckbox* mSmoothScaling = nullptr;
    // The scaling the box showed when the dialog opened: a box left as it was
    // leaves the choice to the window's size.
    bool mSmoothScalingShown = false;
    GlintButton* mHelpButton = nullptr;
    GlintButton* mMainMenuButton = nullptr;
    GlintButton* mNewLevelButton = nullptr;
    bool mInGame = false;
    int mExtraHeight = 0;
    // The width of each box: the layout's, or wider where a label needs it.
    int mBoxWidth = 0;

private:
    // The ten controls in their order.
    std::vector<Widget*> Controls();

    AppDialogHost& mHost;
};

}  // namespace Tovi
