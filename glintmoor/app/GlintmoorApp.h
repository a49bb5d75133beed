#pragma once
#include <memory>
#include <string>

#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/screens/LoadingScreenHost.h"
#include "glintmoor/screens/MainMenuHost.h"
#include "glintmoor/screens/WidgetMover.h"
#include "tovi/app/ToviApp.h"

namespace Tovi {

class MainMenu;

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class GlintmoorApp : public ToviApp,
                     public GameServices,
                     public LoadingScreenHost,
                     public MainMenuHost,
                     public BoardHost {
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
    Board* GetBoard() override { return mBoard; }
    ImageMgr* GetImageMgr() override { return nullptr; }
    PlayFieldImages* GetPlayFieldImages() override { return &mPlayFieldImages; }
    Rect GetPlayFieldRect() override { return Rect(); }
    Point GetMousePosition() override;
    void SetTitle(const std::string& title, const std::string& utf8Caption) override;
    Image* ResourceImage(const std::string& resourceName) override;
    Font* ResourceFont(const std::string& resourceName) override;
    int SoundId(const std::string& resourceName) override;
    // The current board's sounds, objects and step count.
    void PlayBoardSound(int sound, int pitchShift, float pan, int delay, int repeatGap,
                        float volume) override;
    void AddBoardObject(PhysObj* object) override;
    void RemoveBoardObject(PhysObj* object) override;
    int BoardUpdateCount() override;

    // The board's view of the application (the dialog count, the developer switch, the screen-saver
    // run and the options dialog are the main menu's and the loading screen's as well).
    int UpdateCount() override { return mUpdateCount; }
    SoundManager* Sounds() override { return mSoundManager; }
    bool KeyHeld(int virtualKey) override;
    bool LeftButtonHeld() override;
    bool RightButtonHeld() override;
    Point MousePosition() override { return GetMousePosition(); }
    Board* CurrentBoard() override { return mBoard; }
    CharacterMgr* Characters() override { return &mCharacterMgr; }
    Widget* CreateImageButton(int id, ButtonListener* listener, const std::string& imageName,
                              bool stopFlashOnHover) override;
    D3DInterface* Device3D() override;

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
    void ShowOptionsDialog() override {}
    void ShowUserDialog() override {}
    virtual void ShowNewUserDialog() {}
    void ConfirmQuit() override {}
    bool AskContinueSavedGame(bool) override { return false; }
    void UnlockAllStages() override;
    void ResetPlayerProgress() override;

    LoadingScreen* mLoadingScreen = nullptr;
    MainMenu* mMainMenu = nullptr;
    // The board while one is shown; none until the game's screens make one.
    Board* mBoard = nullptr;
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

    // Reads the stages, the high scores, the characters and the players, and selects the current player: the
    // one named in the settings, else the first. A file that cannot be read is reported and the
    // run goes on without it.
    void LoadDataFiles();

public:
    int mMaxStage = 1;
    int mMaxLevel = 5;
    std::string mPendingReplayFile;
    std::string mCurUserName;
    StageMgr mStageMgr;
    // The characters, read at start-up and shared by every board.
    CharacterMgr mCharacterMgr;
    HighScoreMgr mHighScoreMgr;
    ProfileMgr mProfileMgr;
    PlayerInfo* mCurrentPlayer = nullptr;  // owned by the profile list

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{*this};
    PlayFieldImages mPlayFieldImages;
};

}  // namespace Tovi
