#pragma once

#include <memory>

#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/screens/PickerHighlight.h"
#include "glintmoor/screens/ScreenPaint.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class Graphics;
class ImageMgr;
class LevelInfo;
class MemoryImage;
class PlayerInfo;
class ScreenHost;
class StageInfo;
class TrophyInfo;

// The level picker of quick play, the duel and the challenges that let the player choose: the
// five levels of a stage as pictures, paged stage by stage, with locks on levels not reached yet,
// ribbons on levels cleared of every peg and the top five scores of the level under the pointer.
class LevelScreen : public Widget, public ButtonListener {
public:
    enum ButtonId { kLeave = 100, kNext = 101, kPrevious = 102, kRandom = 103 };
    static constexpr int kTabsBeforeLastStage = 10;

    struct Slot {
        GlintButton* button = nullptr;
        MemoryImage* thumbnail = nullptr;  // owned by the thumbnail cache
        HighScoreMgr::List* scores = nullptr;
        LevelInfo* level = nullptr;
        bool cleared = false;
        bool scoresToFetch = true;
    };

    explicit LevelScreen(ScreenHost& host);
    ~LevelScreen() override;

    // The number of stages that can be paged to.
    int TabCount() const;
    void ShowStage();
    // Starts the level of a slot, or with -1 a random reached level.
    void PlayLevel(int slot);
    bool IsSlotReached(int slot) const;
    void RememberStage();
    void RebuildThumbnails();

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnChar(char ch) override;
    void OnButtonPressClicks(int id, int clicks) override;
    void OnButtonRelease(int id) override;
    void OnButtonEnter(int id) override;
    void OnButtonLeave(int id) override;

    int mMode;
    std::unique_ptr<ImageMgr> mThumbnails;
    StageInfo* mStage = nullptr;
    PlayerInfo* mPlayer;
    TrophyInfo* mChallenge = nullptr;
    int mStageTab = 0;
    PickerHighlight mHighlight;
    Slot mSlots[kPickerSlots];
    GlintButton* mNextButton = nullptr;
    GlintButton* mPreviousButton = nullptr;
    GlintButton* mRandomButton = nullptr;
    GlintButton* mLeaveButton = nullptr;

private:
    void DrawInfoPanel(Graphics* g, int highlighted, int alpha);

    ScreenHost& mHost;
};

}  // namespace Tovi
