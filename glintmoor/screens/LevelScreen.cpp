/*
 * Lets the player pick a level from pages of stages, for quick play, a duel or a challenge,
 * depending on the mode read from the host at construction. Paging and the developer keys go
 * through ShowStage, which brings the tab into range, refills the slots and records the stage on
 * the player. Painting reads those slots and looks up a level's scores when it is first
 * highlighted. Choosing a slot or the random button ends in PlayLevel, which passes stage and
 * level to the host and opens the board.
 */
#include "glintmoor/screens/LevelScreen.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/ScreenHost.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

namespace {

constexpr int kInfoY = 365, kScoresY = 395;
constexpr uint32_t kTitleColor = 0xB6FFFF;
constexpr uint32_t kInfoColor = 0xFFFF00, kInfoTextColor = 0x88FF88;

Color WithAlpha(uint32_t rgb, int alpha) {
    return Color::ColorFromRGBAndAlpha(rgb, alpha);
}

}  // namespace

LevelScreen::LevelScreen(ScreenHost& host)
    : mMode(host.GameMode()), mThumbnails(new ImageMgr()), mPlayer(host.CurrentPlayer()), mHost(host) {
    Widget::SetBounds(0, 0, 800, 600);
    mNextButton = CreatePageButton(kNext, this, true);
    mPreviousButton = CreatePageButton(kPrevious, this, false);
    mRandomButton = CreateGlintImageButton(kRandom, this, SkinImage("IMAGE_LS_RANDOMBUTTON"), false);
    if (mMode == 4) {
        mLeaveButton = CreateGlintPurpleButton(kLeave, this, "Back");
        mLeaveButton->MoveTo(6, 541);
        // Hidden, not left out: the button stays a child, and Paint and DrawInfoPanel go on
        // reading its state.
        mRandomButton->SetShown(false);
        if (TrophyMgr* trophies = host.Trophies())
            mChallenge = trophies->FindTrophy(host.CurrentChallengeId());
    } else {
        mLeaveButton = CreateGlintImageButton(kLeave, this, SkinImage("IMAGE_LS_MAINMENUBUTTON"), false);
        mLeaveButton->MoveTo(3, 539);
    }
    mRandomButton->MoveTo(740, 539);
    mPreviousButton->MoveTo(284, 546);
    mNextButton->MoveTo(399, 546);
    for (Widget* child : {static_cast<Widget*>(mLeaveButton), static_cast<Widget*>(mNextButton),
                          static_cast<Widget*>(mPreviousButton), static_cast<Widget*>(mRandomButton)})
        AttachChild(child);
    GlintButton* buttons[kPickerSlots];
    CreatePickerSlotButtons(this, buttons);
    for (int i = 0; i < kPickerSlots; ++i) {
        mSlots[i].button = buttons[i];
        AttachChild(buttons[i]);
    }
    // A remembered tab may lie beyond the tabs now on offer; ShowStage brings it back into range.
    mStageTab = mPlayer ? mPlayer->mLevelScreenStage : 0;
    ShowStage();
}

LevelScreen::~LevelScreen() {
    // The constructor attaches all the buttons it makes, the hidden random one included, so the
    // child list reaches each of them.
    DetachAllChildren(true, false);
}

int LevelScreen::TabCount() const {
    int tabs = mHost.Stages().GetStageCount();
    // Tabs past kTabsBeforeLastStage stay out until the player's furthest stage has come to that
    // number, and with no player they never show. Taking the minimum leaves a shorter stage list
    // as it is.
    if (!mPlayer || mPlayer->mFurthestStage < kTabsBeforeLastStage)
        tabs = std::min(tabs, kTabsBeforeLastStage);
    return tabs;
}

// With no player there is no progress to test, and every slot is open.
bool LevelScreen::IsSlotReached(int slot) const {
    // The levels behind the player and the one the adventure has come to are open.
    return !mPlayer || mPlayer->HasReachedLevel(mStageTab, slot) ||
           (mPlayer->mFurthestStage == mStageTab && mPlayer->mFurthestLevel == slot);
}

void LevelScreen::RememberStage() {
    if (mPlayer && mPlayer->mLevelScreenStage != mStageTab) mPlayer->SetLevelScreenStage(mStageTab);
}

void LevelScreen::ShowStage() {
    Invalidate();
    const int tabs = TabCount();
    // Paging steps one past either end and is wrapped here: with 11 tabs, -1 becomes 10 and 11
    // becomes 0. With no tabs at all this line leaves -1, which the next one turns into 0.
    if (mStageTab < 0) mStageTab = tabs - 1;
    if (mStageTab >= tabs || mStageTab < 0) mStageTab = 0;
    // All slots are emptied first, so nothing of the last stage stays behind when the new one has
    // fewer levels or cannot be found; a slot without a level keeps its button hidden.
    for (Slot& slot : mSlots) {
        slot.thumbnail = nullptr;
        slot.level = nullptr;
        slot.scores = nullptr;
        slot.cleared = false;
        slot.scoresToFetch = true;
        slot.button->SetShown(false);
    }
    mStage = mHost.Stages().GetStage(mStageTab);
    if (!mStage) {
        RememberStage();
        return;
    }
    for (int i = 0; i < kPickerSlots; ++i) {
        Slot& slot = mSlots[i];
        slot.level = mStage->GetLevel(i);
        if (!slot.level) continue;
        slot.thumbnail = BrightThumbnail(*mThumbnails, slot.level->mName);
        slot.button->SetShown(true);
        slot.button->SetDisabledState(!IsSlotReached(i));
        if (mPlayer) slot.cleared = mPlayer->mLevelsCleared.count(slot.level->mName) != 0;
    }
    RememberStage();
}

void LevelScreen::PlayLevel(int slot) {
    // A slot outside the range asks for a random level, which needs a player. The -1 starting
    // values tell whether one was found; if not, the screen stays as it is.
    if (slot < 0 || slot >= kPickerSlots) {
        if (!mPlayer) return;
        int stage = -1, level = -1;
        mHost.Stages().PickRandomLevelFor(*mPlayer, stage, level, false, 0);
        if (stage < 0 || level < 0) return;
        mStageTab = stage;
        RememberStage();
        slot = level;
    }
    StageInfo* stage = mHost.Stages().GetStage(mStageTab);
    LevelInfo* level = stage ? stage->GetLevel(slot) : nullptr;
    mHost.SetCurrentLevel(mStageTab, slot);
    mHost.ShowBoard(true);
    if (level) mHost.Stages().StampLevelPicked(*level);
}

void LevelScreen::OnButtonPressClicks(int id, int) {
    // Slots answer on the press, the other buttons on release. Ids from 0 to kPickerSlots - 1 are
    // slot numbers, so the ids of the other buttons must stay outside that range, or pressing them
    // would start a level.
    if (id < 0 || id >= kPickerSlots) return;
    Invalidate();
    PlayLevel(id);
}

void LevelScreen::OnButtonRelease(int id) {
    switch (id) {
        case kLeave:
            if (mMode == 4)
                mHost.ShowTrophyScreen();
            else
                mHost.ShowMainMenu();
            return;
        case kNext:
            ++mStageTab;
            ShowStage();
            return;
        case kPrevious:
            --mStageTab;
            ShowStage();
            return;
        case kRandom:
            PlayLevel(-1);
            return;
        default:
            return;
    }
}

void LevelScreen::OnButtonEnter(int id) {
    mHighlight.Enter(id);
}

void LevelScreen::OnButtonLeave(int id) {
    mHighlight.Leave(id);
}

void LevelScreen::Tick() {
    Widget::Tick();
    if (mHighlight.Tick()) Invalidate();
}

void LevelScreen::OnChar(char ch) {
    if (!mPlayer || !mHost.DeveloperKeysOn()) return;
    switch (std::tolower(static_cast<unsigned char>(ch))) {
        case 'u':
            mHost.UnlockAllStages();
            ShowStage();
            return;
        case 'l':
            mHost.ResetPlayerProgress();
            ShowStage();
            return;
        case 's':
            mHost.ReloadStages();
            ShowStage();
            return;
        case 'c':
        case '3':
            // Only the first slot with a level under the pointer is handled. For c, erase returns
            // 0 when the level was not marked and the name is then inserted, so each press flips
            // the mark; 3 leaves the marks alone and just refreshes the page. ShowStage copies the
            // new mark into the slot.
            for (Slot& slot : mSlots) {
                if (!slot.level || !slot.button->mIsOver) continue;
                if (ch == 'c' || ch == 'C') {
                    auto& cleared = mPlayer->mLevelsCleared;
                    if (!cleared.erase(slot.level->mName)) cleared.insert(slot.level->mName);
                    mPlayer->mChanged = true;
                }
                ShowStage();
                return;
            }
            return;
        case 'r':
            RebuildThumbnails();
            return;
        default:
            return;
    }
}

void LevelScreen::RebuildThumbnails() {
    for (int i = 0; i < kPickerSlots; ++i) {
        Slot& slot = mSlots[i];
        if (!slot.level) continue;
        const std::string path = ThumbnailPath(slot.level->mName);
        // Both the file and the held image have to go, or the old picture could be found again.
        // The slot's pointer is cleared because the image it pointed to has been removed.
        mHost.EraseFile(path + ".png");
        mThumbnails->RemoveImage(path);
        slot.thumbnail = nullptr;
        mHost.SetGameMode(kQuickPlayMode);
        mHost.MakeLevelThumbnail(mStageTab, i);
    }
    ShowStage();
    // Takes the keys back for this screen once the pictures have been made.
    if (mManager) mManager->GiveFocus(this);
}

void LevelScreen::Paint(Graphics* g) {
    Image* lock = SkinImage("IMAGE_LS_LOCK");
    // Backings and locks go under the screen picture; names, selectors and ribbons need a second
    // loop because they belong on top of it.
    for (const Slot& slot : mSlots) {
        const Widget* b = slot.button;
        DrawSlotBacking(g, *b, slot.thumbnail);
        // The lock is centred on the button: 40 pixels wide on a 120-pixel button at x 100, it is
        // drawn at x 140.
        if (slot.thumbnail && b->mDisabled && lock)
            g->DrawImage(lock, b->mX + (b->mWidth - lock->GetWidth()) / 2,
                         b->mY + (b->mHeight - lock->GetHeight()) / 2);
    }
    if (Image* screen = SkinImage("IMAGE_LS_LEVELSCREEN")) g->DrawImage(screen, 0, 0);
    const bool quickPlay = mMode != 3 && mMode != 4;
    Image* ribbon = SkinImage("IMAGE_LS_TINYBLUERIBBON");
    for (const Slot& slot : mSlots) {
        if (!slot.level) continue;
        const ButtonWidget* b = slot.button;
        DrawSlotNameAndSelector(g, *b, slot.level->mTitle);
        if (quickPlay && slot.cleared && ribbon) g->DrawImage(ribbon, b->mX + b->mWidth - 60, b->mY + 177);
    }
    // The Main Menu sign stands under the Main Menu button; the challenge's smaller Back button
    // would leave its words showing around it.
    if (mMode != 4)
        if (Image* left = SkinImage("IMAGE_LS_LEVELSCREENLEFT")) g->DrawImage(left, 15, 524);
    // The right-hand sign goes with the random button and is left out when that is hidden.
    if (mRandomButton->mVisible) {
        if (Image* right = SkinImage("IMAGE_LS_LEVELSCREENRIGHT")) g->DrawImage(right, 703, 508);
    }
    if (Font* title = SkinFont("FONT_OVERLOAD24GRAD1")) {
        g->SetFont(title);
        g->SetColor(Color::ColorFromRGBAndAlpha(kTitleColor, 255));
        std::string text = "Quick Play";
        if (mMode == 3) text = "Two Player Duel";
        if (mMode == 4) text = mChallenge ? mChallenge->mLabel : "Pick a Level";
        DrawCenteredLine(g, 48, text);
    }
    DrawInfoPanel(g, mHighlight.mSlot, 255);
}

void LevelScreen::DrawInfoPanel(Graphics* g, int h, int a) {
    Font* small = SkinFont("FONT_OVERLOAD12OUTLINE");
    Font* heading = SkinFont("FONT_OVERLOAD16OUTLINE");
    const bool quickPlay = mMode != 3 && mMode != 4;
    if (!quickPlay && small) {
        g->SetFont(small);
        g->SetColor(WithAlpha(kInfoTextColor, a));
        DrawWrappedText(g, Rect(300, kInfoY + 50, 190, 100),
                        mMode == 3 ? "Face off against a friend or the computer in this two player game mode!"
                                   : "Pick a level for the challenge!",
                        -1, 0);
    }
    // A highlighted slot takes over the panel: the returns in this branch keep the stage heading
    // and the quick play hint from being drawn as well.
    if (h >= 0 && h < kPickerSlots) {
        Slot& slot = mSlots[h];
        if (!slot.level) return;
        if (slot.scoresToFetch) {
            // Cleared before the lookup, so a level without scores is asked about once and not at
            // every paint; ShowStage sets it again. In modes 3 and 4 the scores stay null and the
            // rows below are skipped.
            slot.scoresToFetch = false;
            if (quickPlay) slot.scores = mHost.HighScores().GetScores(slot.level->mName);
        }
        if (heading) {
            g->SetFont(heading);
            g->SetColor(WithAlpha(kInfoColor, a));
            DrawCenteredLine(g, kInfoY, slot.level->mTitle);
        }
        Font* rowFont = SkinFont("FONT_OVERLOAD10OUTLINE");
        Font* mono = SkinFont("FONT_OVERLOADMONO10");
        if (!slot.scores || !small || !rowFont) return;
        g->SetFont(small);
        g->SetColor(WithAlpha(kInfoTextColor, a));
        DrawCenteredLine(g, kScoresY, "Top Five Scores");
        int y = kScoresY + 20;
        for (int r = 1; r <= 5 && size_t(r) <= slot.scores->size(); ++r) {
            const HighScoreEntry& entry = (*slot.scores)[size_t(r - 1)];
            g->SetColor(RainbowRowColor(r, 0, 10, true, a));
            g->SetFont(rowFont);
            char rank[16];
            std::snprintf(rank, sizeof rank, "%d.", r);
            g->DrawText(rank, 310, y);
            {
                // The narrower clip is set on a copy, so it ends with the block. It cuts a long
                // name at x 420 and leaves the score drawn afterwards unaffected.
                Graphics clipped(*g);
                clipped.NarrowClip(0, 0, 420, mHeight);
                clipped.DrawText(entry.mName, 330, y);
            }
            Font* scoreFont = mono ? mono : rowFont;
            g->SetFont(scoreFont);
            const std::string score = FormatWithCommas(entry.mScore);
            // Right-aligned at x 490: a score 60 pixels wide starts at 430.
            g->DrawText(score, 490 - scoreFont->MeasureText(score), y);
            y += rowFont->GetHeight();
        }
        return;
    }
    if (heading) {
        g->SetFont(heading);
        g->SetColor(WithAlpha(kInfoColor, a));
        DrawCenteredLine(g, kInfoY,
                         mRandomButton->mIsOver ? std::string("Play Random Level")
                                                : StageNumberText("Stage %s", "Stage %d", mStageTab));
    }
    if (quickPlay && small) {
        g->SetFont(small);
        g->SetColor(WithAlpha(kInfoTextColor, a));
        DrawWrappedText(g, Rect(300, kInfoY + 40, 190, 100),
                        mRandomButton->mIsOver ? "Can't decide on a level?  Select one randomly!"
                                               : "Play any level that\nyou have unlocked in Adventure Mode!",
                        -1, 0);
    }
}

}  // namespace Tovi
