#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "glintmoor/app/AppProgressFiles.h"
#include "glintmoor/app/LoadTimeRecorder.h"
#include "glintmoor/app/ScreenSaverHelp.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/screens/ContinueDialogHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/ProfileMgr.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyMgr.h"
#include "glintmoor/playfield/UnseenNotices.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/screens/AppDialogHost.h"
#include "glintmoor/screens/BoardGameOptions.h"
#include "glintmoor/screens/CharacterDialogHost.h"
#include "glintmoor/screens/LoadingScreenHost.h"
#include "glintmoor/screens/MainMenuHost.h"
#include "glintmoor/screens/ReplayFileDialogHost.h"
#include "glintmoor/screens/ScreenHost.h"
#include "glintmoor/screens/WidgetMover.h"
#include "tovi/app/ToviApp.h"
#include "tovi/graphics/BlitBlockMaker.h"
#include "tovi/core/Buffer.h"

namespace Tovi {

class AdventureScreen;
class ButtonWidget;
class DDImage;
class Dialog;
class GlintDialog;
class HelpScreen;
class ImagePrefetch;
class LevelScreen;
class MainMenu;
class PlayStats;
class StoryScreen;
class TrophyScreen;

// The game's application object: its identity and screen, on the product
// layer (build information, signed partner properties, the online service).
class GlintmoorApp : public ToviApp,
                     public GameServices,
                     public LoadingScreenHost,
                     public MainMenuHost,
                     public AppDialogHost,
                     public BoardHost,
                     public CharacterDialogHost,
                     public ContinueDialogHost,
                     public ScreenHost,
                     public ReplayFileDialogHost {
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
    // Loads every song of the game into the music interface by its track (0: the fever's tune).
    void LoadSongs();
    // The furthest stage and level reached: the larger pair of the stored and the current one.
    // The current player's name too.
    void LoadSettings() override;
    // Nothing of the game's is written in a screen-saver run.
    void SaveSettings() override;
    // "-replay" names a replay file to play once loading has completed; "-loadtime" measures the
    // loading run and writes its curve.
    void HandleCommandLineParam(const std::string& name, const std::string& value) override;
    // A second copy started with a replay leaves its name in the player's folder for the running
    // copy, wakes that copy and ends with exit code 0.
    bool HandleAlreadyRunning() override;
    // The running copy takes a replay handed over by a second copy, then comes to the front.
    void HandleInstanceNotify(uint64_t wParam, int64_t lParam) override;
    // A screen-saver run that fails puts the previous screen saver back (once).
    void LogScreenSaverError(const std::string& text) override;
    // A screen-saver run works in the game's installed folder.
    bool OverrideWorkingDirectory(const std::string& folder) override;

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
    // Takes the loading screen away (its images go with it).
    void RemoveLoadingScreen();
    // The loading screen's own images (the group "Load") are freed and their ids hold none.
    void ReleaseLoadingImages() override;

    // The game's services: resources by name from the loaded groups.
    Board* GetBoard() override { return mBoard; }
    ImageMgr* GetImageMgr() override { return &mImageMgr; }
    PlayFieldImages* GetPlayFieldImages() override { return &mPlayFieldImages; }
    // The shown board's play field on the screen; empty while no board is shown.
    Rect GetPlayFieldRect() override;
    Point GetMousePosition() override;
    // The title is kept for the message boxes and shown in the window's caption.
    void SetTitle(const std::string& title, const std::string& utf8Caption) override;
    Image* ResourceImage(std::string_view resourceName) override;
    Font* ResourceFont(std::string_view resourceName) override;
    MemoryImage* const* ResourceImageVariable(std::string_view resourceName) override;
    Font* const* ResourceFontVariable(std::string_view resourceName) override;
    int SoundId(std::string_view resourceName) override;
    // The current board's sounds, objects and step count.
    void PlayBoardSound(int sound, int pitchShift, float pan, int delay, int repeatGap,
                        float volume) override;
    // The debris is the board's bubble effect, held back by the start age asked for once it is made.
    void AddBoardShard(float x, float y, const std::function<int()>& startAge) override;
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
    // The board's level start (the rest of what it asks is the main menu's as well).
    LevelInfo* CurrentLevelInfo() override { return GetCurrentLevelInfo(); }
    int ScreenSaverStage() override { return mMaxStage; }
    int ScreenSaverLevel() override { return mMaxLevel; }
    bool PeriodicDimOn() override { return mScreenSaverHelp.mPeriodicDim; }
    void HaltMusic() override;
    void HaltSong(int track) override;
    void ShowLoadError(const std::string& text) override;
    // "Load Level" among the levels: the system's file dialog, else the game's own (a name
    // without a dot gets ".dat").
    std::string ChooseLevelFile() override;
    // The end of the board's level.
    PlayStats* Statistics(bool cheated) override { return cheated ? &mEditorStats : &mUserStats; }
    void LeaveToMainMenu() override { ShowMainMenu(); }
    void LeaveToStoryScreen() override { ShowStoryScreen(); }
    void ConfirmChallengeRestart(int y) override { ConfirmRestart(y); }
    void OpenNameEntry(const std::string& name) override;
    void OpenStageDialog(int y, bool slide) override;
    void PlaySoundNamed(const std::string& name) override;
    bool WindowActive() override { return mActive; }
    // The board's input and the rules' view of the player's progress.
    Progress PlayerProgress() override;
    bool IsDialogShown(int id) override { return GetDialog(id) != nullptr; }
    using ToviApp::KillDialog;
    void KillDialog(int id) override { KillDialogById(id); }
    void PauseMusic(bool paused) override;
    void HideCursor() override { SetCursor(0); }
    bool MouseInsideWindow() override { return mMouseInWindow; }
    // The board's buttons are skinned buttons whose look the in-game display shows.
    void PaintBoardButton(Graphics& g, Widget* button) override;
    void FlashBoardButton(Widget* button, int count) override;
    // The end-of-level dialog's buttons are the skinned dialogs' text buttons.
    DialogButton* CreateDialogButton(int id, ButtonListener* listener, const std::string& label) override;
    DialogButton* CreatePurpleButton(int id, ButtonListener* listener, const std::string& label) override;
    DialogButton* CreatePictureButton(int id, ButtonListener* listener, const std::string& imageName) override;
    void FlashDialogButton(DialogButton* button, int count, int period, bool glow) override;
    // The board's developer keys.
    void SetCursorShape(int cursor) override { SetCursor(cursor); }
    bool EnterAdventureAt(const std::string& levelName) override;
    void StepAdventure(int delta, bool moveProfile) override;
    void ShowDeveloperOptions() override;
    // The powers' view: the flipper hints, the backlog and the lucky-spin wheel.
    int FlipperHintCount() override;
    void CountFlipperHint() override;
    void ClearUpdateBacklog() override { ResetUpdateBacklog(false); }
    bool ShowSlotMachine(Board* board, Ball* ball, PhysObj* peg) override;
    void ShowReplayLoadError() override;
    void OpenReplayFileDialog(Board* board, bool saveMode, int selection, bool askSaveAll) override;

    // ---- The replay file dialog (GlintmoorAppReplay.cpp) ----
    static constexpr int kReplayFileDialog = 25;
    // The replays entry of the main menu: a hidden board in the replay-file mode behind the main
    // menu, and the replay file dialog in show mode over it.
    void ShowReplayBrowser() override;
    void ShowReplayBoard() override;
    // The answers of the replay file dialog's prompts (ids 25 to 30) go to the open dialog.
    void ReplayFileDialogAnswered(int dialogId, int buttonId);

    // The loading screen's view of the loading thread.
    int LoadedCount() override { return mLoadingDone; }
    bool IsLoadingComplete() override { return mLoadingFinished; }
    bool IsScreenSaverRun() override { return mScreenSaverMode; }
    bool HasPendingReplay() override { return !mPendingReplayFile.empty() || !mHandedReplays.empty(); }
    // Where the run goes after loading; the game's screens fill these in. A replay file named on
    // the command line or handed over plays in a board of its own (game mode 5). Replays handed
    // over wait in turn: the next is taken once the one before has been answered (refused, or
    // left by the player).
    void PlayPendingReplay() override;
    // A new file through which a second copy hands its replay over: each copy writes one of its
    // own ("replayfile-<time>-<process>.txt" in the player's folder), so that copies started in
    // quick succession lose none.
    static std::string HandOverFile();
    // The hand-over files present, the oldest first ("replayfile.txt" of an older copy among them).
    static std::vector<std::string> HandOverFiles();
    // The computer plays by itself.
    void StartScreenSaverGame() override {
        mGameMode = kScreenSaverMode;
        ShowBoard(true);
    }
    void OnPlayChosen(LoadingScreen& screen, bool ctrl, bool keyH, bool keyD, bool keyA) override;

    // The hub screen; when it is already shown the other screens are closed
    // and it gets the focus.
    void ShowMainMenu() override;
    // Removes the screens (and with the board, the board) that are not
    // sliding off on their own.
    void CloseAllScreens(bool removeBoard);
    // An options dialog still attached comes in front of the new screen.
    void RaiseOptionsDialog();
    // The pixels an update that an open options dialog drifts right when the main menu replaces
    // the game under it.
    static constexpr int kOptionsSideSlideStep = 40;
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
    // Each screen switch slides the shown screens out and the new one in, with its music: the
    // menu's track 2, track 3 on the adventure, level and challenge screens (the story page keeps
    // the music playing). An instant level screen replaces the shown one where it stands.
    void ShowLevelScreen(bool instant) override;
    void ShowTrophyScreen() override;
    // The story page is seen: the player's story is no longer due.
    void ShowStoryScreen() override;
    // The help screen slides in from the right over whatever is shown; with startsGame its OK
    // starts the board's level, otherwise it slides out again.
    void ShowHelpScreen(bool startsGame, bool fromGame) override;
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
    // Starts the level on a board of its own, which draws the level's thumbnail anew into the
    // player's folder, and lets it go.
    void MakeLevelThumbnail(int stage, int level) override;
    int CurrentCharacter() override { return mCharacterMgr.current; }
    void SelectCharacter(int character) override { mCharacterMgr.SelectCharacter(character); }
    // Closes the other screens (an old board's game goes with it), makes a board, slides it in,
    // and with startLevel starts the level of the current game mode.
    void ShowBoard(bool startLevel) override;
    // Where the board's level was chosen, to lead back to when it cannot be loaded: the screen
    // shown as the board (or the story page before it) came; the main menu after the loading
    // screen, and for a board that came from a board.
    enum class WayIn { MainMenu, AdventureScreen, LevelScreen, TrophyScreen };
    WayIn mBoardWayIn = WayIn::MainMenu;
    void NoteBoardWayIn();
    // The "Load Error" message answered: a board left without a level (a level of a game mode
    // that could not be loaded) leads back to where the level was chosen.
    void LoadErrorClosed();
    static constexpr int kMostAdventuresCompleted = 1000000;
    // The saved game of the current mode: offered in the continue dialog, or an adventure level
    // resumed at once; false when there is none to offer (the caller starts a new game).
    bool AskContinueSavedGame(bool offerRestart) override;
    enum class SavedGameChoice { None, Offer, Resume };
    // Reads the current mode's saved game into the saved-game buffer and decides what it offers:
    // nothing, the continue offer with its text, or (an adventure level) resuming at once. Sets
    // the current challenge, or the current stage and level, to the saved game's.
    SavedGameChoice PrepareSavedGameOffer(bool offerRestart, std::string& text);
    // The saved game is used up either way: resumed on a new board, or (not resumed) erased and a
    // new game of the mode started from the main menu. A resumed game's file is held aside until
    // the board's game is saved again (KeepBoardGame). A game that cannot be restored leads to the
    // main menu and the "Save Game Error" message, and its file is kept as unreadable.
    void ResumeSavedGame(bool resume);
    // Saves the board's game when it has one to save, and settles a resumed game's file held
    // aside: erased once the new save succeeded or when there is no game left to save, put back
    // when the save failed.
    void KeepBoardGame();
    // The saved game resumed on the board, held aside under mHeldSavedGame until the board's game
    // is saved again; its own name in mHeldSavedGamePath (the same when it is held in its own
    // place). Both empty when none is held.
    std::string mHeldSavedGame, mHeldSavedGamePath;
    // A saved game of that path held aside by a run that ended before the game's next save is put
    // back in its place, to be offered again.
    void RecoverResumedGame(const std::string& path);
    // The board shown takes the saved game's bytes; false when there is none or they are damaged.
    virtual bool RestoreSavedGame(const Buffer& bytes);
    // The continue offer (dialog 22) with the saved game's text.
    virtual bool ShowContinueDialog(const std::string& text);
    // The continue offer's answers.
    void ContinueChosen(bool resume) override;
    void ContinueCancelled() override;
    static constexpr int kSaveGameErrorDialogId = 23;
    Buffer mSavedGameBuffer;
    int mCurrentChallengeId = 0;
    void UnlockAllStages() override;
    void ResetPlayerProgress() override;

    // Start-up, shut-down and the framework's hooks.
    static constexpr int kCloseButtonId = 1, kMinimizeButtonId = 2, kWindowedButtonId = 3;
    static constexpr int kCharacterDialogId = BoardHost::kCharacterDialogId, kStageDialogId = BoardHost::kStageDialogId,
                         kLockedDialogId = 35;
    // The game's pointer, hand, dragging and text cursors.
    void UseGameCursors();
    // Plays a music track from its start; every other track stops.
    void PlayMusic(int track, bool loop) override;
    // The machine's furthest stage and level take in the current player's furthest progress.
    void RaiseMachineProgress();
    // The window's close, windowed and minimise buttons, right to left from the top right corner,
    // in front of every screen.
    void CreateFrameButtons();
    // The frame buttons: close ends the run, minimise, and the middle one switches between full
    // screen and a window: in full screen it shows the restore glyph and leaves full screen, in a
    // window it shows the maximise glyph and goes to full screen.
    void OnButtonRelease(int id) override;
    // The screen mode switched, the middle frame button shows what it now does.
    void SwitchScreenMode(bool windowed, bool is3D, bool force) override;
    void ShowWindowedButtonLook();
    // Every dialog that the framework makes is one of the game's, at least 350 wide.
    Dialog* MakeDialog(int id, bool modal, const std::string& header, const std::string& lines,
                       const std::string& footer, int buttonMode) override;
    // With the developer's grey switch on, every image loaded through the application is grey.
    DDImage* LoadImage(const std::string& fileName, bool analyseAlpha,
                       uint32_t alphaImageColor = 0xFFFFFF) override;
    // The game pauses while the window is not in front, unless the computer plays by itself.
    void OnFocusGained() override;
    void OnFocusLost() override;
    // Pauses or resumes the board; nothing while no board is shown.
    virtual void SetBoardPaused(bool paused);
    // The board is paused because the window lost the focus, until it has it again (or the
    // board goes).
    bool mBoardFocusPaused = false;
    // F1 (developer keys): reads the play field's images and the plain fonts again.
    bool HandleDebugKey(uint32_t key) override;
    // Alt with the editor's keys is the board's, not the window menu's.
    bool IsHandledAltKey(uint32_t key) override;
    bool DebugToolKey(uint32_t key) override;
    // Reads the listed images and the two plain fonts from their files again and prepares the play
    // field's images anew. An image or font whose file cannot be read keeps its old contents.
    void ReloadDeveloperImages();
    // The framework's shut-down (music, display, settings), then the screens are closed (a game
    // in progress is saved), the screens still sliding are deleted and the frame buttons leave.
    // A second call does nothing.
    void Shutdown() override;

    ButtonWidget* mCloseButton = nullptr;
    ButtonWidget* mMinimizeButton = nullptr;
    ButtonWidget* mWindowedButton = nullptr;

    // The application's dialogs and the one dispatcher of their results (GlintmoorAppDialogs.cpp).
    enum DialogId {
        kCharacterDialog = BoardHost::kCharacterDialogId,
        kDeleteUserDialog = 2,
        kLeaveGameDialog = 4,
        kQuitDialog = 5,
        kRestartDialog = 6,
        kRestartAdventureDialog = 7,
        kNewUserDialog = 8,
        kEnterYourNameDialog = 9,
        kDuelRulesDialog = BoardHost::kDuelRulesDialogId,
        kEnterNameDialog = 13,
        kLoadErrorDialog = 14,
        kOptionsDialog = 16,
        kRenameUserDialog = 17,
        kRenameConflictDialog = 18,
        kUserDialog = 21,
        kNoticeDialog = 24,
        kReplayLoadErrorDialog = 31,
    };
    GlintDialog* PopUpDialog(int id, bool modal, const std::string& header, const std::string& lines,
                             const std::string& footer, int buttonMode) override;

    // ---- What the player is told about their files (GlintmoorAppNotices.cpp) ----
    static constexpr int kPlayerNoticeDialog = 34;
    // A notice for the player (a file set aside, progress not saved): shown in the game, one at a
    // time, by UpdateApp; in a screen-saver run only the log has it.
    void TellPlayer(const std::string& header, const std::string& text);
    // A notice about the player's files, kept in their folder until the player has answered it:
    // a run that ends first (or a screen-saver run, which shows none) leaves it for the next
    // start. One already waiting is not told twice.
    void TellPlayerUntilSeen(const std::string& header, const std::string& text);
    // The notices the runs before left unseen, told first (at the start, before the files).
    void TellUnseenNotices();
    UnseenNotices mUnseenNotices;
    // The notice on view, to be marked seen when the player answers it.
    std::pair<std::string, std::string> mShownNotice;
    // Once a run, the first save of this run that failed and is still outstanding becomes a
    // notice with its reason; at shut-down, when the game could no longer show it, a message box.
    // Not while a demo is recorded or played back (the demo holds no failure to show again).
    void NoteUnsavedProgress(bool atExit);
    // Whether saves can be made in the player's folder: when not, that is a failed save with its
    // reason from now on (told as the others are), until a later check finds the folder writable.
    void CheckPlayerFolder();
    bool mPlayerFolderBlocked = false;
    // Shows the next notice when none is open and loading has completed.
    void ShowNextPlayerNotice();
    void PlayerNoticeClosed();
    std::deque<std::pair<std::string, std::string>> mPlayerNotices;
    bool mUnsavedProgressTold = false;
    // The board the open notice paused, to go on when it closes.
    bool mNoticePausedBoard = false;
    // The run's failures are those said after this mark.
    uint64_t mSaveFailureMark = 0;
    Dialog* CloseDialog(int id) override;
    std::shared_ptr<MemoryImage> DimmedCopy(Image* picture, bool desaturate) override;
    void ConfirmQuit() override;
    void ConfirmRestartAdventure() override;
    void ConfirmDeleteUser(const std::string& name) override;
    // Restart the level or the challenge, or pick a new level (by the game mode); y above 0 puts
    // the question there. With nothing to save in the other modes it restarts at once.
    void ConfirmRestart(int y) override;
    // Asks only while a shot of a game that will be saved was fired and the player has seen the
    // question fewer than three times; otherwise leaves at once.
    void AskLeaveGame() override;
    void ShowOptionsDialog() override;
    // The character dialog (id 1) over the board, and what it asks of the board's game.
    void ShowCharacterDialog(int y, bool slide) override;
    bool ShowDuelRulesDialog(const std::string& lines, int width, bool slide) override;
    void KeyToHoldingDialog(char key) override;
    bool IsDuel() override;
    bool ChallengeOpponent(int& skill, int& character) override;
    bool AwaitingCharacters() override;
    int PickedCharacter(int player) override;
    void SetupPlayers(bool selectionChanged) override;
    void CharacterChoiceDone() override;
    void PlayVoice(int soundResourceId) override;
    void ShowNameDialog(Dialog* dialog) override;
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
    // With the options dialog open: apply its screen, cursor, 3D and colour-blind choices (when
    // asked), close it (sliding or at once) and let the board run again.
    void ApplyOptions(bool apply, bool slide) override;
    void UserDialogClosed(bool yes) override;
    void DeleteUserDialogClosed(bool yes);
    void NewUserDialogClosed(bool yes);
    // Shows or hides the players' roster, when it is open (hidden under a certificate).
    void ShowRoster(bool shown);
    void RenameUserDialogClosed(bool yes);
    ProfileMgr& GetProfileMgr() override { return mProfileMgr; }
    void SetLoadingStartCountdown(int ticks) override;
    bool IsMainMenuShown() override { return mMainMenu != nullptr; }
    // Leaves the game for the main menu.
    virtual void LeaveGame();
    // The play field's colour-blind look; true when it changed.
    bool SetColourBlindMode(bool on);

    // The board's side of the dialogs' results; each does nothing while no board is shown.
    bool BoardHasGameToSave();
    // Player 1 has fired a shot on the board's level.
    bool BoardHasFiredShot();
    void StartBoardLevel();
    // Quick play and duel: the game is given up (no saved game when the board goes) and the
    // level's statistics are committed.
    void AbandonBoardGame();
    // The challenge starts again from its first level, counting its level starts afresh.
    void ResetBoardChallenge();
    // The new entries of the board's high-score list take the name, which is kept.
    void SetBoardHighScoreName(const std::string& name);
    void RebuildBoardBrickImages();
    // After a notice over the board: unpaused, focused, and the next replay file offered while
    // replay files are being viewed.
    void ResumeBoardAfterNotice();

    LoadingScreen* mLoadingScreen = nullptr;
    MainMenu* mMainMenu = nullptr;
    // The board while one is shown; none until the game's screens make one.
    Board* mBoard = nullptr;
    // The shown board as the developer game-options dialog sees it.
    BoardGameOptions mBoardGameOptions{&mBoard};
    AdventureScreen* mAdventureScreen = nullptr;
    StoryScreen* mStoryScreen = nullptr;
    LevelScreen* mLevelScreen = nullptr;
    TrophyScreen* mTrophyScreen = nullptr;
    HelpScreen* mHelpScreen = nullptr;
    bool mHelpStartsGame = false;
    // No game mode until a game starts.
    int mGameMode = kLevelMode;
    int mCurrentStage = 0;
    int mCurrentLevel = 0;
    WidgetMover mWidgetMover;
    int mLastSlideDirection = 0;

protected:
    // The pending replay's file, read into its shots on a thread of its own while the game goes
    // on (outside a demo, which reads it in its turn as it recorded it).
    struct ReplayRead {
        bool read = false;  // the file was read, and held no damage
        std::string error;  // why it could not be read
        std::deque<std::vector<uint8_t>> shots;
    };
    std::string mReplayReadPath;
    std::future<ReplayRead> mReplayRead;
    // The pending replay waits for its read: the next update after the read plays it.
    bool mReplayWaitsForRead = false;
    // Replays handed over that wait for their turn, the oldest first; at most kMaxHandedReplays.
    static constexpr size_t kMaxHandedReplays = 64;
    std::deque<std::string> mHandedReplays;
    // Tells the player that replays handed over beyond those that wait were not played.
    void TellReplaysNotPlayed(int dropped);
    // The replays counted in the notice of TellReplaysNotPlayed not yet shown.
    int mReplaysNotPlayed = 0;
    // A replay handed over is on view: its board is shown and the player has not left it (its
    // Done opens the replay file dialog).
    bool HandedReplayOnView();
    // Starts reading the pending replay's file when that has not begun; true once it is read.
    bool ReplayReadFinished();
    // The "Replay Load Error" message, with the reason the file could not be read when there is one.
    void ShowReplayFileError(const std::string& reason);
    // Loads one group step by step and extracts its ids; false on an error
    // (shown) or when shut-down was asked for (nothing shown).
    bool LoadGroupStepwise(const std::string& group);
    // Makes the play field's brick, peg and glow images from the loaded ones.
    virtual void PreparePlayFieldImages();
    // Writes the measured loading curve as "LoadTime.h" in the player's folder.
    void WriteLoadTimeCurve();

    // Reads the stages, the high scores, the characters and the players, and selects the current player: the
    // one named in the settings, else the first. A file that cannot be read is reported and the
    // run goes on without it.
    void LoadDataFiles();
    // Reads the challenge table, whose opponents are the characters of the character table.
    void LoadTrophyTable();
    // Closes the other screens and shows a new screen of that kind over the whole window,
    // sliding in; slot keeps it.
    template <typename Screen>
    void ShowInPlace(Screen*& slot, bool slide);
    // A board of the window's size, attached while start runs on it, that redraws the thumbnail
    // of the level it starts.
    void DrawThumbnailOnBoard(const std::function<void(Board&)>& start);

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
    ScreenSaverHelp mScreenSaverHelp{*this};
    // The installation's play statistics, and those of the levels played in the level editor.
    PlayStats mUserStats;
    PlayStats mEditorStats;
    TrophyMgr mTrophyMgr{[this](const std::string& name) { return mCharacterMgr.IndexOfName(name); }};
    bool mTrophiesLoaded = false;

    // Measures the loading run when the program was started with "-loadtime".
    std::unique_ptr<LoadTimeRecorder> mLoadTimes;
    // The pictures and fonts of the first groups and of the loading, made ahead on the spare cores
    // from the reading of the manifest on; the loading thread takes it over and ends it.
    std::shared_ptr<ImagePrefetch> mPrefetch;
    // "-editor": the level editor opens over the board as soon as a board is shown.
    bool mOpenEditor = false;
    void OpenEditorWhenBoardShown();
    // After loading, one font layer a step is made ready for drawing (its picture's blit
    // tables), so a dialog's or a banner's first text does not build them in its frame: for
    // fonts read again; those made ahead come ready.
    size_t mFontsPrepared = 0, mFontLayersPrepared = 0;
    void PrepareNextFont();
    // While a board is shown, the pictures a level draws are made ready for drawing before it
    // first draws them: those of its first frames with the board's load, the rest (the character
    // dialog's included) one a step after it, in memory made ready on another thread.
    void PreparePlayPictures();
    void PrepareNextPlayPicture();
    // At the end of the loading, on the loading thread: the main menu's pictures made ready for
    // drawing, so that its first frame, after Play, builds no tables.
    void PrepareMenuPictures();
    BlitBlockMaker mBlitBlocks;
    // The pictures whose blocks are asked for, in the order asked (places in the list of them); for
    // a darkened copy, the block of its pixels first, then that of its tables.
    struct AskedPicture {
        size_t index;
        bool copyPixels;
    };
    std::deque<AskedPicture> mPlayPicturesAsked;
    // The character dialog's darkened pictures, kept for the next dialog: by the picture, its
    // pixels and the greying.
    struct DimmedPicture {
        Image* picture;
        uint64_t pixelsId;
        bool desaturate;
        std::shared_ptr<MemoryImage> copy;
    };
    std::vector<DimmedPicture> mDimmedPictures;
    // DimmedCopy, its pixels made in the block given when it has their size (pixelsCount words:
    // one a pixel and one more); true with the copy when it was made now.
    std::pair<std::shared_ptr<MemoryImage>, bool> KeptDimmedCopy(Image* picture, bool desaturate,
                                                                 std::unique_ptr<uint32_t[]> pixels,
                                                                 size_t pixelsCount);

    // Scripted runs ("-testlog"): the board's notes go to the log, and autoplay stops at the
    // end-of-level dialogs for the script to click them.
    void LogForTests(const std::string& line) override { TestNote(line); }
    bool AutoplayLeavesDialogs() override { return mTestLog; }

private:
    // Handed to the progress stores for the life of the application.
    AppProgressFiles mProgressFiles{
        *this, [this](const std::string& header, const std::string& text) { TellPlayerUntilSeen(header, text); }};
    PlayFieldImages mPlayFieldImages;
    // The images of the board's levels (backdrops, level objects), cleared with each level.
    ImageMgr mImageMgr;
};

}  // namespace Tovi
