/*
 * Runs the rules of a level as a state machine, from the peg-by-peg intro through aiming, the
 * ball's flight, the popping of lit pegs and the banking of the score to the next turn or the
 * level's end. Update advances it; contacts arrive through ProcessContacts, which feeds OnPegHit.
 * Input handlers mostly set requests and flags that the next Update acts on. Lit pegs move from
 * the orange and other sets into popQueue, and the goal test and multiplier follow from what is
 * left. A replay takes the same paths with recorded clicks and ball positions.
 */
#include "glintmoor/board/LogicMgr.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/board/AIBall.h"
#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayStats.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/platform/Log.h"

namespace Tovi {

namespace {

// One entry is stored per ball and whole step, so this holds 12000 steps of one ball or 4000 steps
// of three. StepBalls drops positions past it.
constexpr int kBallPathCapacity = 12000;
// The start delay that keeps a duel's "No Orange" and "-25%" hidden until the penalty shows them.
constexpr int kPenaltyTextDelay = 1000;
constexpr float kPi = 3.14159265f;
const int kFreeBallThresholds[3] = {25000, 75000, 125000};

bool IsLit(const PhysObj& peg) {
    return peg.pegInfo && peg.pegInfo->lit;
}

}  // namespace

LogicMgr::LogicMgr(Board* owner) : board(owner) {
    Reset(true, false);
}

LogicMgr::~LogicMgr() = default;

// Without full, the goal type, duel flag, scores, balls, characters and power kinds survive;
// keepPegs leaves the peg lists and purplePeg as they are. currentPlayer goes back to 0 in every
// case, so a caller that needs the old one must read it first, as StartLevel does.
void LogicMgr::Reset(bool full, bool keepPegs) {
    state = 0;
    stateSteps = nextPopSteps = popsSkipped = popsCounted = greenRefills = greenHitsThisTurn = 0;
    shotRoll1 = shotRoll2 = hintTextId = flightSteps = summaryTextId = freeBallTextId = 0;
    flipperTouches = orangesThisShot = pegsCleared = introDelay = fireMouseX = fireMouseY = 0;
    aimAngle = savedAngle = 0;
    keyAimHoldoff = shotScore = shotPegPoints = multiplier = pointsTextId = currentPlayer = 0;
    pegsLitThisShot = bucketRadiusTarget = fireLock = computerFlipperStep = computerFlipperRelease = 0;
    computerClickStep = nudgeAllowance = reservedCounter = tripleSteps = furthestStage = levelAttempt = 0;
    tallyShown = tallyPause = feverStartStep = 0;
    gazeFromX = gazeFromY = gazeX = gazeY = 0;
    for (int p = 0; p < 2; ++p) triplePending[p] = magicHatPending[p] = 0;
    orangeHitThisShot = bucketBallThisShot = scoreBallThisShot = totalMissThisShot = greenHitThisShot = false;
    reservedFlagA = buttonHeld = aimFollowRequest = flipperTipPending = duelRulesShown = false;
    tripleActive = magicHatActive = contactThisShot = beyondGuide = farFromClick = fireRequest = false;
    reservedFlagB = replaying = fever = stuckCheck = shotExtenderPending = lookAheadArmed = fastBall = false;
    allCleared = clickToContinue = cheerDone = flipperZonesReady = introSkipped = false;
    counterLabel.clear();
    spinResult1 = spinResult2 = -1;
    if (!keepPegs) {
        purplePeg.Reset();
        pegs.clear();
        orangePegs.clear();
        otherPegs.clear();
    }
    popQueue.clear();
    recordedInputs.clear();
    mainBallHits.clear();
    levelStats.Reset();
    ballPath.clear();
    ballPath.reserve(kBallPathCapacity);
    for (auto& kind : powerCounters) kind[0] = kind[1] = 0;
    shotStats[0].Reset();
    shotStats[1].Reset();
    if (full) {
        clearAllGoal = duel = false;
        for (int p = 0; p < 2; ++p) {
            score[p] = balls[p] = character[p] = 0;
            powerKind[p] = 1;
            computerPlayer[p] = false;
            computerSkill[p] = 0;
        }
        playerName[0] = "Player 1";
        playerName[1] = "Player 2";
        orangeTarget = 0;
    }
}

// Restarts the state's clock. Update raises stateSteps before it calls the handler, so a handler's
// first run sees 1, which one-time tests such as stateSteps == 1 rely on.
void LogicMgr::SetState(int newState) {
    state = newState;
    stateSteps = 0;
}

bool LogicMgr::WholeStep() const {
    return !board->partialStep;
}

void LogicMgr::PlayNamedSound(const char* name, float pitch, int minInterval, int delay) {
    GameServices* services = GetGameServices();
    const int id = services ? services->SoundId(name) : -1;
    if (id >= 0) board->soundMgr->PlaySound(id, pitch, 0, delay, minInterval, -1.0f);
}

// Sets the caller's id to 0, the mark for no text, so a second call does nothing and no stale id
// stays behind.
void LogicMgr::RemoveText(int32_t& id) {
    if (id != 0) board->floatingTextMgr->Remove(id);
    id = 0;
}

// Returns the new text so the caller can change its defaults. Code that needs it later keeps its
// id and looks it up with FindText, since the text may have expired by then. A font that is no
// text font is logged but still used.
FloatingText& LogicMgr::AddFloatingText(const std::string& line, float x, float y, int font) {
    if (font < 0) font = kFontOverload12Outline;
    if (!IsTextFontId(font))
        Platform::Log::Write("The rules' text \"" + line + "\" names font " + std::to_string(font) +
                             ", which is no text font\n");
    FloatingText& text = *board->floatingTextMgr->AddText();
    text.font = font;
    text.x = x;
    text.y = y;
    text.vAlign = 0;
    text.vy = -0.1f;
    text.colour = 0xffff00;
    text.lifetime = 100;
    text.layer = 1;
    text.SetText(line);
    return text;
}

FloatingText& LogicMgr::AddStillText(const std::string& line, float x, float y, int font) {
    FloatingText& text = AddFloatingText(line, x, y, font);
    text.vAlign = -1;
    text.vy = 0;
    text.lifetime = 100000;
    return text;
}

// Recorded clicks come first, so a replayed input acts on the step count it was stored with. The
// aim follows even on a partial step. After the WholeStep gate the state's clock advances, the pop
// timer may pop a peg, and then the handler of the current state runs.
void LogicMgr::Update() {
    if (replaying && state == kStateBallInPlay) {
        while (!recordedInputs.empty() && recordedInputs.front().step <= stateSteps) {
            const RecordedInput input = recordedInputs.front();
            recordedInputs.pop_front();
            if (input.release) {
                OnMouseUp(0, 0, input.right ? -1 : 1, true);
            } else {
                OnClick(0, 0, input.right ? -1 : 1, true, false);
            }
        }
    }
    if (keyAimHoldoff > 0) --keyAimHoldoff;
    UpdateFiring();
    if (!WholeStep()) return;
    ++stateSteps;
    if (bucketRadiusTarget != 0) UpdateBucketRadius();
    // PopNextPeg sets the timer again while pops remain, so nextPopSteps == 0 means that no pop is
    // waiting.
    if (nextPopSteps > 0 && --nextPopSteps == 0) PopNextPeg();
    switch (state) {
        case kStateAiming:
            UpdateAim();
            break;
        case kStateBallInPlay:
            UpdateBallInPlay();
            break;
        case kStateShotSummary:
            UpdateShotSummary();
            break;
        case kStateCoinFlip:
            UpdateCoinFlip();
            break;
        case kStateLevelOver:
            UpdateLevelOver();
            break;
        case kStateAfterScore:
            UpdateAfterScore();
            break;
        case kStateWaitTube:
            UpdateWaitTube();
            break;
        case kStateIntro:
            UpdateIntro();
            break;
        case kStateLevelGoal:
            UpdateLevelGoal();
            break;
        case kStateZenShot:
            UpdateZenShot();
            break;
        default:
            break;
    }
}

// Turns requests into action: a mouse move becomes a new aim, a click becomes a shot. fireRequest
// stays set until a ball is loaded and a whole step comes, so a click during a partial step is not
// lost. With the Zen power the click starts the divining state, and UpdateZenShot fires the ball
// later.
void LogicMgr::UpdateFiring() {
    Gun* gun = board->gun.Get();
    if (!gun) return;
    if (aimFollowRequest && !replaying) {
        aimFollowRequest = false;
        if (!board->endLevelDialog->IsShown() && !board->blockingDialog) {
            AimAtMouse(false);
            FadeHintForTheAim();
        }
    }
    const float before = gun->aim;
    if (gun->SetAimAngle(aimAngle, false) && gun->HasLoadedBall() && PowerCounter(kPowerFireball) > 0 &&
        state == kStateAiming) {
        const int every = std::abs(aimAngle - before) < 0.05235988f ? 10 : 5;
        if (stateSteps % every == 0) {
            Ball* ball = gun->loadedBall.Get();
            board->effectMgr->AddEffect(2, ball->x, ball->y, 0, 0, GetPlayFieldState().gravity / 2, 100);
        }
    }
    if (!fireRequest || !gun->HasLoadedBall() || !WholeStep()) return;
    beyondGuide = gun->IsHitBeyondGuide();
    // The pointer's place is kept because OnPegHit compares it with the first peg hit when the
    // shot went beyond the guide.
    const Point mouse = board->host->MousePosition();
    fireMouseX = mouse.mX;
    fireMouseY = mouse.mY;
    if (PowerCounter(kPowerZenShot) > 0) {
        fireRequest = false;
        SetState(kStateZenShot);
        gun->SetLongGuide(true);
        gun->extendedGuide = true;
        gun->SetAimAngle(aimAngle, true);
        gun->SimulateGuide();
    } else {
        // Runs before BeginShot lowers the ball count, so its threshold is compared with a number
        // that still includes this ball.
        const bool assisted = AimAssist();
        fireRequest = false;
        CountedRef<Ball> ball = gun->Fire(true);
        PlayNamedSound("SOUND_CANNONSHOT", 0, 1);
        board->AddObject(ball.Get());
        BeginShot(true);
        if (assisted) gun->SetAimAngle(aimAngle, true);
        savedAngle = 0;
    }
    reservedFlagB = false;
}

// Opens the flight and clears what belonged to the last ball. flightSteps is left to BeginAim and
// the shot's score to NextTurn, so the ball after a shot extender adds to the same shot. The
// snapshot comes last, when the ball is on the board, the count is lowered and the rolls are
// drawn.
void LogicMgr::BeginShot(bool takeSnapshot) {
    contactThisShot = farFromClick = cheerDone = false;
    SetState(kStateBallInPlay);
    mainBallHits.clear();
    board->HideCursorForShot();
    shotStats[currentPlayer].mShots = WrapAdd(shotStats[currentPlayer].mShots, 1);
    if (!replaying)
        board->host->LogForTests(
            FormatString("Shot fired: player %d shot %d", currentPlayer + 1, shotStats[currentPlayer].mShots));
    for (const auto& peg : orangePegs) {
        if (peg->pegInfo && peg->pegInfo->animKind == PegInfo::kFlash) {
            peg->pegInfo->animKind = 0;
            peg->pegInfo->animTimer = 0;
        }
    }
    RemoveText(hintTextId);
    AddBalls(-1, 0, true);
    // Far enough in the past that the computer may flip at once; being negative, it also tells
    // UpdateComputerFlippers that no flip has happened in this shot.
    computerFlipperStep = -1000;
    computerFlipperRelease = -1;
    spinResult1 = spinResult2 = -1;
    // Rolled once per shot and read later, so a chance event does not depend on how many random
    // numbers the flight draws in between.
    shotRoll1 = RandomInt();
    shotRoll2 = RandomInt();
    board->interfaceMgr->BeginShotPanel();
    recordedInputs.clear();
    ballPath.clear();
    if (takeSnapshot) board->PushReplaySnapshot();
}

// The shot ends when StepBalls finds no ball and no pop is pending, so pegs popped to free a stuck
// ball finish popping first. A held button pushes the balls upwards and uses up nudgeAllowance
// step by step.
void LogicMgr::UpdateBallInPlay() {
    ++flightSteps;
    if (!replaying && IsComputerTurn() && PowerCounter(kPowerFlippers) == 0 &&
        stateSteps == computerClickStep)
        OnClick(0, 0, 1, false, true);
    if (!replaying && IsComputerTurn() && PowerCounter(kPowerFlippers) > 0) UpdateComputerFlippers();
    if (buttonHeld && nudgeAllowance > 0) {
        --nudgeAllowance;
        for (Ball* ball : board->balls) ball->vy -= M(2.0f) * GetPlayFieldState().gravity;
    }
    // Every shot ends: 15 s without a new peg lit (5 s once the shot is long) and the balls are
    // taken as stuck, whatever they are doing.
    if (flightSteps >= 1500 && (flightSteps - 1500) % 700 == 0) {
        // A peg lit at step 1400 puts the count back to 1000 and leaves 500 steps. After a stuck
        // check it restarts at 500, so the next check comes 1000 steps later if nothing holds it
        // back.
        stuckCheck = true;
        flightSteps = 500;
    }
    if (reservedCounter > 0) --reservedCounter;
    if (!StepBalls() && nextPopSteps == 0) EndShot();
}

// Closes the flight and prepares the summary. The shot extender leaves early: since neither
// PostShotScore nor NextTurn runs, the pegs lit and the score go on into the next ball. Otherwise
// the summary texts are made, popQueue is completed and the first pop is timed.
void LogicMgr::EndShot() {
    if (board->characterMgr) board->characterMgr->SetPowerGlow(false);
    if (IsComputerTurn() && PowerCounter(kPowerFlippers) > 0 && computerFlipperRelease >= 0)
        MoveFlippers(false);
    board->SetSlowMotion(false, 250);
    AppendShotRecord();
    if (shotExtenderPending && !fever) {
        RemoveText(pointsTextId);
        FloatingText& extender = AddFloatingText("Shot Extender!", board->gun ? board->gun->pivotX : 0,
                                                 (board->gun ? board->gun->pivotY : 0) + float(M(60)));
        extender.lifetime = 200;
        extender.blinkSteps = 120;
        extender.vy = 0;
        hintTextId = extender.id;
        shotExtenderPending = false;
        // The extra ball is given when the player has none left or, outside a duel, when the shot
        // has reached 25,000; otherwise the next shot uses a ball already owned.
        if (balls[currentPlayer] == 0 || (!duel && shotScore >= 25000)) AddBalls(1, 0, false);
        counterLabel = "ShotExtender";
        SetState(kStateWaitTube);
        return;
    }
    board->interfaceMgr->BlinkNewCells();
    SetState(kStateShotSummary);
    RemoveText(pointsTextId);
    RemoveText(hintTextId);
    if (!fever && (shotPegPoints != 0 || duel)) {
        // Two lines in every game: the peg points and the pegs, and under them the score, counted
        // up as the pegs pop; a duel shot without an orange peg waits for its penalty instead.
        const bool penalty = duel && !orangeHitThisShot;
        const float y = float(M(150));
        // The count starts from no peg ("650 x 0 Pegs"), never a bare "650 x Pegs".
        std::string counted, unused;
        SummaryLines(0, counted, unused);
        FloatingText& line1 =
            AddStillText(penalty ? "No Orange" : counted, 330, y, kFontOverload16Outline);
        FloatingText& line2 =
            AddStillText(penalty ? "-25%" : "", 330, y + float(M(20)), kFontOverload24Outline);
        line1.fadeIn = M(20);
        line2.fadeIn = M(20);
        // A negative age holds a text back until it counts up to 0; ApplyDuelPenalty later
        // replaces this long delay with a short one.
        if (penalty) line1.age = line2.age = -kPenaltyTextDelay;
        pointsTextId = line1.id;
        summaryTextId = line2.id;
    }
    pegsCleared = 0;
    for (const auto& peg : pegs)
        if (IsLit(*peg) || !peg->visible) ++pegsCleared;
    // Once the goal is reached, the pegs still standing are popped along with the lit ones.
    if (IsGoalReached()) {
        for (const auto& peg : otherPegs) popQueue.push_back(peg);
        otherPegs.clear();
    }
    if (pegsLitThisShot > 0) {
        popsCounted = 0;
        if (duel && !orangeHitThisShot) {
            nextPopSteps = 25;
            popsCounted = pegsLitThisShot - int32_t(popQueue.size());
        } else {
            // Pegs popped during the flight have left the queue but still belong in the count.
            // With 12 lit and 9 queued, 3 pops are counted without a peg, then the 9 follow. After
            // a win the queue can be longer than the shot's pegs, hence the floor of 0.
            popsSkipped = std::max(0, pegsLitThisShot - int32_t(popQueue.size()));
            nextPopSteps = M(50);
        }
    }
}

// Works through its stages in order, returning until one is done: fever tally, pops, tripled
// score, then the penalty or the posting. In single play a shot that lit nothing, scored nothing
// and set no bucket ball flag has nothing to post and goes to the coin flip.
void LogicMgr::UpdateShotSummary() {
    if (fever && UpdateFeverTally()) return;
    if (nextPopSteps != 0) return;
    if (UpdateScoreTripled()) return;
    if (duel && !orangeHitThisShot) {
        ApplyDuelPenalty();
        PostShotScore();
        return;
    }
    if (shotScore > 0 || pegsLitThisShot != 0 || duel || bucketBallThisShot) {
        PostShotScore();
        return;
    }
    BeginCoinFlip();
}

// Banks shotScore after the tally or penalty has settled it. AddScore is told not to sync the
// display, which leaves the panel free to count up to the new score.
void LogicMgr::PostShotScore() {
    if (!fever) {
        shotStats[currentPlayer].UpdateBestShot(shotScore);
    } else {
        shotStats[currentPlayer].mBestFever = shotScore;
    }
    AddScore(shotScore, false);
    FlyOutSummary();
    board->effectMgr->EndKindAfter(20, M(100));
    board->interfaceMgr->ResetShotPanel();
    SetState(kStateAfterScore);
}

// A duel holds the result for 150 steps; in both kinds of game the tube must be at rest before the
// next turn launches a ball from it.
void LogicMgr::UpdateAfterScore() {
    if ((duel && stateSteps <= 149) || !board->interfaceMgr->TubeAtRest()) return;
    if (IsGoalReached()) {
        EndLevel();
    } else {
        NextTurn(true);
    }
}

// The way on after a shot extender: it goes to BeginAim and skips NextTurn, so the turn, the
// powers and the shot's totals carry on.
void LogicMgr::UpdateWaitTube() {
    if (board->interfaceMgr->TubeAtRest()) BeginAim();
}

// Clears the shot's totals, ticks the powers and renews the purple and green pegs before BeginAim
// loads the ball. With no ball left it ends the level instead; in single play balls[1] is not
// looked at. A replay goes no further than this.
void LogicMgr::NextTurn(bool switchPlayer) {
    if (board->characterMgr) board->characterMgr->SetPowerGlow(false);
    if (replaying) {
        SetState(kStateLevelOver);
        return;
    }
    if (!(balls[0] > 0 || (duel && balls[1] > 0))) {
        EndLevel();
        return;
    }
    if (buttonHeld && PowerCounter(kPowerFlippers) > 0) MoveFlippers(false);
    buttonHeld = false;
    if (duel) {
        const bool wasComputer = IsComputerTurn();
        if (switchPlayer) {
            currentPlayer = 1 - currentPlayer;
            // A player out of balls is passed over: with balls {3, 0} player 0 shoots again.
            if (balls[currentPlayer] <= 0) currentPlayer = 1 - currentPlayer;
        }
        if (wasComputer && !IsComputerTurn()) AimAtMouse(true);
        board->interfaceMgr->ShowBalls(balls[currentPlayer]);
    }
    if (board->characterMgr) board->characterMgr->SelectCharacter(character[currentPlayer]);
    ShowTurnBanner();
    ShowTip();
    fireLock = shotScore = shotPegPoints = pointsTextId = nextPopSteps = popsSkipped = popsCounted = 0;
    greenHitsThisTurn = 0;
    orangeHitThisShot = bucketBallThisShot = scoreBallThisShot = shotExtenderPending = false;
    flipperTipPending = tripleActive = magicHatActive = fastBall = zenPending = false;
    if (board->gun) board->gun->extendedGuide = false;
    gazeFromX = gazeX = 320;
    gazeFromY = gazeY = 240;
    TickPowerCounters();
    if (pegsLitThisShot > 0) {
        pegsLitThisShot = 0;
        MovePurplePeg();
    }
    if (greenHitThisShot) {
        greenHitThisShot = false;
        if (greenRefills > 0) {
            --greenRefills;
            PlaceGreenPegs();
        }
    }
    // Read after TickPowerCounters, so a power that ran out with this turn is not taken as
    // pending.
    zenPending = PowerCounter(kPowerZenShot) > 0;
    counterLabel = GetPowerCounterLabel();
    BeginAim();
}

// fireLock guards the click: 1 waits for the ball to leave the tube, from 2 on UpdateAim counts it
// up, and at 30 it becomes 0 and firing is allowed. The counters of a flight are cleared here and
// not in NextTurn, as a shot extender comes this way without a new turn.
void LogicMgr::BeginAim() {
    if (replaying) {
        SetState(kStateIdle);
        return;
    }
    board->aiMgr->ResetSearch();
    SetState(kStateAiming);
    if (!board->debugMgr->BucketFrozen()) ArmBucketObjects(true);
    tripleSteps = reservedCounter = summaryTextId = flightSteps = freeBallTextId = flipperTouches = 0;
    orangesThisShot = 0;
    fireLock = 1;
    computerClickStep = -1;
    reservedFlagA = buttonHeld = false;
    lookAheadArmed = true;
    board->LoadNewBall();
    // No launch is under way, so the lock skips the waiting stage; from 2 it takes 28 steps to
    // reach 30.
    if (!board->interfaceMgr->StartLaunch()) fireLock = 2;
    if (PowerCounter(kPowerFireball) > 0 && board->gun) board->gun->SetPassThroughShot(true);
    if (followerBallOption) SetFollowerBall(true);
}

void LogicMgr::EndLevel() {
    SetState(kStateLevelOver);
    if (!replaying) {
        WriteLevelStats();
        board->FinishLevel();
    }
    ShowLevelOver();
}

void LogicMgr::UpdateAim() {
    // Hint flashes: the pegs to aim for blink a while after the turn began.
    const BoardHost::Progress progress = board->host->PlayerProgress();
    const int furthest = progress.furthestLevelIndex;
    const int shots = shotStats[0].mShots;
    if ((shots == 0 && stateSteps == M(50)) || (shots >= 1 && stateSteps == M(140))) {
        int type = PegInfo::kGoal;
        int flashes = M(2);
        // On the first shot at the furthest level, indexes 0 and 1 flash the orange pegs, 2 and
        // the multiples of 5 from 5 to 25 the green ones, and 3 the purple one. Index 4 falls
        // through to the default, a short flash of the oranges.
        if (progress.atFurthestLevel && shots == 0) {
            if (furthest == 0 || furthest == 1) {
                flashes = M(5);
            } else if (furthest == 2 || (furthest % 5 == 0 && furthest >= 5 && furthest <= 25)) {
                type = PegInfo::kPowerUp;
                flashes = M(5);
            } else if (furthest == 3) {
                type = PegInfo::kScore;
                flashes = M(5);
            }
        } else if (furthest == 0 || furthest == 1) {
            flashes = M(5);
        }
        // The orange hint is dropped while more than ten oranges are left, except on the first
        // shot of a player at index 0 or 1. Green and purple hints are not held back.
        const bool quiet =
            type == PegInfo::kGoal && int(orangePegs.size()) > M(10) && (furthest > 1 || shots > 0);
        if (!quiet) {
            for (const auto& peg : pegs)
                if (peg->visible && peg->pegInfo->pegType == type) peg->pegInfo->StartFlash(flashes);
        }
    }
    // The last few oranges call attention to themselves.
    if (stateSteps == M(75) && int(orangePegs.size()) <= M(6)) {
        for (const auto& peg : orangePegs)
            if (!peg->pegInfo->lit) peg->pegInfo->SetAnimation(1);
    }
    if (fireLock > 1 && ++fireLock >= 30) {
        fireLock = 0;
        // The last shot's score is banked: a click fires the next ball.
        board->host->LogForTests(FormatString("Ready to aim: player %d score %d balls %d", currentPlayer + 1,
                                              score[currentPlayer], balls[currentPlayer]));
    }
    StartComputerTurnIfDue();
}

// The answer says whether the click was taken. A click in flight goes to OnBallInPlayClick, and
// one in the aim sets fireRequest for UpdateFiring. During a replay live clicks are swallowed,
// while recorded ones act as automatic and so pass the checks for the computer's turn and the fire
// lock.
bool LogicMgr::OnClick(int x, int y, int clicks, bool fromRecord, bool automatic) {
    clickX = x;
    clickY = y;
    if (clicks < 0) return state == kStateIntro;
    if (replaying) {
        if (!fromRecord) return true;
        automatic = true;
    }
    if (state == kStateLevelOver && clickToContinue && stateSteps < 100) {
        OnLevelOverClick();
        return true;
    }
    if (state == kStateBallInPlay) {
        OnBallInPlayClick(automatic);
        return true;
    }
    if (state == kStateAiming && (!IsComputerTurn() || automatic)) {
        if (fireLock == 0 || automatic) fireRequest = true;
        return true;
    }
    SkipIntro();
    return true;
}

// The release is stored before it is judged and taken off again if it was a live one on the
// computer's shot. The computer passes fromRecord as true, so its own releases stay in the
// recording.
void LogicMgr::OnMouseUp(int, int, int clicks, bool fromRecord) {
    if (replaying) fromRecord = true;
    bool recorded = false;
    if (!replaying && state == kStateBallInPlay) {
        recordedInputs.push_back({stateSteps, true, clicks < 0});
        recorded = true;
    }
    const bool held = buttonHeld;
    if (clicks > 0) buttonHeld = false;
    if (!IsComputerTurn() || fromRecord) {
        if (PowerCounter(kPowerFlippers) > 0 && clicks > 0 && held) MoveFlippers(false);
    } else if (recorded) {
        // A live release does nothing on the computer's shot.
        recordedInputs.pop_back();
    }
}

// Turns the aim by tenths of a degree: 5 gives 0.5 degrees, about 0.0087 radians. The holdoff
// makes mouse moves count for nothing during the next 30 updates, as they would pull the aim back
// to the pointer.
bool LogicMgr::AdjustAim(int tenths) {
    if (IsComputerTurn() || state != kStateAiming) return true;
    SetAimAngle(aimAngle + float(tenths) * M(0.1f) * kPi / 180);
    keyAimHoldoff = M(30);
    return true;
}

void LogicMgr::SetAimAngle(float angle) {
    aimAngle = WrapRadians(angle);
    // The launcher never points into the arc around straight up (pi / 2).
    const float limit = GetAimAngleLimit();
    const float lo = (90 - limit) * kPi / 180, hi = (90 + limit) * kPi / 180;
    // An angle inside the arc goes to its nearer edge. With a limit of 10 the arc is 80 to 100
    // degrees, so 85 becomes 80 and 95 becomes 100.
    if (lo < aimAngle && aimAngle < hi) aimAngle = aimAngle > (lo + hi) / 2 ? hi : lo;
}

// Finds the launch angle whose flight path goes through the pointer. Gravity bends the path, so a
// bent first guess is refined by trying 20 nearby angles. While a shot is being divined the aim is
// left alone. With apply the launcher turns at once; otherwise UpdateFiring turns it.
void LogicMgr::AimAtMouse(bool apply) {
    if (state == kStateZenShot) return;
    aimFollowRequest = false;
    Gun* gun = board->gun.Get();
    if (!gun) {
        aimAngle = 0;
        return;
    }
    const float gx = gun->pivotX, gy = gun->pivotY;
    const Point mouse = board->host->MousePosition();
    const float mx = float(mouse.mX - board->field.mX), my = float(mouse.mY - board->field.mY);
    const float v = gun->launchSpeed;
    const float g = GetPlayFieldState().gravity;
    const float ballRadius = 6.0f;
    // A first guess: the straight line, bent by how far and how much to the side the point lies.
    const float base = std::atan2(gy - my, mx - gx);
    const float dx = mx - gx, dy = my - gy;
    // A point 200 to the right and 200 below gives 80000 * 1.3e-6 * 0.785, about 0.08 radians; one
    // straight below gives none. The sign follows the side, so the guess is raised on both.
    float corr = std::min(M(1.3e-6f) * (dx * dx + dy * dy) * std::fabs(std::atan2(dx, dy)), 1.0f);
    if (dx < 0) corr = -corr;
    float best = base + corr;
    float bestError = 1000000;
    // Then the angle near it whose path from the muzzle passes closest to the point.
    const float r = gun->barrelOffset + gun->muzzleGap + ballRadius;
    const float p0x = gx + r, p0y = gy + 1;
    if (Distance(mx, my, p0x, p0y) > r + 10) {
        // The centre stays fixed while best changes; otherwise the window from -0.10 to +0.09
        // radians would drift.
        const float first = best;
        for (int k = -10; k <= 9; ++k) {
            const float a = first + float(k) * 0.01f;
            float px = p0x, py = p0y;
            RotatePoint(px, py, gx, gy, a);
            const float ca = std::cos(a);
            float error;
            if (std::fabs(ca) < 0.001f) {
                error = mx == px ? 0.0f : 1000000.0f;
            } else {
                const float t = (mx - px) / (ca * v);
                // t is when the ball reaches the pointer's x, and the error is its height above or
                // below the pointer then. A negative t means that the pointer lies behind the
                // muzzle. The value 1000000 is not below the starting bestError, so if no angle
                // fits, the first guess stands.
                error = t < 0 ? 1000000.0f : std::fabs((0.5f * g * t - std::sin(a) * v) * t - (my - py));
            }
            if (error < bestError) {
                bestError = error;
                best = a;
            }
        }
    }
    SetAimAngle(best);
    if (apply) gun->SetAimAngle(aimAngle, false);
}

// A moving aim sends the hint away, but not before it has been readable for 200 steps. The age
// jumps to the start of the fade: with lifetime 360, fadeOut 30 and fadeIn 0, an age of 210
// becomes 330.
void LogicMgr::FadeHintForTheAim() {
    FloatingText* text = hintTextId != 0 ? board->floatingTextMgr->FindText(hintTextId) : nullptr;
    if (!text || text->lifetime == 0) return;
    const int32_t fadeStart = text->lifetime - text->fadeOut;
    if (text->age - text->fadeIn >= M(200) && text->age < fadeStart) text->age = fadeStart;
}

bool LogicMgr::OnMouseMove() {
    if (keyAimHoldoff == 0 && !IsComputerTurn()) aimFollowRequest = true;
    return true;
}

// A drag counts once the pointer has left the click's position, so a click with a still hand does
// not shift the aim. Then clickX and clickY move far outside the field, and later drags count even
// over the old spot. False tells the caller that the aim follows.
bool LogicMgr::OnMouseDrag(int x, int y) {
    if (keyAimHoldoff == 0 && !IsComputerTurn() && (x != clickX || y != clickY)) {
        clickX = clickY = -10000;
        aimFollowRequest = true;
        return false;
    }
    return true;
}

float Distance(float x1, float y1, float x2, float y2) {
    const float dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

void LogicMgr::ProcessContacts() {
    // In the fever's slow motion, balls low and slow let the time speed back up gradually.
    if (fever && board->slowMotionOn && board->slowMotionTarget == 0) {
        bool settled = true;
        for (Ball* ball : board->balls)
            if (ball->y < float(M(400)) || ball->vx * ball->vx + ball->vy * ball->vy > 9) settled = false;
        if (settled) {
            board->slowMotionTarget = 1000;
            board->slowMotionRampStep = 1;
        }
    }
    CollisionMgr::ContactQueue& contacts = board->collisionMgr->Contacts();
    for (size_t i = 0; i < contacts.size(); ++i) {
        // Counted references keep both objects alive in case a handler removes one from the board.
        // The loop goes by index and reads size() again each time, so it also copes with contacts
        // added meanwhile.
        const CountedRef<PhysObj> ballRef = contacts[i].first;
        const CountedRef<PhysObj> otherRef = contacts[i].second;
        PhysObj* other = otherRef.Get();
        if (!other || !ballRef) continue;
        if (!other->logic.empty()) other->OnCollision(ballRef.Get());
        Ball* ball = ballRef->shapeKind == PhysObj::kShapeBall ? static_cast<Ball*>(ballRef.Get()) : nullptr;
        if (ball) {
            if (other->id == "flipper") {
                // A ball sent back up by the flippers gets more time, once for every new peg it
                // lights: one lying on a flipper does not hold the shot for ever.
                if (!FlipperTouch(*ball)) flightSteps = std::min(flightSteps, 500);
                FlipperTouch(*ball) = true;
            } else if (other->id == "freeballcover" && ball->passThrough) {
                BurntCover(*ball) = true;
                other->SetActive(false);
            }
            if (other->shapeKind == PhysObj::kShapeHole) {
                OnBallInHole(other, ball);
            } else if (other->pegInfo) {
                OnPegHit(ball, other, false);
            }
            if (other->sound == 4 && (ball->ticksSinceRoll > 4 || other->shapeKind == PhysObj::kShapeHole))
                PlayNamedSound("SOUND_RICHOCHET", 0, 1);
        }
        // Set after the peg has been handled, so that OnPegHit can still tell whether this is the
        // shot's first contact.
        contactThisShot = true;
    }
    contacts.clear();
}

namespace {

// The Orange Attack target for a shot that began with n oranges; 0 for none.
int OrangeAttackTarget(int n) {
    if (n > 30) return 15;
    if (n > 20) return 10;
    if (n > 15) return 9;
    if (n > 10) return 8;
    // The steps meet without a jump: 11 oranges ask for 8, 10 also for 8, 7 for 5, 6 for 5 and 5
    // for 4.
    if (n > 6) return n - 2;
    if (n > 4) return n - 1;
    return 0;
}

// Base points of a peg type.
int PegBasePoints(int type) {
    return type == PegInfo::kGoal ? 100 : (type == PegInfo::kScore ? 500 : 10);
}

// The colour of a peg type's points text, when the texts show the colours of their pegs.
int PegTextColour(int type) {
    switch (type) {
        case PegInfo::kNormal:
            return M(0xccccff);
        case PegInfo::kGoal:
            return M(0xffaa44);
        case PegInfo::kScore:
            return M(0xff88ff);
        case PegInfo::kPowerUp:
            return M(0x88ff88);
        default:
            return M(0xffff00);
    }
}

}  // namespace

// Lights a peg and scores it. A peg already lit takes the early return, so touching it again adds
// no points. The order matters: the multiplier is read, the peg leaves its set, the points are
// added, the goal is tested, and a green peg's power starts last. ball may be null; with repeat
// set, the ball's tricks and the hit sound are left out.
void LogicMgr::OnPegHit(Ball* ball, PhysObj* peg, bool repeat) {
    if (!peg || !peg->pegInfo) return;
    PegInfo& info = *peg->pegInfo;
    const CountedRef<PhysObj> ref(peg);
    // A ball grinding along bricks opens its slide window.
    if (ball && !repeat && ball->ticksSinceRoll == 0 && info.litTime < 20 &&
        peg->shapeKind == PhysObj::kShapePoly) {
        const float speed2 = ball->vx * ball->vx + ball->vy * ball->vy;
        if (stateSteps - LastBrickStep(*ball) < 20 && speed2 > 2.5f) SlideWindow(*ball) = M(20);
        LastBrickStep(*ball) = stateSteps;
    }
    info.AddHit();
    if (info.lit) {
        if (ball && M(1) != 0 && info.litTime < M(20)) ball->impact = 0;
        return;
    }
    if (ball && M(1) != 0) ball->impact = 0;
    if (ball && ball->passThrough && !ball->isFollower) peg->SetCollidableAndVisible(false);
    ++pegsCleared;
    if (ball && !repeat) {
        if (ball->ballIndex == 0) {
            if (!contactThisShot && beyondGuide) {
                // The first thing touched, on a path beyond the guide, counts as far from the
                // click when its centre is more than 60 from the pointer's place at the shot. The
                // field's origin is taken off to bring the pointer into field coordinates.
                const PointF c = peg->Centre();
                const float fx = float(fireMouseX - board->field.mX),
                            fy = float(fireMouseY - board->field.mY);
                if (Distance(c.mX, c.mY, fx, fy) > float(M(60))) farFromClick = true;
            }
            RecordMainBallHit(ball, peg);
        }
        if (FlipperTouch(*ball)) {
            FlipperTouch(*ball) = false;
            if (++flipperTouches == M(4)) AwardStyleShot(1, ball);
        }
    }
    if (ball && !repeat && SlideWindow(*ball) > 0) {
        // One slide can pass all three marks: 12 bricks earn the style shot, 16 call the cheer in
        // 30 of 100 cases by the shot's own roll, and 20 call it without a roll.
        const int hits = ++SlideHits(*ball);
        if (hits == 12) {
            AwardStyleShot(2, ball);
        } else if (hits == 16) {
            if (shotRoll1 % 100 < 30) GuideCheer();
        } else if (hits == 20) {
            GuideCheer();
        }
    }
    flightSteps = std::min(flightSteps, 1000);
    // The multiplier is the one before this hit.
    multiplier = GetMultiplier(int(orangePegs.size()));
    info.SetLit(true);
    info.SetAnimation(0);
    if (info.pegType == PegInfo::kGoal) {
        orangeHitThisShot = true;
        orangePegs.erase(ref);
        const int after = GetMultiplier(int(orangePegs.size()));
        if (after != multiplier && after < 100) board->interfaceMgr->FlashMultiplier();
        ++orangesThisShot;
        const int target = OrangeAttackTarget(int(orangePegs.size()) + orangesThisShot);
        if (target != 0 && orangesThisShot == target) AwardStyleShot(3, ball);
    } else {
        otherPegs.erase(ref);
    }
    if (orangePegs.empty() && otherPegs.empty() && !duel) {
        allCleared = true;
        // Outside a fever a full clear counts as a feat from three main-ball hits on. In a fever
        // two hits can do, if the peg before was more than 120 away or was not orange. value is
        // the delay of the banner, longer when a style shot is announced too.
        if (fever || mainBallHits.size() >= 3) {
            int value = M(10);
            if (mainBallHits.size() >= 2) {
                const MainBallHit& e = mainBallHits[mainBallHits.size() - 2];
                const float bx = ball ? ball->x : e.x, by = ball ? ball->y : e.y;
                if (Distance(e.x, e.y, bx, by) > float(M(120)) || e.pegType != PegInfo::kGoal ||
                    mainBallHits.size() >= 3) {
                    AwardStyleShot(4, ball);
                    value = M(50);
                }
            }
            if (fever) ShowFeverBanner(value);
        }
    }
    int base = PegBasePoints(info.pegType);
    // At a multiplier of 100 the purple peg is worth as much as an orange one: 100 * 100 is 10,000
    // instead of 50,000.
    if (multiplier >= 100 && base >= 500) base = 100;
    const int points = multiplier * base;
    shotPegPoints += points;
    // Keeps the pegs' part of the score equal to peg points times pegs lit. After a 10-point peg,
    // an orange of 100 makes 110 peg points and adds 110 + 1 * 100 = 210; the score is then 220,
    // which is 110 * 2. The count must go up after this line, as the sum needs the number before
    // this peg.
    AddShotScore(shotPegPoints + pegsLitThisShot * points);
    popQueue.push_back(ref);
    ++pegsLitThisShot;

    // The points over the peg (under a round peg).
    const PointF centre = peg->Centre();
    float textY = centre.mY;
    if (peg->shapeKind == PhysObj::kShapeCircle) textY += static_cast<Ball*>(peg)->radius;
    if (info.pegType == PegInfo::kGoal) {
        const int left = GoalPegsLeft();
        // Stores the ball count at the moments when 3, 2, 1 and 0 goal pegs are left, in slots 0
        // to 3.
        if (left >= 0 && left <= 3) levelStats.mReserved[3 - left] = balls[0];
    }
    FloatingText& pointsText = AddFloatingText(std::to_string(points), centre.mX, textY);
    pointsText.lifetime = M(50);
    pointsText.vAlign = -1;
    pointsText.vy = M(0.0f);
    pointsText.fadeOut = 10;
    if (M(0) != 0) pointsText.colour = PegTextColour(info.pegType);
    pointsTextId = pointsText.id;
    if (info.pegType == PegInfo::kScore) {
        FloatingText& boost = AddFloatingText("Point Boost!", centre.mX, centre.mY);
        boost.colour = M(0xff88ff);
        boost.vy = -0.5f;
        boost.age = M(-35);
        boost.fadeOut = 10;
        PlayNamedSound("SOUND_POINTBOOST", 0, 1);
    }
    // The pitch rises with the chain: -11 for the first peg, 0 for the twelfth.
    if (!repeat) PlayNamedSound("SOUND_PEGHIT", float(pegsLitThisShot - 12), 1);
    // The fever flag keeps this to one burst; with clearAllGoal the test waits until both sets are
    // empty.
    if (IsGoalReached() && !fever) {
        // The last goal peg: sparkles burst from it.
        const float radius = M(3.0f);
        for (int i = 0; i < 10; ++i) {
            const float a = float(i) * 36.0f * kPi / 180;
            const float ca = std::cos(a), sa = std::sin(a);
            board->effectMgr->AddEffect(4, centre.mX + radius * ca, centre.mY + radius * sa, radius * ca,
                                        radius * sa, GetPlayFieldState().gravity, 300, 2);
        }
        if (board->balls.size() > 1) AwardStyleShot(5, ball);
        StartFever();
    }
    // After a full clear the fever holes get a fixed value in place of their own.
    if (orangePegs.empty() && otherPegs.empty() && !duel) {
        for (const auto& object : board->objects)
            if (object->shapeKind == PhysObj::kShapeHole && object->id == "fever")
                static_cast<Hole*>(object.Get())->score = 100000;
    }
    if (info.pegType == PegInfo::kPowerUp) {
        greenHitThisShot = true;
        ++greenHitsThisTurn;
        ActivatePower(ball, peg, 0, false);
    }
}

// Records or replays the balls' positions, adds their trails, moves the gaze and looks for stuck
// balls. False means there was no ball at the start. Balls removed during this call still give
// true, so the shot ends a step later at the earliest.
bool LogicMgr::StepBalls() {
    if (board->balls.empty()) return false;
    const float gravity = GetPlayFieldState().gravity;
    for (Ball* ball : board->balls) {
        if (!replaying) {
            if (ballPath.size() < size_t(kBallPathCapacity))
                ballPath.push_back({stateSteps, ball->ballIndex, ball->x, ball->y, false});
        } else {
            // The recorded positions, latest step first: the ball goes where it was.
            while (!ballPath.empty() && ballPath.back().step < stateSteps) ballPath.pop_back();
            // The earliest step stands at the back here, so the search runs from the end and stops
            // at the first entry of a later step. Entries of other balls in the same step are
            // passed over.
            for (auto it = ballPath.rbegin(); it != ballPath.rend() && it->step <= stateSteps; ++it) {
                if (it->ballId != ball->ballIndex) continue;
                const bool first = !it->taken;
                const float fromX = ball->x, fromY = ball->y;
                ball->MoveTo(it->x, it->y);
                if (!first && !ball->movedThisStep) ball->SetVelocity(ball->x - fromX, ball->y - fromY);
                it->taken = true;
                break;
            }
        }
        if (ball->warpTicks != 0) continue;
        const float speed2 = ball->vx * ball->vx + ball->vy * ball->vy;
        if (ball->passThrough) {
            if (board->host->Device3D()) {
                // The flame's turn is drawn here, so the draws of a shot stay in their order.
                (void)(RandomInt() % 360);
                board->effectMgr->AddEffect(5, ball->x, ball->y, 0, 0, 0, 60);
            } else {
                const int every = speed2 < 1 ? 30 : (speed2 < 4 ? 12 : M(6));
                if (stateSteps % every == 0)
                    board->effectMgr->AddEffect(2, ball->x, ball->y, 0, 0, gravity / 2, 100);
            }
        } else if (fever || fastBall) {
            AddFeverTrail(ball);
        } else if (SlideWindow(*ball) > 0 && SlideHits(*ball) > 1 && M(1) != 0 && ball->movedThisStep) {
            // The sparks get denser as the slide goes on: every 3 steps at 2 hits, every 2 at 4,
            // each step from 8.
            const int every = std::clamp(3 - SlideHits(*ball) / 4, 1, 3);
            if (stateSteps % every == 0)
                board->effectMgr->AddEffect(6, ball->x, ball->y, ball->vx * M(0.5f), ball->vy * M(0.5f),
                                            M(0.5f) * gravity, M(25));
        }
    }
    UpdateSpookyBalls();
    if (board->balls.empty()) return true;
    Ball* first = board->balls.front();
    if (first->x > 0 && first->x < 640 && first->y > 0 && first->y < 520) {
        gazeX = first->x;
        gazeY = first->y;
    }
    CheckStuckBalls();
    return true;
}

// A ball is stuck from 50 stuck ticks on, and a single moving one holds the check back unless
// stuckCheck forces it. With lit pegs waiting, they are popped, which may free the balls; with
// none waiting, the balls are taken away and the shot can end. The loaded ball is neither judged
// nor removed.
void LogicMgr::CheckStuckBalls() {
    if (nextPopSteps != 0) return;
    Gun* gun = board->gun.Get();
    const auto held = [gun](Ball* ball) { return gun && gun->loadedBall.Get() == ball; };
    if (!stuckCheck) {
        for (Ball* ball : board->balls)
            if (!held(ball) && ball->stuckTicks < 50) return;
    }
    stuckCheck = false;
    for (Ball* ball : board->balls) ball->stuckTicks = 0;
    if (popQueue.empty()) {
        const std::vector<Ball*> stuck = board->balls;
        for (Ball* ball : stuck)
            if (!held(ball)) board->RemoveObject(ball);
        return;
    }
    popsCounted = pegsLitThisShot - int32_t(popQueue.size());
    popsSkipped = 0;
    // One call starts the whole chain: PopNextPeg sets nextPopSteps while pops remain, and Update
    // goes on from there.
    PopNextPeg();
}

// Pops one peg, or counts one that is already gone, then times the next. With nothing more to come
// nextPopSteps stays 0, which lets the waiting states go on.
void LogicMgr::PopNextPeg() {
    const int32_t q = int32_t(popQueue.size());
    if (q == 0 && popsSkipped < 1) return;
    // r: the pops still to come, of pegs in the queue and of pegs gone during the shot.
    int32_t r = q;
    if (popsSkipped < 1) {
        CountedRef<PhysObj> peg = popQueue.front();
        popQueue.pop_front();
        const PointF centre = peg->Centre();
        gazeFromX = centre.mX;
        gazeFromY = centre.mY;
        if (peg->visible && peg->pegInfo) {
            peg->pegInfo->SetAnimation(1);
            peg->SetHideTicks(4);
        }
        r = q - 1;
    } else {
        // A peg gone during the shot is only counted; the count goes on to the last of them
        // also when none is left in the queue (a stuck ball may have freed itself of them all).
        --popsSkipped;
        r = q + popsSkipped;
    }
    if (r > 0) {
        // Long queues go faster: with 70 or more still to come the wait is 1 step, with 40 it is
        // 4, and below 40 it is 5.
        nextPopSteps = std::clamp(8 - r / 10, 1, 5);
        if (state == kStateShotSummary) {
            const int done = pegsLitThisShot - r;
            if (done == 1) nextPopSteps += M(0);
            if (done == 2) nextPopSteps += M(0);
            if (done == 3) nextPopSteps += M(0);
        }
    }
    PlayNamedSound("SOUND_PEGPOP", 0, 10);
    ++popsCounted;
    FloatingTextMgr& texts = *board->floatingTextMgr;
    if (FloatingText* line2 = texts.FindText(summaryTextId)) {
        FloatingText* line1 = texts.FindText(pointsTextId);
        if (duel && !orangeHitThisShot) {
            // Hidden until the penalty shows them.
            line2->age = -kPenaltyTextDelay;
            if (line1) line1->age = -kPenaltyTextDelay;
        } else if (!fever) {
            // The summary counts the pegs up as they pop.
            std::string text1, text2;
            SummaryLines(SummaryPegsShown(), text1, text2);
            line2->SetText(text2);
            if (line1) line1->SetText(text1);
        }
    }
    // A pop may have freed the balls, so they get their 50 ticks again before they are judged.
    for (Ball* ball : board->balls) ball->stuckTicks = 0;
}

// With an orange hit the number follows popsCounted, capped by the pegs lit: after a win with 12
// lit and 20 more popped, it stops at 12. Otherwise it is the pegs that have left the queue, less
// those still to be counted. The floor is 1.
int LogicMgr::SummaryPegsShown() const {
    int shown = pegsLitThisShot - int(popQueue.size()) - popsSkipped;
    if (orangeHitThisShot) shown = std::min(popsCounted, pegsLitThisShot);
    return std::max(shown, 1);
}

// The product grows with the pops, while points from elsewhere are added whole from the start.
// With 650 peg points, 8 pegs lit and a shotScore of 10,200 the rest is 5,000, so at 3 pegs the
// lines read "650 x 3 Pegs" and 6,950.
void LogicMgr::SummaryLines(int shown, std::string& line1, std::string& line2) const {
    const int rest = std::max(shotScore - shotPegPoints * pegsLitThisShot, 0);
    line2 = FormatWithCommas(shotPegPoints * shown + rest);
    line1 = FormatWithCommas(shotPegPoints) + " x " + std::to_string(shown) + (shown == 1 ? " Peg" : " Pegs");
}

// A ball comes from crossing a threshold, not from standing above it. One jump may cross several:
// 24,000 to 80,000 gives two. Once the goal is reached nothing is given, and OnPegHit takes the
// peg out of its set before it calls this, so the winning peg earns no ball.
void LogicMgr::AddShotScore(int points) {
    const int old = shotScore;
    shotScore += points;
    if (IsGoalReached()) return;
    for (int i = 0; i < (duel ? 1 : 3); ++i) {
        const int t = kFreeBallThresholds[i];
        if (old < t && t <= shotScore) {
            board->interfaceMgr->FlashFreeBallMeter();
            AddBalls(1, 0, false);
            PlayNamedSound("SOUND_EXTRABALL", 0, 1);
            shotStats[currentPlayer].mFreeBalls[1 + i] =
                WrapAdd(shotStats[currentPlayer].mFreeBalls[1 + i], 1);
            scoreBallThisShot = true;
        }
    }
}

// A loss is cut to what the player has, so with 200 left, -305 becomes -200. board->levelScore
// follows player 0 and gets the cut value too.
void LogicMgr::AddScore(int points, bool refreshDisplay) {
    if (points < 0) points = std::max(points, -score[currentPlayer]);
    score[currentPlayer] += points;
    if (currentPlayer == 0) board->levelScore += points;
    if (refreshDisplay) board->interfaceMgr->SyncScores();
}

// A negative count lowers the number, not below 0, and leaves the tube alone. atBottom suits a
// count of 1, as it adds one ball to the tube.
void LogicMgr::AddBalls(int count, int delay, bool atBottom) {
    balls[currentPlayer] = std::max(0, balls[currentPlayer] + count);
    if (count <= 0) return;
    if (atBottom) {
        board->interfaceMgr->AddBallAtBottom(delay);
    } else {
        board->interfaceMgr->DropBallsIn(count);
    }
}

bool LogicMgr::IsGoalReached() const {
    return clearAllGoal ? orangePegs.empty() && otherPegs.empty() : orangePegs.empty();
}

// In a duel the question is whether player 0 won; equal scores are not a win.
bool LogicMgr::IsLevelWon() const {
    return duel ? score[0] > score[1] : IsGoalReached();
}

int LogicMgr::GoalPegsLeft() const {
    return int(orangePegs.size()) + (clearAllGoal ? int(otherPegs.size()) : 0);
}

// With several left it gives whichever stands first in the set, and null when none is left.
PhysObj* LogicMgr::LastGoalPeg() const {
    if (!orangePegs.empty()) return orangePegs.begin()->Get();
    if (clearAllGoal && !otherPegs.empty()) return otherPegs.begin()->Get();
    return nullptr;
}

// 16 or more oranges give 1, 11 to 15 give 2, 7 to 10 give 3, 4 to 6 give 5, 1 to 3 give 10 and
// none gives 100. When all pegs are the goal, an empty orange set still gives 10, since the level
// goes on.
int LogicMgr::GetMultiplier(int orangeLeft) const {
    if (orangeLeft < 1 && !clearAllGoal) return 100;
    if (orangeLeft < 4) return 10;
    if (orangeLeft <= 6) return 5;
    if (orangeLeft <= 10) return 3;
    if (orangeLeft <= 15) return 2;
    return 1;
}

void LogicMgr::StartGoalSlowMotion() {
    board->SetSlowMotion(true, 100);
    board->slowMotionCountdown = M(100);
    board->closeUpRequest = true;
    // fastBall gives a single quick ball the fever's trail in StepBalls before any fever; NextTurn
    // clears it.
    if (board->balls.size() == 1 && !fastBall) {
        const Ball* ball = board->balls.front();
        if (ball->vx * ball->vx + ball->vy * ball->vy > M(1.0f)) fastBall = true;
    }
}

// Runs once per level by the fever flag. It resets the tally for UpdateFeverTally, brings in the
// fever holes and takes the free-ball objects out of play. The slow motion and close-up start here
// just when lookAheadArmed is still set. A replayed duel fever is not counted again.
void LogicMgr::StartFever() {
    if (fever) return;
    if (duel && !replaying) ++board->duelFevers[currentPlayer];
    board->effectMgr->RemoveKind(18);
    tallyShown = 0;
    tallyPause = 0;
    feverStartStep = stateSteps;
    board->interfaceMgr->StartFeverFlash();
    fever = true;
    ShowFeverBanner(M(10));
    if (lookAheadArmed) {
        board->SetSlowMotion(true, 100);
        board->closeUpRequest = true;
        board->slowMotionTarget = 500;
        board->slowMotionRampStep = 1;
        board->slowMotionCountdown = 10000;
    }
    board->host->PlayMusic(0, false);
    for (const auto& object : board->objects) {
        const std::string& id = object->id;
        if (object->shapeKind == PhysObj::kShapeHole && id == "fever") {
            object->SetCollidableAndVisible(true);
            object->RunMoverToPhase(0.5f, false);
        } else if (id == "freeball" || id == "bumperhole" || id == "freeballcover") {
            object->collidable = false;
            if (!object->mover || object->foreground2) {
                object->visible = false;
                continue;
            }
            // Out of the field along a short straight path downwards.
            Mover* path = TOVI_NEW Mover();
            path->type = -11;
            path->radius = 100;
            path->phase = 0;
            path->period = 20;
            path->MoveCentreTo(object->X(), object->Y());
            object->SetMover(path);
            object->SetMoverTick(1);
            object->RunMoverToPhase(0.5f, false);
        }
    }
}

// Takes an earlier banner away first, so the cleared form can replace the plain one. A negative
// age makes it wait delay steps. It stands at y 50 with the 3D close-up and 100 without, and 80
// lower when no peg is left.
void LogicMgr::ShowFeverBanner(int delay) {
    board->effectMgr->RemoveKind(21);
    const bool cleared = orangePegs.empty() && otherPegs.empty();
    const float x = float(M(325));
    int y = board->host->Accelerated3D() && board->closeUpEnabled ? M(50) : M(100);
    if (cleared) y += M(80);
    if (M(1) != 0) {
        board->effectMgr->AddFeverBanner(x, float(y), cleared)->age = -delay;
    } else {
        board->effectMgr->AddExtremeFeverLetters(x, float(y), delay);
    }
}

// Dots of rainbow colour every few pixels along the ball's path, each with a few sparks; the
// random draws follow one fixed order, so a replayed shot draws the same trail.
void LogicMgr::AddFeverTrail(Ball* ball) {
    const float v = std::sqrt(ball->vx * ball->vx + ball->vy * ball->vy);
    if (!(v > 0)) return;
    const float ux = ball->vx / v, uy = ball->vy / v;
    // The distance not yet dotted is carried over, which keeps the dots evenly spaced across
    // steps. With 3 carried and a speed of 6, 9 are due: at a spacing of 4 two dots are set and 1
    // is carried on.
    ball->trailDistance += v;
    float px = ball->x - ux * ball->trailDistance, py = ball->y - uy * ball->trailDistance;
    const float spacing = M(4.0f);
    const float angle = std::atan2(ball->vy, ball->vx);
    const bool accelerated = board->host->Accelerated3D();
    EffectMgr& effects = *board->effectMgr;
    while (ball->trailDistance >= spacing) {
        ball->trailDistance -= spacing;
        Effect* dot = effects.AddEffect(17, px, py, py >= 150 ? 0 : 2);
        px += ux * spacing;
        py += uy * spacing;
        dot->duration = accelerated ? M(150) : M(75);
        dot->iParamC |= 2 | M(1);
        dot->iParamB = int32_t(ImageRegistry::HSLToRGB(stateSteps % 255, 255, M(128)) & 0xFFFFFF);
        dot->age = M(-1);
        // Sparks from index first on fly backwards; the earlier ones get no velocity here. Draws
        // of 0 give 1 and 0, draws of 999 give int(1 + 4.995) = 5 and int(9.99) = 9.
        const int first = int(M(1.0f) + float(RandomInt() % 1000) * 0.001f * M(5.0f));
        const int second = int(M(0.0f) + float(RandomInt() % 1000) * 0.001f * M(10.0f));
        for (int i = 0; i < first + second; ++i) {
            Effect* spark = effects.AddEffect(16, dot->x, dot->y, dot->layer);
            spark->gravity = M(0.0f) * GetPlayFieldState().gravity;
            spark->duration = M(25) + dot->duration;
            spark->iParamC |= M(1);
            spark->iParamB = RandomInt() % 0xffffff;
            const int spread = 2 * M(4) + 1;
            spark->x += float(RandomInt() % spread - (spread - 1) / 2);
            spark->y += float(RandomInt() % spread - (spread - 1) / 2);
            spark->fParamB = M(0.0f) * (float(RandomInt() % 1000) * 0.002f - 1);
            spark->fParamA = M(1.0f) * float(RandomInt() % 360) * kPi / 180;
            spark->age = M(-1);
            spark->iParamA = M(1);
            if (i >= first) {
                const float speed = float(RandomInt() % 1000) * 0.001f * M(1.0f);
                const float turn = RandomInt() % 2 == 0 ? M(0.3f) : -0.3f;
                spark->vx = std::cos(angle + kPi + turn) * speed;
                spark->vy = std::sin(angle + kPi + turn) * speed;
                spark->duration = RandomInt() % M(80) + M(80);
            }
        }
    }
}

// Reuses the two ids of the shot summary: pointsTextId becomes the title, and summaryTextId the
// tally line that ShowTallyText and CashInBall look up.
void LogicMgr::ShowFeverScoreTexts() {
    const float y = float(M(200));
    // "Fever Score" shrinks in from five times its size over 30 steps; the empty line under it
    // shows the tally.
    FloatingText& title = AddStillText("Fever Score", 325, y, kFontOverload24Grad2);
    title.AddScaleKey(M(5.0f), 0);
    title.AddScaleKey(1.0f, M(30));
    pointsTextId = title.id;
    FloatingText& tally = AddStillText("", 325, y + float(M(30)), kFontOverload24Grad2);
    tally.age = 0;
    summaryTextId = tally.id;
}

// Turns one ball of the tube into 5000 points; probe asks whether that is possible without
// changing anything. It is refused in a duel, with an empty tube, once the tally text is gone, or
// in a challenge of two or more levels with mBalls set. The tube empties, while balls[] keeps its
// value.
bool LogicMgr::CashInBall(bool probe) {
    InterfaceMgr& display = *board->interfaceMgr;
    if (duel || display.TubeCount() <= 0 || !board->floatingTextMgr->FindText(summaryTextId)) return false;
    if (board->challenge && board->challenge->mLevels.size() >= 2 && board->challenge->mBalls != 0)
        return false;
    if (probe) return true;
    Image* ballImage = GetResourceImage("IMAGE_INT_BALL");
    const float tx = float(display.TubeX() + (ballImage ? ballImage->GetWidth() / 2 : 0) - board->field.mX);
    const float ty = float(display.TopBallY() - board->field.mY);
    if (ty >= 0) {
        FloatingText& bonus = AddFloatingText("+5000", tx, ty);
        bonus.lifetime = M(100);
        bonus.fadeOut = 10;
        bonus.vx = M(0.0f);
        bonus.vy = M(-1.0f);
    }
    display.SetTubeBalls(display.TubeCount() - 1);
    shotScore += 5000;
    // Set straight to the new score, so the bonus is not counted up in steps; after the pause
    // UpdateFeverTally comes back here for the next ball.
    tallyShown = shotScore;
    ShowTallyText();
    tallyPause = M(10);
    PlayNamedSound("SOUND_SCORECOUNTER", float(balls[currentPlayer] - display.TubeCount()), 1);
    return true;
}

bool LogicMgr::ShowTallyText() {
    FloatingText* tally = board->floatingTextMgr->FindText(summaryTextId);
    if (tally) tally->SetText(FormatWithCommas(tallyShown));
    return tally != nullptr;
}

// This and AssignPegColours take in objects with pegInfo alone, so code that walks the lists can
// use it without a test.
void LogicMgr::AddPeg(PhysObj* peg) {
    if (!peg || !peg->pegInfo) return;
    pegs.emplace_back(peg);
    if (peg->pegInfo->pegType == PegInfo::kGoal) {
        orangePegs.insert(CountedRef<PhysObj>(peg));
    } else {
        otherPegs.insert(CountedRef<PhysObj>(peg));
    }
}

void LogicMgr::UpdateIntro() {
    // A big background image shows alone for a moment first.
    if (board->bigBackgroundImage && stateSteps < M(30)) return;
    // Reveals the next hidden peg and returns, which makes it one peg per step: 100 pegs take 100
    // steps. Pegs that do not collide are passed over and stay hidden.
    for (const auto& peg : pegs) {
        if (peg->visible || !peg->collidable) continue;
        peg->visible = true;
        if (peg->pegInfo->pegType != PegInfo::kNormal) peg->pegInfo->SetAnimation(1);
        return;
    }
    AfterIntroReveal();
}

// A duel tells its rules once per level, and the intro goes on a little after the dialog closed.
void LogicMgr::AfterIntroReveal() {
    // Runs each step once the pegs are shown, and from SkipIntro. A duel may open its rules once,
    // then waits while a dialog is open and counts introDelay down from 15. In other games the
    // delay is 0 and the intro ends as soon as no dialog is open.
    const PlayerInfo* profile = board->host->CurrentPlayer();
    if (duel && !duelRulesShown && profile && profile->mShowDuelRules) {
        duelRulesShown = true;
        // Tuning texts are read back from their one source line each.
        // clang-format off
        std::string lines = M("Players ^00FF00^take turns^oldclr^ shooting the ball.\n\n");
        lines += M("The goal is to ^00FF00^score more points^oldclr^ than your opponent.\n\n");
        lines += M("You are ^FF4444^penalized^oldclr^ if you ^00FF00^fail to hit an orange peg^oldclr^ on a shot!");
        // clang-format on
        introDelay = M(15);
        const bool slide = !introSkipped;
        introSkipped = false;
        if (board->host->ShowDuelRulesDialog(lines, M(340), slide)) board->blockingDialog = true;
        return;
    }
    if (board->host->DialogCount() > 0) return;
    if (introDelay > 0 && --introDelay > 0) return;
    FinishIntro();
}

// Without a profile no dialog opens; the state moves on to the level goal in every case.
// introSkipped is read and cleared first, so one skip affects one dialog.
void LogicMgr::FinishIntro() {
    const bool slide = !introSkipped;
    introSkipped = false;
    const BoardHost::Progress progress = board->host->PlayerProgress();
    if (progress.hasProfile) {
        const int mode = board->gameMode;
        if (mode == kAdventureMode && progress.furthestStage < 10) {
            board->ShowStageDialog(slide);
        } else if (mode >= kAdventureMode && mode <= kChallengeMode) {
            board->ShowCharacterDialog(slide);
        }
    }
    SetState(kStateLevelGoal);
}

// The launcher holds the shot while the best shot is divined, turns to the angle found and fires.
void LogicMgr::UpdateZenShot() {
    Gun* gun = board->gun.Get();
    if (!gun) return;
    const float gx = gun->pivotX, gy = gun->pivotY;
    // A timeline by stateSteps: the first gong at 1, the search and verdict at 130, the shot at
    // 180. A replay shows the texts but does not search and uses the savedAngle it already has.
    if (stateSteps == 1) {
        PlayNamedSound("SOUND_GONG", float(M(5)), 5);
        ShowZenText(M("Divining Best Shot..."), gx, gy + float(M(110)), M(120));
    } else if (stateSteps == M(130)) {
        const char* verdict = M("Zen Achieved!");
        if (!replaying) {
            RunZenSearch(false);
            fireRequest = false;
            if (!ZenSearchImproved()) verdict = M("No Improvement!");
        }
        ShowZenText(verdict, gx, gy + float(M(110)), 0);
        PlayNamedSound("SOUND_GONG", 0, 1);
        gun->SetAimAngle(savedAngle, true);
        gun->SimulateGuide();
    } else if (stateSteps == M(180) && gun->HasLoadedBall()) {
        if (board->characterMgr) board->characterMgr->SetPowerGlow(false);
        CountedRef<Ball> ball = gun->Fire(false);
        PlayNamedSound("SOUND_CANNONSHOT", 0, 1);
        board->AddObject(ball.Get());
        BeginShot(true);
    }
}

void LogicMgr::ShowZenText(const char* text, float x, float y, int lifetime) {
    FloatingText& shown = AddFloatingText(text, x, y, kFontOverload16Outline);
    shown.fadeIn = shown.fadeOut = 10;
    if (lifetime > 0) shown.lifetime = lifetime;
    shown.layer = M(3);
}

// Without a trial of the current aim there is nothing to beat, so the answer is yes; without a
// best trial it is no. Otherwise the best must score higher, or leave no orange where the oranges
// are the goal. An equal score alone is no improvement.
bool LogicMgr::ZenSearchImproved() const {
    const AIMgr& ai = *board->aiMgr;
    if (!ai.currentAimTrial) return true;
    if (!ai.bestTrial) return false;
    return !(ai.bestTrial->score <= ai.currentAimTrial->score &&
             (ai.bestTrial->orangeLeft > 0 || clearAllGoal));
}

// A negative threshold means no help. Otherwise the search runs when the balls left, this one
// included, are at or below it.
bool LogicMgr::AimAssist() {
    const int threshold = AimAssistThreshold();
    if (threshold < 0 || balls[currentPlayer] > threshold) return false;
    return RunZenSearch(true);
}

int LogicMgr::AimAssistThreshold() const {
    if (board->gameMode != kAdventureMode) return -1;
    const BoardHost::Progress progress = board->host->PlayerProgress();
    if (!progress.hasProfile || progress.completedAdventures >= 1) return -1;
    const int stage = progress.currentStage;
    if (stage < 0 || stage >= 7) return -1;
    // Balls left at or below which the shot goes where the search finds best, by stage and
    // attempt: the early stages and the repeated tries help the most.
    static const int kThresholds[7][3] = {{5, 7, 8}, {4, 6, 7}, {3, 5, 6}, {2, 4, 5},
                                          {1, 3, 4}, {0, 2, 3}, {0, 1, 2}};
    // Attempts after the third use the third column. Stage index 2 on attempt 3 gives 6, so help
    // comes with 6 balls or fewer; the first level of stage 0 on attempt 1 gives 5 + 1.
    const int attempt = std::clamp(progress.levelAttempt - 1, 0, 2);
    int threshold = kThresholds[stage][attempt];
    if (stage == 0 && progress.currentLevel == 0) ++threshold;
    return threshold;
}

// The level-end fever's count-up: waits for the pops and the fever stars, starts the rainbow,
// shows "Fever Score", counts the shot up in shrinking steps and then cashes in the tube's balls.
bool LogicMgr::UpdateFeverTally() {
    const bool accelerated = board->host->Accelerated3D();
    const int a = accelerated ? M(70) : M(50);
    const int b = accelerated ? a + M(50) : a;
    // stateSteps serves as the clock of the show: true keeps UpdateShotSummary waiting, and the
    // clock is held at 0 until pops and stars are done. The title comes at step 70 with 3D
    // acceleration or 50 without, and the count starts after step 120 or 50.
    if (stateSteps < 2) {
        bool wait = !popQueue.empty() || nextPopSteps != 0;
        for (int layer = Effect::kMinLayer; layer <= Effect::kMaxLayer && !wait; ++layer)
            for (const Effect& e : board->effectMgr->Layer(layer))
                if (e.kind == 15 && e.age < e.duration - M(30)) wait = true;
        if (wait) {
            stateSteps = 0;
        } else {
            stateSteps = 2;
            if (accelerated) {
                board->effectMgr->AddFeverRainbow()->duration = 100000;
                PlayNamedSound("SOUND_RAINBOW", 0, 1);
            }
        }
        return true;
    }
    if (stateSteps <= b) {
        if (stateSteps == a) ShowFeverScoreTexts();
        return true;
    }
    if (tallyPause > 0) {
        --tallyPause;
        return true;
    }
    if (tallyShown >= shotScore) return CashInBall(false);
    const int left = shotScore - tallyShown;
    // Steps shrink with the rest: 12,340 left moves by 1000, 9,340 by 200, 900 by 100. The cap
    // below lands the last step on shotScore.
    const int step = left > 100000 ? 5000 : left > 10000 ? 1000 : left > 1000 ? 200 : left > 100 ? 100 : 10;
    tallyShown = std::min(tallyShown + step, shotScore);
    PlayNamedSound("SOUND_SCORECOUNTER", 0, 10);
    if (!ShowTallyText()) return false;
    if (tallyShown >= shotScore && CashInBall(true)) tallyPause = M(20);
    return true;
}

// A duel shot that hit no orange peg scores nothing and costs a quarter of the score, rounded
// down to a multiple of 5.
void LogicMgr::ApplyDuelPenalty() {
    FloatingText* line1 = board->floatingTextMgr->FindText(pointsTextId);
    if (line1) {
        // Replaces the long hiding delay from EndShot: 30 steps if pegs were lit, none otherwise,
        // with the sound on the same delay.
        const int delay = pegsLitThisShot >= 1 ? M(30) : 0;
        line1->age = -delay;
        if (FloatingText* line2 = board->floatingTextMgr->FindText(summaryTextId)) line2->age = -delay;
        GameServices* services = GetGameServices();
        const int id = services ? services->SoundId("SOUND_PENALTY") : -1;
        if (id >= 0) board->soundMgr->PlaySoundDelayed(id, delay, 1);
    }
    shotScore = 0;
    // For a score of 1,234 a twentieth is 61.7, rounded down to 61, which makes a penalty of 305.
    // Scores below 20 cost nothing.
    const int32_t penalty = 5 * int32_t(std::floor(double(score[currentPlayer]) * 0.05));
    if (penalty > 0) AddScore(-penalty, false);
}

// The old purple peg still has type kScore while candidates are gathered, so the role goes to a
// different peg; without a candidate it stays where it is. Nothing happens up to furthest level
// index 2.
void LogicMgr::MovePurplePeg() {
    if (board->host->PlayerProgress().furthestLevelIndex <= 2) return;
    std::vector<CountedRef<PhysObj>> candidates;
    for (const auto& peg : otherPegs) {
        const int type = peg->pegInfo->pegType;
        if (type == PegInfo::kScore && peg != purplePeg) {
            // The level's own purple peg is taken as it is.
            purplePeg = peg;
            return;
        }
        if (type == PegInfo::kNormal) candidates.push_back(peg);
    }
    if (candidates.empty()) return;
    if (purplePeg) {
        // A lit peg keeps its type, and one that has become orange must stay a goal peg.
        if (purplePeg->pegInfo->pegType != PegInfo::kGoal && !purplePeg->pegInfo->lit)
            purplePeg->SetPegType(PegInfo::kNormal);
        purplePeg.Reset();
    }
    purplePeg = candidates[size_t(RandomInt()) % candidates.size()];
    purplePeg->SetPegType(PegInfo::kScore);
    if (state != kStateIdle) purplePeg->pegInfo->SetAnimation(2);
}

// Tops the green pegs up to two, or one in a duel, from normal pegs above y 370. When some are
// needed, variable normal pegs are added at any height; those above 370 are then listed twice,
// which raises their odds, and the type test in the loop keeps a peg from being taken twice.
void LogicMgr::PlaceGreenPegs() {
    if (board->host->PlayerProgress().furthestLevelIndex <= 1) return;
    const int wanted = duel ? 1 : 2;
    int greens = 0;
    float lastX = -1000, lastY = -1000;
    std::vector<CountedRef<PhysObj>> candidates;
    for (const auto& peg : otherPegs) {
        const PointF c = peg->Centre();
        if (peg->pegInfo->pegType == PegInfo::kPowerUp) {
            ++greens;
            lastX = c.mX;
            lastY = c.mY;
        } else if (peg->pegInfo->pegType == PegInfo::kNormal && c.mY < 370) {
            candidates.push_back(peg);
        }
    }
    int need = wanted - greens;
    if (need > 0) {
        for (const auto& peg : otherPegs)
            if (peg->pegInfo->pegType == PegInfo::kNormal && peg->pegInfo->variable)
                candidates.push_back(peg);
    }
    if (candidates.empty()) return;
    ShufflePegs(candidates);
    const float apart = float(M(150));
    // Apart from the last green when the candidates allow, then anywhere.
    for (int pass = 0; pass < 2 && need > 0; ++pass) {
        for (const auto& peg : candidates) {
            if (need <= 0) break;
            if (peg->pegInfo->pegType == PegInfo::kPowerUp) continue;
            const PointF c = peg->Centre();
            if (pass == 0 && Distance(c.mX, c.mY, lastX, lastY) < apart) continue;
            peg->SetPegType(PegInfo::kPowerUp);
            lastX = c.mX;
            lastY = c.mY;
            if (state != kStateIdle) peg->pegInfo->SetAnimation(2);
            --need;
        }
    }
}

// "3 Balls Left", "2 Balls Left" and "Last Ball!" in single play; the player's turn or last ball
// in a duel.
void LogicMgr::ShowTurnBanner() {
    const int left = balls[currentPlayer];
    if (!duel && left >= 4) return;
    std::string text;
    if (duel) {
        text = playerName[currentPlayer] + (left == 1 ? M("'s Last Ball!") : M("'s Turn"));
    } else {
        text = left == 3 ? M("3 Balls Left") : left == 2 ? M("2 Balls Left") : M("Last Ball!");
    }
    const float x = board->gun ? board->gun->pivotX : 0;
    const float y = (board->gun ? board->gun->pivotY : 0) + float(duel ? M(90) : M(90));
    FloatingText& banner = AddFloatingText(text, x, y, kFontOverload24Grad2);
    banner.vAlign = -1;
    // After the first shot the single-play banner starts 80 steps late, by its negative age; a
    // duel's starts at once.
    if (shotStats[0].mShots > 0) banner.age = duel ? M(0) : M(-80);
    banner.AddScaleKey(M(5.0f), 0);
    banner.AddScaleKey(1.0f, M(50));
    banner.lifetime = M(350) + 10;
    banner.colour = M(0xffff00);
    banner.vy = M(-0.1f);
    banner.fadeOut = M(30);
    hintTextId = banner.id;
}

// The option is remembered even when no ball is loaded; BeginAim then applies it to the next one.
void LogicMgr::SetFollowerBall(bool on) {
    followerBallOption = on;
    Gun* gun = board->gun.Get();
    if (!gun || !gun->HasLoadedBall()) return;
    Ball* ball = gun->loadedBall.Get();
    ball->SetFollower(on, true);
    if (on && ball->follower) ball->follower->PlaceAt(ball->x, ball->y);
}

// ---- Level setup ----

void LogicMgr::StartLevel(bool newGame, bool coinFlip, bool keepPegs) {
    // Read before Reset, which sets currentPlayer to 0.
    const int previous = currentPlayer == 0 || currentPlayer == 1 ? currentPlayer : 0;
    board->aiMgr->ResetSearch();
    Reset(false, keepPegs);
    const BoardHost::Progress progress = board->host->PlayerProgress();
    if (progress.hasProfile) {
        furthestStage = progress.furthestStage;
        levelAttempt = progress.levelAttempt;
    }
    if (newGame) {
        for (int p = 0; p < 2; ++p) {
            score[p] = 0;
            balls[p] = duel ? 5 : 10;
        }
    }
    bucketRadiusTarget = 0;
    if (!keepPegs) {
        // The flippers go last, so they are drawn and moved after everything else.
        Board::ObjectList flippers;
        for (auto it = board->objects.begin(); it != board->objects.end();) {
            // splice moves the node itself, so the iterator would go on inside flippers; next is
            // taken first.
            auto next = std::next(it);
            if ((*it)->id == "flipper") flippers.splice(flippers.end(), board->objects, it);
            it = next;
        }
        board->objects.splice(board->objects.end(), flippers);
    } else {
        for (const auto& peg : pegs) peg->pegInfo->ClearAnimation();
    }
    AimAtMouse(true);
    // The order matters: the colours fill the peg lists, the purple peg comes from those left out
    // of the orange set, and the greens from those still normal after that.
    if (!board->IsEditorActive() && !keepPegs) {
        AssignPegColours();
        MovePurplePeg();
        PlaceGreenPegs();
    }
    multiplier = GetMultiplier(int(orangePegs.size()));
    fever = false;
    stuckCheck = false;
    greenRefills = duel ? 1 : 0;
    ChooseStartingPlayer(previous, coinFlip);
    SetFreeBallCoversActive(false);
    board->interfaceMgr->SyncScores();
    if (board->characterMgr) board->characterMgr->SelectCharacter(character[currentPlayer]);
    // A level without pegs (one the editor made) is played as any other: its balls drop in and its
    // intro, with nothing to show, leads to the aim.
    if (!newGame && board->challengeLevelNumber != 1) {
        board->interfaceMgr->SetTubeBalls(balls[currentPlayer]);
    } else {
        board->interfaceMgr->SetTubeBalls(0);
        board->interfaceMgr->DropBallsIn(balls[currentPlayer]);
    }
    // HalveFeverHoles halves whatever the holes hold, so a second call on the same holes would
    // leave a quarter.
    if (duel && coinFlip) HalveFeverHoles();
    StartIntro();
}

void LogicMgr::PrepareSavedGameLoad() {
    StartLevel(true, false, true);
}

// Fixed pegs start with the level's type; variable ones are made normal, shuffled and drawn from
// the back until the orange target is met, 25 when orangeTarget is 0. With 4 fixed oranges 21 are
// drawn; with too few candidates all of them turn orange. The lists should be empty beforehand, as
// this adds to them.
void LogicMgr::AssignPegColours() {
    std::vector<CountedRef<PhysObj>> candidates;
    for (const auto& object : board->objects) {
        PegInfo* info = object->pegInfo.Get();
        if (!info) continue;
        info->SetLit(false);
        object->SetCollidableAndVisible(true);
        if (!info->variable) {
            AddPeg(object.Get());
        } else {
            pegs.push_back(object);
            object->SetPegType(PegInfo::kNormal);
            candidates.push_back(object);
        }
    }
    ShufflePegs(candidates);
    const size_t target = size_t(orangeTarget != 0 ? orangeTarget : 25);
    while (orangePegs.size() < target && !candidates.empty()) {
        orangePegs.insert(candidates.back());
        candidates.pop_back();
    }
    for (const auto& peg : candidates) otherPegs.insert(peg);
    // Away from the furthest level the special types of the unlit, non-orange pegs are dropped,
    // and MovePurplePeg and PlaceGreenPegs choose afresh.
    if (!board->host->PlayerProgress().atFurthestLevel) {
        for (const auto& peg : otherPegs)
            if (peg->pegInfo->pegType != PegInfo::kNormal) peg->SetPegType(PegInfo::kNormal);
    }
    for (const auto& peg : orangePegs) peg->SetPegType(PegInfo::kGoal);
}

void LogicMgr::ShufflePegs(std::vector<CountedRef<PhysObj>>& pegList) {
    ShufflePegs(pegList, RandomGenerator());
}

// A thousand random swaps of two draws each, so the generator moves on by 2000 for a list of two
// or more. Shorter lists draw nothing, and the early return also avoids a modulo by 0.
void LogicMgr::ShufflePegs(std::vector<CountedRef<PhysObj>>& pegList, MersenneTwister& random) {
    const size_t n = pegList.size();
    if (n < 2) return;
    for (int k = 0; k < 1000; ++k) {
        const size_t i = size_t(random.Next()) % n;
        const size_t j = size_t(random.Next()) % n;
        std::swap(pegList[i], pegList[j]);
    }
}

void LogicMgr::StartIntro() {
    SetState(kStateIntro);
    for (const auto& peg : pegs) peg->visible = false;
    freeBallTextId = summaryTextId = hintTextId = 0;
}

// Jumps to the end of the reveal, with pegs, scores and tube shown in full. The state stays
// kStateIntro until AfterIntroReveal finishes it, since a duel may still have its rules to show.
void LogicMgr::SkipIntro() {
    if (state != kStateIntro) return;
    introSkipped = true;
    for (const auto& peg : pegs) {
        if (!peg->collidable) continue;
        peg->visible = true;
        peg->pegInfo->animTimer = 0;
    }
    RemoveText(hintTextId);
    RemoveText(summaryTextId);
    RemoveText(pointsTextId);
    board->interfaceMgr->SyncScores();
    board->interfaceMgr->SetTubeBalls(balls[currentPlayer]);
    AfterIntroReveal();
}

void LogicMgr::SetCharacters(int c1, int c2) {
    character[0] = c1;
    character[1] = c2;
    if (board->characterMgr) board->characterMgr->SelectCharacter(character[currentPlayer]);
}

// ---- Called by the hits, the aim and the level setup ----

int32_t LogicMgr::lastStarter = -1;
// Static, so the streak is kept across levels and Reset does not touch it.
int32_t LogicMgr::starterStreak = 0;

// A coin flip draws the starter, but the same player does not start more than three times in a
// row. If 0 is drawn four times, the streak goes 1, 2, 3, and the fourth time player 1 starts with
// a streak of 1. lastStarter begins at -1, so the first draw counts as a change.
void LogicMgr::ChooseStartingPlayer(int previous, bool coinFlip) {
    if (!duel) {
        currentPlayer = 0;
        return;
    }
    if (!coinFlip) {
        currentPlayer = previous == 0 || previous == 1 ? previous : 0;
        return;
    }
    const int r = RandomInt() % 2;
    if (r != lastStarter) {
        starterStreak = 1;
        lastStarter = r;
        currentPlayer = r;
        return;
    }
    if (++starterStreak > 3) {
        currentPlayer = 1 - r;
        starterStreak = 1;
        lastStarter = 1 - r;
    } else {
        currentPlayer = r;
    }
}

// Fever holes score half in a duel (the hole's fireworks still go by the full score).
void LogicMgr::HalveFeverHoles() {
    for (const auto& object : board->objects)
        if (object->shapeKind == PhysObj::kShapeHole && object->id == "fever")
            static_cast<Hole*>(object.Get())->score /= 2;
}

// The search starts 100 steps into the aim, or 150 once replayRing has an entry, and not while one
// is active or a shot is already requested.
void LogicMgr::StartComputerTurnIfDue() {
    AIMgr& ai = *board->aiMgr;
    if (!IsComputerTurn() || ai.active || fireRequest) return;
    if (stateSteps < (board->replayRing.empty() ? M(100) : M(150))) return;
    ai.thinkSteps = 100;
    ai.stepsPerTick = 10;
    ai.searchSkill = computerSkill[currentPlayer];
    ai.FindBestShot(false, 0, 0);
}

// Plays the flippers through the click and release handlers a player uses. A press sets
// computerFlipperRelease, and until that step nothing else is decided; then 50 steps must pass
// before the next press.
void LogicMgr::UpdateComputerFlippers() {
    if (computerFlipperRelease >= 0) {
        if (stateSteps >= computerFlipperRelease) {
            OnMouseUp(0, 0, 1, true);
            computerFlipperRelease = -1;
            computerFlipperStep = stateSteps;
        }
        return;
    }
    if (stateSteps - computerFlipperStep < 50) return;
    // The watch area: the two lower corners of the field, beside the flippers.
    const float top = float(M(400) - board->field.mY), bottom = float(M(540) - board->field.mY);
    const float left = float(M(160) - board->field.mX), right = float(M(640) - board->field.mX);
    for (Ball* ball : board->balls) {
        if (!(ball->y > top && ball->y < bottom) || !(ball->x < left || ball->x > right)) continue;
        const int speed = int(ball->vx * ball->vx + ball->vy * ball->vy);
        const bool flipped = computerFlipperStep >= 0;
        // The chance rises with the squared speed and falls after the first flip: a squared speed
        // of 8 gives 20, later 5. Draws from 0 up to the chance itself pass, so 20 means 21 of
        // 100.
        const int chance = speed < 6     ? (flipped ? 2 : 10)
                           : speed <= 10 ? (flipped ? 5 : 20)
                                         : (flipped ? 10 : 40);
        if (RandomInt() % 100 > chance) continue;
        // A ball within 40 of the area's inner edge and moving towards the middle gets a short
        // press of 5 steps. For the others one in ten holds 105 steps and three in ten 55; the
        // rest also 5.
        const bool quick = (ball->x > right && ball->x <= right + 40 && ball->vx < -0.2f) ||
                           (ball->x < left && ball->x >= left - 40 && ball->vx > 0.2f);
        computerFlipperStep = stateSteps;
        OnClick(0, 0, 1, false, true);
        computerFlipperRelease = stateSteps + 5;
        if (!quick) {
            const int r = RandomInt() % 100;
            if (r < 10) {
                computerFlipperRelease += 100;
            } else if (r < 40) {
                computerFlipperRelease += 50;
            }
        }
        return;
    }
}

// Adds the result to the statistics for adventure and quick play levels that have a file name; a
// replay is not counted. A cheated game goes to a store and file of its own, apart from the normal
// figures. Scores are summed in whole thousands, so 34,999 counts as 34.
void LogicMgr::WriteLevelStats() {
    if (replaying) return;
    const bool cheated = board->IsCheated();
    PlayStats* store = board->host->Statistics(cheated);
    if (!store || (board->gameMode != kAdventureMode && board->gameMode != kQuickPlayMode)) return;
    const std::string name = PathFileName(board->levelPath, true);
    if (name.empty()) return;
    LevelStats& record = store->GetLevelStats(name);
    PlayerInfo* profile = board->host->CurrentPlayer();
    if (profile && profile->mFurthestStage > 0 && !(board->gameMode == kAdventureMode && profile->mFurthestStage <= 9))
        store->CountCharacter(profile->mCharacter);
    if (!IsGoalReached()) {
        store->CountFailure(powerKind[0]);
        levelStats.mLosses += 1;
        levelStats.mLostScore += score[0] / 1000;
        // The loop variable hides the member array of the same name. Clearing the marks set by
        // OnPegHit means that a lost level adds none of them to the record.
        for (int32_t& balls : levelStats.mReserved) balls = 0;
        levelStats.mPegsLeft = GoalPegsLeft();
    } else {
        levelStats.mWins += 1;
        levelStats.mWonScore += score[0] / 1000;
        levelStats.mBestScore = score[0];
        levelStats.mBestPower = powerKind[0];
        store->CountClear(powerKind[0]);
    }
    record.Add(levelStats);
    store->CountPlay();
    if (cheated) {
        MakeDirectories("LevelEditor");
        store->Save(PlayStats::kEditorFileName);
    } else {
        store->Save();
    }
}

}  // namespace Tovi
