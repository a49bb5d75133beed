#include "glintmoor/board/LogicMgr.h"

#include <algorithm>
#include <cstdio>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/ImageRegistry.h"

namespace Tovi {

namespace {

constexpr int kBallPathCapacity = 12000;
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
        playerName[0] = "Player1";
        playerName[1] = "Player2";
        orangeTarget = 0;
    }
}

void LogicMgr::SetState(int newState) {
    state = newState;
    stateSteps = 0;
}

bool LogicMgr::WholeStep() const {
    return !board->partialStep;
}

void LogicMgr::PlayNamedSound(const char* name, float pitch, int minInterval) {
    GameServices* services = GetGameServices();
    const int id = services ? services->SoundId(name) : -1;
    if (id >= 0) board->soundMgr->PlaySound(id, pitch, 0, 0, minInterval, -1.0f);
}

void LogicMgr::RemoveText(int32_t& id) {
    if (id != 0) board->floatingTextMgr->Remove(id);
    id = 0;
}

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

void LogicMgr::UpdateFiring() {
    Gun* gun = board->gun.Get();
    if (!gun) return;
    if (aimFollowRequest && !replaying) {
        aimFollowRequest = false;
        if (!board->endLevelDialog->IsShown() && !board->blockingDialog) AimAtMouse(false);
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

void LogicMgr::BeginShot(bool takeSnapshot) {
    contactThisShot = farFromClick = cheerDone = false;
    SetState(kStateBallInPlay);
    mainBallHits.clear();
    board->HideCursorForShot();
    shotStats[currentPlayer].mShots = WrapAdd(shotStats[currentPlayer].mShots, 1);
    for (const auto& peg : orangePegs) {
        if (peg->pegInfo && peg->pegInfo->animKind == PegInfo::kFlash) {
            peg->pegInfo->animKind = 0;
            peg->pegInfo->animTimer = 0;
        }
    }
    RemoveText(hintTextId);
    AddBalls(-1, 0, true);
    computerFlipperStep = -1000;
    computerFlipperRelease = -1;
    spinResult1 = spinResult2 = -1;
    shotRoll1 = RandomInt();
    shotRoll2 = RandomInt();
    board->interfaceMgr->BeginShotPanel();
    recordedInputs.clear();
    ballPath.clear();
    if (takeSnapshot) board->PushReplaySnapshot();
}

void LogicMgr::UpdateBallInPlay() {
    ++flightSteps;
    if (!replaying && IsComputerTurn() && PowerCounter(kPowerFlippers) == 0 &&
        stateSteps == computerClickStep)
        OnClick(0, 0, 1, false, true);
    if (buttonHeld && nudgeAllowance > 0) {
        --nudgeAllowance;
        for (Ball* ball : board->balls) ball->vy -= M(2.0f) * GetPlayFieldState().gravity;
    }
    if (flightSteps >= 1500 && (flightSteps - 1500) % 700 == 0) {
        stuckCheck = true;
        flightSteps = 500;
    }
    if (reservedCounter > 0) --reservedCounter;
    if (!StepBalls() && nextPopSteps == 0) EndShot();
}

void LogicMgr::EndShot() {
    if (board->characterMgr) board->characterMgr->SetPowerGlow(false);
    if (IsComputerTurn() && PowerCounter(kPowerFlippers) > 0 && computerFlipperRelease >= 0)
        MoveFlippers(false);
    board->SetSlowMotion(false, 250);
    AppendShotRecord();
    if (shotExtenderPending && !fever) {
        RemoveText(pointsTextId);
        hintTextId = board->floatingTextMgr->AddText("Shot Extender!", board->gun ? board->gun->pivotX : 0,
                                                     (board->gun ? board->gun->pivotY : 0) + M(60),
                                                     "FONT_OVERLOAD16OUTLINE");
        shotExtenderPending = false;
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
        std::string line1, line2;
        if (duel && !orangeHitThisShot) {
            line1 = "No Orange";
            line2 = "-25%";
        } else {
            line1 = FormatWithCommas(shotPegPoints) + " x Pegs\n";
        }
        const float y = float(M(150));
        pointsTextId = board->floatingTextMgr->AddText(line1, 330, y, "FONT_OVERLOAD16OUTLINE");
        if (!line2.empty())
            summaryTextId =
                board->floatingTextMgr->AddText(line2, 330, y + float(M(20)), "FONT_OVERLOAD24OUTLINE");
    }
    pegsCleared = 0;
    for (const auto& peg : pegs)
        if (IsLit(*peg) || !peg->visible) ++pegsCleared;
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
            popsSkipped = std::max(0, pegsLitThisShot - int32_t(popQueue.size()));
            nextPopSteps = M(50);
        }
    }
}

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
    totalMissThisShot = true;
    SetState(kStateCoinFlip);
}

void LogicMgr::PostShotScore() {
    if (!fever) {
        shotStats[currentPlayer].UpdateBestShot(shotScore);
    } else {
        shotStats[currentPlayer].mBestFever = shotScore;
    }
    AddScore(shotScore, false);
    board->effectMgr->EndKindAfter(20, M(100));
    board->interfaceMgr->ResetShotPanel();
    SetState(kStateAfterScore);
}

void LogicMgr::UpdateAfterScore() {
    if ((duel && stateSteps <= 149) || !board->interfaceMgr->TubeAtRest()) return;
    if (IsGoalReached()) {
        EndLevel();
    } else {
        NextTurn(true);
    }
}

void LogicMgr::UpdateWaitTube() {
    if (board->interfaceMgr->TubeAtRest()) BeginAim();
}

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
    zenPending = PowerCounter(kPowerZenShot) > 0;
    counterLabel = GetPowerCounterLabel();
    BeginAim();
}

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
}

void LogicMgr::UpdateAim() {
    if (fireLock > 1 && ++fireLock >= 30) fireLock = 0;
}

bool LogicMgr::OnClick(int x, int y, int clicks, bool fromRecord, bool automatic) {
    (void)fromRecord;
    clickX = x;
    clickY = y;
    if (board->slowMotionOn && board->slowMotionCountdown > 0) {
        board->slowMotionCountdown = 1;
        lookAheadArmed = false;
    }
    if (state == kStateAiming && clicks > 0 && (fireLock == 0 || automatic)) {
        fireRequest = true;
        return true;
    }
    if (state == kStateBallInPlay) buttonHeld = true;
    return false;
}

void LogicMgr::OnMouseUp(int, int, int, bool) {
    buttonHeld = false;
}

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
    if (lo < aimAngle && aimAngle < hi) aimAngle = aimAngle > (lo + hi) / 2 ? hi : lo;
}

// Aiming by the mouse comes with the aiming rules; the keys turn the aim meanwhile.
void LogicMgr::AimAtMouse(bool) {}

void LogicMgr::ProcessContacts() {
    CollisionMgr::ContactQueue& contacts = board->collisionMgr->Contacts();
    for (size_t i = 0; i < contacts.size(); ++i) {
        const CountedRef<PhysObj> ballRef = contacts[i].first;
        PhysObj* other = contacts[i].second.Get();
        if (!other) continue;
        if (!other->logic.empty()) other->OnCollision(ballRef.Get());
        if (ballRef->shapeKind == PhysObj::kShapeBall) {
            Ball* ball = static_cast<Ball*>(ballRef.Get());
            if (other->shapeKind == PhysObj::kShapeHole) {
                OnBallInHole(other, ball);
            } else if (other->pegInfo) {
                OnPegHit(ball, other, false);
            }
        }
        contactThisShot = true;
    }
    contacts.clear();
}

void LogicMgr::OnPegHit(Ball* ball, PhysObj* peg, bool repeat) {
    (void)ball;
    PegInfo& info = *peg->pegInfo;
    info.AddHit();
    if (info.lit) return;
    multiplier = GetMultiplier(int(orangePegs.size()));
    info.SetLit(true);
    info.SetAnimation(0);
    const CountedRef<PhysObj> ref(peg);
    if (info.pegType == PegInfo::kGoal) {
        orangeHitThisShot = true;
        orangePegs.erase(ref);
        ++orangesThisShot;
    } else {
        otherPegs.erase(ref);
    }
    if (orangePegs.empty() && otherPegs.empty() && !duel) allCleared = true;
    int base = info.pegType == PegInfo::kGoal ? 100 : (info.pegType == PegInfo::kScore ? 500 : 10);
    if (multiplier >= 100 && base >= 500) base = 100;
    const int points = multiplier * base;
    shotPegPoints += points;
    AddShotScore(shotPegPoints + pegsLitThisShot * points);
    popQueue.push_back(ref);
    ++pegsLitThisShot;
    if (!repeat) PlayNamedSound("SOUND_PEGHIT", float(pegsLitThisShot - 12), 1);
    if (info.pegType == PegInfo::kPowerUp) {
        greenHitThisShot = true;
        ++greenHitsThisTurn;
    }
    if (IsGoalReached() && !fever) StartFever();
}

bool LogicMgr::StepBalls() {
    if (board->balls.empty()) return false;
    for (Ball* ball : board->balls) {
        if (!replaying && ballPath.size() < size_t(kBallPathCapacity))
            ballPath.push_back({stateSteps, ball->ballIndex, ball->x, ball->y, false});
    }
    Ball* first = board->balls.front();
    if (first->x > 0 && first->x < 640 && first->y > 0 && first->y < 520) {
        gazeX = first->x;
        gazeY = first->y;
    }
    CheckStuckBalls();
    return true;
}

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
    PopNextPeg();
}

void LogicMgr::PopNextPeg() {
    const int32_t q = int32_t(popQueue.size());
    if (q == 0 && popsSkipped < 1) return;
    int32_t r = q;
    if (popsSkipped < 1) {
        CountedRef<PhysObj> peg = popQueue.front();
        popQueue.pop_front();
        const PointF centre = peg->Centre();
        gazeFromX = centre.mX;
        gazeFromY = centre.mY;
        if (peg->visible && peg->pegInfo) {
            peg->pegInfo->SetAnimation(1);
            peg->hideTicks = 4;
        }
        r = q - 1;
    } else {
        --popsSkipped;
    }
    if (r > 0) nextPopSteps = std::clamp(8 - r / 10, 1, 5);
    PlayNamedSound("SOUND_PEGPOP", 0, 10);
    ++popsCounted;
    for (Ball* ball : board->balls) ball->stuckTicks = 0;
}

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

void LogicMgr::AddScore(int points, bool refreshDisplay) {
    if (points < 0) points = std::max(points, -score[currentPlayer]);
    score[currentPlayer] += points;
    if (currentPlayer == 0) board->levelScore += points;
    if (refreshDisplay) board->interfaceMgr->SyncScores();
}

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

bool LogicMgr::IsLevelWon() const {
    return duel ? score[0] > score[1] : IsGoalReached();
}

int LogicMgr::GoalPegsLeft() const {
    return int(orangePegs.size()) + (clearAllGoal ? int(otherPegs.size()) : 0);
}

PhysObj* LogicMgr::LastGoalPeg() const {
    if (!orangePegs.empty()) return orangePegs.begin()->Get();
    if (clearAllGoal && !otherPegs.empty()) return otherPegs.begin()->Get();
    return nullptr;
}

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
    if (board->balls.size() == 1 && !fastBall) {
        const Ball* ball = board->balls.front();
        if (ball->vx * ball->vx + ball->vy * ball->vy > M(1.0f)) fastBall = true;
    }
}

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

void LogicMgr::ShowFeverScoreTexts() {
    const float y = float(M(200));
    // "Fever Score" grows in from five times its size over 30 steps; the empty line under it
    // shows the tally.
    pointsTextId = board->floatingTextMgr->AddText("Fever Score", 325, y, "FONT_OVERLOAD24GRAD2");
    summaryTextId = board->floatingTextMgr->AddText("", 325, y + float(M(30)), "FONT_OVERLOAD24GRAD2");
}

bool LogicMgr::CashInBall(bool probe) {
    InterfaceMgr& display = *board->interfaceMgr;
    if (duel || display.TubeCount() <= 0 || summaryTextId == 0) return false;
    if (board->challenge && board->challenge->mLevels.size() >= 2 && board->challenge->mBalls != 0)
        return false;
    if (probe) return true;
    Image* ballImage = GetResourceImage("IMAGE_INT_BALL");
    const float tx = float(display.TubeX() + (ballImage ? ballImage->GetWidth() / 2 : 0) - board->field.mX);
    const float ty = float(display.TopBallY() - board->field.mY);
    if (ty >= 0) board->floatingTextMgr->AddText("+5000", tx, ty, "FONT_DEFAULT");
    display.SetTubeBalls(display.TubeCount() - 1);
    shotScore += 5000;
    tallyShown = shotScore;
    ShowTallyText();
    tallyPause = M(10);
    PlayNamedSound("SOUND_SCORECOUNTER", float(balls[currentPlayer] - display.TubeCount()), 1);
    return true;
}

// The tally's line under "Fever Score": written anew with the shown score.
void LogicMgr::ShowTallyText() {
    board->floatingTextMgr->Remove(summaryTextId);
    summaryTextId = board->floatingTextMgr->AddText(FormatWithCommas(tallyShown), 325, float(M(200) + M(30)),
                                                    "FONT_OVERLOAD24GRAD2");
}

void LogicMgr::AddPeg(PhysObj* peg) {
    if (!peg || !peg->pegInfo) return;
    pegs.emplace_back(peg);
    if (peg->pegInfo->pegType == PegInfo::kGoal) {
        orangePegs.insert(CountedRef<PhysObj>(peg));
    } else {
        otherPegs.insert(CountedRef<PhysObj>(peg));
    }
}

void LogicMgr::DrawCornerLabels(Graphics&) {}

void LogicMgr::DrawFlipperHint(Graphics&) {}

void LogicMgr::UpdateCoinFlip() {
    NextTurn(true);
}

void LogicMgr::UpdateLevelOver() {}

void LogicMgr::UpdateIntro() {
    FinishIntro();
}

void LogicMgr::FinishIntro() {
    SetState(kStateLevelGoal);
}

void LogicMgr::UpdateLevelGoal() {
    NextTurn(false);
}

// The launcher holds the shot while the best shot is divined (the search itself is the computer
// player's), then fires along the aim.
void LogicMgr::UpdateZenShot() {
    Gun* gun = board->gun.Get();
    if (!gun) return;
    if (stateSteps == 1) {
        PlayNamedSound("SOUND_GONG", float(M(5)), 5);
        board->floatingTextMgr->AddText(M("Divining Best Shot..."), gun->pivotX, gun->pivotY + float(M(110)),
                                        "FONT_OVERLOAD16OUTLINE");
    } else if (stateSteps == M(130)) {
        fireRequest = false;
        board->floatingTextMgr->AddText(M("Zen Achieved!"), gun->pivotX, gun->pivotY + float(M(110)),
                                        "FONT_OVERLOAD16OUTLINE");
        PlayNamedSound("SOUND_GONG", 0, 1);
        gun->SimulateGuide();
    } else if (stateSteps == M(180) && gun->HasLoadedBall()) {
        if (board->characterMgr) board->characterMgr->SetPowerGlow(false);
        CountedRef<Ball> ball = gun->Fire(false);
        PlayNamedSound("SOUND_CANNONSHOT", 0, 1);
        board->AddObject(ball.Get());
        BeginShot(true);
    }
}

bool LogicMgr::AimAssist() {
    return false;
}

// The level-end fever's count-up: waits for the pops and the fever stars, starts the rainbow,
// shows "Fever Score", counts the shot up in shrinking steps and then cashes in the tube's balls.
bool LogicMgr::UpdateFeverTally() {
    const bool accelerated = board->host->Accelerated3D();
    const int a = accelerated ? M(70) : M(50);
    const int b = accelerated ? a + M(50) : a;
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
    const int step = left > 100000 ? 5000 : left > 10000 ? 1000 : left > 1000 ? 200 : left > 100 ? 100 : 10;
    tallyShown = std::min(tallyShown + step, shotScore);
    PlayNamedSound("SOUND_SCORECOUNTER", 0, 10);
    if (summaryTextId == 0) return false;
    ShowTallyText();
    if (tallyShown >= shotScore && CashInBall(true)) tallyPause = M(20);
    return true;
}

bool LogicMgr::UpdateScoreTripled() {
    return false;
}

void LogicMgr::ApplyDuelPenalty() {}

void LogicMgr::OnBallInHole(PhysObj*, Ball*) {}

void LogicMgr::UpdateBucketRadius() {}

void LogicMgr::ArmBucketObjects(bool) {}

void LogicMgr::MoveFlippers(bool) {}

void LogicMgr::TickPowerCounters() {}

void LogicMgr::MovePurplePeg() {}

void LogicMgr::PlaceGreenPegs() {}

std::string LogicMgr::GetPowerCounterLabel() {
    return std::string();
}

void LogicMgr::ShowTurnBanner() {}

void LogicMgr::ShowTip() {}

void LogicMgr::SetFollowerBall(bool) {}

void LogicMgr::AppendShotRecord() {}

void LogicMgr::WriteLevelStats() {}

}  // namespace Tovi
