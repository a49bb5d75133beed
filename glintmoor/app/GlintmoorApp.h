#pragma once
#include <memory>
#include <string>

#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/screens/AppDialogHost.h"
#include "glintmoor/screens/LoadingScreenHost.h"
#include "glintmoor/screens/MainMenuHost.h"
#include "glintmoor/screens/WidgetMover.h"
#include "tovi/app/ToviApp.h"

namespace Tovi {

class GlintDialog;
class MainMenu;
class PlayStats;

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class GlintmoorApp : public ToviApp,
                     public GameServices,
                     public LoadingScreenHost,
                     public MainMenuHost,
                     public AppDialogHost {
public:
    // The resource groups that the loading thread loads, in this order.
    static constexpr const char* kLoadingGroups[] = {"LoadingThread", "Game",      "MainMenu", "LevelSelect",
                                                     "Help",          "Interface", "IP",       "Dialog",
                                                     "Character",     "LuckySpin"};
    static constexpr int kSongCount = 11;

    GlintmoorApp();
    ~GlintmoorApp() override;

    // Starts the framework, then reads the content manifest and loads the
    // groups the loading screen needs; content that cannot be read is a
    // fatal error: its message is shown and the program ends non-zero.
    void Init() override;
    void LoadingThreadBody() override;
    // The furthest stage and level reached: the larger pair of the stored and the current one.
    // The current player's name too.
    void LoadSettings() override;
    // Nothing of the game's is written in a screen-saver run.
    void SaveSettings() override;
    // "-replay" names a replay file to play once loading has completed.
    void HandleCommandLineParam(const std::string& name, const std::string& value) override;
    // A second copy started with a replay leaves its name in the player's folder for the running
    // copy, wakes that copy and ends with exit code 0.
    bool HandleAlreadyRunning() override;
    // The running copy takes a replay handed over by a second copy, then comes to the front.
    void HandleInstanceNotify(uint64_t wParam, int64_t lParam) override;

    // Shows the loading screen over the whole window.
    void ShowLoadingScreen();
    // Slides a screen off; a direction other than 0 becomes the one that the
    // next screen slides in by. Nothing for a null widget.
    void SlideOut(Widget* widget, int direction, bool remove);
    // Slides a screen in the way the last screen left; with no slide yet it
    // shows where it stands. The time spent building the screen is not
    // caught up, so that the slide is not skipped.
    void SlideIn(Widget* widget);
    void UpdateApp() override;
    // Takes the loading screen away and frees its images.
    void RemoveLoadingScreen();

    // The game's services: resources by name from the loaded groups.
    Board* GetBoard() override { return nullptr; }
    ImageMgr* GetImageMgr() override { return nullptr; }
    PlayFieldImages* GetPlayFieldImages() override { return &mPlayFieldImages; }
    Rect GetPlayFieldRect() override { return Rect(); }
    Point GetMousePosition() override;
    void SetTitle(const std::string& title, const std::string& utf8Caption) override;
    Image* ResourceImage(const std::string& resourceName) override;
    Font* ResourceFont(const std::string& resourceName) override;
    int SoundId(const std::string& resourceName) override;

    // The loading screen's view of the loading thread.
    int LoadedCount() override { return mLoadingDone; }
    int LoadingTotal() override { return mLoadingTotal; }
    bool IsLoadingComplete() override { return mLoadingFinished; }
    bool IsScreenSaverRun() override { return mScreenSaverMode; }
    bool HasPendingReplay() override { return !mPendingReplayFile.empty(); }
    // Where the run goes after loading; the game's screens fill these in.
    void PlayPendingReplay() override {}
    // The file through which a second copy hands its replay over.
    static std::string HandOverFile();
    void StartScreenSaverGame() override {}
    void OnPlayChosen(LoadingScreen& screen, bool ctrl, bool keyH, bool keyD, bool keyA) override;

    // The hub screen; when it is already shown the other screens are closed
    // and it gets the focus.
    void ShowMainMenu();
    // Removes the screens (and with the board, the board) that are not
    // sliding off on their own.
    void CloseAllScreens(bool removeBoard);
    // Detaches and deletes a screen after the event being handled; nothing
    // for null or for a screen sliding off to be removed.
    void RemoveScreen(Widget* widget);

    // The main menu's view of the application.
    PlayerInfo* CurrentPlayer() override { return mCurrentPlayer; }
    int GameMode() override { return mGameMode; }
    void SetGameMode(int mode) override { mGameMode = mode; }
    int CurrentStage() override { return mCurrentStage; }
    int CurrentLevel() override { return mCurrentLevel; }
    void SetCurrentLevel(int stage, int level) override;
    void PickRandomReachedLevel() override;
    int ChallengeCount() override;
    int LevelCount() override;
    int DialogCount() override { return GetDialogCount(); }
    bool IsActive() override { return mActive; }
    bool DeveloperKeysOn() override { return mDebugKeysEnabled; }
    void ShowLockedDialog(const std::string& text) override;
    void PlayButtonSound() override;
    // Screens and dialogs that later parts of the game provide; until then
    // these stay where they are.
    // The adventure at the player's position, with a story page first when
    // one is due.
    void StartAdventure() override;
    // Moves the adventure position by a number of levels across stages and
    // records the furthest progress.
    void StepAdventureLevel(int levels);
    // The level at the current stage and level; null when either is missing.
    LevelInfo* GetCurrentLevelInfo();
    int GetFurthestLevelIndex();
    int GetCurrentLevelIndex() { return mCurrentLevel + mCurrentStage * PlayerInfo::kLevelsPerStage; }
    bool IsAtFurthestLevel();
    void ShowAdventureScreen() override {}
    void ShowLevelScreen() override {}
    void ShowTrophyScreen() override {}
    void ShowStoryScreen() override {}
    void ShowHelpScreen(int, int) override {}
    void ShowBoard(bool) override {}
    static constexpr int kMostAdventuresCompleted = 1000000;
    void ShowReplayBrowser() override {}
    bool AskContinueSavedGame(bool) override { return false; }
    void UnlockAllStages() override;
    void ResetPlayerProgress() override;

    // The application's dialogs and the one dispatcher of their results (GlintmoorAppDialogs.cpp).
    enum DialogId {
        kCharacterDialog = 1,
        kDeleteUserDialog = 2,
        kLeaveGameDialog = 4,
        kQuitDialog = 5,
        kRestartDialog = 6,
        kRestartAdventureDialog = 7,
        kNewUserDialog = 8,
        kEnterYourNameDialog = 9,
        kDuelRulesDialog = 11,
        kEnterNameDialog = 13,
        kOptionsDialog = 16,
        kRenameUserDialog = 17,
        kRenameConflictDialog = 18,
        kUserDialog = 21,
        kNoticeDialog = 24,
        kReplayLoadErrorDialog = 31,
    };
    // Every dialog the framework makes is one of the game's look, placed like the game's dialogs.
    Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                       const std::string& footer, int buttonMode) override;
    GlintDialog* PopUpDialog(int id, bool modal, const std::string& header, const std::string& lines,
                             const std::string& footer, int buttonMode) override;
    Dialog* CloseDialog(int id) override;
    void ConfirmQuit() override;
    void ConfirmRestartAdventure();
    void ConfirmDeleteUser(const std::string& name) override;
    // Restart the level or the challenge, or pick a new level (by the game mode); y above 0 puts
    // the question there. With nothing to save in the other modes it restarts at once.
    void ConfirmRestart(int y) override;
    // Asks only while a shot of a game that will be saved was fired and the player has seen the
    // question fewer than three times; otherwise leaves at once.
    void AskLeaveGame() override;
    void ShowOptionsDialog() override;
    void ShowUserDialog() override;
    void ShowNewUserDialog() override;
    void ShowRenameUserDialog(const std::string& name) override;
    // Acts on the release of a dialog's yes (1000) or other button by the dialog's id; a dialog
    // that is not in the table closes.
    void OnDialogButtonRelease(int dialogId, int buttonId) override;
    void QuitDialogClosed(bool yes);
    void RestartAdventureDialogClosed(bool yes);
    void RestartDialogClosed(bool yes);
    void LeaveGameDialogClosed(bool yes);
    void EnterNameDialogClosed();
    void NameErrorDialogClosed(int id);
    // With the options dialog open: apply its screen, cursor, 3D and colour-blind choices (when
    // asked), close it (sliding or at once) and let the board run again.
    void ApplyOptions(bool apply, bool slide) override;
    void UserDialogClosed(bool yes) override;
    void DeleteUserDialogClosed(bool yes);
    void NewUserDialogClosed(bool yes);
    void RenameUserDialogClosed(bool yes);
    ProfileMgr& GetProfileMgr() override { return mProfileMgr; }
    void SetLoadingStartCountdown(int ticks) override;
    void FocusMainMenu() override;
    bool IsMainMenuShown() override { return mMainMenu != nullptr; }
    // Leaves the game for the main menu.
    virtual void LeaveGame();
    // The play field's colour-blind look; true when it changed.
    bool SetColourBlindMode(bool on);
    // The furthest stage and level reached on this machine take in the current player's.
    void RaiseMachineProgress();

    // The board's side of the dialogs' results. Until the board is built these answer as if no
    // board exists; the board fills them in.
    virtual bool HasBoard() { return GetBoard() != nullptr; }
    virtual bool BoardHasGameToSave() { return false; }
    virtual bool BoardHasFiredShot() { return false; }
    virtual void SetBoardPaused(bool) {}
    virtual void StartBoardLevel() {}
    // Quick play and duel: the game is given up (no saved game when the board goes) and the
    // level's statistics are committed.
    virtual void AbandonBoardGame() {}
    // The challenge starts again from its first level.
    virtual void ResetBoardChallenge() {}
    // The board runs on once the duel rules notice is closed.
    virtual void ReleaseBoardNoticeHold() {}
    virtual void SetBoardHighScoreName(const std::string&) {}
    virtual void RebuildBoardBrickImages() {}
    // After a notice over the board: unpaused, focused, and the next replay file offered while
    // replay files are being viewed.
    virtual void ResumeBoardAfterNotice() {}
    // A confirmed adventure restart: the adventure screen, when shown, plays or continues.
    virtual void AdventureRestarted() {}
    // The installation's play statistics; none until they are kept.
    virtual PlayStats* GetUserStats() { return nullptr; }

    LoadingScreen* mLoadingScreen = nullptr;
    MainMenu* mMainMenu = nullptr;
    int mGameMode = 1;
    int mCurrentStage = 0;
    int mCurrentLevel = 0;
    WidgetMover mWidgetMover;
    int mLastSlideDirection = 0;

protected:
    // Deletes the screens still sliding off.
    void BeforeShutdown() override;
    // Loads one group step by step and extracts its ids; false on an error
    // (shown) or when shut-down was asked for (nothing shown).
    bool LoadGroupStepwise(const std::string& group);
    // Makes the play field's brick, peg and glow images from the loaded ones.
    virtual void PreparePlayFieldImages();

    // Reads the stages, the high scores and the players, and selects the current player: the
    // one named in the settings, else the first. A file that cannot be read is reported and the
    // run goes on without it.
    void LoadDataFiles();

public:
    int mMaxStage = 1;
    int mMaxLevel = 5;
    std::string mPendingReplayFile;
    std::string mCurUserName;
    StageMgr mStageMgr;
    HighScoreMgr mHighScoreMgr;
    ProfileMgr mProfileMgr;
    PlayerInfo* mCurrentPlayer = nullptr;  // owned by the profile list

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{*this};
    PlayFieldImages mPlayFieldImages;
};

}  // namespace Tovi
