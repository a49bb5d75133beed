#pragma once

namespace Tovi {

class Board;
class Graphics;

// The in-game display: the frame, the score panels, the ball tube and the meters. Until it is
// built its tube is always at rest and empty, so a launch ends at once.
class InterfaceMgr {
public:
    explicit InterfaceMgr(Board* board);
    virtual ~InterfaceMgr();

    void Update();
    void Draw(Graphics& g);
    void DrawBallPanel(Graphics& g);
    void BeginShotPanel();
    void ResetShotPanel();
    void BlinkNewCells();
    // Launches the top ball of the tube; false when the tube is empty (nothing to wait for).
    bool StartLaunch();
    bool TubeAtRest() const { return tubeAtRest; }
    void DropBallsIn(int count);
    void AddBallAtBottom(int delay);
    void SyncScores();
    void ShowBalls(int count);
    void FlashFreeBallMeter();
    // The multiplier bar blinks (the multiplier changed); the tube holds count balls at rest.
    void FlashMultiplier();
    void SetTubeBalls(int count);
    // The tube holds the current player's balls again (less the one in the launcher).
    void ResetBallTube();

    Board* board;
    bool tubeAtRest = true;
};

}  // namespace Tovi
