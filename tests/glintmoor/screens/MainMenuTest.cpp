/*
 * Checks the main menu: which screen a game mode opens, the saved game offer, the demo's lock, the
 * trophy level, the delayed change of the shown item and the developer keys. The fake host answers
 * the menu from plain fields that a test sets, and appends words to one log for the screens and
 * actions asked for. A single comparison of that log therefore proves both the order of the logged
 * calls and that there were no others.
 */
#include <gtest/gtest.h>

#include <string>

#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/screens/GlintButton.h"
#include "glintmoor/screens/MainMenu.h"
#include "glintmoor/screens/MainMenuHost.h"

using namespace Tovi;

namespace {

// Records where the menu sends the player.
class FakeHost : public MainMenuHost {
public:
    PlayerInfo* CurrentPlayer() override { return player; }
    int GameMode() override { return mode; }
    void SetGameMode(int m) override { mode = m; }
    int CurrentStage() override { return stage; }
    int CurrentLevel() override { return level; }
    void SetCurrentLevel(int s, int l) override { stage = s, level = l; }
    void PickRandomReachedLevel() override { calls += "random "; }
    // Totals small enough for the trophy test to reach by hand: three challenges and two levels.
    int ChallengeCount() override { return 3; }
    int LevelCount() override { return 2; }
    int DialogCount() override { return dialogs; }
    bool IsActive() override { return true; }
    bool DeveloperKeysOn() override { return developer; }
    void StartAdventure() override { calls += "adventure "; }
    void ShowAdventureScreen() override { calls += "adventure-screen "; }
    void ShowLevelScreen(bool) override { calls += "levels "; }
    void ShowTrophyScreen() override { calls += "trophies "; }
    void ShowStoryScreen() override { calls += "story "; }
    void ShowHelpScreen(bool, bool) override { calls += "help "; }
    void ShowBoard(bool start) override { calls += start ? "board " : "board-idle "; }
    void ShowReplayBrowser() override { calls += "replays "; }
    void ShowOptionsDialog() override { calls += "options "; }
    void ShowUserDialog() override { calls += "users "; }
    void ConfirmQuit() override { calls += "quit "; }
    // True means the offer has taken over, and the menu must then not launch the mode itself.
    bool AskContinueSavedGame(bool) override {
        calls += "offer ";
        return savedGame;
    }
    // The text goes to its own field, so a refused launch leaves the call log empty.
    void ShowLockedDialog(const std::string& text) override { locked = text; }
    void UnlockAllStages() override { calls += "unlock "; }
    void ResetPlayerProgress() override { calls += "reset "; }
    // Sounds stay out of the log, or the expected strings would have to list them too.
    void PlayButtonSound() override {}

    PlayerInfo* player = nullptr;
    int mode = 0, stage = 0, level = 0, dialogs = 0;
    bool developer = true, savedGame = false;
    std::string calls, locked;
};

}  // namespace

TEST(MainMenu, LaunchGameModeFollowsTheModeTheProfileAndTheLocks) {
    // kNone is no profile at all. kNew has furthest stage 0, kOneStage has 1, and kFinished has 10
    // together with one completed adventure.
    enum Profile { kNone, kNew, kOneStage, kFinished };
    struct Case {
        int mode;
        Profile profile;
        bool quickStart;
        std::string calls;
        const char* locked;
    };
    // Without a profile nothing is locked. With one, mode 3 is refused at furthest stage 0 and
    // open at 1, while mode 4 is still refused at 1 and open to a finished profile. Quick start
    // replaces the level screen with a random level and the board, but needs a profile: mode 2
    // with kNone still shows the level screen. Mode 5 does nothing.
    const Case cases[] = {
        {1, kNone, false, "adventure ", ""},
        {1, kNew, false, "adventure ", ""},
        {1, kFinished, false, "adventure-screen ", ""},
        {2, kNew, false, "levels ", ""},
        {2, kNew, true, "random board ", ""},
        {2, kNone, true, "levels ", ""},
        {3, kNew, false, "", MainMenu::kLockedDuel},
        {3, kNone, false, "levels ", ""},
        {3, kOneStage, true, "random board ", ""},
        {4, kOneStage, false, "", MainMenu::kLockedChallenge},
        {4, kNone, false, "trophies ", ""},
        {4, kFinished, false, "trophies ", ""},
        {5, kFinished, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " profile " << c.profile);
        PlayerInfo player;
        player.mFurthestStage = c.profile == kNew ? 0 : c.profile == kOneStage ? 1 : 10;
        player.mAdventuresCompleted = c.profile == kFinished ? 1 : 0;
        FakeHost host;
        host.player = c.profile == kNone ? nullptr : &player;
        MainMenu menu(host);
        // The mode is set after the menu is built, so the launch has to read it from the host at
        // that moment.
        host.mode = c.mode;
        menu.mQuickStart = c.quickStart;
        menu.LaunchGameMode();
        EXPECT_EQ(host.calls, c.calls);
        EXPECT_EQ(host.locked, c.locked);
    }
}

TEST(MainMenu, ButtonsOfferTheSavedGameAndTheDemoNeedsTheSecondStage) {
    PlayerInfo player;
    player.mFurthestStage = 1;
    player.mAdventureStage = 1;
    player.mAdventureLevel = 3;
    FakeHost host;
    host.player = &player;
    MainMenu menu(host);

    // The button copies the profile's place, stage 1 and level 3, to the host and offers the saved
    // game. Only when the offer returns false does the adventure start.
    menu.OnButtonRelease(MainMenu::kAdventure);
    EXPECT_EQ(host.mode, 1);
    EXPECT_EQ(host.stage, 1);
    EXPECT_EQ(host.level, 3);
    EXPECT_EQ(host.calls, "offer adventure ");

    host.calls.clear();
    host.savedGame = true;  // the offer took over
    menu.OnButtonRelease(MainMenu::kQuickPlay);
    // The mode is already changed although the offer then stopped the launch.
    EXPECT_EQ(host.mode, 2);
    EXPECT_EQ(host.calls, "offer ");

    host.calls.clear();
    menu.OnButtonRelease(MainMenu::kDemo);
    EXPECT_EQ(host.locked, MainMenu::kLockedDemo);
    player.mFurthestStage = 2;
    // One stage further the demo starts, and the log shows that it goes straight to the board
    // without the saved game offer.
    menu.OnButtonRelease(MainMenu::kDemo);
    EXPECT_EQ(host.mode, 6);
    EXPECT_EQ(host.calls, "board ");
}

TEST(MainMenu, RefreshProgressRaisesTheTrophyLevelStepByStep) {
    PlayerInfo player;
    FakeHost host;
    host.player = &player;
    MainMenu menu(host);
    EXPECT_EQ(menu.mTrophyLevel, 0);
    EXPECT_EQ(menu.mAdventureStage, 0);  // -1, no adventure begun, reads as 0
    player.mAdventuresCompleted = 1;
    // Two of the three challenges do not count yet, so the completed adventure alone gives level
    // 1.
    player.mFinishedChallenges = {1, 2};
    menu.RefreshProgress();
    EXPECT_EQ(menu.mTrophyLevel, 1);
    player.mFinishedChallenges.insert(3);
    menu.RefreshProgress();
    EXPECT_EQ(menu.mTrophyLevel, 2);
    // The host reports only how many levels there are, so two made-up names reach its total of 2.
    player.mLevelsCleared = {"a", "b"};
    menu.RefreshProgress();
    EXPECT_EQ(menu.mTrophyLevel, 3);
}

TEST(MainMenu, TheShownItemChangesOnTheSixteenthDifferingTickAndNotWhileADialogIsOpen) {
    FakeHost host;
    MainMenu menu(host);
    // Fifteen calls are one short of the change, so a pointer that crosses an item in fewer ticks
    // does not switch what is shown.
    for (int i = 0; i < 15; ++i) menu.SetHoverItem(3);
    EXPECT_EQ(menu.mShownItem, 0);
    menu.SetHoverItem(3);
    EXPECT_EQ(menu.mShownItem, 3);
    EXPECT_EQ(menu.mPreviousItem, 0);
    EXPECT_EQ(menu.mFadeCountdown, MainMenu::kFadeTicks);

    // Ticks with the pointer settled over nothing, but a dialog open.
    menu.mPointerMoved = true;
    host.dialogs = 1;
    // Forty ticks are well past the sixteen a change needs, so it is the open dialog that keeps
    // item 3 shown. The fade still runs down to 0 in the meantime.
    for (int i = 0; i < 40; ++i) menu.Tick();
    EXPECT_EQ(menu.mShownItem, 3);
    EXPECT_EQ(menu.mFadeCountdown, 0);
    host.dialogs = 0;
    // With the dialog closed, sixteen ticks over nothing are enough to go back to item 0.
    for (int i = 0; i < 16; ++i) menu.Tick();
    EXPECT_EQ(menu.mShownItem, 0);
}

TEST(MainMenu, DigitKeysSetStageThenLevelOnlyWithTheDeveloperSwitch) {
    PlayerInfo player;
    FakeHost host;
    host.player = &player;
    host.developer = false;
    MainMenu menu(host);
    menu.OnChar('3');
    menu.OnChar('l');
    EXPECT_EQ(player.mAdventureStage, -1);
    EXPECT_EQ(host.calls, "");

    host.developer = true;
    // The first digit picks the stage and the second the level, typed from 1 and stored from 0: 3
    // then 2 gives stage 2, level 1. The furthest stage rises from its starting value to match,
    // and the menu's own copy of the stage is refreshed.
    menu.OnChar('3');
    menu.OnChar('2');
    EXPECT_EQ(player.mAdventureStage, 2);
    EXPECT_EQ(player.mAdventureLevel, 1);
    EXPECT_EQ(player.mFurthestStage, 2);
    EXPECT_EQ(menu.mAdventureStage, 2);
    // The pair before is complete, so e begins a new one and stands for stage index 10. The 7
    // gives level index 4 there, not 6.
    menu.OnChar('e');
    menu.OnChar('7');
    EXPECT_EQ(player.mAdventureStage, 10);
    EXPECT_EQ(player.mAdventureLevel, 4);
    // The log was empty until now and holds one word after this key, so the digits changed the
    // profile without any logged call.
    menu.OnChar('l');
    EXPECT_EQ(host.calls, "reset ");
}
