#pragma once

namespace Tovi {

class Board;

// The developer tools of the board: its keys, the cheated flag and the bucket freeze. Until they
// are built the game is never cheated.
class DebugMgr {
public:
    explicit DebugMgr(Board* board);
    virtual ~DebugMgr();

    void Update();
    // The board's input goes here first; true when the developer tools took it. Until the tools
    // are built they take nothing.
    bool MouseDown(int x, int y, int clicks);
    bool MouseUp(int x, int y, int clicks);
    void MouseEnter();
    void MouseLeave();
    bool KeyDown(int key);
    bool KeyChar(char ch);
    // Objects are dragged with the mouse (the cursor then stays shown during a shot).
    bool DragMode() const { return dragMode; }
    bool dragMode = false;
    bool IsCheated() const { return cheated; }
    bool HighScoreAllowed() const { return highScoreAllowed; }
    bool BucketFrozen() const { return bucketFrozen; }

    Board* board;
    bool cheated = false;
    bool highScoreAllowed = false;
    bool bucketFrozen = false;
};

}  // namespace Tovi
