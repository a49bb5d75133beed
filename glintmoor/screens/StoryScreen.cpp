/*
 * Plays two speeches letter by letter over a stage's scene, then brings in a Continue button that
 * moves the game on. SetupPage resets the page for mStageIndex; after that Tick calls RevealStep,
 * which advances mRevealed, one count of characters across both speeches. Paint turns that count
 * back into text, so CharacterAt and DrawSpeech must count characters alike. Once the count passes
 * the last character, Finish shows the button, and its release opens the board, the closing
 * picture or the main menu.
 */
#include "glintmoor/screens/StoryScreen.h"

#include <algorithm>
#include <string>

#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/ScreenHost.h"
#include "glintmoor/screens/ScreenPaint.h"
#include "glintmoor/screens/StoryPageLayout.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

constexpr int kButtonY = 542, kButtonOffscreen = 100, kSlideUp = 15, kSlideRight = 30;
constexpr int kFlashPeriod = 120, kFlashes = 1000;
constexpr int kEdge = 20;
constexpr uint32_t kEdgeColor = 0x000080, kTitleColor = 0xDDDDFF;
constexpr uint32_t kText1Color = 0x88FFFF, kText2Color = 0x88FF88;

// Steps to wait after a character. This must not be 0, because RevealStep takes a zero delay after
// revealing as the end of the words. A delay of 2 shows a plain letter every third step: two steps
// count down and the next reveals.
int DelayAfter(char ch) {
    if (ch == '!' || ch == '?') return 20;
    if (ch == ',' || ch == '.') return 10;
    return 2;
}

void DrawEdgesAndBox(Graphics* g, int width, int height) {
    g->SetColor(Color::ColorFromRGBAndAlpha(kEdgeColor, 255));
    g->FillRect(0, 0, width, kEdge);
    g->FillRect(0, height - kEdge, width, kEdge);
    g->FillRect(0, 0, kEdge, height);
    g->FillRect(width - kEdge, 0, kEdge, height);
    if (Image* box = SkinImage("IMAGE_DLG_DIALOGBOX"))
        g->DrawNinePartImage(Rect(-2, -4, width + 4, height + 8), box);
}

// The screen's wooden frame around a picture of the whole page.
void DrawFrame(Graphics* g) {
    DrawScreenFrame(*g, SkinImage("IMAGE_SCREENFRAMELEFT"), SkinImage("IMAGE_SCREENFRAMETOP"),
                    SkinImage("IMAGE_SCREENFRAMEBOTTOM"), SkinImage("IMAGE_SCREENFRAMERIGHT"));
}

}  // namespace

StoryScreen::StoryScreen(ScreenHost& host) : mHost(host) {
    Widget::SetBounds(0, 0, 800, 600);
    mContinueButton = CreatePlayButton(0, this, "Continue");
    mTargetX = 400 - mContinueButton->mWidth / 2;
    mTargetY = kButtonY;
    mContinueButton->MoveTo(mTargetX, mTargetY);
    AttachChild(mContinueButton);
    mStageIndex = StageIndexFor(host);
    SetupPage();
}

StoryScreen::~StoryScreen() {
    DetachAllChildren(true, false);
    if (mStoryPictureLoaded) mHost.FreeClosingPicture();
}

// At a stage's first level the story belongs to the stage before: stage 3, level 0 gives 2, while
// stage 3, level 4 gives 3. Stage 0, level 0 would give -1 and becomes kClosingPage. Without a
// player the result is 0.
int StoryScreen::StageIndexFor(ScreenHost& host) {
    PlayerInfo* player = host.CurrentPlayer();
    if (!player) return 0;
    int index = player->mAdventureStage;
    if (player->mAdventureLevel <= 0) {
        --index;
        if (index < 0) index = kClosingPage;
    }
    return index;
}

void StoryScreen::SetupPage() {
    mStory = mHost.Stages().GetStage(mStageIndex);
    // The last stage's own words come first, the closing picture after them.
    mClosingPage = mStageIndex == kClosingPage && (mLastStageSpoken || !HasSpeech(mStory));
    if (mClosingPage && !mStoryPictureLoaded) {
        mHost.LoadClosingPicture();
        mStoryPictureLoaded = true;
    }
    // The files count from 1, so index 10, the last stage's own page, reads stage11. A null scene
    // makes DrawScene paint the plain page.
    mScene.reset(mClosingPage || mStageIndex < 0
                     ? nullptr
                     : mHost.LoadScreenImage(StoryPage::kScenePrefix + std::to_string(mStageIndex + 1)));
    mFinished = false;
    mRevealed = 0;
    mBoxFade = 0;
    mBoxesShown = 0;
    mDelay = 0;
    mPartPause = kOpeningPause;
    // The closing page shows its button at once, because RevealStep returns early there and does
    // not reach Finish. On either kind of page the button waits off the left edge: one 200 wide
    // starts at -300, is bound for 300, and at 30 a tick arrives after 20 ticks.
    mContinueButton->SetShown(mClosingPage);
    mContinueButton->MoveTo(-(kButtonOffscreen + mContinueButton->mWidth), mContinueButton->mY);
    if (gToviApp)
        gToviApp->TestNote(mClosingPage ? std::string("Story page: closing")
                                        : "Story page: stage " + std::to_string(mStageIndex + 1));
}

bool StoryScreen::HasSpeech(const StageInfo* stage) {
    if (!stage) return false;
    for (const std::vector<std::string>& text : stage->mStoryTexts)
        for (const std::string& line : text)
            if (!line.empty()) return true;
    return false;
}

void StoryScreen::Tick() {
    Widget::Tick();
    if (mContinueButton->mVisible) {
        int x = mContinueButton->mX, y = mContinueButton->mY;
        if (y > mTargetY) y = std::max(mTargetY, y - kSlideUp);
        if (x < mTargetX) x = std::min(mTargetX, x + kSlideRight);
        mContinueButton->MoveTo(x, y);
        Invalidate();
    }
    const bool fast = mManager && (mManager->mHeldButtons & WidgetManager::ButtonBit(-1)) != 0;
    for (int i = fast ? kFastSteps : 1; i > 0; --i) RevealStep();
}

// Walks both texts, taking each line's length off n until the position falls inside a line. With
// the lines "Hi" and "Yes", n = 4 passes "Hi" as 2 and finds the 'e' of "Yes". Empty lines take up
// no position. When nothing is found the two flags are left as they were, so the caller sets them
// first.
char StoryScreen::CharacterAt(int n, bool& lastInLine, bool& lastInText) const {
    if (!mStory || n < 1) return 0;
    for (const std::vector<std::string>& text : mStory->mStoryTexts) {
        for (size_t line = 0; line < text.size(); ++line) {
            const int length = int(text[line].size());
            if (n <= length) {
                lastInLine = n == length;
                lastInText = lastInLine && line + 1 == text.size();
                return text[line][size_t(n - 1)];
            }
            n -= length;
        }
    }
    return 0;
}

// The waits are tested in order: a part pause holds everything and ends by opening the next box,
// the fade runs on beside the letter delay, and the delay holds back the next character. A new
// page thus opens its first box on step 20, holds for 20 more and speaks its first letter on step
// 41.
void StoryScreen::RevealStep() {
    if (mClosingPage || mFinished) return;
    if (mPartPause != 0) {
        if (--mPartPause == 0) {
            mBoxFade = 1;
            ++mBoxesShown;
            mDelay = kBoxHold;
            Invalidate();
        }
        return;
    }
    if (mBoxFade != 0) {
        Invalidate();
        if (++mBoxFade >= kFadeSteps) mBoxFade = 0;
    }
    if (mDelay != 0) {
        --mDelay;
        return;
    }
    if (mRevealed < kAllRevealed) {
        ++mRevealed;
        Invalidate();
    }
    bool lastInLine = false, lastInText = false;
    const char ch = CharacterAt(mRevealed, lastInLine, lastInText);
    if (ch != 0) {
        mDelay = DelayAfter(ch);
        if (lastInText)
            mPartPause = kPartPause;
        else if (lastInLine)
            mDelay = kLineHold;
    }
    // When the second speech's last character asks for a part pause, that pause raises mBoxesShown
    // to 3, which Paint caps at 2. The position after it has no character, so mDelay is still 0
    // here and the page finishes.
    if (mDelay == 0) Finish();
}

void StoryScreen::Finish() {
    mFinished = true;
    if (gToviApp) gToviApp->TestNote("Story page finished");
    mContinueButton->SetShown(true);
    mContinueButton->mFlashPeriod = kFlashPeriod;
    mContinueButton->mGlow = true;
    mContinueButton->StartFlashing(kFlashes, true);
}

// Jumps to the end state without calling Finish: with no waits left, the next RevealStep finds no
// character at kAllRevealed and finishes the page itself.
void StoryScreen::RevealAll() {
    mPartPause = 0;
    mDelay = 0;
    mBoxFade = 0;
    mRevealed = kAllRevealed;
    mBoxesShown = 2;
    Invalidate();
}

void StoryScreen::OnMouseDown(int x, int y, int clicks) {
    Widget::OnMouseDown(x, y, clicks);
    if (clicks > 0) RevealAll();
}

void StoryScreen::OnChar(char ch) {
    if (!mHost.DeveloperKeysOn()) return;
    if (ch == 'r' || ch == 'R' || ch == 18) {
        mHost.ReloadStages();
        SetupPage();
        Invalidate();
        if (ch != 18) RevealAll();
    } else if (ch == 's' || ch == 'S') {
        mHost.ShowMainMenu();
    } else if (ch >= '0' && ch <= '9') {
        // Keys '1' to '9' give indices 0 to 8, and '0' gives 9.
        mStageIndex = ch == '0' ? 9 : ch - '1';
        SetupPage();
        Invalidate();
        RevealAll();
    }
}

void StoryScreen::OnButtonRelease(int) {
    if (mClosingPage) {
        mHost.ShowMainMenu();
    } else if (mStageIndex == kClosingPage) {
        mLastStageSpoken = true;
        SetupPage();
        Invalidate();
    } else {
        mHost.ShowBoard(true);
    }
}

void StoryScreen::Paint(Graphics* g) {
    if (mClosingPage) {
        DrawClosingPage(g);
        DrawButtonPlate(g);
        return;
    }
    DrawScene(g);
    DrawButtonPlate(g);
    if (!mStory) return;
    if (Font* title = SkinFont("FONT_OVERLOAD24OUTLINE")) {
        g->SetFont(title);
        g->SetColor(Color::ColorFromRGBAndAlpha(kTitleColor, 255));
        DrawCenteredLine(g, 45, StageNumberText("Stage %s Complete!", "Stage %d Complete!", mStageIndex));
    }
    // Each speaker's words in a box over them in the scene, the newest fading in.
    Rect boxes[2];
    Image* textRect = SkinImage("IMAGE_DLG_TEXTRECT");
    for (int box = 0; box < 2; ++box) {
        const StoryPage::Area& a = StoryPage::kSpeech[box];
        boxes[box] = Rect(a.x + StoryPage::kSpeechPadding, a.y + StoryPage::kSpeechPadding,
                          a.width - 2 * StoryPage::kSpeechPadding, 0);
        if (box >= std::min(mBoxesShown, 2)) continue;
        const bool fading = mBoxFade != 0 && box == mBoxesShown - 1;
        // At fade step 10 alpha is 127 and the black tint gets 76; a fully shown box gets 153.
        const int alpha = fading ? mBoxFade * 255 / kFadeSteps : 255;
        g->SetTintImages(true);
        g->SetColor(Color::ColorRGBA(0, 0, 0, int(alpha * 0.6)));
        if (textRect) g->DrawNinePartImage(Rect(a.x, a.y, a.width, a.height), textRect);
        g->SetTintImages(false);
    }
    Font* font = SkinFont("FONT_PLAINOUTLINE");
    if (!font) return;
    g->SetFont(font);
    mDrawnCount = 0;
    const uint32_t colors[2] = {kText1Color, kText2Color};
    for (int text = 0; text < 2; ++text) {
        g->SetColor(Color::ColorFromRGBAndAlpha(colors[text], 255));
        DrawSpeech(g, boxes[text], mStory->mStoryTexts[text]);
    }
}

void StoryScreen::DrawScene(Graphics* g) {
    if (!mScene) {
        DrawEdgesAndBox(g, mWidth, mHeight);
        return;
    }
    g->DrawImage(mScene.get(), (mWidth - mScene->GetWidth()) / 2, mHeight - mScene->GetHeight());
    DrawFrame(g);
}

// The Continue button's idle look is the plate behind it: without it the label would float bare.
void StoryScreen::DrawButtonPlate(Graphics* g) {
    if (!mContinueButton->mVisible) return;
    if (Image* plate = SkinImage("IMAGE_DLG_PLAYWIDGET1"))
        g->DrawImage(plate, mContinueButton->mX - 32, mContinueButton->mY - 20);
}

void StoryScreen::DrawClosingPage(Graphics* g) {
    g->SetColor(Color::ColorRGB(0, 0, 0));
    g->FillRect(0, 0, mWidth, mHeight);
    if (Image* picture = SkinImage("IMAGE_STORY_WIN"))
        g->DrawImage(picture, (mWidth - picture->GetWidth()) / 2, 0);
    DrawFrame(g);
}

// Each line gets what is left of mRevealed: with 30 revealed and a first line of 25, the second
// shows 5. mDrawnCount runs on from one speech into the next, so Paint zeroes it once before the
// pair. The full line length is added even when just a part is shown, which leaves nothing for the
// lines after it.
void StoryScreen::DrawSpeech(Graphics* g, Rect rect, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        if (mRevealed - mDrawnCount <= 0) break;
        if (line.empty()) {
            rect.mY += g->GetFont()->GetLineSpacing();
        } else {
            rect.mY += g->WriteWrappedText(rect, line, -1, -1, nullptr, mRevealed - mDrawnCount);
        }
        mDrawnCount += int(line.size());
    }
}

}  // namespace Tovi
