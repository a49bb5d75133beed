#pragma once

#include <memory>
#include <string>

#include "glintmoor/screens/PickerHighlight.h"
#include "glintmoor/screens/ScreenPaint.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class Graphics;
class ImageMgr;
class MemoryImage;
class PlayerInfo;
class ScreenHost;
class TrophyInfo;
struct TrophyPage;

// The challenges, five to a page: a picture made from each challenge's levels, its name, a badge
// when the profile has finished it (blinking the first time after it was won), and the
// description and best score of the challenge under the pointer. A press starts the challenge,
// or opens the level picker for one that lets the player choose.
class TrophyScreen : public Widget, public ButtonListener {
public:
    enum ButtonId { kMainMenu = 100, kNext = 101, kPrevious = 102 };
    static constexpr int kBlinkTicks = 179;
    static constexpr int kBlinkPeriod = 30;

    struct Slot {
        GlintButton* button = nullptr;
        MemoryImage* picture = nullptr;  // owned by the picture cache
        TrophyInfo* challenge = nullptr;
        bool finished = false;
        bool isNew = false;
        int best = 0;
    };

    explicit TrophyScreen(ScreenHost& host);
    ~TrophyScreen() override;

    void ShowPage();
    void StartChallenge();
    void RememberPage();
    // The cache name of a challenge's picture: "Rand<n>", "Trophy<id>" or the first level's
    // thumbnail; empty for none.
    static std::string PictureName(const TrophyInfo& challenge);

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnChar(char ch) override;
    void OnButtonPressClicks(int id, int clicks) override;
    void OnButtonRelease(int id) override;
    void OnButtonEnter(int id) override;
    void OnButtonLeave(int id) override;

    std::unique_ptr<ImageMgr> mPictures;
    TrophyPage* mPage = nullptr;
    PlayerInfo* mPlayer;
    int mPageIndex = 0;
    PickerHighlight mHighlight;
    int mBlinkCount = 0;
    bool mBlinkOn = false;
    Slot mSlots[kPickerSlots];
    GlintButton* mNextButton = nullptr;
    GlintButton* mPreviousButton = nullptr;
    GlintButton* mMainMenuButton = nullptr;

private:
    MemoryImage* MakePicture(const TrophyInfo& challenge);
    // A copy of a cell of the random levels' picture, kept in the cache under the name; none for a
    // cell the picture does not have.
    MemoryImage* RandomLevelCell(const std::string& name, int index);
    void DrawInfoPanel(Graphics* g, int highlighted);

    ScreenHost& mHost;
};

}  // namespace Tovi
