/*
 * Runs and draws the panels around the play field: scores that count towards the real ones, the
 * free-ball meter, the meter of orange pegs hit, and a tube of balls moved by a small physics
 * simulation. Update advances these once per logic step from the figures in LogicMgr, while calls
 * such as BeginShotPanel or StartLaunch set counters and flags that Update then works off. Drawing
 * reads that state over frame images which BuildFrame composes for a theme. A launch ends with the
 * fire lock released, and Sync carries the state through the board's stream.
 */
#include "glintmoor/board/InterfaceMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/SyncValueVector.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/HighScoreMgr.h"
#include "glintmoor/playfield/LevelInfo.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/Widget.h"

namespace Tovi {

namespace {

// The free-ball thresholds of a shot's score, highest first.
constexpr int32_t kFreeBallSteps[] = {125000, 75000, 25000};
// The most tube balls that rest in one stack on the floor.
constexpr int kMostStacked = 15;

std::string Printf(const char* format, int a) {
    char text[64];
    std::snprintf(text, sizeof text, format, a);
    return text;
}

std::string Printf(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// A screen rectangle of one of the frame images.
struct FramePart {
    // A pointer to member, so one table serves the constructor, BuildFrame and the destructor.
    MemoryImage* InterfaceMgr::*image;
    Rect screen;
};

// The rectangles form a border around the field without overlapping. DrawFrame repeats the
// positions as plain numbers, so both must change together.
const FramePart kFrameParts[] = {
    {&InterfaceMgr::leftFrame, Rect(0, 0, 88, 600)},
    {&InterfaceMgr::rightFrame, Rect(712, 0, 88, 600)},
    {&InterfaceMgr::topFrame, Rect(88, 0, 624, 74)},
    {&InterfaceMgr::centrePiece, Rect(345, 74, 110, 70)},
    {&InterfaceMgr::bottomFrame, Rect(88, 586, 624, 14)},
};

// The range is checked on reading only. A value outside it throws, which keeps a damaged state
// from putting a counter where the update code never brings it, such as blinkSteps at 180.
void SyncCount32(SyncStream& stream, int32_t& value, int32_t low, int32_t high) {
    stream.SyncInt32(value);
    if (stream.IsReading() && (value < low || value > high)) throw DataReaderException();
}

}  // namespace

InterfaceMgr::InterfaceMgr(Board* owner) : board(owner) {
    for (const FramePart& part : kFrameParts) {
        // A reference to the field itself, so the new image is stored in the object, which owns it
        // until the destructor.
        MemoryImage*& image = this->*part.image;
        image = TOVI_NEW MemoryImage();
        image->SetSize(part.screen.mWidth, part.screen.mHeight);
    }
    for (MemoryImage*& cap : meterCaps) {
        cap = TOVI_NEW MemoryImage();
        cap->ForceAlphaFlags(true, true);
    }
    Reset();
}

InterfaceMgr::~InterfaceMgr() {
    for (const FramePart& part : kFrameParts) delete (this->*part.image);
    for (MemoryImage* cap : meterCaps) delete cap;
}

// The value -1 stands for no running shot or no cell. The theme and the frame images stay, so
// BuildFrame can keep them for the next level.
void InterfaceMgr::Reset() {
    meterBase = chaseCell = blinkBase = -1;
    blinkSteps = chaseTimer = 0;
    meterShown = meterTarget = freeBallFlash = launchSteps = tubeRise = addDelay = topScore = 0;
    topScoreName.clear();
    tubeAtRest = true;
    meterLit = false;
    shownScore[0] = shownScore[1] = scoreHold = 0;
    reservedText[0].clear();
    reservedText[1].clear();
    reservedCounter[0] = reservedCounter[1] = 0;
    stackShown = stackTarget = 0;
    feverFlashSteps = adventureTotal = multiplierFlash = 0;
    highlightFlash[0] = highlightFlash[1] = 0;
    // Swapping with an empty vector also gives the memory back, which clear() need not do.
    std::vector<TubeBall>().swap(tube);
}

BoardHost* InterfaceMgr::Host() const {
    return board->host;
}

// Derived from the pegs left, with 25 as the full set: 18 left means 7 hit.
int InterfaceMgr::OrangeHit() const {
    return 25 - int(board->logicMgr->orangePegs.size());
}

// Used wherever a launch ends or can't begin: by StartLaunch on an empty tube and by UpdateTube.
void InterfaceMgr::ReleaseFireLock() {
    board->logicMgr->fireLock = 2;
}

// ---- Update ----

void InterfaceMgr::Update() {
    UpdateScores();
    // A delayed ball enters before UpdateTube runs, so it begins to rise in the same step.
    if (addDelay != 0 && --addDelay == 0) AddBallAtBottom(0);
    UpdateFreeBallMeter();
    UpdateTube();
    if (blinkSteps != 0 && ++blinkSteps > 179) blinkSteps = 0;
    if (multiplierFlash != 0 && ++multiplierFlash > 120) multiplierFlash = 0;
    UpdateRunningLight();
    UpdateReplayCover();
    UpdateFeverFlash();
}

// One step of the count, never past real. The step shrinks with the gap: from 0 towards 12345 it
// is 1000 three times, then 200 from 3000 on. At the level's end a rise takes 5000 throughout. The
// differences are 64 bits wide, so two far-apart ints can't overflow.
int InterfaceMgr::NextShownScore(int shown, int real, bool levelOver) {
    const int64_t s = shown, t = real;
    if (s < t) {
        const int64_t d = t - s;
        const int64_t step = levelOver    ? 5000
                             : d > 100000 ? 5000
                             : d > 10000  ? 1000
                             : d > 1000   ? 200
                             : d > 100    ? 100
                                          : 10;
        return int(std::min(s + step, t));
    }
    if (s > t) {
        const int64_t d = s - t;
        int64_t next = s;
        // Both subtractions apply to a gap over 100000, making 6000 a step.
        if (d > 100000) next -= 5000;
        next -= d > 10000 ? 1000 : d > 1000 ? 200 : d > 100 ? 100 : 10;
        return int(std::max(next, t));
    }
    return shown;
}

void InterfaceMgr::UpdateScores() {
    if (scoreHold != 0) {
        --scoreHold;
        return;
    }
    const LogicMgr& rules = *board->logicMgr;
    for (int i = 0; i < 2; ++i) {
        shownScore[i] =
            NextShownScore(shownScore[i], rules.score[i], rules.state == LogicMgr::kStateLevelOver);
        if (i == 0) FollowTopScore();
    }
}

// Once the first player's shown score passes the record, the record moves with it and takes the
// current profile's name. A topScore of 0 means no record is known, and nothing is followed.
void InterfaceMgr::FollowTopScore() {
    if (topScore <= 0 || shownScore[0] <= topScore || board->gameMode == kScreenSaverMode) return;
    topScore = shownScore[0];
    if (PlayerInfo* profile = Host()->CurrentPlayer()) topScoreName = profile->mName;
}

// Skips the counting. The record is brought along here because UpdateScores doesn't reach it while
// scoreHold runs.
void InterfaceMgr::SyncScores() {
    shownScore[0] = board->logicMgr->score[0];
    shownScore[1] = board->logicMgr->score[1];
    FollowTopScore();
}

// A shorter hold never cuts a longer one: with 50 steps left, a call with 20 changes nothing.
void InterfaceMgr::SetScoreHold(int steps) {
    scoreHold = std::max(scoreHold, steps);
}

bool InterfaceMgr::ScoresShown() const {
    return shownScore[0] == board->logicMgr->score[0] && shownScore[1] == board->logicMgr->score[1];
}

void InterfaceMgr::UpdateFreeBallMeter() {
    const LogicMgr& rules = *board->logicMgr;
    if (rules.state == LogicMgr::kStateBallInPlay && !rules.fever) {
        const int32_t s = rules.shotScore;
        bool passed = false;
        // Highest first, so a jump over several thresholds lands on the top one. With 24000 shown
        // and a shot score of 80000 the meter snaps to 75000 in this step, and from the next on
        // runs towards 80000, at first by 200.
        for (int32_t threshold : kFreeBallSteps) {
            if (s >= threshold && meterShown < threshold) {
                meterShown = meterTarget = threshold;
                meterLit = true;
                passed = true;
                break;
            }
        }
        if (!passed) meterTarget = s;
    }
    if (freeBallFlash != 0 && ++freeBallFlash >= M(400)) freeBallFlash = 0;
    const int64_t gap = int64_t(meterTarget) - meterShown;
    if (gap > 0) {
        const int64_t step = gap > 100000  ? 5000
                             : gap > 25000 ? 1000
                             : gap > 1000  ? 200
                             : gap > 100   ? 100
                                           : 10;
        meterShown = int32_t(std::min<int64_t>(int64_t(meterShown) + step, meterTarget));
    } else if (gap < 0) {
        int64_t next = meterShown;
        if (-gap > 100000) next -= 5000;
        next -= -gap > 25000 ? 1000 : 200;
        meterShown = int32_t(std::max<int64_t>(next, meterTarget));
    }
    // On the way down the light outlasts the 25000 mark; here it goes out only at 0.
    if (meterShown == 0) meterLit = false;
    if (meterShown >= 25000) meterLit = true;
}

// The light climbs one cell each tenth step through those won in this shot. With base 5 and 8 hit
// it visits 5, 6 and 7, then returns to 5 with the timer at -30, so the next move comes 40 steps
// later.
void InterfaceMgr::UpdateRunningLight() {
    if (meterBase == -1) return;
    if (++chaseTimer != 10) return;
    chaseTimer = 0;
    const int top = OrangeHit();
    if (top > meterBase) {
        chaseCell = chaseCell == -1 ? meterBase : chaseCell + 1;
        if (chaseCell >= top) {
            chaseTimer = -30;
            chaseCell = meterBase;
        }
    } else {
        chaseCell = -1;
    }
}

void InterfaceMgr::UpdateReplayCover() {
    Widget* button = board->replayButton;
    if (!button) return;
    if (button->mDisabled) {
        // The cover closes over ten steps while the button is disabled and opens again afterwards.
        // The button flashes only on the step that reaches 0, so once per opening.
        replayCover = std::min(replayCover + 1, 10);
    } else if (replayCover > 0 && --replayCover == 0) {
        Host()->FlashBoardButton(button, board->logicMgr->fever ? 8 : 1);
    }
}

void InterfaceMgr::UpdateFeverFlash() {
    if (feverFlashSteps == 0) return;
    ++feverFlashSteps;
    // A wave through the cells: one in six is held at full for ten steps, then decays over twenty
    // while its neighbours above take their turn. Cell 0, for one, is held in steps 60 to 69.
    const int phase = (feverFlashSteps / M(10)) % 6;
    for (int i = 0; i < kMeterCells; ++i) {
        if (i % 6 == phase) {
            cellFlash[i] = M(20);
        } else if (cellFlash[i] > 0) {
            --cellFlash[i];
        }
    }
}

// ---- Notifications of the shot ----

void InterfaceMgr::BeginShotPanel() {
    // Cells from this number on belong to the running shot, and DrawFeverMeter brightens them.
    meterBase = OrangeHit();
    freeBallFlash = 0;
    meterLit = false;
    chaseCell = -1;
}

// meterShown is left alone, so the bar runs down over the next steps instead of vanishing.
void InterfaceMgr::ResetShotPanel() {
    meterBase = chaseCell = -1;
    meterTarget = 0;
}

// Has to come before ResetShotPanel, which sets meterBase to -1. The copy in blinkBase lets the
// blink go on after that.
void InterfaceMgr::BlinkNewCells() {
    if (meterBase == -1) return;
    blinkSteps = 1;
    blinkBase = meterBase;
}

void InterfaceMgr::FlashMultiplier() {
    multiplierFlash = 1;
}

void InterfaceMgr::StartFeverFlash() {
    feverFlashSteps = 1;
    std::fill(std::begin(cellFlash), std::end(cellFlash), 0);
}

void InterfaceMgr::FlashFreeBallMeter() {
    freeBallFlash = 1;
}

// ---- The ball tube ----

int InterfaceMgr::BallHeight() const {
    // The same test as in DrawBallTube, so the spacing of the balls fits the picture drawn.
    Image* ball = M(0) != 0 ? ServicesImage<"IMAGE_BALL">() : ServicesImage<"IMAGE_INT_BALL">();
    return (ball ? ball->GetHeight() : 0) + M(0);
}

// Index 0 is the bottom ball. Only the lowest 25 are moved and drawn; the ones above wait in the
// vector.
int InterfaceMgr::ShownTubeCount() const {
    return std::min(int(tube.size()), int(M(25)));
}

int InterfaceMgr::TubeX() const {
    return M(30);
}

// Where the bottom ball rests, a larger y being lower. Each stacked ball presses the floor down 3
// pixels, so 5 balls give 425. In a launch the plunger sinks 2 pixels a step to 40 at step 20,
// springs up to 18 at step 21 and is back at 0 by step 30.
int InterfaceMgr::TubeFloorY() const {
    int plunger = 0;
    if (launchSteps >= 1 && launchSteps <= 20)
        plunger = 2 * launchSteps;
    else if (launchSteps >= 21 && launchSteps <= 29)
        plunger = 2 * (30 - launchSteps);
    return M(3) * stackShown + M(410) + tubeRise + plunger;
}

int InterfaceMgr::TopBallY() const {
    if (tube.empty() || int(tube.size()) > M(25)) return -1;
    return int(tube.back().y);
}

void InterfaceMgr::SetTubeBalls(int count) {
    count = std::max(count, 0);
    tube.assign(size_t(count), TubeBall());
    // Set before TubeFloorY is asked, since the floor depends on stackShown and tubeRise. Three
    // balls of height h come to lie at 419, 419 - h and 419 - 2h.
    stackShown = stackTarget = std::min(count, kMostStacked);
    tubeRise = 0;
    const int floor = TubeFloorY(), h = BallHeight();
    for (int i = 0; i < count; ++i) tube[size_t(i)].y = float(floor - i * h);
    tubeAtRest = true;
}

void InterfaceMgr::ResetBallTube() {
    const LogicMgr& rules = *board->logicMgr;
    // The count in LogicMgr includes a ball already loaded in the gun: 10 with one loaded leave 9
    // in the tube.
    const bool loaded = board->gun && board->gun->HasLoadedBall();
    SetTubeBalls(std::max(0, rules.balls[rules.currentPlayer] - (loaded ? 1 : 0)));
}

void InterfaceMgr::DropBallsIn(int count) {
    tubeAtRest = false;
    const int h = BallHeight();
    // Placed a ball height apart from y 100 upwards so they don't overlap; gravity in UpdateTube
    // brings them down.
    for (int k = 0; k < count; ++k) tube.push_back({float(M(100) - k * h), 0});
}

void InterfaceMgr::AddBallAtBottom(int delay) {
    tubeAtRest = false;
    // A ball still waiting for its delay goes in first, so none is lost when two come close
    // together. addDelay is cleared before the inner call, which therefore goes straight to the
    // insert.
    if (addDelay != 0) {
        addDelay = 0;
        AddBallAtBottom(0);
    }
    if (delay != 0) {
        addDelay = delay;
        return;
    }
    tube.insert(tube.begin(), TubeBall());
    // The floor sinks by a ball height and the new ball is set on it, beneath the column.
    // UpdateTube then takes tubeRise back 3 pixels a step, which lifts the balls.
    tubeRise += BallHeight();
    tube[0].y = float(TubeFloorY());
    for (int i = 0, n = ShownTubeCount(); i < n; ++i) tube[size_t(i)].vy = -1;
}

// False means no ball will fly, so the lock is released at once. Otherwise it stays until
// UpdateTube ends the launch.
bool InterfaceMgr::StartLaunch() {
    if (tube.empty()) {
        ReleaseFireLock();
        return false;
    }
    tubeAtRest = false;
    launchSteps = 1;
    return true;
}

void InterfaceMgr::UpdateTube() {
    if (tube.empty() || tubeAtRest) {
        // A launch counted in an empty or resting tube would get no further steps, so it is ended
        // here; otherwise the lock would stay.
        if (launchSteps != 0) {
            ReleaseFireLock();
            launchSteps = 0;
        }
        return;
    }
    if (tubeRise != 0) tubeRise = std::max(0, tubeRise - 3);
    const int n = ShownTubeCount();
    // The kick falls on the step where the plunger is deepest. The top shown ball leaves at 15
    // pixels a step, the others only hop.
    if (launchSteps != 0 && ++launchSteps == 20) {
        tube[size_t(n - 1)].vy = -15.0f;
        for (int i = 0; i < n - 1; ++i) tube[size_t(i)].vy = -1.5f;
    }
    const float g = M(0.15f);
    const float floor = float(TubeFloorY());
    const float h = float(BallHeight());
    // How many balls can make up the stack; from step 20 on the launched one no longer counts.
    int m = std::min(int(tube.size()), kMostStacked);
    if (launchSteps >= 20 && m > 0) --m;
    if (m == 0) stackTarget = 0;

    // Becomes true at the first ball that hangs free. Balls above it may touch each other but
    // don't add to the stack.
    bool loose = false;
    TubeBall& bottom = tube[0];
    bottom.y += bottom.vy;
    if (bottom.y > floor) {
        bottom.y = floor;
        // A landing slower than 1 stops dead, a faster one bounces back at 35 percent, so 4
        // becomes -1.4. The cut-off lets the ball settle, which tubeAtRest waits for.
        bottom.vy = std::fabs(bottom.vy) < 1 ? 0 : bottom.vy * M(-0.35f);
        stackTarget = std::max(stackTarget, 1);
    } else if (bottom.y < floor) {
        bottom.vy += g;
        loose = true;
    }
    for (int i = 1; i < n; ++i) {
        TubeBall& below = tube[size_t(i - 1)];
        TubeBall& ball = tube[size_t(i)];
        // The space left after this ball's move. The balls are taken from the bottom up, so the
        // one below already has its new place.
        const float gap = below.y - (ball.y + ball.vy) - h;
        if (gap < 0) {
            ball.y = below.y - h;
            // Contact passes on three quarters of the mean speed: a ball falling at 4 onto a still
            // one gives 1.5, upwards for itself and downwards for the other. Under 1 nothing is
            // passed on, so the column comes to rest.
            float push = M(0.75f) * (std::fabs(below.vy) + std::fabs(ball.vy)) * 0.5f;
            if (push < 1) push = 0;
            if (ball.vy > 0) ball.vy = 0;
            if (below.vy < 0) below.vy = 0;
            ball.vy -= push;
            below.vy += push;
            if (!loose) stackTarget = std::max(stackTarget, i + 1);
        } else {
            // A gap of up to 5 pixels doesn't break the stack for the balls above.
            if (!loose) loose = gap > 5;
            ball.vy += g;
            ball.y += ball.vy;
        }
    }
    // A target up to 3 below m may stand; a wider gap, or a target above m, is set to m. With m at
    // 10, 7 stays and 6 becomes 10.
    if (stackTarget > m || (stackTarget > 0 && m - stackTarget > 3)) stackTarget = m;

    // The step test keeps a tall column, whose last ball may lie above 130 from the start, from
    // ending the launch before the kick. Past step 60 it ends wherever the ball is, which also
    // keeps launchSteps in the range Sync accepts.
    if ((launchSteps > 20 && tube.back().y < 130) || launchSteps > 60) {
        launchSteps = 0;
        tube.pop_back();
        // With more than 25 balls the kicked one was index 24, not the last one removed above. It
        // is set at the upper end to stand for the next ball coming into view.
        if (int(tube.size()) >= M(25)) tube[24] = {130, 0};
        ReleaseFireLock();
    }
    // Rest needs no rise, launch or delayed ball and no speed in the shown balls. UpdateTube then
    // does nothing until a new ball or launch clears the flag.
    if (tubeRise == 0 && launchSteps == 0 && addDelay == 0) {
        tubeAtRest = true;
        for (int i = 0, shown = ShownTubeCount(); i < shown; ++i)
            if (tube[size_t(i)].vy != 0) tubeAtRest = false;
    }
    bool moved = false;
    if (stackShown < stackTarget) {
        ++stackShown;
        if (stackShown == stackTarget && stackTarget > m) stackTarget = m;
        moved = true;
    } else if (stackShown > stackTarget) {
        --stackShown;
        moved = true;
    }
    // A moved stack shifts the floor by 3 pixels, so the physics must run on for the balls to
    // follow.
    if (moved) tubeAtRest = false;
}

// ---- Level start ----

void InterfaceMgr::PrepareLevel() {
    LoadTopScore();
    const BoardHost::Progress progress = Host()->PlayerProgress();
    // Progress counts from 0, the panel from 1: stage 0, level 4 shows as 1-5.
    stageNumber = progress.currentStage + 1;
    levelNumber = progress.currentLevel + 1;
}

void InterfaceMgr::LoadTopScore() {
    PlayerInfo* profile = Host()->CurrentPlayer();
    adventureTotal = profile ? profile->mAdventureTotal : 0;
    // Cleared first, so a level without a name or scores leaves 0, which hides the record and
    // keeps FollowTopScore idle.
    topScore = 0;
    topScoreName.clear();
    const std::string key = PathFileName(board->levelPath, true);
    if (key.empty()) return;
    const HighScoreMgr::List* list = Host()->HighScores().GetScores(key);
    if (list && !list->empty()) {
        topScore = list->front().mScore;
        topScoreName = list->front().mName;
    }
}

void InterfaceMgr::BuildFrame() {
    const LevelInfo* level = Host()->Stages().FindLevel(PathFileName(board->levelPath, true));
    int newTheme = 0;
    // The theme picks the cell cut from each themed picture, hence the clamp to 0 to 9. A level
    // that isn't found gets theme 0.
    if (level) newTheme = level->mStageNum == 10 ? M(9) : std::clamp(level->mStageNum, 0, 9);
    if (M(0) != 0) newTheme = M(0);
    // The composed images depend on the theme, so a level with the same one keeps them.
    if (newTheme == theme) return;
    theme = newTheme;
    for (const FramePart& part : kFrameParts) {
        MemoryImage* image = this->*part.image;
        if (M(1) != 0) {
            image->ClearPixels();
            image->ForceAlphaFlags(true, true);
        }
        if (M(0) != 0) {
            Graphics fill(image);
            fill.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xff00ff)), 255));
            fill.FillRect(0, 0, image->GetWidth(), image->GetHeight());
        }
    }
    struct Piece {
        const char* name;
        int x, y;
        bool byTheme;
    };
    const Piece pieces[] = {
        {"IMAGE_IP_TLC", 0, 0, true},
        {"IMAGE_IP_TL1", M(130), M(42), true},
        {"IMAGE_IP_TL2", M(292), M(0), true},
        {"IMAGE_IP_TR2", 477, 0, true},
        {"IMAGE_IP_TR1", M(511), M(42), true},
        {"IMAGE_IP_TRC", 673, 0, true},
        {"IMAGE_IP_L1", 0, 147, true},
        {"IMAGE_IP_L2", 66, 147, true},
        {"IMAGE_IP_R1", 722, 147, true},
        {"IMAGE_IP_R2", 795, 147, true},
        {"IMAGE_IP_BLC", 0, 499, true},
        {"IMAGE_IP_B", 99, 591, true},
        {"IMAGE_IP_BRC", 707, 499, true},
        {"IMAGE_IP_BALLOTRON", 0, 62, false},
        {"IMAGE_IP_FEVERMETER", 714, 62, false},
        {"IMAGE_IP_LWINDOW", 110, 0, false},
        {"IMAGE_IP_RWINDOW", 488, 0, false},
        {"IMAGE_IP_SHOOTERORB", 312, 0, false},
    };
    for (const Piece& piece : pieces) {
        Image* image = ServicesImage(piece.name);
        if (!image) continue;
        const Rect source =
            piece.byTheme ? image->GetCellRect(theme) : Rect(0, 0, image->GetWidth(), image->GetHeight());
        // Each piece is drawn into all five images, shifted by their screen corners, and the image
        // edges cut off the rest. A piece at 312, 0 lands at 224, 0 in the top image and at -33,
        // -74 in the centre one, so it may span several.
        for (const FramePart& part : kFrameParts) {
            Graphics g(this->*part.image);
            g.Translate(-part.screen.mX, -part.screen.mY);
            g.DrawImageRegion(image, piece.x, piece.y, source);
        }
    }
    if (board->characterMgr) board->characterMgr->BuildShooterImage(theme);
    // Corner pieces of the finished left frame, kept to lie over the free-ball bar. They are cut
    // after the frame is composed, and DrawFreeBallMeter must use the same four places.
    const char* masks[4] = {"IMAGE_INT_BALLOMASKBL", "IMAGE_INT_BALLOMASKBR", "IMAGE_INT_BALLOMASKTL",
                            "IMAGE_INT_BALLOMASKTR"};
    const Point places[4] = {{5, 499}, {59, 499}, {5, 155}, {59, 155}};
    for (int i = 0; i < 4; ++i) {
        auto* mask = dynamic_cast<MemoryImage*>(ServicesImage(masks[i]));
        if (!mask) continue;
        CutOutWithMask(*leftFrame, *mask, *meterCaps[i], places[i].mX, places[i].mY);
        meterCaps[i]->PixelsChanged();
    }
    // Drawn from the level's first frame on: made ready for drawing with the load, not in that frame.
    for (const FramePart& part : kFrameParts) (this->*part.image)->PrepareSoftwareBlits();
    for (MemoryImage* cap : meterCaps) cap->PrepareSoftwareBlits();
}

// ---- Drawing ----

void InterfaceMgr::Draw(Graphics& screen) {
    Graphics g(screen);
    g.DrawImage(ServicesImage<"IMAGE_INT_BALLBACK">(), M(24), M(180));
    // The tube goes under the frame, so the frame's opaque parts cover balls outside its opening.
    DrawBallTube(g);
    DrawFrame(g);
    if (board->menuButton) PaintBoardButton(g, board->menuButton);
    if (board->replayButton) PaintBoardButton(g, board->replayButton);
    DrawReplayCover(g);
    DrawFeverMeter(g);
    DrawPanels(g);
}

void InterfaceMgr::DrawBallTube(Graphics& g) {
    g.DrawImage(ServicesImage<"IMAGE_INT_PLUNGER">(), TubeX() + M(-2), TubeFloorY() + M(17));
    Image* ball = M(0) != 0 ? ServicesImage<"IMAGE_BALL">() : ServicesImage<"IMAGE_INT_BALL">();
    for (int i = 0, n = ShownTubeCount(); i < n; ++i) g.DrawImage(ball, TubeX(), int(tube[size_t(i)].y));
    g.DrawImage(ServicesImage<"IMAGE_INT_BALLGLASS">(), M(3), M(92));
}

void InterfaceMgr::DrawFrame(Graphics& g) {
    g.DrawImage(topFrame, 88, 0);
    g.DrawImage(centrePiece, 345, topFrame->GetHeight());
    g.DrawImage(leftFrame, 0, 0);
    g.DrawImage(rightFrame, 712, 0);
    g.DrawImage(bottomFrame, 88, 586);
}

void InterfaceMgr::PaintBoardButton(Graphics& g, Widget* button) {
    Host()->PaintBoardButton(g, button);
}

void InterfaceMgr::DrawReplayCover(Graphics& g) {
    Image* cover = ServicesImage<"IMAGE_INT_BUTTONCOVER">();
    if (replayCover <= 0 || !cover) return;
    const int x = M(735), y = M(538);
    const int w = cover->GetWidth(), h = cover->GetHeight();
    if (replayCover >= 10) {
        g.DrawImage(cover, x, y);
        return;
    }
    // The cover grows in from both edges to the middle. At width 51 and step 5 the left part has
    // 12 columns and the right 13; taking the right half as w - half closes an odd width without a
    // gap.
    const int half = w / 2;
    const int a = int(replayCover * 0.1 * half);
    const int b = int(replayCover * 0.1 * (w - half));
    g.DrawImageRegion(cover, x, y, Rect(0, 0, a, h));
    g.DrawImageRegion(cover, x + w - b, y, Rect(w - b, 0, b, h));
}

void InterfaceMgr::DrawFeverMeter(Graphics& g) {
    const int orange = OrangeHit();
    int count = orange;
    // In the blink the new cells are left out in steps 1 to 29, 60 to 89 and 120 to 149. With base
    // 5 and 8 hit, cells 5, 6 and 7 go and return three times.
    if (blinkSteps > 0 && blinkBase != -1 && orange > blinkBase && feverFlashSteps == 0 &&
        (blinkSteps / 30) % 2 == 0)
        count = blinkBase;
    // The value -2 matches no cell, so the running light is off in its pause and during the blink.
    const int light = chaseTimer < 0 || blinkSteps > 0 ? -2 : chaseCell;
    // Cells from here on are drawn bright; 1000 lies beyond the meter. In the blink blinkBase
    // decides, since meterBase may be -1 by then.
    int newFrom = 1000;
    if (meterBase != -1) newFrom = meterBase;
    if (blinkSteps > 0) newFrom = blinkBase;

    Image* cells[3] = {ServicesImage<"IMAGE_INT_FEVERMETERBOTTOM">(), ServicesImage<"IMAGE_INT_FEVERMETER">(),
                       ServicesImage<"IMAGE_INT_FEVERMETERTOP">()};
    const int x = M(737);
    for (int i = 0, y = 509; i < count && i < kMeterCells; ++i, y -= 14) {
        Image* cell = i == 0 ? cells[0] : i == kMeterCells - 1 ? cells[2] : cells[1];
        g.DrawImage(cell, x, y);
        int b = M(170);
        bool again = false;
        if (feverFlashSteps != 0 && cellFlash[i] != 0) {
            // The additive pass fades with the flash left in the cell: 10 of 20 gives 85 instead
            // of 170.
            b = b * cellFlash[i] / M(20);
            again = true;
        } else if (i == light || i >= newFrom) {
            again = true;
        }
        if (again) {
            g.SetDrawMode(DRAW_ADDITIVE);
            g.SetTintImages(true);
            g.SetColor(Color::ColorRGB(b, b, b));
            g.DrawImage(cell, x, y);
            g.SetDrawMode(DRAW_NORMAL);
            g.SetTintImages(false);
        }
    }

    Image* bars = ServicesImage<"IMAGE_INT_FEVERBARS">();
    Image* lights = ServicesImage<"IMAGE_INT_FEVERBARLITES">();
    const int barX = M(734);
    const int barY[4] = {M(371), M(301), M(244), M(203)};
    const int threshold[4] = {M(10), M(15), M(19), M(22)};
    for (int i = 0; i < 4; ++i) {
        if (bars) g.DrawImageCellIndex(bars, barX, barY[i], i);
        if (orange < threshold[i]) continue;
        bool lit = true;
        if (feverFlashSteps != 0) {
            // In fever the outer two bars alternate with the inner two.
            const bool even = (feverFlashSteps / M(20)) % 2 == 0;
            lit = (i == 0 || i == 3) ? even : !even;
        } else if (i == 3 || orange < threshold[i + 1]) {
            // Only the highest bar reached blinks: 16 hits pass 10 and 15, so it is bar 1. Testing
            // i == 3 first keeps threshold from being read past its end. At multiplierFlash 0 the
            // bar is steadily lit.
            lit = (multiplierFlash / M(15)) % 2 == 0;
        }
        if (lit && lights) g.DrawImageCellIndex(lights, barX + M(12), barY[i] + M(2), i);
    }

    if (feverFlashSteps != 0) {
        const int w = M(150);
        g.SetDrawMode(DRAW_ADDITIVE);
        g.SetTintImages(true);
        g.SetColor(Color::ColorRGB(w, w, w));
        const int cx = M(759), cy = M(126);
        // Bit patterns that switch three glows on one after another, then off in the same order.
        static constexpr int kPattern[6] = {0, 1, 3, 7, 6, 4};
        const int bits = kPattern[(feverFlashSteps / M(10) + 5) % 6];
        const struct {
            int bit;
            const char* name;
        } glows[] = {{4, "IMAGE_INT_FEVERGLOW3"}, {2, "IMAGE_INT_FEVERGLOW2"}, {1, "IMAGE_INT_FEVERGLOW1"}};
        for (const auto& glow : glows) {
            Image* image = ServicesImage(glow.name);
            if ((bits & glow.bit) && image)
                g.DrawImage(image, cx - image->GetWidth() / 2, cy - image->GetHeight() / 2);
        }
        // The broad glow follows the same bits, 7 being full strength: 3 gives 109. At 0 the
        // additive drawing adds nothing.
        const int k = bits * 255 / 7;
        g.SetColor(Color::ColorRGB(k * M(255) / 255, k * M(128) / 255, k * M(80) / 255));
        g.DrawImage(ServicesImage<"IMAGE_INT_FEVERGLOW">(), M(682), M(49));
        g.SetDrawMode(DRAW_NORMAL);
        g.SetTintImages(false);
    }
}

void InterfaceMgr::DrawBallPanel(Graphics& screen) {
    Graphics g(screen);
    DrawFreeBallMeter(g);
    g.SetDrawMode(DRAW_NORMAL);
    g.SetTintImages(false);
    g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xffffff)), 255));
    // The flash takes the place of the ball count; the meter is drawn beneath either.
    if (freeBallFlash != 0) {
        DrawFreeBallFlash(g);
        return;
    }
    Font* font = ServicesFont<"FONT_BALLSLEFT">();
    if (!font) return;
    const LogicMgr& rules = *board->logicMgr;
    const std::string& text = ballsLeft.Format("%d", rules.balls[rules.currentPlayer]);
    g.SetFont(font);
    g.DrawText(text, M(39) - font->MeasureText(text) / 2, M(140));
}

void InterfaceMgr::DrawFreeBallFlash(Graphics& g) {
    const int cx = M(39), cy = M(125);
    // Time in units of 15 steps: the frame alternates with each unit, the picture with every
    // fourth. From unit 20, which is step 300, the free-ball picture stays and late counts up from
    // 0.
    const int d = freeBallFlash / M(15);
    Image* picture = (d / M(4)) % 2 == M(1) ? ServicesImage<"IMAGE_INT_FBPOINTS">()
                                            : ServicesImage<"IMAGE_INT_FBFREEBALL">();
    int level = 0;
    uint32_t colour = uint32_t(M(0x88ff88));
    // In a duel the flash keeps level 0, however high the meter stands.
    if (meterShown >= 75000 && !board->logicMgr->duel) {
        level = meterShown >= 125000 ? 2 : 1;
        colour = uint32_t(level == 1 ? M(0xff44ff) : M(0xffff44));
    }
    int frame = d % 2, late = -1;
    if (d >= M(5) * M(4)) {
        picture = ServicesImage<"IMAGE_INT_FBFREEBALL">();
        frame = 1;
        late = freeBallFlash - 300;
    }
    int a = 255;
    if (freeBallFlash < 10) {
        g.SetTintImages(true);
        g.SetColor(Color::ColorRGBA(255, 255, 255, freeBallFlash * 255 / 10));
    } else if (late > M(60)) {
        // Fades out while late runs from 61 to 80: at 70, a is 128. Beyond 80 it is negative and
        // the flash is no longer drawn, though its counter runs on.
        a = (60 - late) * 255 / M(20) + 255;
        if (a < 0) return;
        g.SetTintImages(true);
        g.SetColor(Color::ColorRGBA(255, 255, 255, a));
    }
    if (Image* lightUp = ServicesImage<"IMAGE_INT_FBLIGHTUP">()) {
        const Rect cell = lightUp->GetCellRect(level);
        g.DrawImageRegion(lightUp, cx - cell.mWidth / 2, cy - cell.mHeight / 2, cell);
    }
    if (picture) {
        const Rect cell = picture->GetCellRectAt(frame, level);
        g.DrawImageRegion(picture, cx - cell.mWidth / 2, cy - cell.mHeight / 2, cell);
    }
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetTintImages(true);
    // Squaring a makes the glow fade ahead of the pictures: 128 leaves 64.
    g.SetColor(Color::ColorFromRGBAndAlpha(colour, (a * a / 255) * (frame == 1 ? M(255) : M(128)) / 255));
    g.DrawImage(ServicesImage<"IMAGE_INT_FBGLOW">(), M(0), M(20));
    g.SetDrawMode(DRAW_NORMAL);
    g.SetTintImages(false);
}

void InterfaceMgr::DrawFreeBallMeter(Graphics& g) {
    Image* meter = ServicesImage<"IMAGE_INT_FREEBALLMETER">();
    if (!meter) return;
    const int H = meter->GetCellHeight();
    // Early in the flash the background blinks off twice, in steps 30 to 59 and 90 to 119.
    const bool hidden = freeBallFlash != 0 && freeBallFlash < 140 && (freeBallFlash / 30) % 2 == 1;
    const int v = meterShown;
    int background = -1, fill = 0;
    int64_t amount = v, range = 25000;
    // Three bands, ending at 25000, 75000 and 125000, fill the full height in turn, with the
    // finished band as background. A limit belongs to the band below it, so exactly 25000 shows a
    // full first bar.
    if (v > 125000) {
        background = 2;
        fill = -1;
    } else if (v > 75000) {
        background = 1;
        fill = 2;
        amount = v - 75000;
        range = 50000;
    } else if (v > 25000) {
        background = 0;
        fill = 1;
        amount = v - 25000;
        range = 50000;
    }
    const int left = M(5), right = M(5) + M(54);
    // The picture holds the left half; the right one is its mirror image.
    const auto both = [&](Graphics& to, Image* image, int y, const Rect& source) {
        to.DrawImageRegion(image, left, y, source);
        to.DrawImageRegionFlipped(image, right, y, source, true);
    };
    if (!hidden && background >= 0) both(g, meter, 165, meter->GetCellRect(background));
    if (fill < 0) return;
    // The bar grows upwards from its lowest rows. 50000 is halfway through the second band, so
    // with 200 rows k is 100 and the bar's upper edge lies at 265.
    int k = int(int64_t(H) * amount / range);
    if (k <= 0) return;
    k = std::min(k, H);
    const Rect cell = meter->GetCellRect(fill);
    both(g, meter, 165 + H - k, Rect(cell.mX, cell.mY + H - k, cell.mWidth, k));
    Image* top = ServicesImage<"IMAGE_INT_FREEBALLMETERTOP">();
    if (!top) return;
    const int t = top->GetCellHeight();
    const Rect topCell = top->GetCellRect(fill);
    const int yt = 165 + H - k - t;
    // Clear of both ends the top piece is drawn freely. Near them it could stick out, so it is
    // clipped and the frame's corner pieces are laid over it.
    if (yt >= 185 && yt + t <= 165 + H - 20) {
        both(g, top, yt, topCell);
        return;
    }
    Graphics clipped(g);
    clipped.NarrowClip(M(0), M(163), M(75), M(350));
    both(clipped, top, yt, topCell);
    const Point places[4] = {{5, 499}, {59, 499}, {5, 155}, {59, 155}};
    for (int i = 0; i < 4; ++i) clipped.DrawImage(meterCaps[i], places[i].mX, places[i].mY);
}

// ---- Panels ----

void InterfaceMgr::DrawPanelTitle(Graphics& g, const std::string& text, bool left) {
    Font* font = ServicesFont<"FONT_SMALL_DISP">();
    if (!font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    g.DrawText(text, left ? M(128) : M(508), M(20));
}

void InterfaceMgr::DrawPanelLabel(Graphics& g, const std::string& text, bool left, int dx) {
    Font* font = ServicesFont<"FONT_SMALL_DISP">();
    if (!font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    g.DrawText(text, (left ? M(128) : M(508)) + dx, M(35));
}

void InterfaceMgr::DrawPanelNumber(Graphics& g, const std::string& text, bool left) {
    Font* font = ServicesFont<"FONT_SCORE_DISP">();
    if (!font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    // Right-aligned, so the last digit keeps its place as the number grows.
    g.DrawText(text, (left ? M(295) : M(670)) - font->MeasureText(text), M(28));
}

void InterfaceMgr::DrawPanels(Graphics& g) {
    // Asked before the mode, so a challenge played as a duel gets the two-player panel.
    if (board->logicMgr->duel) {
        DrawDuelPanel(g);
    } else if (board->gameMode == kAdventureMode) {
        DrawAdventurePanel(g);
    } else if (board->gameMode == kChallengeMode) {
        DrawChallengePanel(g);
    } else {
        DrawDefaultPanel(g);
    }
}

void InterfaceMgr::DrawDefaultPanel(Graphics& g) {
    const int mode = board->gameMode;
    const char* title = mode == kQuickPlayMode    ? "Quick"
                        : mode == kLevelMode       ? "Dev"
                        : mode == kScreenSaverMode ? "Demo"
                                                   : nullptr;
    if (title) DrawPanelTitle(g, title, true);
    DrawPanelLabel(g, "Score", true, 0);
    DrawPanelNumber(g, panelNumbers[0].WithCommas(shownScore[0]), true);
    DrawPanelTitle(g, "Top Score", false);
    if (topScore > 0) {
        DrawPanelLabel(g, topScoreName, false, 0);
        DrawPanelNumber(g, panelNumbers[1].WithCommas(topScore), false);
    }
}

void InterfaceMgr::DrawAdventurePanel(Graphics& g) {
    DrawPanelTitle(g, "Stage", true);
    DrawPanelLabel(g, panelLabels[0].Format("%d-%d", stageNumber, levelNumber), true, M(12));
    DrawPanelNumber(g, panelNumbers[0].WithCommas(shownScore[0]), true);
    // The total shows from the adventure's first level on, 0 as it is then.
    DrawPanelTitle(g, "Total", false);
    DrawPanelLabel(g, "Score", false, 0);
    DrawPanelNumber(g, panelNumbers[1].WithCommas(adventureTotal), false);
}

// Needs a challenge, which both callers check. The level index counts from 0: index 1 of 5 reads
// "Chal. 2-5".
void InterfaceMgr::DrawChallengeTitle(Graphics& g) {
    const TrophyInfo* challenge = board->challenge;
    const int levels = int(challenge->mLevels.size());
    DrawPanelTitle(g,
                   levels == 1 ? std::string("Challenge")
                               : Printf("Chal. %d-%d", board->challengeLevelIndex + 1, levels),
                   true);
}

void InterfaceMgr::DrawLivesLabel(Graphics& g, bool title, bool left) {
    const std::string text =
        board->challengeLives == 1 ? std::string("Last Life") : Printf("Lives: %d", board->challengeLives);
    if (title) {
        DrawPanelTitle(g, text, left);
    } else {
        DrawPanelLabel(g, text, left, 0);
    }
}

void InterfaceMgr::DrawChallengePanel(Graphics& g) {
    DrawPanelLabel(g, "Score", true, 0);
    if (const TrophyInfo* challenge = board->challenge) {
        DrawChallengeTitle(g);
        if (challenge->mLives < 2) {
            DrawPanelTitle(g, challenge->mLabel, false);
            DrawPanelLabel(g, challenge->mSmallDesc, false, 0);
        } else {
            DrawLivesLabel(g, true, false);
        }
    }
    DrawPanelNumber(g, panelNumbers[0].WithCommas(shownScore[0]), true);
}

void InterfaceMgr::DrawDuelPanel(Graphics& g) {
    const LogicMgr& rules = *board->logicMgr;
    if (Image* highlight = ServicesImage<"IMAGE_INT_SCOREHILIGHT">()) {
        // In the first 80 steps of aiming the highlight blinks, shown in the odd spans of 15 steps
        // such as 15 to 29, and then stays on.
        const bool blinking = rules.state == LogicMgr::kStateAiming && rules.stateSteps < M(80);
        if (!blinking || (rules.stateSteps / M(15)) % 2 == 1) {
            if (rules.currentPlayer == 0)
                g.DrawImage(highlight, M(113), M(2));
            else
                g.DrawImage(highlight, M(492), M(2));
        }
    }
    const int balls1 = rules.balls[0], balls2 = rules.balls[1];
    if (const TrophyInfo* challenge = board->challenge) {
        DrawChallengeTitle(g);
        // With two lives or more the lives take the place of the first player's ball count.
        if (challenge->mLives < 2)
            DrawBallsLabel(g, balls1, true);
        else
            DrawLivesLabel(g, false, true);
    } else {
        DrawPanelTitle(g, rules.playerName[0], true);
        DrawBallsLabel(g, balls1, true);
    }
    DrawPanelTitle(g, rules.playerName[1], false);
    DrawBallsLabel(g, balls2, false);
    DrawPanelNumber(g, panelNumbers[0].WithCommas(shownScore[0]), true);
    DrawPanelNumber(g, panelNumbers[1].WithCommas(shownScore[1]), false);
}

void InterfaceMgr::DrawBallsLabel(Graphics& g, int balls, bool left) {
    const LogicMgr& rules = *board->logicMgr;
    const int player = left ? 0 : 1;
    const bool current = player == rules.currentPlayer;
    std::string label;
    // A waiting player who hasn't shot yet is shown by character name instead of a ball count.
    if (!current && rules.shotStats[player].mShots == 0) {
        if (board->characterMgr) label = board->characterMgr->GetName(rules.character[player]);
    } else if (current && ((balls == 1 && rules.state == LogicMgr::kStateAiming) ||
                           (balls == 0 && rules.state == LogicMgr::kStateBallInPlay))) {
        // While aiming, the last ball still counts as 1; once in play it has been taken off, so 0
        // means the same.
        label = "Last Ball";
    } else {
        DrawPanelLabel(g, panelLabels[player].Format("Balls %d", balls), left, 0);
        return;
    }
    DrawPanelLabel(g, label, left, 0);
}

// ---- State ----

void InterfaceMgr::Sync(SyncStream& stream) {
    const int32_t v = stream.Version();
    const bool reading = stream.IsReading();
    // cellFlash isn't in the stream, so values from the state before the read must not linger.
    if (reading) std::fill(std::begin(cellFlash), std::end(cellFlash), 0);
    // The order of the calls is the format, and each later group is tied to the version that
    // brought it. New fields need a test of their own after the existing ones.
    if (v < 5) return;
    stream.SyncBit(tubeAtRest);
    stream.SyncBit(meterLit);
    stream.SyncEndBits();
    stream.SyncInt32(meterBase);
    SyncCount32(stream, blinkSteps, 0, 179);
    stream.SyncInt32(topScore);
    stream.SyncInt32(meterShown);
    stream.SyncInt32(meterTarget);
    SyncCount32(stream, freeBallFlash, 0, 399);
    SyncCount32(stream, launchSteps, 0, 60);
    SyncCount32(stream, tubeRise, 0, INT32_MAX);
    SyncCount32(stream, addDelay, 0, INT32_MAX);
    SyncValueVector(stream, tube, [](SyncStream& s, TubeBall& ball) {
        SyncFiniteFloat(s, ball.y);
        SyncFiniteFloat(s, ball.vy);
    });
    // An older stream leaves these fields as they were, unlike those from version 34 on, which are
    // set to 0.
    if (v >= 7) {
        stream.SyncInt32(chaseCell);
        stream.SyncInt32(chaseTimer);
        stream.SyncInt32(blinkBase);
    }
    if (v >= 8) {
        stream.SyncString(topScoreName);
        stream.SyncInt32(stageNumber);
        stream.SyncInt32(levelNumber);
    }
    if (v >= 9) {
        stream.SyncInt32(shownScore[0]);
        stream.SyncInt32(shownScore[1]);
        SyncCount32(stream, scoreHold, 0, INT32_MAX);
    }
    if (v >= 27) {
        for (int i = 0; i < 2; ++i) {
            stream.SyncInt32(reservedCounter[i]);
            stream.SyncString(reservedText[i]);
        }
        SyncCount32(stream, stackTarget, 0, kMostStacked);
        SyncCount32(stream, stackShown, 0, kMostStacked);
    }
    if (v >= 34) {
        SyncCount32(stream, feverFlashSteps, 0, INT32_MAX);
    } else {
        feverFlashSteps = 0;
    }
    if (v >= 41) {
        stream.SyncUInt16(highlightFlash[0]);
        stream.SyncUInt16(highlightFlash[1]);
    } else {
        highlightFlash[0] = highlightFlash[1] = 0;
    }
    if (v >= 42) {
        stream.SyncInt32(adventureTotal);
    } else {
        adventureTotal = 0;
    }
}

}  // namespace Tovi
