#pragma once
#include <memory>
#include <string>

#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/screens/LoadingScreenHost.h"
#include "glintmoor/screens/MainMenuHost.h"
#include "glintmoor/screens/ScreenHost.h"
#include "glintmoor/screens/WidgetMover.h"
#include "tovi/app/ToviApp.h"

namespace Tovi {

class AdventureScreen;
class HelpScreen;
class LevelScreen;
class MainMenu;
class StoryScreen;
class TrophyScreen;

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class GlintmoorApp : public ToviApp,
                     public GameServices,
                     public LoadingScreenHost,
                     public MainMenuHost,
                     public ScreenHost {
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
    void ShowAdventureScreen() override;
    void ShowLevelScreen() override;
    void ShowTrophyScreen() override;
    void ShowStoryScreen() override;
    // The help screen over whatever is shown; returnTarget says where OK leads back to.
    void ShowHelpScreen(int returnTarget, int helpFlag) override;
    void LeaveHelpScreen() override;
    // The screens' view of the application.
    int CurrentChallengeId() override { return mCurrentChallengeId; }
    void SetCurrentChallengeId(int id) override { mCurrentChallengeId = id; }
    bool IsDialogOpen(int id) override { return GetDialog(id) != nullptr; }
    HighScoreMgr& HighScores() override { return mHighScoreMgr; }
    StageMgr& Stages() override { return mStageMgr; }
    TrophyMgr* Trophies() override { return &mTrophyMgr; }
    bool ReloadStages() override;
    bool ReloadTrophies() override;
    MemoryImage* LoadScreenImage(const std::string& path) override;
    bool EraseFile(const std::string& path) override { return ToviApp::EraseFile(path); }
    void LoadClosingPicture() override;
    void FreeClosingPicture() override;
    // Starts the level on a board of its own, which writes the missing thumbnail; the board
    // fills this in.
    void MakeLevelThumbnail(int, int) override {}
    int CurrentCharacter() override { return mSelectedCharacter; }
    void SelectCharacter(int character) override { mSelectedCharacter = character; }
    // The "Restart Adventure?" question belongs to the application's dialogs.
    void ConfirmRestartAdventure() override {}
    void ShowBoard(bool) override {}
    static constexpr int kMostAdventuresCompleted = 1000000;
    void ShowReplayBrowser() override {}
    void ShowOptionsDialog() override {}
    void ShowUserDialog() override {}
    virtual void ShowNewUserDialog() {}
    void ConfirmQuit() override {}
    bool AskContinueSavedGame(bool) override { return false; }
    void UnlockAllStages() override;
    void ResetPlayerProgress() override;

    LoadingScreen* mLoadingScreen = nullptr;
    MainMenu* mMainMenu = nullptr;
    AdventureScreen* mAdventureScreen = nullptr;
    StoryScreen* mStoryScreen = nullptr;
    LevelScreen* mLevelScreen = nullptr;
    TrophyScreen* mTrophyScreen = nullptr;
    HelpScreen* mHelpScreen = nullptr;
    int mHelpReturnTarget = 0;
    int mCurrentChallengeId = 0;
    int mSelectedCharacter = 0;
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
    // The place of a character in "characters/characters.cfg" by name (letter case ignored), or -1.
    static int FindCharacterByName(const std::string& name);
    // Closes the other screens and shows a new screen of that kind over the whole window,
    // sliding in; slot keeps it.
    template <typename Screen>
    void ShowInPlace(Screen*& slot);

public:
    int mMaxStage = 1;
    int mMaxLevel = 5;
    std::string mPendingReplayFile;
    std::string mCurUserName;
    StageMgr mStageMgr;
    HighScoreMgr mHighScoreMgr;
    ProfileMgr mProfileMgr;
    TrophyMgr mTrophyMgr{&GlintmoorApp::FindCharacterByName};
    PlayerInfo* mCurrentPlayer = nullptr;  // owned by the profile list

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{*this};
    PlayFieldImages mPlayFieldImages;
};

}  // namespace Tovi
