#pragma once

#include "glintmoor/playfield/Ball.h"
#include "tovi/core/CountedRef.h"

namespace Tovi {

class Board;

// The developer tools of the board: picking up and throwing balls, keys that add score and balls,
// switch powers, win the level at once, limit the goal pegs, step through levels and open the
// editor. Every key and the ball dragging act only while the application's developer switch is on.
// Whatever changes the course of the game flags the level as cheated: the board then marks it,
// its statistics go to the cheat file, and it counts for high scores only when they are allowed.
class DebugMgr {
public:
    // Where the statistics of a cheated level go instead of the player's.
    static constexpr const char* kCheatStatsFile = "LevelEditor/stats_cheat.dat";
    // The level file the Alt+E key loads (the level editor's working copy).
    static constexpr const char* kEditLevelFile = "leveleditor/editlevel.dat";

    explicit DebugMgr(Board* board);
    virtual ~DebugMgr();

    // Every level start: the held ball goes, the countdown stops, cheated and high scores allowed
    // are cleared. Drag mode, the fever layout, flippers and the limits stay.
    void Reset();
    void SetCheated() { cheated = true; }
    // The level editor was opened over this level: cheated, and it moves no adventure on.
    void MarkEdited() { cheated = edited = true; }
    // When a level begins: the limits, the fever layout and flippers are applied again.
    void ReapplyToggles();
    // One logic step: the forced level end's countdown and the held ball.
    void Update();

    // The board's input goes here first; true when the developer tools took it.
    bool MouseDown(int x, int y, int clicks);
    bool MouseUp(int x, int y, int clicks);
    void MouseEnter();
    void MouseLeave();
    // Virtual keys: Alt+E, Ctrl+digits and Delete.
    bool KeyDown(int key);
    // Characters: Ctrl+letters arrive as 1 to 26; the upper case of a letter means Shift.
    bool KeyChar(char ch);

    // Objects are dragged with the mouse (the cursor then stays shown during a shot).
    bool DragMode() const { return dragMode; }
    bool IsCheated() const { return cheated; }
    bool IsEdited() const { return edited; }
    bool HighScoreAllowed() const { return highScoreAllowed; }
    // The level's result may enter the high scores: not cheated, or allowed all the same (Ctrl+H).
    bool CountsForHighScores() const { return !cheated || highScoreAllowed; }
    // The fever layout is shown, so the rules leave the bucket's objects alone.
    bool BucketFrozen() const { return feverObjects; }

    // The commands, also reached from the developer options dialog.
    Ball* FindBallAt(float x, float y);
    void HoldBall(Ball* ball);
    void UpdateHeldBall();
    void RemoveBalls(bool all);
    void DropBall(float x, float y);
    void ApplyPegLimits();
    void ApplyFeverObjects();
    void ToggleFlippers();
    void ToggleZenShot();
    void ToggleFireball();
    void ToggleTripleScore();
    void ToggleMagicHat();
    void StepLevel(int delta, bool moveProfile);
    // Ctrl+digit: the first digit limits the orange pegs, the second the other goal pegs.
    void SetLimitDigit(int digit);

    bool dragMode = false;
    bool feverObjects = false;
    bool flippers = false;
    CountedRef<Ball> heldBall;
    float grabOffsetX = 0, grabOffsetY = 0;
    int secondLimit = -1;
    int firstLimit = -1;
    int countdown = 0;
    bool cheated = false;
    bool edited = false;
    bool highScoreAllowed = false;
    Board* board;
    // Counts the calls of ApplyPegLimits over the run (it alternates which green pegs go).
    static int limitCalls;

private:
    bool ShiftHeld() const;
    bool DeveloperKeysOn() const;
    bool Aiming() const;
    bool EndLevelDialogShown() const;
    // The 'l' and Ctrl+X end: the shot begins now and the countdown ends the level.
    void ForceShotEnd();
    void RecountEndLevel(bool uncount);
    bool CharCommand(char ch);
};

}  // namespace Tovi
