#pragma once

#include <string>

#include "tovi/graphics/Point.h"

namespace Tovi {

class Ball;
class Board;
class PhysObj;
class ButtonListener;
class CharacterMgr;
class D3DInterface;
class DialogButton;
class Graphics;
class HighScoreMgr;
class LevelInfo;
class PlayerInfo;
class PlayStats;
class SoundManager;
class StageMgr;
class TrophyMgr;
class Widget;

// What the board needs from the game's application: the update counter and input state of the
// main loop, the sound player, the shown dialogs, the developer switch, the shared characters, the
// skinned buttons and the dialogs the board opens. The application implements it; the board's
// library includes nothing above itself. Every hook the game must answer is abstract, so a host
// that leaves one out does not compile; the few with a body say why.
class BoardHost {
public:
    virtual ~BoardHost();

    // The ids under which the application shows the dialogs that hold the board while they are up.
    static constexpr int kCharacterDialogId = 1, kDuelRulesDialogId = 11, kStageDialogId = 32;

    // The application's update counter (one per update, 100 a second).
    virtual int UpdateCount() = 0;
    // The sound effects; none while sound is off.
    virtual SoundManager* Sounds() = 0;
    // Dialogs the application shows.
    virtual int DialogCount() = 0;
    // The framework's developer-keys switch.
    virtual bool DeveloperKeysOn() = 0;
    virtual bool IsScreenSaverRun() = 0;
    // Held keys by virtual-key code (0x11 Ctrl, 0x26 up, 0x28 down, 'F').
    virtual bool KeyHeld(int virtualKey) = 0;
    virtual bool LeftButtonHeld() = 0;
    virtual bool RightButtonHeld() = 0;
    // The widget manager's last mouse position in screen pixels.
    virtual Point MousePosition() = 0;
    // The board the application shows now; none while it shows another screen.
    virtual Board* CurrentBoard() = 0;
    // The application's current adventure stage (0-10).
    virtual int CurrentStage() = 0;
    // The characters, shared by every board; none until the application has them.
    virtual CharacterMgr* Characters() = 0;
    // A skinned image button on the resource image that paints nothing itself; null when the
    // application makes none (the board then runs without its two buttons).
    virtual Widget* CreateImageButton(int id, ButtonListener* listener, const std::string& imageName,
                                      bool stopFlashOnHover) = 0;
    virtual void ShowOptionsDialog() = 0;
    // Opens the character dialog for this board's players, its top at y, sliding in when asked.
    virtual void ShowCharacterDialog(int y, bool slide) = 0;
    // The 3D device that drawing goes through; none on the software path.
    virtual D3DInterface* Device3D() = 0;

    // Starting a level: the application's game mode (0 none, 1 adventure, 2 quick play, 3 duel,
    // 4 challenge, 5 replay file, 6 screen saver and demo), its current level and challenge, the
    // challenge table, and the furthest stage and level the screen saver plays up to (the
    // profile and the stage table are the in-game display's below).
    virtual int GameMode() = 0;
    virtual void SetGameMode(int mode) = 0;
    virtual LevelInfo* CurrentLevelInfo() = 0;
    virtual int CurrentChallengeId() = 0;
    virtual TrophyMgr* Trophies() = 0;
    virtual int ScreenSaverStage() = 0;
    virtual int ScreenSaverLevel() = 0;
    // The screen-saver option that dims the screen between levels.
    virtual bool PeriodicDimOn() = 0;
    // Every music track stops.
    virtual void HaltMusic() = 0;
    // One music track stops; the others play on.
    virtual void HaltSong(int track) = 0;
    // A level that could not be read: the "Load Error" message with the reason.
    virtual void ShowLoadError(const std::string& text) = 0;
    // The "Load Level" question for a level file (the developer keys' and the level editor's
    // Ctrl+L): the chosen file's path, empty when none was chosen.
    virtual std::string ChooseLevelFile() = 0;
    virtual void ShowTrophyScreen() = 0;

    // ---- The end of a level: the statistics it updates, where its dialog leads ----
    // The statistics store of the player's games, or the developer store for cheated games.
    virtual PlayStats* Statistics(bool cheated) = 0;
    // The application's current stage and level become these.
    virtual void SetCurrentLevel(int stage, int level) = 0;
    virtual void LeaveToMainMenu() = 0;
    virtual void LeaveToStoryScreen() = 0;
    // Asks whether to restart the challenge, the question's top at y.
    virtual void ConfirmChallengeRestart(int y) = 0;
    // The "Enter Name" dialog (id 13) for a new high score, filled with the name.
    virtual void OpenNameEntry(const std::string& name) = 0;
    // The stage introduction (id 32) of the current level, centred, its top at y.
    virtual void OpenStageDialog(int y, bool slide) = 0;
    // Plays a sound effect of the resources by its name.
    virtual void PlaySoundNamed(const std::string& name) = 0;
    // Whether the application's window is the active one.
    virtual bool WindowActive() = 0;

    // ---- Input, pause and the player's progress, for the board's input and the rules ----
    // The player's progress as the rules read it.
    struct Progress {
        // False while no profile is current (the other fields then hold nothing).
        bool hasProfile = false;
        int furthestStage = 0;
        // The attempt number of the current adventure level (1 for the first).
        int levelAttempt = 1;
        int completedAdventures = 0;
        // The adventure's current stage and level within it.
        int currentStage = 0;
        int currentLevel = 0;
        // The current player's furthest level index, and whether the level played is that one.
        int furthestLevelIndex = 0;
        bool atFurthestLevel = false;
    };
    virtual Progress PlayerProgress() = 0;
    // Whether a dialog of the id is shown; closes the dialog of the id.
    virtual bool IsDialogShown(int id) = 0;
    virtual void KillDialog(int id) = 0;
    // Escape (27), Enter ('\r') or Space typed on the board while a dialog holds it (the stage's
    // introduction, the duel rules, the players' choice): that dialog answers it as it answers the
    // key typed on it (Escape any of them; Enter and Space a card).
    virtual void KeyToHoldingDialog(char key) = 0;
    // Pauses or resumes every song of the music.
    virtual void PauseMusic(bool paused) = 0;
    // Hides the mouse cursor (until the application shows it again).
    virtual void HideCursor() = 0;
    // Whether the mouse is inside the window.
    virtual bool MouseInsideWindow() = 0;

    // ---- What the in-game display reads and drives ----
    // The current profile (none without one), the high-score lists and the stage table.
    virtual PlayerInfo* CurrentPlayer() = 0;
    virtual HighScoreMgr& HighScores() = 0;
    virtual StageMgr& Stages() = 0;
    // A button made by CreateImageButton painted with its look shown, at its place on the board;
    // by default the button paints itself there, which serves a host whose buttons show their look.
    virtual void PaintBoardButton(Graphics& g, Widget* button);
    // The button flashes count times (not at once).
    virtual void FlashBoardButton(Widget* button, int count) = 0;
    // Whether the display runs hardware-accelerated (the effects' and the fever's 3D forms); by
    // default whether there is a 3D device.
    virtual bool Accelerated3D();
    // Music tracks: one plays from its start (every other stops).
    virtual void PlayMusic(int track, bool loop) = 0;

    // ---- The developer keys ----
    // The mouse cursor: 0 the arrow, 1 the hand.
    virtual void SetCursorShape(int cursor) = 0;
    // The adventure is set to the level of the name (stage table, game mode 1); false when the
    // level is not in the table.
    virtual bool EnterAdventureAt(const std::string& levelName) = 0;
    // The adventure moves by delta levels; with moveProfile the profile's furthest level follows.
    virtual void StepAdventure(int delta, bool moveProfile) = 0;
    // The developer game-options dialog, over the paused board.
    virtual void ShowDeveloperOptions() = 0;

    // ---- The powers ----
    // The current profile's count of flipper hints shown, and one more (up to 100).
    virtual int FlipperHintCount() = 0;
    virtual void CountFlipperHint() = 0;
    // Time spent at once (a search, a set-up) causes no catch-up updates.
    virtual void ClearUpdateBacklog() = 0;
    // Opens the lucky-spin wheel for the ball and the peg over the board; false when none opens.
    virtual bool ShowSlotMachine(Board* board, Ball* ball, PhysObj* peg) = 0;

    // ---- The instant replay ----
    // The message that a replay could not be played ("Replay Load Error", dialog 31).
    virtual void ShowReplayLoadError() = 0;
    // The replay file dialog over the board (already paused): save mode with the ring index to
    // save (-2 all) and whether to ask about saving all, or show mode.
    virtual void OpenReplayFileDialog(Board* board, bool saveMode, int selection, bool askSaveAll) = 0;

    // ---- The duel's turns ----
    // The duel-rules dialog (id 11, not modal, header "Duel Rules", footer "Continue") with its
    // lines left-aligned, hanging from the chain, width wide and centred; it slides in when asked.
    // False when no dialog was shown (the board then does not wait for one).
    virtual bool ShowDuelRulesDialog(const std::string& lines, int width, bool slide) = 0;

    // ---- The skin of the dialogs the board owns ----
    // A text button in the look of the game's dialogs (their button picture, font and label
    // colours), labelled; null when the application makes none (the dialog keeps its plain one).
    virtual DialogButton* CreateDialogButton(int id, ButtonListener* listener, const std::string& label) = 0;
    // The small purple text button of the game's panels (its picture, font, label colours and
    // click sound), labelled; null when the application makes none.
    virtual DialogButton* CreatePurpleButton(int id, ButtonListener* listener, const std::string& label) = 0;
    // A picture button on the resource image (hover look over pressed look) that draws its own
    // looks and clicks; null when the application makes none.
    virtual DialogButton* CreatePictureButton(int id, ButtonListener* listener, const std::string& imageName) = 0;
    // A button made by CreateDialogButton flashes count times at once, a flash lasting period
    // updates, glowing or blinking; a count of 0 stops it.
    virtual void FlashDialogButton(DialogButton* button, int count, int period, bool glow) = 0;

    // ---- Scripted runs ----
    // A line for the run's test log. Empty by default: a host that keeps no log rightly drops it.
    virtual void LogForTests(const std::string& line);
    // Autoplay leaves each end-of-level dialog to the player (a test script clicks its buttons)
    // instead of going on to the next level by itself.
    virtual bool AutoplayLeavesDialogs() = 0;
};

}  // namespace Tovi
