#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tovi/graphics/Rect.h"
#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class Graphics;
class MemoryImage;
class ScreenHost;
class StageInfo;

// The story page after a finished adventure stage: in a scene of the stage, its character and the
// next one speak, their words appearing letter by letter with pauses at punctuation; then a flashing Continue
// slides in and leads into the next stage. After the last stage its own words come first (when the
// stage table has any), then a closing picture, and Continue leads back to the main menu.
class StoryScreen : public Widget, public ButtonListener {
public:
    static constexpr int kClosingPage = 10;
    static constexpr int kAllRevealed = 1000000;
    static constexpr int kOpeningPause = 20;
    static constexpr int kBoxHold = 20;
    static constexpr int kPartPause = 50;
    static constexpr int kLineHold = 20;
    static constexpr int kFadeSteps = 20;
    static constexpr int kFastSteps = 5;

    explicit StoryScreen(ScreenHost& host);
    ~StoryScreen() override;

    // The stage whose story follows the profile's position: the stage just finished when the
    // adventure stands at a stage's first level, the closing page after the last one.
    static int StageIndexFor(ScreenHost& host);
    // Whether the stage has words to speak on its page.
    static bool HasSpeech(const StageInfo* stage);
    // Prepares the page of mStageIndex.
    void SetupPage();
    void RevealStep();
    void RevealAll();

    void Tick() override;
    void Paint(Graphics* g) override;
    void OnMouseDown(int x, int y, int clicks) override;
    void OnChar(char ch) override;
    void OnButtonRelease(int id) override;

    GlintButton* mContinueButton = nullptr;
    StageInfo* mStory = nullptr;
    int mStageIndex = 0;
    int mTargetX = 0;
    int mTargetY = 0;
    bool mClosingPage = false;
    // The last stage's page has been shown: the closing picture follows.
    bool mLastStageSpoken = false;
    bool mFinished = false;
    int mRevealed = 0;
    int mDrawnCount = 0;
    int mDelay = 0;
    int mPartPause = 0;
    int mBoxFade = 0;
    int mBoxesShown = 0;

private:
    // The character at position n (from 1) of the two texts, 0 when there is none; lastInLine
    // and lastInText say where it stands.
    char CharacterAt(int n, bool& lastInLine, bool& lastInText) const;
    void Finish();
    void DrawClosingPage(Graphics* g);
    // The stage's scene (its landscape with the two speakers) in the screen's frame; a plain page
    // without the scene's file.
    void DrawScene(Graphics* g);
    void DrawButtonPlate(Graphics* g);
    void DrawSpeech(Graphics* g, Rect rect, const std::vector<std::string>& lines);

    ScreenHost& mHost;
    bool mStoryPictureLoaded = false;
    // The scene of the page's stage, read when the page is set up.
    std::unique_ptr<MemoryImage> mScene;
};

}  // namespace Tovi
