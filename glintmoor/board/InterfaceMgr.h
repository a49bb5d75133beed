#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "glintmoor/board/NumberText.h"

namespace Tovi {

class Board;
class BoardHost;
class Graphics;
class Image;
class MemoryImage;
class SyncStream;
class Widget;

// The in-game display around the play field: the themed frame on all four sides, the two score
// panels in the top frame (their contents depend on the game mode), the ball tube on the left,
// the fever meter on the right, the free-ball meter at the top left, and the board's two buttons
// with the cover of the replay button. The board updates it once per logic step and draws it; the
// rules drive it through short notifications.
class InterfaceMgr {
public:
    // One ball of the tube, index 0 at the bottom: the y of its top edge and its speed (down > 0).
    struct TubeBall {
        float y = 0;
        float vy = 0;
    };

    static constexpr int kMeterCells = 25;
    // A state with more tube balls than this is refused.
    static constexpr int32_t kMaxTubeCount = 100000;

    explicit InterfaceMgr(Board* board);
    InterfaceMgr(const InterfaceMgr&) = delete;
    InterfaceMgr& operator=(const InterfaceMgr&) = delete;
    virtual ~InterfaceMgr();

    // From the board: everything but the theme, the replay cover and the cells' fever flash back
    // to the start.
    void Reset();
    void Update();
    void Draw(Graphics& g);
    // The free-ball meter, the balls-left number and the free-ball flash.
    void DrawBallPanel(Graphics& g);
    // A level begins: its top score and the adventure's stage and level.
    void PrepareLevel();
    // Composes the five frame images for the level's stage theme (nothing when it is the theme
    // already built) and cuts the free-ball meter's caps from the left frame.
    void BuildFrame();
    // The level's best score and its name, and the player's adventure total.
    void LoadTopScore();
    // The display's block of the board state.
    void Sync(SyncStream& stream);

    // Scores, from the rules.
    void SyncScores();
    void SetScoreHold(int steps);
    bool ScoresShown() const;

    // The shot, from the rules.
    void BeginShotPanel();
    void ResetShotPanel();
    void BlinkNewCells();
    void FlashMultiplier();
    void StartFeverFlash();
    void FlashFreeBallMeter();

    // The ball tube.
    void SetTubeBalls(int count);
    // The name the rules use when a turn shows the current player's balls.
    void ShowBalls(int count) { SetTubeBalls(count); }
    // The current player's balls, less the one loaded in the launcher.
    void ResetBallTube();
    void DropBallsIn(int count);
    void AddBallAtBottom(int delay);
    // Launches the top ball; with an empty tube the rules' fire lock is released at once and the
    // answer is false (nothing to wait for).
    bool StartLaunch();
    int TubeCount() const { return int(tube.size()); }
    int TubeX() const;
    int TubeFloorY() const;
    // The top ball's y while every ball is shown; -1 otherwise.
    int TopBallY() const;
    bool TubeAtRest() const { return tubeAtRest; }

    // The number the shown score moves by towards the real one in one step.
    static int NextShownScore(int shown, int real, bool levelOver);

    Board* board;
    MemoryImage* leftFrame = nullptr;
    MemoryImage* rightFrame = nullptr;
    MemoryImage* topFrame = nullptr;
    MemoryImage* centrePiece = nullptr;
    MemoryImage* bottomFrame = nullptr;
    MemoryImage* meterCaps[4] = {};
    int32_t meterBase = -1;
    int32_t blinkSteps = 0;
    int32_t chaseCell = -1;
    int32_t chaseTimer = 0;
    int32_t blinkBase = -1;
    int32_t feverFlashSteps = 0;
    int32_t meterShown = 0;
    int32_t meterTarget = 0;
    int32_t freeBallFlash = 0;
    int32_t launchSteps = 0;
    int32_t tubeRise = 0;
    int32_t addDelay = 0;
    int32_t topScore = 0;
    int32_t adventureTotal = 0;
    std::string topScoreName;
    int32_t stageNumber = 0, levelNumber = 0;
    int32_t shownScore[2] = {};
    int32_t scoreHold = 0;
    // Kept in the state block only; always empty and 0.
    std::string reservedText[2];
    int32_t reservedCounter[2] = {};
    int32_t highlightFlash[2] = {};
    int32_t stackTarget = 0;
    int32_t stackShown = 0;
    // 0 open to 10 closed.
    int32_t replayCover = 10;
    // Stage theme 0..9 of the frame now built; -1 none.
    int32_t theme = -1;
    int32_t multiplierFlash = 0;
    int32_t cellFlash[kMeterCells] = {};
    bool tubeAtRest = true;
    bool meterLit = false;
    std::vector<TubeBall> tube;

private:
    BoardHost* Host() const;
    int OrangeHit() const;
    int BallHeight() const;
    int ShownTubeCount() const;
    void ReleaseFireLock();
    void UpdateScores();
    void FollowTopScore();
    void UpdateFreeBallMeter();
    void UpdateTube();
    void UpdateRunningLight();
    void UpdateReplayCover();
    void UpdateFeverFlash();
    void DrawBallTube(Graphics& g);
    void DrawFrame(Graphics& g);
    void PaintBoardButton(Graphics& g, Widget* button);
    void DrawReplayCover(Graphics& g);
    void DrawFeverMeter(Graphics& g);
    void DrawFreeBallMeter(Graphics& g);
    void DrawFreeBallFlash(Graphics& g);
    void DrawPanels(Graphics& g);
    void DrawDefaultPanel(Graphics& g);
    void DrawAdventurePanel(Graphics& g);
    void DrawChallengePanel(Graphics& g);
    void DrawDuelPanel(Graphics& g);
    void DrawChallengeTitle(Graphics& g);
    void DrawLivesLabel(Graphics& g, bool title, bool left);
    void DrawBallsLabel(Graphics& g, int balls, bool left);
    void DrawPanelTitle(Graphics& g, const std::string& text, bool left);
    void DrawPanelLabel(Graphics& g, const std::string& text, bool left, int dx);
    void DrawPanelNumber(Graphics& g, const std::string& text, bool left);

    // The texts of the numbers shown, by panel (left, right), and the balls left.
    NumberText panelNumbers[2];
    NumberText panelLabels[2];
    NumberText ballsLeft;
};

}  // namespace Tovi
