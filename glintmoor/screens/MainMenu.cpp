/*
 * Runs the main menu: its buttons, the speech bubble that describes what lies under the pointer,
 * the trophy and the padlocks. A button release first tries the developer's Ctrl shortcuts; for a
 * play button it then sets the host's game mode, may offer a saved game, and ends in
 * LaunchGameMode, which reads that mode back and picks the next screen. RefreshProgress copies
 * part of the current player's progress into members, so it must run again when that progress
 * changes. Tick places the children, tracks the hovered item and counts the fade down, and Paint
 * draws from that state.
 */
#include "glintmoor/screens/MainMenu.h"

#include <algorithm>
#include <cstdio>

#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/GlintControls.h"
#include "glintmoor/screens/MainMenuHost.h"
#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/platform/WindowMessages.h"
#include "tovi/widgets/HyperlinkWidget.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {

const char* const MainMenu::kLockedDuel =
    "You'll need to complete the first stage of Adventure Mode before this option becomes available.";
const char* const MainMenu::kLockedDemo =
    "You'll need to complete the second stage of Adventure Mode before this option becomes available.";
const char* const MainMenu::kLockedChallenge =
    "You'll need to complete Adventure Mode before this option becomes available.";

// Digit keys in OnChar alternate between stage and level; true means the next one sets the stage.
// It is static, but each new menu sets it back to true.
bool MainMenu::sDigitSetsStage = true;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPanelX = 275, kBubbleY = 90;
// The bubble's body spans x 10 to 262 and y 2 to 100 of its picture (the tail and the shadow lie
// outside); the words keep 14 pixels from its sides and centre on it.
constexpr int kTextX = kPanelX + 10 + 14, kTextWidth = 252 - 2 * 14;
// Worked out, the text box starts at 299, 100 and is 224 wide and 82 high.
constexpr int kTextY = kBubbleY + 2 + 8, kTextHeight = 98 - 2 * 8;
constexpr int kLineSpacing = 20;
constexpr int kGlowX = -170, kGlowY = -190;
constexpr int kTrophyX = 330, kTrophyY = 200, kTrophyWidth = 160, kTrophyHeight = 225;

Image* Res(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceImage(name) : nullptr;
}

Font* ResFont(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->ResourceFont(name) : nullptr;
}

Color TextColor(int alpha) {
    return Color::ColorRGBA(0, 0, 100, alpha);
}

}  // namespace

MainMenu::MainMenu(MainMenuHost& host) : mHost(host) {
    sDigitSetsStage = true;
    mAdventureButton = CreateGlintImageButton(kAdventure, this, Res("IMAGE_MM_ADVENTURE"), true);
    mQuickPlayButton = CreateGlintImageButton(kQuickPlay, this, Res("IMAGE_MM_SOLO"), true);
    mDuelButton = CreateGlintImageButton(kDuel, this, Res("IMAGE_MM_DUEL"), true);
    mChallengeButton = CreateGlintImageButton(kChallenge, this, Res("IMAGE_MM_CHALLENGE"), true);
    Image* brown = Res("IMAGE_DLG_BROWNBUTTON1");
    mDemoButton = CreateGlintButton(kDemo, this, "Demo", brown);
    mReplaysButton = CreateGlintButton(kReplays, this, "Replays", brown);
    mOptionsButton = CreateGlintButton(kOptions, this, "Options", brown);
    mQuitButton = CreateGlintPurpleButton(kQuit, this, "Quit");

    mUserLink = new HyperlinkWidget(kUserLink, this);
    mUserLink->mLabel = "If this is not you, click here.";
    mUserLink->mLinkColor = Color::ColorRGBA(0, 0, 100, 255);
    mUserLink->mLinkHoverColor = Color::ColorRGBA(0, 0, 255, 255);
    mUserLink->mUnderlineThickness = 0;
    mUserLink->mUnderlineOffset = 1;
    // The label must be set before it is measured here. Only the size matters, since Tick moves
    // the link into place.
    if (Font* font = ResFont("FONT_OVERLOAD10")) {
        mUserLink->SetLabelFont(font);
        mUserLink->SetBounds(0, 0, font->MeasureText(mUserLink->mLabel), font->GetHeight() + 8);
    }
    mUserLink->SetShown(false);

    for (Widget* child :
         std::initializer_list<Widget*>{mAdventureButton, mQuickPlayButton, mDuelButton, mChallengeButton,
                                        mReplaysButton, mOptionsButton, mDemoButton, mQuitButton, mUserLink})
        AttachChild(child);
    // Comes last, because it sets the padlocks and so needs the Duel, Challenge and Demo buttons
    // to exist.
    RefreshProgress();
}

MainMenu::~MainMenu() {
    DetachAllChildren(true, false);
}

// Rebuilds the cached progress from the current player. Everything is reset first and the trophy
// then climbs one rank per passed test, so each early return leaves the right rank: 1 for a
// completed adventure, 2 with the challenges finished as well, 3 with the levels cleared too.
void MainMenu::RefreshProgress() {
    mAdventureStage = 0;
    mAdventureLevel = 0;
    mTrophyLevel = 0;
    ShowLockedLooks();
    PlayerInfo* player = mHost.CurrentPlayer();
    if (!player) return;
    // The stored stage can be -1 for a player who has not started; it becomes 0 here, as it is
    // later passed to SetCurrentLevel.
    mAdventureStage = std::max(0, int(player->mAdventureStage));
    mAdventureLevel = std::max(0, int(player->mAdventureLevel));
    if (player->mAdventuresCompleted < 1) return;
    mTrophyLevel = 1;
    if (int(player->mFinishedChallenges.size()) < mHost.ChallengeCount()) return;
    mTrophyLevel = 2;
    if (int(player->mLevelsCleared.size()) < mHost.LevelCount()) return;
    mTrophyLevel = 3;
}

void MainMenu::SetBounds(int x, int y, int width, int height) {
    Widget::SetBounds(x, y, width, height);
    // For kSettleTicks ticks pointer moves are not counted, and Tick changes the described item
    // only after a counted one. A pointer that happens to rest on a button when the menu is placed
    // thus leaves the text as it is.
    mSettleCountdown = kSettleTicks;
    mPointerMoved = false;
}

void MainMenu::OnMouseMove(int x, int y) {
    Widget::OnMouseMove(x, y);
    if (mSettleCountdown == 0) mPointerMoved = true;
}

bool MainMenu::CtrlHeld() {
    return mManager && mManager->mKeyDown[Platform::VKey::Control];
}

int MainMenu::ModeOfButton(int id) {
    switch (id) {
        case kAdventure:
            return kAdventureMode;
        case kQuickPlay:
            return kQuickPlayMode;
        case kDuel:
            return kDuelMode;
        case kChallenge:
            return kChallengeMode;
        default:
            return kLevelMode;
    }
}

void MainMenu::OnButtonRelease(int id) {
    if (HandleCtrlClick(id)) return;
    // Cleared on every plain release, so an earlier right-click on Quick Play or Duel does not
    // carry over.
    mQuickStart = false;
    switch (id) {
        case kAdventure: {
            mHost.SetGameMode(kAdventureMode);
            mHost.SetCurrentLevel(mAdventureStage, mAdventureLevel);
            PlayerInfo* player = mHost.CurrentPlayer();
            // A true answer ends the click without a launch. For Adventure the question is put
            // only while the player has not completed it once.
            if (player && player->mAdventuresCompleted == 0 && mHost.AskContinueSavedGame(true)) return;
            LaunchGameMode();
            return;
        }
        case kQuickPlay:
        case kDuel:
        case kChallenge:
            mHost.SetGameMode(ModeOfButton(id));
            if (id == kQuickPlay) mQuickStart = mQuickPlayButton->mRightReleased;
            if (id == kDuel) mQuickStart = mDuelButton->mRightReleased;
            if (mHost.AskContinueSavedGame(true)) return;
            LaunchGameMode();
            return;
        case kReplays:
            mHost.ShowReplayBrowser();
            return;
        case kOptions:
            mHost.ShowOptionsDialog();
            return;
        case kDemo: {
            // Demo does not go through LaunchGameMode, where the Duel and Challenge locks are
            // tested, so it tests its own.
            if (const char* lock = LockOf(kDemo)) {
                ShowLockedMessage(lock);
                return;
            }
            mHost.SetGameMode(kScreenSaverMode);
            mHost.ShowBoard(true);
            return;
        }
        case kQuit:
            mHost.ConfirmQuit();
            return;
        case kUserLink:
            mHost.PlayButtonSound();
            mHost.ShowUserDialog();
            return;
        default:
            return;
    }
}

// Returns true when a shortcut was taken, which ends the click; the board shortcuts skip both
// LockOf and the question about a saved game.
bool MainMenu::HandleCtrlClick(int id) {
    // The shortcuts straight to a board are the developer's.
    if (!CtrlHeld() || !mHost.DeveloperKeysOn()) return false;
    switch (id) {
        case kAdventure:
            mHost.SetGameMode(kLevelMode);
            mHost.ShowBoard(true);
            return true;
        case kQuickPlay:
        case kDuel:
            mHost.SetGameMode(ModeOfButton(id));
            SelectLevelScreenStage();
            mHost.ShowBoard(true);
            return true;
        case kOptions:
            mHost.ShowHelpScreen(false, false);
            return true;
        default:
            return false;
    }
}

// Points the host at the first level of the player's mLevelScreenStage. A stage outside 0 to 9
// falls back to 0, so 12 gives stage 0, level 0; without a player the host's level is left alone.
void MainMenu::SelectLevelScreenStage(MainMenuHost& host) {
    PlayerInfo* player = host.CurrentPlayer();
    if (!player) return;
    int stage = player->mLevelScreenStage;
    if (stage < 0 || stage > 9) stage = 0;
    host.SetCurrentLevel(stage, 0);
}

void MainMenu::LaunchGameMode() {
    PlayerInfo* player = mHost.CurrentPlayer();
    switch (mHost.GameMode()) {
        case kAdventureMode:
            // Until the adventure has been completed once, or without a player, the host starts it
            // directly. Afterwards the adventure screen comes first, and a finished run is
            // restarted before it is shown.
            if (!player || player->mAdventuresCompleted <= 0) {
                mHost.StartAdventure();
                return;
            }
            if (player->IsAdventureFinished()) player->RestartAdventure();
            mHost.ShowAdventureScreen();
            return;
        case kDuelMode:
            // Duel differs from quick play only by its lock; once past it, both share the code
            // below.
            if (const char* lock = LockOf(kDuel)) {
                ShowLockedMessage(lock);
                return;
            }
            [[fallthrough]];
        case kQuickPlayMode:
            if (mQuickStart && player) {
                mHost.PickRandomReachedLevel();
                mHost.ShowBoard(true);
                return;
            }
            mHost.ShowLevelScreen(false);
            return;
        case kChallengeMode:
            if (const char* lock = LockOf(kChallenge)) {
                ShowLockedMessage(lock);
                return;
            }
            mHost.ShowTrophyScreen();
            return;
        default:
            return;
    }
}

// Returns the message for a locked choice, or null when it is open; with no player nothing is
// locked. Stages count from 0, so a furthest stage of 1 means the second stage was reached, which
// opens Duel, and 2 opens Demo.
const char* MainMenu::LockOf(int id) {
    PlayerInfo* player = mHost.CurrentPlayer();
    if (!player) return nullptr;
    switch (id) {
        case kDuel:
            return player->mFurthestStage < 1 ? kLockedDuel : nullptr;
        case kChallenge:
            return player->mAdventuresCompleted <= 0 ? kLockedChallenge : nullptr;
        case kDemo:
            return player->mFurthestStage < 2 ? kLockedDemo : nullptr;
        default:
            return nullptr;
    }
}

void MainMenu::ShowLockedLooks() {
    // On a sign the padlock hangs over the emblem, which sits 48 pixels in from the sign's left
    // end (the signs stand at the right of their pictures, 200 wide) and halfway down; on the
    // Demo button a small one sits at its right end.
    for (GlintButton* button : {mDuelButton, mChallengeButton, mDemoButton}) {
        Image* badge = LockOf(button->mId) ? SkinImage("IMAGE_LS_LOCK") : nullptr;
        // Tick calls this every time, so the rest runs only when a badge appears or goes. A lock
        // opened by new progress loses its badge without a separate call.
        if (badge == button->mLockBadge) continue;
        button->mLockBadge = badge;
        const bool sign = button != mDemoButton;
        // Size and place come from the button's size at this moment. A sign 230 wide gets its
        // badge at x 78; a Demo button 30 high gets a badge height of 18.
        button->mLockBadgeHeight = sign ? 0 : button->mHeight * 3 / 5;
        button->mLockAtX = sign ? button->mWidth - 200 + 48 : button->mWidth - 22;
        button->mLockAtY = button->mHeight / 2;
        Invalidate();
    }
}

void MainMenu::ShowLockedMessage(const std::string& text) {
    mHost.ShowLockedDialog(text);
}

// Switches the described item with a delay: calls that ask for a different item are only counted
// until kHoverDebounce of them have passed, and the next one makes the change. With a value of 3
// the fourth call would switch. The old item is kept so that Paint can fade between the two.
void MainMenu::SetHoverItem(int item) {
    if (item == mShownItem) return;
    if (mItemChangeCount++ < kHoverDebounce) return;
    mPreviousItem = mShownItem;
    mFadeCountdown = kFadeTicks;
    mShownItem = item;
    mItemChangeCount = 0;
    Invalidate();
}

// Returns 0 for nothing, 1 to 8 for the buttons and 9 to 11 for the trophy by rank. The order of
// the array must match the cases of DescriptionText, or buttons would show each other's text.
int MainMenu::ItemUnderPointer() {
    GlintButton* buttons[] = {mAdventureButton, mQuickPlayButton, mDuelButton,    mChallengeButton,
                              mDemoButton,      mReplaysButton,   mOptionsButton, mQuitButton};
    for (int i = 0; i < 8; ++i) {
        if (buttons[i]->mIsOver || buttons[i]->mIsDown) return i + 1;
    }
    if (mTrophyLevel >= 1 && mManager) {
        int x = mManager->mMouseX - mX, y = mManager->mMouseY - mY;
        if (x >= kTrophyX && x < kTrophyX + kTrophyWidth && y >= kTrophyY && y < kTrophyY + kTrophyHeight)
            return 8 + mTrophyLevel;
    }
    return 0;
}

void MainMenu::Tick() {
    Widget::Tick();
    struct Place {
        Widget* child;
        int x, y;
    };
    // Quit stands in the row of the text buttons under the scene, its middle on theirs: higher, it
    // would lie over the scene frame's corner.
    const int row = 554;
    // With Demo 40 high and Quit 60, the row's 554 becomes 544, which centres both on 574.
    const int quitY = row + (mDemoButton->mHeight - mQuitButton->mHeight) / 2;
    const Place places[] = {
        {mAdventureButton, 588, 27},  {mQuickPlayButton, 577, 172}, {mDuelButton, 577, 314},
        {mChallengeButton, 588, 456}, {mQuitButton, 7, quitY},      {mDemoButton, 108, row},
        {mOptionsButton, 264, row},   {mReplaysButton, 417, row},   {mUserLink, 315, 170}};
    for (const Place& place : places) place.child->MoveTo(place.x, place.y);

    ShowLockedLooks();
    // An open dialog freezes the described item, so the bubble does not change behind it.
    if (mHost.DialogCount() == 0 && mPointerMoved) SetHoverItem(ItemUnderPointer());
    if (mSettleCountdown != 0) --mSettleCountdown;
    if (mFadeCountdown > 0) {
        --mFadeCountdown;
        Invalidate();
    }
    // The link refers to the name in the welcome text, so it needs a player and item 0, the one
    // with the welcome.
    bool showLink = mHost.CurrentPlayer() != nullptr && mShownItem == 0;
    if (showLink != mUserLink->mVisible) {
        mUserLink->SetShown(showLink);
        Invalidate();
    }
    // The counter turns the glow, which Paint rotates only in 3D; without 3D or while the host is
    // inactive it stands still and asks for no repaint.
    if (gToviApp && gToviApp->Is3DAccelerated() && mHost.IsActive()) {
        ++mGlowCounter;
        Invalidate();
    }
}

void MainMenu::Paint(Graphics* g) {
    if (Image* back = Res("IMAGE_MM_BACKGROUND")) g->DrawImage(back, 15, 11);
    if (Image* glow = Res("IMAGE_SUNGLOW")) {
        // A count is 0.05 degrees, so 7200 counts make a full turn.
        if (g->mIs3D)
            g->DrawImageRotated(glow, kGlowX, kGlowY, 0.05 * mGlowCounter * kPi / 180, 394, 383);
        else
            g->DrawImage(glow, kGlowX, kGlowY);
    }
    if (Image* sun = Res("IMAGE_MM_BLANKSUN")) g->DrawImage(sun, kGlowX + 319, kGlowY + 307);
    if (Image* fore = Res("IMAGE_MM_FOREGROUND")) g->DrawImage(fore, 15, mHeight - fore->GetHeight() - 60);
    if (Image* mascot = Res("IMAGE_MM_HODAR")) g->DrawImage(mascot, 15, 130);

    if (mFadeCountdown == 0) {
        DrawDescription(g, mShownItem, 255, true);
    } else {
        // As v falls toward 0, the new text gains the alpha that the old one loses. Only the first
        // call draws the bubble, as a second one would cover the new text.
        int v = mFadeCountdown * 255 / kFadeTicks;
        DrawDescription(g, mShownItem, 255 - v, true);
        DrawDescription(g, mPreviousItem, v, false);
    }
    if (mTrophyLevel >= 1) {
        if (Image* trophies = Res("IMAGE_MM_TROPHIES"))
            g->DrawImageCellIndex(trophies, 312, 181, std::clamp(mTrophyLevel - 1, 0, 2));
    }
    // The frame pieces come last so that they cover the edges of the scene.
    if (Image* left = Res("IMAGE_MM_LEFT")) g->DrawImage(left, 0, 0);
    if (Image* top = Res("IMAGE_MM_TOP")) g->DrawImage(top, 46, 0);
    if (Image* right = Res("IMAGE_MM_RIGHT")) g->DrawImage(right, mWidth - right->GetWidth(), 0);
    if (Image* bottom = Res("IMAGE_MM_BOTTOM")) g->DrawImage(bottom, 64, mHeight - bottom->GetHeight());
}

// Adds mX and mY, unlike the rectangle from DescriptionBlock, which is relative to the menu.
Rect MainMenu::BubbleBounds() {
    Image* bubble = Res("IMAGE_MM_SPEECHBUBBLE");
    return bubble ? Rect(mX + kPanelX, mY + kBubbleY, bubble->GetWidth(), bubble->GetHeight()) : Rect();
}

std::string MainMenu::DescriptionText(int item) {
    PlayerInfo* player = mHost.CurrentPlayer();
    switch (item) {
        case 1: {
            if (player && player->mAdventureStage == -1 && player->mAdventuresCompleted == 0)
                return "New to Zubo?\nClick here to start your adventure!";
            int stage = player ? player->mAdventureStage : 0;
            int level = player ? player->mAdventureLevel : 0;
            // Stage and level are stored from 0 and shown from 1: stage 2 with level 3 reads 3-4,
            // while stage 0 with level 0 counts as a new adventure.
            if (stage <= 0 && level <= 0) return "Start a new Adventure!\nCan you get a high score?";
            char text[80];
            std::snprintf(text, sizeof text, "Continue your adventure on stage %d-%d!", stage + 1, level + 1);
            return text;
        }
        case 2:
            return "Play individual levels that you have unlocked in Adventure!";
        case 3:
            return "Play against a friend or the computer in this two player mode!";
        case 4:
            return "Complete all of these extra difficult challenges to become a Zubo Grand Master!";
        case 5:
            return "Watch the Zubo Masters play and see if you can learn their tricks!";
        case 6:
            return "View instant replays that you've saved!";
        case 7:
            return "Set options like sound volume and colorblind mode.\nHelp is also available here.";
        case 8:
            return "See you again soon!";
        case 9:
            return "This trophy is awarded for beating adventure!";
        case 10:
            return "This trophy is awarded for beating all of the challenges!";
        case 11:
            return "This trophy is awarded for beating all of the challenges and clearing all of the levels!";
        default:
            return "";
    }
}

std::string MainMenu::WelcomeLine() {
    PlayerInfo* player = mHost.CurrentPlayer();
    return player && player->mAdventureStage < 0 ? "Welcome to Zubo," : "Welcome Back,";
}

// Measures the text as DrawDescription lays it out, so fonts, width and line spacing must stay in
// step between the two. An item's block 150 wide and 40 high lands at x 336, y 121. Item 0 needs a
// player with a name.
Rect MainMenu::DescriptionBlock(int item) {
    PlayerInfo* player = mHost.CurrentPlayer();
    Graphics measure;
    if (item > 0) {
        Font* font = ResFont("FONT_SPEECHBUBBLE");
        if (!font) return Rect();
        measure.SetFont(font);
        int widest = 0;
        const uint8_t markup = measure.mWriteColoredString;
        measure.mWriteColoredString = 1;
        const int height =
            measure.MeasureWrappedTextHeight(kTextWidth, DescriptionText(item), kLineSpacing, &widest);
        measure.mWriteColoredString = markup;
        return Rect(kTextX + (kTextWidth - widest) / 2, kTextY + (kTextHeight - height) / 2, widest, height);
    }
    Font* font = ResFont("FONT_OVERLOAD16");
    if (!font || !player || player->mName.empty()) return Rect();
    const int widest = std::max(font->MeasureText(WelcomeLine()), font->MeasureText(player->mName + "!"));
    // Two lines, the first with its baseline 15 below the box's top plus the font's height.
    const int top = kTextY + 15 + font->GetHeight() - font->GetAscent();
    return Rect(kTextX + (kTextWidth - widest) / 2, top, widest, 2 * font->GetHeight());
}

// Draws one item's text at the given alpha; item 0 is the welcome with the player's name. During a
// fade Paint calls it twice, with withBubble false for the outgoing text.
void MainMenu::DrawDescription(Graphics* g, int item, int alpha, bool withBubble) {
    PlayerInfo* player = mHost.CurrentPlayer();
    const bool named = player && !player->mName.empty();
    if (withBubble && (named || item > 0)) {
        if (Image* bubble = Res("IMAGE_MM_SPEECHBUBBLE")) g->DrawImage(bubble, kPanelX, kBubbleY);
    }
    if (item > 0) {
        Font* font = ResFont("FONT_SPEECHBUBBLE");
        if (!font) return;
        g->SetFont(font);
        g->SetColor(TextColor(alpha));
        const Rect block = DescriptionBlock(item);
        // Only the block's top is used. The width stays kTextWidth, the one it was measured with,
        // so the lines break at the same places.
        DrawWrappedText(g, Rect(kTextX, block.mY, kTextWidth, kTextHeight), DescriptionText(item),
                        kLineSpacing, 0);
        return;
    }
    if (!named) return;
    Font* font = ResFont("FONT_OVERLOAD16");
    if (!font) return;
    g->SetFont(font);
    g->SetColor(TextColor(alpha));
    const std::string welcome = WelcomeLine();
    int y = kTextY + 15 + font->GetHeight();
    g->DrawText(welcome, kTextX + (kTextWidth - font->MeasureText(welcome)) / 2, y);
    const std::string name = player->mName + "!";
    g->DrawText(name, kTextX + (kTextWidth - font->MeasureText(name)) / 2, y + font->GetHeight());
}

void MainMenu::OnChar(char ch) {
    // Progress keys for testing the game's stages; they need the developer switch.
    if (!mHost.DeveloperKeysOn()) return;
    PlayerInfo* player = mHost.CurrentPlayer();
    if (ch == 'u') {
        mHost.UnlockAllStages();
        RefreshProgress();
    } else if (ch == 'l') {
        mHost.ResetPlayerProgress();
        RefreshProgress();
    } else if (ch == 's') {
        mHost.ShowStoryScreen();
    } else if (player && ((ch >= '0' && ch <= '9') || ch == 'e' || ch == 'E')) {
        // Keys 1 to 9 give 0 to 8, 0 gives 9 and e gives 10. Pressing 3 and then 2 sets stage 2
        // and level 1, shown as 3-2; a level is capped at 4, as a stage has five.
        int value = (ch == 'e' || ch == 'E') ? 10 : ch == '0' ? 9 : ch - '1';
        if (sDigitSetsStage)
            player->mAdventureStage = value;
        else
            player->mAdventureLevel = std::min(value, 4);
        sDigitSetsStage = !sDigitSetsStage;
        // The furthest point follows the new one, so locks can close again as well as open; once
        // the adventure has been completed the furthest stage is set to 10 instead.
        player->mFurthestStage = player->mAdventuresCompleted > 0 ? 10 : player->mAdventureStage;
        player->mFurthestLevel = player->mAdventureLevel;
        player->mChanged = true;
        // Needed because the Adventure button starts from the copies of stage and level that
        // RefreshProgress takes.
        RefreshProgress();
    }
}

}  // namespace Tovi
