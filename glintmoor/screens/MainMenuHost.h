#pragma once

#include <string>

namespace Tovi {

class PlayerInfo;

// What the main menu needs from the game's application: the current profile
// and game position, the tables' sizes, and the screens that the menu's
// choices lead to.
class MainMenuHost {
public:
    virtual ~MainMenuHost() = default;

    // The current profile; none while no player is named.
    virtual PlayerInfo* CurrentPlayer() = 0;
    virtual int GameMode() = 0;
    virtual void SetGameMode(int mode) = 0;
    virtual int CurrentStage() = 0;
    virtual int CurrentLevel() = 0;
    virtual void SetCurrentLevel(int stage, int level) = 0;
    // Replaces the current stage and level by a random other level the profile
    // has reached; they stay as they are when there is none.
    virtual void PickRandomReachedLevel() = 0;
    virtual int ChallengeCount() = 0;
    virtual int LevelCount() = 0;
    virtual int DialogCount() = 0;
    virtual bool IsActive() = 0;
    // The developer switch (Ctrl+Alt+D).
    virtual bool DeveloperKeysOn() = 0;

    virtual void StartAdventure() = 0;
    virtual void ShowAdventureScreen() = 0;
    // The level picker; an instant one replaces the shown screens without a slide.
    virtual void ShowLevelScreen(bool instant) = 0;
    virtual void ShowTrophyScreen() = 0;
    virtual void ShowStoryScreen() = 0;
    // The help screen over what is shown; with startsGame its OK starts the game's level.
    virtual void ShowHelpScreen(bool startsGame, bool fromGame) = 0;
    // The board, with its level started at once when startLevel is set.
    virtual void ShowBoard(bool startLevel) = 0;
    virtual void ShowReplayBrowser() = 0;
    virtual void ShowOptionsDialog() = 0;
    virtual void ShowUserDialog() = 0;
    virtual void ConfirmQuit() = 0;
    // The saved game of the current mode: true when it was offered or resumed.
    virtual bool AskContinueSavedGame(bool offerRestart) = 0;
    virtual void ShowLockedDialog(const std::string& text) = 0;
    virtual void UnlockAllStages() = 0;
    virtual void ResetPlayerProgress() = 0;
    virtual void PlayButtonSound() = 0;
};

}  // namespace Tovi
