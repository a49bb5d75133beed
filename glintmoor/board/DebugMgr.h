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
    bool IsCheated() const { return cheated; }
    bool HighScoreAllowed() const { return highScoreAllowed; }
    bool BucketFrozen() const { return bucketFrozen; }

    Board* board;
    bool cheated = false;
    bool highScoreAllowed = false;
    bool bucketFrozen = false;
};

}  // namespace Tovi
