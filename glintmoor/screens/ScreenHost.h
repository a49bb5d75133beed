#pragma once

#include <string>

namespace Tovi {

class HighScoreMgr;
class MemoryImage;
class PlayerInfo;
class StageMgr;
class TrophyMgr;

// What the screens between levels (adventure, story, level picker, challenges and help) need
// from the game's application: the current profile and position, the tables, and the places
// their buttons lead to.
class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The current profile; none while no player is named.
    virtual PlayerInfo* CurrentPlayer() = 0;
    virtual int GameMode() = 0;
    virtual void SetGameMode(int mode) = 0;
    virtual void SetCurrentLevel(int stage, int level) = 0;
    virtual int CurrentChallengeId() = 0;
    virtual void SetCurrentChallengeId(int id) = 0;
    virtual bool IsActive() = 0;
    // The developer switch (Ctrl+Alt+D).
    virtual bool DeveloperKeysOn() = 0;
    virtual bool IsDialogOpen(int id) = 0;

    virtual HighScoreMgr& HighScores() = 0;
    virtual StageMgr& Stages() = 0;
    // The challenge table; none when it could not be read.
    virtual TrophyMgr* Trophies() = 0;
    // Reads the stage table again; false (reported by the application) when it failed.
    virtual bool ReloadStages() = 0;
    virtual bool ReloadTrophies() = 0;

    // A decoded image file for the caller to own; none when it cannot be read.
    virtual MemoryImage* LoadScreenImage(const std::string& path) = 0;
    virtual bool EraseFile(const std::string& path) = 0;
    // The closing picture of the story, which the loading thread leaves out: loaded on demand
    // and freed again.
    virtual void LoadClosingPicture() = 0;
    virtual void FreeClosingPicture() = 0;
    // Writes the thumbnail of the level at (stage, level) by starting it on a board of its own.
    virtual void MakeLevelThumbnail(int stage, int level) = 0;

    // The character shown by the character figures.
    virtual int CurrentCharacter() = 0;
    virtual void SelectCharacter(int character) = 0;

    virtual void ShowMainMenu() = 0;
    virtual void StartAdventure() = 0;
    // The board, with its level started at once when startLevel is set.
    virtual void ShowBoard(bool startLevel) = 0;
    // The level picker; an instant one replaces the shown screens without a slide.
    virtual void ShowLevelScreen(bool instant) = 0;
    virtual void ShowTrophyScreen() = 0;
    // The saved game of the current mode: true when it was offered or resumed.
    virtual bool AskContinueSavedGame(bool offerRestart) = 0;
    // Asks "Restart Adventure?"; on yes the profile's adventure restarts and the adventure
    // screen plays on.
    virtual void ConfirmRestartAdventure() = 0;
    virtual void LeaveHelpScreen() = 0;
    virtual void UnlockAllStages() = 0;
    virtual void ResetPlayerProgress() = 0;
};

}  // namespace Tovi
