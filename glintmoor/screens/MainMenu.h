#pragma once

#include <string>

#include "tovi/widgets/ButtonListener.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

class GlintButton;
class HyperlinkWidget;
class MainMenuHost;

// The hub screen: four picture buttons start the game modes, four text
// buttons lead to replays, options, the demonstration and quitting, a link
// opens the player roster, a speech bubble describes what the pointer rests on
// and trophies show how far the current profile has come.
class MainMenu : public Widget, public ButtonListener {
public:
    enum ButtonId {
        kAdventure = 0,
        kQuickPlay = 1,
        kDuel = 2,
        kChallenge = 3,
        kReplays = 4,
        kOptions = 5,
        kDemo = 6,
        kQuit = 7,
        kUserLink = 8,
    };
    static constexpr int kFadeTicks = 15;
    static constexpr int kHoverDebounce = 15;
    static constexpr int kSettleTicks = 10;

    static const char* const kLockedDuel;
    static const char* const kLockedDemo;
    static const char* const kLockedChallenge;

    explicit MainMenu(MainMenuHost& host);
    ~MainMenu() override;

    // Re-reads the current profile into the menu.
    void RefreshProgress();
    // Starts the current game mode or shows its lock.
    void LaunchGameMode();
    void ShowLockedMessage(const std::string& text);
    // The lock message of a button whose choice the current profile cannot open yet; null when it
    // is open (always without a profile).
    const char* LockOf(int id);
    // The Ctrl shortcuts, with the developer switch on; true when the click was taken.
    bool HandleCtrlClick(int id);
    // The game mode a mode's button starts (GameModes); the level mode for any other button.
    static int ModeOfButton(int id);
    // The current stage := the stage the level picker showed last (0 when out
    // of range), the level 0; nothing without a profile.
    static void SelectLevelScreenStage(MainMenuHost& host);
    void SelectLevelScreenStage() { SelectLevelScreenStage(mHost); }
    // Changes the described item on the 16th tick that differs from it.
    void SetHoverItem(int item);
    // The description of an item; empty for none.
    std::string DescriptionText(int item);
    // Where the mascot's speech bubble is drawn, in the manager's coordinates.
    Rect BubbleBounds();
    // The rectangle the words of an item's description cover (item 0: the welcome), in the menu's
    // coordinates; empty when there are none.
    Rect DescriptionBlock(int item);
    void DrawDescription(Graphics* g, int item, int alpha, bool withBubble);

    void Tick() override;
    void Paint(Graphics* g) override;
    void SetBounds(int x, int y, int width, int height) override;
    void OnChar(char ch) override;
    void OnMouseMove(int x, int y) override;
    void OnButtonRelease(int id) override;

    GlintButton* mAdventureButton = nullptr;
    GlintButton* mQuickPlayButton = nullptr;
    GlintButton* mDuelButton = nullptr;
    GlintButton* mChallengeButton = nullptr;
    GlintButton* mDemoButton = nullptr;
    GlintButton* mReplaysButton = nullptr;
    GlintButton* mOptionsButton = nullptr;
    GlintButton* mQuitButton = nullptr;
    HyperlinkWidget* mUserLink = nullptr;

    int mAdventureStage = 0;
    int mAdventureLevel = 0;
    bool mQuickStart = false;
    bool mPointerMoved = false;
    int mSettleCountdown = 0;
    int mTrophyLevel = 0;
    int mShownItem = 0;
    int mFadeCountdown = 0;
    int mPreviousItem = 0;
    int mItemChangeCount = 0;
    int mGlowCounter = 0;

    // Digits set the adventure stage, then the level, in turn.
    static bool sDigitSetsStage;

private:
    bool CtrlHeld();
    std::string WelcomeLine();
    // Duel and Challenge signs not open yet are drawn dimmed under a padlock, Demo with one.
    void ShowLockedLooks();
    // The item under the pointer: a button, the trophies, or 0.
    int ItemUnderPointer();

    MainMenuHost& mHost;
};

}  // namespace Tovi
