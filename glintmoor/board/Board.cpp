/*
 * Runs the play field as a widget: each Tick turns into one or more logic steps, and each unpaused
 * step updates the managers, then the physics, then the close-up camera. The objects list holds
 * the counted references, while balls is a list of plain pointers to the balls in it that follow
 * no other, so both lists and the collision manager change together in InsertObject and
 * RemoveObject. Slow motion works through partialStep: a partial step moves no object and sets the
 * fraction at which objects are drawn between whole steps. Paint sorts the objects into layers
 * anew for each frame and draws them from back to front, with effects and texts in between. Pauses
 * are counted, so each one taken has to be given back once.
 */
#include "glintmoor/board/Board.h"

#include <algorithm>
#include <cstdio>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/BoardGunHost.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/DebugMgr.h"
#include "glintmoor/board/DialogSlide.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/board/TypedCodeMatcher.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/CollisionMgr.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/ImageMgr.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayStats.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/DrawShadowedText.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/Matrix3x3.h"

namespace Tovi {

namespace {

constexpr int kKeyCtrl = 0x11;
constexpr int kKeyUp = 0x26;
constexpr int kKeyDown = 0x28;
constexpr int kMenuButton = 0;
constexpr int kReplayButton = 1;
// The position of a word here is the index that ApplyTypedCode switches on, so new words go at the
// end or the cases move with them. From index 5 on, a word loads hidden level index - 5: the
// seventh word has index 6 and loads kHiddenLevelNames[1].
const char* const kTypedCodes[] = {"mirel",   "dowak", "plumet",  "vixt",  "brelm",
                                   "quandor", "tufek", "gramble", "horvic"};

}  // namespace

// The order matters at three points: the gun needs collisionMgr, the gun's host needs logicMgr,
// and Reset comes last because it calls into nearly every manager made before it.
Board::Board(BoardHost* owner) : host(owner) {
    aiMgr = TOVI_NEW AIMgr(this);
    characterMgr = host->Characters();
    collisionMgr = TOVI_NEW CollisionMgr();
    debugMgr = TOVI_NEW DebugMgr(this);
    effectMgr = TOVI_NEW EffectMgr();
    floatingTextMgr = TOVI_NEW FloatingTextMgr();
    interfaceMgr = TOVI_NEW InterfaceMgr(this);
    levelEditor = LevelEditor::Make(this);
    logicMgr = TOVI_NEW LogicMgr(this);
    soundMgr = TOVI_NEW SoundMgr(host);
    replayDialog = TOVI_NEW ReplayDialog(this);
    endLevelDialog = TOVI_NEW EndLevelDialog(this);
    SetBounds(0, 0, 800, 600);
    gun = TOVI_NEW Gun(this);
    gun->collisionMgr = collisionMgr;
    gun->guideBottom = float(field.mHeight + 60);
    gunHost = std::make_unique<BoardGunHost>(logicMgr);
    gun->SetHost(gunHost.get());
    gun->MoveTo(float(M(400) - 75), float(M(70) - 40));
    menuButton = host->CreateImageButton(kMenuButton, this, "IMAGE_DLG_MENU", false);
    // The host may give no button, so the code that uses either button tests the pointer first.
    if (menuButton) {
        menuButton->MoveTo(M(12), M(540));
        AttachChild(menuButton);
    }
    replayButton = host->CreateImageButton(kReplayButton, this, "IMAGE_DLG_INSTANTREPLAY", true);
    if (replayButton) {
        replayButton->MoveTo(M(736), M(540));
        replayButton->SetDisabledState(true);
        AttachChild(replayButton);
    }
    for (const char* code : kTypedCodes) typedCodes.push_back(std::make_unique<TypedCodeMatcher>(code));
    Reset(true);
}

Board::~Board() {
    // The outcome is flushed first, while the managers and the level's objects still exist.
    FlushLevelOutcome();
    // Objects may hold each other (movers, warp targets); their links go before the lists do.
    for (auto& object : objects) object->ReleaseLinks();
    objects.clear();
    balls.clear();
    delete aiMgr;
    delete collisionMgr;
    delete debugMgr;
    delete effectMgr;
    delete floatingTextMgr;
    delete interfaceMgr;
    // Each dialog is deleted by hand here, so it first leaves the widget that shows it; otherwise
    // that parent would keep a deleted child.
    if (levelEditor->mParent) levelEditor->mParent->DetachChild(levelEditor);
    delete levelEditor;
    delete logicMgr;
    delete soundMgr;
    if (replayDialog->mParent) replayDialog->mParent->DetachChild(replayDialog);
    delete replayDialog;
    if (endLevelDialog->mParent) endLevelDialog->mParent->DetachChild(endLevelDialog);
    delete endLevelDialog;
    typedCodes.clear();
    ClearReplayRing(false);
    DetachAllChildren(true, true);
    // The gun is counted and may live on in another reference, while gunHost goes with the board,
    // so the gun's pointer to it is cleared before the board lets go.
    if (gun) gun->SetHost(nullptr);
    gun.Reset();
}

void Board::OnDetachedFromManager(WidgetManager* manager) {
    Widget::OnDetachedFromManager(manager);
    leavingManager = true;
    RemoveOverlays();
    leavingManager = false;
}

void Board::Tick() {
    Update();
}

void Board::Paint(Graphics* g) {
    Draw(*g);
}

// ---- Objects and balls ----

void Board::AddObject(PhysObj* object) {
    InsertObject(object, objects.end());
}

// Enters the object in the list and in the collision manager. A ball that follows no other also
// joins balls and takes the lowest free index of 0 and 1: if the only ball in play has index 1,
// the new one gets 0. With both taken, a further ball keeps the index it came with.
void Board::InsertObject(PhysObj* object, ObjectList::iterator before) {
    objects.insert(before, CountedRef<PhysObj>(object));
    collisionMgr->AddObject(object);
    if (object->shapeKind == PhysObj::kShapeBall) {
        Ball* ball = static_cast<Ball*>(object);
        if (!ball->isFollower) {
            bool taken[2] = {false, false};
            for (Ball* other : balls)
                if (other->ballIndex == 0 || other->ballIndex == 1) taken[other->ballIndex] = true;
            if (!taken[0]) {
                ball->ballIndex = 0;
            } else if (!taken[1]) {
                ball->ballIndex = 1;
            }
            balls.push_back(ball);
        }
    }
    object->ClearMotionHistory();
}

// With after set, the result is the place just behind the object, ready for an insert. An object
// that is not in the list gives end() either way, so an insert there appends.
Board::ObjectList::iterator Board::FindObject(PhysObj* object, bool after) {
    auto it = std::find_if(objects.begin(), objects.end(),
                           [object](const auto& ref) { return ref.Get() == object; });
    if (after && it != objects.end()) ++it;
    return it;
}

// The index counts places before the object leaves its own. In A B C D, moving A to index 2 puts
// it before C and gives B A C D; an index equal to the size moves it to the end. The splice moves
// the list's own node, so the reference is never dropped on the way.
bool Board::MoveObjectTo(PhysObj* object, int index) {
    if (index < 0 || size_t(index) > objects.size()) return false;
    auto it = FindObject(object, false);
    if (it == objects.end()) return false;
    auto target = objects.begin();
    std::advance(target, index);
    if (target == it) return true;
    objects.splice(target, objects, it);
    return true;
}

// Takes the object out of every list, with its follower if it is a ball. An object that never
// entered the list is still reported to the collision manager.
void Board::RemoveObject(PhysObj* object) {
    auto it = FindObject(object, false);
    if (it == objects.end()) {
        collisionMgr->RemoveObject(object);
        return;
    }
    // Held until the end: the list's reference may be the last one.
    const CountedRef<PhysObj> keep(object);
    if (object->shapeKind == PhysObj::kShapeBall) {
        Ball* ball = static_cast<Ball*>(object);
        auto inBalls = std::find(balls.begin(), balls.end(), ball);
        if (inBalls != balls.end() && ball->hatOn) {
            // The hat falls from where the ball drew it: the magic hat while its follower rides.
            Effect* hat =
                effectMgr->AddEffect(25, ball->drawX + ball->hatX - ball->x,
                                     ball->drawY + ball->hatY - ball->y, ball->vx, ball->vy,
                                     GetPlayFieldState().gravity, 0);
            hat->iParamC = ball->follower ? 1 : 0;
        }
        if (ball->follower) {
            // The local reference keeps the follower alive once the ball has dropped its own,
            // until the nested removal is done.
            CountedRef<Ball> follower = ball->follower;
            ball->follower.Reset();
            RemoveObject(follower.Get());
        }
        // The nested call may have changed balls and objects, so places found before it are looked
        // up again, here and in objects below.
        inBalls = std::find(balls.begin(), balls.end(), ball);
        if (inBalls != balls.end()) balls.erase(inBalls);
    }
    collisionMgr->RemoveObject(object);
    it = FindObject(object, false);
    if (it != objects.end()) objects.erase(it);
}

void Board::RemoveFiredBalls() {
    // RemoveObject erases from balls, so the loop runs over a copy. The ball still loaded in the
    // gun stays.
    const std::vector<Ball*> fired = balls;
    for (Ball* ball : fired)
        if (!gun || gun->loadedBall.Get() != ball) RemoveObject(ball);
}

void Board::LoadNewBall() {
    if (!gun) return;
    CountedRef<Ball> ball(TOVI_NEW Ball(0));
    if (logicMgr->followerBallOption || logicMgr->magicHatActive || M(0) != 0) ball->SetFollower(true, true);
    gun->LoadBall(ball.Get());
}

// ---- The tick ----

bool Board::MouseOverReplayCorner(const Point& mouse) const {
    // The corner has no right or lower bound: it runs from 10 pixels above the button to the edges
    // of the screen. A disabled button gives the corner back to the aiming area.
    return replayButton && !replayButton->mDisabled && mouse.mX >= replayButton->mX &&
           mouse.mY >= replayButton->mY - 10;
}

bool Board::MouseOverReplayButton(const Point& mouse) const {
    return replayButton && mouse.mX >= replayButton->mX &&
           mouse.mX < replayButton->mX + replayButton->mWidth && mouse.mY >= replayButton->mY &&
           mouse.mY < replayButton->mY + replayButton->mHeight;
}

bool Board::MouseOverMenuCorner(const Point& mouse) const {
    return menuButton && mouse.mX <= menuButton->mX + menuButton->mWidth && mouse.mY >= menuButton->mY - 10;
}

// One manager update. The pause fade and the screen saver countdown come first, then as many logic
// steps as StepsThisUpdate or autoplay ask for, and last the state of the two buttons. An open
// editor stops all of it after the widget's own tick.
void Board::Update() {
    Widget::Tick();
    if (IsEditorActive()) return;
    if (pauseCount != 0 || pauseFade != 0) {
        const int before = pauseFade;
        // An open dialog takes the pause picture away at once; otherwise the fade moves one step
        // per update between 0 and 10. The outer test keeps this running after the pause has
        // ended, until the fade is back at 0.
        if (host->DialogCount() != 0) {
            pauseFade = 0;
        } else if (pauseCount > 0) {
            pauseFade = std::min(pauseFade + 1, 10);
        } else {
            pauseFade = std::max(pauseFade - 1, 0);
        }
        if (pauseFade != before) Invalidate();
    }
    // While the countdown runs the board stands still, and Draw shows the remaining time in place
    // of the field.
    if (screenSaverCountdown != 0 && gameMode == kScreenSaverMode) {
        --screenSaverCountdown;
        Invalidate();
        return;
    }
    const Point mouse = host->MousePosition();
    aimAreaHover = mIsOver && !IsPaused() && !MouseOverReplayCorner(mouse) && !MouseOverMenuCorner(mouse);
    int n = StepsThisUpdate();
    // Autoplay runs 500 steps per update until the end dialog shows, then counts one level off and
    // starts the next, unless the host wants the dialogs left open.
    if (autoplayCount > 0) {
        if (!endLevelDialog->IsShown()) {
            n = 500;
        } else if (!host->AutoplayLeavesDialogs()) {
            --autoplayCount;
            StartLevel();
            return;
        }
    }
    for (int i = 0; i < n; ++i) {
        // Tested in every step, not just once per update, because a step may itself start a pause,
        // as ShowSlotMachine does. The steps left in this update are then dropped.
        if (IsPaused()) {
            if (characterMgr) characterMgr->PauseStep();
            return;
        }
        if (host->KeyHeld(kKeyUp)) logicMgr->AdjustAim(M(-5));
        if (host->KeyHeld(kKeyDown)) logicMgr->AdjustAim(M(5));
        // A replay can be held back for some steps: each one is used up here without moving the
        // rules or the physics. If the replay has ended meanwhile, the rest of the wait is dropped
        // and the step goes on as usual.
        if (replayWaitSteps > 0) {
            if (logicMgr->replaying) {
                if (characterMgr) characterMgr->PauseStep();
                --replayWaitSteps;
                continue;
            }
            replayWaitSteps = 0;
        }
        // This decides whether the step is a partial one, so it has to come before the step count
        // and the managers, which both read partialStep.
        StepSlowMotion();
        if (!partialStep) ++stepCount;
        UpdateManagers();
        // The argument is true for all but the last step of this update; PhysicsStep uses it to
        // save work while no ball is in play. During the ZenShot state the physics rests
        // altogether.
        if (logicMgr->state != LogicMgr::kStateZenShot) PhysicsStep(i != n - 1);
        UpdateCloseUp();
        // The widget manager finds what the step changed and repaints only that;
        // under the board's own dialog that is the background.
        mBackgroundMotion = blockingDialog;
        InvalidateContent();
    }
    // SetPaused only asks for this. The buttons take the mouse again at the end of an update that
    // got through all its steps without a pause.
    if (reenableButtons) {
        reenableButtons = false;
        for (Widget* button : {menuButton, replayButton})
            if (button) button->mMouseVisible = true;
    }
    if (replayButton) {
        const bool enabled =
            (logicMgr->state == LogicMgr::kStateAiming || logicMgr->state == LogicMgr::kStateLevelOver) &&
            !replayRing.empty();
        // mDisabled equal to enabled means that the button shows the wrong state, so it is
        // switched and repainted only on a change.
        if (replayButton->mDisabled == enabled) {
            replayButton->SetDisabledState(!enabled);
            Invalidate();
        }
    }
}

// Picks the number of logic steps for this update, normally 1. A replay being fast-forwarded comes
// first, then the fever, then the right button. Speeding up ends slow motion in most cases, since
// partial steps would eat up the gain; in the fever the left button speeds up only when slow
// motion is off already. With the right button held, aiming runs 8 steps, while a ball in play
// runs 4 and needs rightClickSpeedUp.
int Board::StepsThisUpdate() {
    const LogicMgr& rules = *logicMgr;
    const bool left = host->LeftButtonHeld(), right = host->RightButtonHeld();
    int n = 1;
    if (rules.replaying && replayDialog->WantsFastForward()) {
        SetSlowMotion(false, 250);
        replayWaitSteps = 0;
        n = M(4);
    } else if (rules.fever && rules.state != LogicMgr::kStateLevelOver && !rules.replaying) {
        if (right) {
            SetSlowMotion(false, 250);
            n = M(4);
        } else if (left && rules.PowerCounter(LogicMgr::kPowerFlippers) == 0 && !slowMotionOn) {
            n = M(4);
        }
    } else if (right && !MouseOverReplayButton(host->MousePosition())) {
        if (rules.state != LogicMgr::kStateBallInPlay) {
            SetSlowMotion(false, 250);
            n = M(8);
        } else if (rightClickSpeedUp) {
            SetSlowMotion(false, 250);
            n = M(4);
        }
    }
    // The developer key replaces the count found above rather than multiplying it. It leaves slow
    // motion on, so some of the 20 steps may be partial.
    if (mHasFocus && host->KeyHeld('F') && !host->KeyHeld(kKeyCtrl) && host->DeveloperKeysOn()) n = M(20);
    return n;
}

void Board::UpdateManagers() {
    // The computer player goes before the rules, so a fire request it raises is there when the
    // rules update in the same step.
    if (!logicMgr->replaying) aiMgr->Update();
    debugMgr->Update();
    logicMgr->Update();
    // Characters, effects and sounds advance on whole steps only, with a short call for the
    // characters in between. The rules, texts and interface run on partial steps as well, so they
    // keep their speed in slow motion.
    if (!partialStep) {
        if (characterMgr) {
            characterMgr->Update(this);
            characterMgr->AnimationTick();
        }
        effectMgr->Update(slowMotionOn);
        soundMgr->Update();
    } else if (characterMgr) {
        characterMgr->PartialStep();
    }
    // On top of the whole steps, the effects get the slow motion rate as a fraction on each step,
    // partial or not: a rate of 250 gives 0.25.
    if (slowMotionOn) effectMgr->UpdateFraction(float(slowMotionRate) / 1000);
    floatingTextMgr->Update();
    interfaceMgr->Update();
}

// Moves the field by one whole step; a partial step skips the movement and refreshes the drawn
// positions and the contacts.
void Board::PhysicsStep(bool notLast) {
    if (!partialStep) {
        PlayFieldState& physics = GetPlayFieldState();
        // The flag holds only while this step moves things, so each way out of the block below has
        // to clear it again.
        if (slowMotionOn) physics.slowMotion = true;
        awakeObjects.UpdateAll(objects, objects.Version());
        // With no ball in play, just the last step of an update runs the gun and the collisions.
        // When aiming is sped up to 8 steps, the rules run 8 times but the launcher and the
        // collisions once.
        if (notLast && logicMgr->state != LogicMgr::kStateBallInPlay) {
            physics.slowMotion = false;
            return;
        }
        if (gun) gun->Update();
        collisionMgr->Update(true);
        const LogicMgr& rules = *logicMgr;
        const int power = rules.CurrentPower();
        // Looking ahead costs up to four simulated steps per ball, so it is done only when the
        // next hit could finish the goal: one goal peg left, or a power in play that could clear
        // the few that remain.
        bool armed =
            rules.lookAheadArmed && (rules.GoalPegsLeft() == 1 ||
                                     (power == LogicMgr::kPowerFlowerPower && rules.clearAllGoal &&
                                      rules.orangePegs.size() == 1 && rules.otherPegs.size() == 1) ||
                                     (power == LogicMgr::kPowerSpaceBlast && rules.GoalPegsLeft() <= M(5)));
        const float w = float(field.mWidth), h = float(field.mHeight);
        const std::vector<Ball*> stepBalls = balls;
        for (Ball* ball : stepBalls) {
            // A ball may leave during this loop, for example through RemoveObject, and its copied
            // pointer may then be dead. The search compares addresses only, so it has to come
            // before the first use of ball.
            if (std::find(balls.begin(), balls.end(), ball) == balls.end()) continue;
            // The collision manager has moved some balls already and marked them; the others are
            // moved here, so that none moves twice in a step.
            if (!ball->movedThisStep) ball->ApplyVelocity();
            // A ball leaves once its whole box is more than 10 pixels outside the field on any
            // side.
            if (ball->y1 > h + 10 || ball->x1 > w + 10 || ball->x2 < -10 || ball->y2 < -10) {
                RemoveObject(ball);
            } else if (armed && balls.size() <= 3 && PredictGoalHit(ball)) {
                // One predicted hit is enough, so the other balls of this step are not tried. If
                // slow motion runs already, the close-up is merely held for at least 20 more
                // steps.
                armed = false;
                if (slowMotionOn) {
                    closeUpHold = std::max(closeUpHold, 20);
                } else {
                    logicMgr->StartGoalSlowMotion();
                }
            }
        }
        physics.slowMotion = false;
    }
    if (slowMotionOn) {
        // The accumulator is the part of a whole step gone by so far: at 500 the objects are drawn
        // halfway. On a whole step it holds what was left over.
        const float fraction = float(slowMotionAccumulator) / 1000;
        for (const auto& object : objects) object->SetDrawFraction(fraction);
    }
    logicMgr->ProcessContacts();
}

// Sends a ghost ball with the same place, size and speed through the collisions for up to four
// steps, and tells whether it would touch a peg that can finish the goal. The real ball and the
// rules notice nothing of it.
bool Board::PredictGoalHit(Ball* ball) {
    const LogicMgr& rules = *logicMgr;
    std::vector<PhysObj*> targets;
    if (rules.GoalPegsLeft() == 1) targets.push_back(rules.LastGoalPeg());
    const int power = rules.CurrentPower();
    const bool flowerTargets =
        power == LogicMgr::kPowerFlowerPower &&
        (rules.clearAllGoal ? rules.orangePegs.size() == 1 && rules.otherPegs.size() <= 1
                            : rules.GoalPegsLeft() == 1);
    if (power == LogicMgr::kPowerSpaceBlast || flowerTargets) {
        // At most the first two unlit power-up pegs are looked at. Under the space blast such a
        // peg counts only if all remaining goal pegs lie within its reach.
        int found = 0;
        for (const auto& peg : rules.otherPegs) {
            if (found == 2) break;
            if (peg->pegInfo->pegType != PegInfo::kPowerUp || peg->pegInfo->lit) continue;
            ++found;
            if (power == LogicMgr::kPowerSpaceBlast && !IsNearAllGoalPegs(peg.Get())) continue;
            targets.push_back(peg.Get());
        }
    }
    // LastGoalPeg may have handed back null; the loop below calls into each target, so nulls go
    // out first.
    targets.erase(std::remove(targets.begin(), targets.end(), nullptr), targets.end());
    if (targets.empty()) return false;

    CountedRef<Ball> ghost(TOVI_NEW Ball(0));
    ghost->PlaceAt(ball->x, ball->y);
    ghost->radius = ball->radius;
    ghost->SetVelocity(ball->vx, ball->vy);
    PlayFieldState& physics = GetPlayFieldState();
    collisionMgr->passThroughPreview = ball->passThrough;
    // With the callback taken away, the ghost's hits cannot count as real ones. The loop is left
    // by break, never by return, because the callback and passThroughPreview must be put back
    // below.
    const CollisionCallback savedCallback = physics.collisionCallback;
    physics.collisionCallback = nullptr;
    collisionMgr->GatherNear(*ghost);
    bool hit = false;
    for (int i = 0, steps = M(4); i < steps && !hit; ++i) {
        ghost->Update();
        collisionMgr->StepBall(*ghost, nullptr);
        if (ghost->y > float(field.mHeight + 20)) break;
        for (PhysObj* target : targets) {
            if (ghost->WouldHit(target, M(1.0f), 10)) {
                hit = true;
                break;
            }
        }
    }
    physics.collisionCallback = savedCallback;
    collisionMgr->passThroughPreview = false;
    return hit;
}

// A peg that is lit or hidden counts as near, so only the pegs still to be hit decide, and an
// empty list gives true. Comparing squares spares the root: at dx 60 and dy 80 the sum is 10000,
// which just equals 100 squared and still counts.
bool Board::IsNearAllGoalPegs(PhysObj* object) {
    const float range = float(M(100));
    const PointF c = object->Centre();
    const auto near = [&](const CountedRef<PhysObj>& peg) {
        if (!peg->visible || (peg->pegInfo && peg->pegInfo->lit)) return true;
        const PointF p = peg->Centre();
        const float dx = p.mX - c.mX, dy = p.mY - c.mY;
        return dx * dx + dy * dy <= range * range;
    };
    if (logicMgr->clearAllGoal) return std::all_of(logicMgr->pegs.begin(), logicMgr->pegs.end(), near);
    return std::all_of(logicMgr->orangePegs.begin(), logicMgr->orangePegs.end(), near);
}

// Starts or ends slow motion with a clean slate. The rate is in thousandths of normal speed.
// Countdown, target and ramp are cleared in both directions, so a caller who wants one sets it
// after this call.
void Board::SetSlowMotion(bool on, int rate) {
    slowMotionRate = rate;
    slowMotionOn = on;
    slowMotionRampOut = false;
    slowMotionCountdown = 0;
    partialStep = false;
    slowMotionAccumulator = 0;
    slowMotionTarget = 0;
    if (!on) {
        logicMgr->fastBall = false;
        closeUpRequest = false;
    }
}

void Board::StepSlowMotion() {
    if (!slowMotionOn) return;
    // A whole step is due each time the sum reaches 1000. At rate 250 the sums 250, 500 and 750
    // give partial steps and the fourth gives a whole one. At rate 300 the fourth sum is 1200, and
    // the 200 left over count towards the next.
    slowMotionAccumulator += slowMotionRate;
    if (slowMotionAccumulator >= 1000) {
        partialStep = false;
        slowMotionAccumulator %= 1000;
    } else {
        partialStep = true;
    }
    // Ramping out adds 20 per step until normal speed is reached: from 250 the 38th step gets to
    // 1010 and ends slow motion. The return is needed because SetSlowMotion has just reset the
    // fields used below.
    if (slowMotionRampOut) {
        slowMotionRate += 20;
        if (slowMotionRate >= 1000) {
            SetSlowMotion(false, 250);
            return;
        }
    } else if (slowMotionCountdown > 0 && --slowMotionCountdown == 0) {
        slowMotionRampOut = true;
    }
    // A target of 0 means that there is none. The rate nears the target by slowMotionRampStep from
    // either side, stops exactly on it, and the target is then cleared.
    if (slowMotionTarget != 0) {
        if (slowMotionRate > slowMotionTarget) {
            slowMotionRate -= slowMotionRampStep;
            if (slowMotionRate <= slowMotionTarget) slowMotionRate = slowMotionTarget, slowMotionTarget = 0;
        } else {
            slowMotionRate += slowMotionRampStep;
            if (slowMotionRate >= slowMotionTarget) slowMotionRate = slowMotionTarget, slowMotionTarget = 0;
        }
        if (slowMotionRate >= 1000) SetSlowMotion(false, 250);
    }
}

void Board::UpdateCloseUp() {
    if (!balls.empty()) {
        Ball* ball = balls.front();
        closeUpCentreX = float(field.mX) + ball->drawX;
        closeUpCentreY = float(field.mY) + ball->drawY;
        const float below = float(M(400));
        // Below 400 the distance past that line is added once more, so the camera runs ahead of a
        // falling ball: 500 becomes 600, while 550 would become 700 and is held at 610. With no
        // ball left, the last centre stays.
        if (closeUpCentreY > below)
            closeUpCentreY = std::min(closeUpCentreY + M(1.0f) * (closeUpCentreY - below), float(M(610)));
    }
    const bool feverNow = logicMgr->fever;
    // A request lets the zoom grow by 0.02 per step, about 50 steps up to 1, then sets the hold
    // and drops itself. A second ball in play cancels the request, since the camera follows one
    // ball only.
    if (slowMotionOn && closeUpRequest) {
        if (balls.size() > 1) {
            closeUpRequest = false;
        } else {
            closeUpAmount += M(0.02f);
            if (closeUpAmount >= 1) {
                closeUpHold = feverNow ? M(10) : M(10);
                closeUpAmount = 1;
                closeUpRequest = false;
            }
        }
    } else if (closeUpAmount > 0) {
        // Without slow motion the zoom goes back at once. Within it the hold runs down past 0
        // first, so a hold of 10 lasts 11 steps, and in the fever the zoom then shrinks more
        // slowly.
        if (!slowMotionOn) {
            closeUpHold = 0;
            closeUpAmount -= M(0.01f);
        } else if (closeUpHold >= 0) {
            --closeUpHold;
        } else {
            closeUpAmount -= feverNow ? M(0.003f) : M(0.01f);
        }
        closeUpAmount = std::max(closeUpAmount, 0.0f);
    }
    const int before = closeUpFrameSteps;
    // The frame around the close-up has its own counter from 0 to 20, so it slides in and out
    // gradually however fast the zoom changes. The replay dialog is placed again only when this
    // counter moved.
    if (closeUpEnabled && (closeUpAmount > M(0.1f) || (closeUpAmount > 0 && closeUpRequest))) {
        closeUpFrameSteps = std::min(closeUpFrameSteps + 1, 20);
    } else {
        closeUpFrameSteps = std::max(closeUpFrameSteps - 1, 0);
    }
    if (closeUpFrameSteps != before && replayDialog->IsShown()) PlaceReplayDialog();
}

bool Board::IsEditorActive() const {
    return levelEditor->mManager != nullptr;
}

bool Board::IsCheated() const {
    return debugMgr->IsCheated();
}

bool Board::HasFiredShot() const {
    return logicMgr->shotStats[0].mShots >= 1;
}

void Board::OnButtonPressClicks(int id, int clicks) {
    // The release call carries no click count, so the one from the press is kept for it;
    // OnButtonRelease tests whether it was negative.
    lastButtonClicks = clicks;
    ButtonListener::OnButtonPressClicks(id, clicks);
}

void Board::OnButtonRelease(int id) {
    if (id == kMenuButton) {
        host->ShowOptionsDialog();
    } else if (id == kReplayButton) {
        // The same states that enable the button in Update are tested again here, because the
        // rules may have moved on since the last update.
        const int state = logicMgr->state;
        if ((state == LogicMgr::kStateAiming || state == LogicMgr::kStateLevelOver) && !replayRing.empty() &&
            !replayDialog->IsShown()) {
            replayDialog->SetBrowseMode(false, lastButtonClicks < 0, true);
            PlayReplay(-1, false);
            ShowReplayDialog();
        }
    }
}

// ---- Level start and end, replay and cursor hooks ----

void Board::Reset(bool full) {
    // The fever's theme stops; the level's song plays on through the load.
    host->HaltSong(0);
    // The search holds references to copies of the field, so it is dropped before the objects go.
    // The objects' links to each other go next, as in the destructor.
    aiMgr->ResetSearch();
    for (auto& object : objects) object->ReleaseLinks();
    objects.clear();
    balls.clear();
    if (ImageMgr* cache = GetImageMgr()) cache->Clear();
    levelPath.clear();
    GetPlayFieldState().objectCounter = 0;
    replayWaitSteps = 0;
    bigBackgroundImage = underscoreLevel = false;
    ClearReplayRing(false);
    collisionMgr->Clear();
    GetPlayFieldState().collisionCallback = nullptr;
    soundMgr->Reset();
    effectMgr->Reset();
    floatingTextMgr->Reset();
    interfaceMgr->Reset();
    debugMgr->Reset();
    logicMgr->Reset(full, false);
    if (characterMgr) {
        characterMgr->Reset(false);
        characterMgr->Update(this, true);
    }
    SetSlowMotion(false, 250);
    closeUpAmount = 0;
    closeUpHold = closeUpFrameSteps = 0;
    stepCount = 0;
    levelScore = 0;
    // A pause that runs into a new level ends the way every pause ends: the buttons take input,
    // the music plays and the aim catches up with the mouse.
    if (pauseCount > 0) {
        // One call gives back one pause only, so nested ones are cut to a single pause first: a
        // count of 3 becomes 1, and SetPaused then takes it to 0 and does all that ending a pause
        // involves.
        pauseCount = 1;
        SetPaused(false);
    }
    // Cleared after the pause has ended, so that the new level does not start under a fading pause
    // picture.
    pauseFade = 0;
    if (gun) {
        gun->Reset();
        // The level's objects count from 1 again; the launcher keeps a number none of them takes,
        // since the collision manager tells its pairs apart by these numbers.
        gun->objectNumber = 0;
        // The collision manager was emptied above, so the launcher, which outlives the levels, has
        // to be entered again.
        collisionMgr->AddObject(gun.Get());
    }
}

void Board::HideCursorForShot() {
    if (!debugMgr->DragMode() && !host->IsScreenSaverRun()) host->HideCursor();
}

void Board::ShowSlotMachine(Ball* ball, PhysObj* peg) {
    // The pause is taken before the wheel is asked for, so the board stands still from the start.
    // If the wheel does show, this pause stays on and is given back when the wheel is done.
    SetPaused(true);
    // Without a wheel the board goes on at once.
    if (!host->ShowSlotMachine(this, ball, peg)) SetPaused(false);
}

// ---- Input, pause and typed codes ----

void Board::OnMouseDown(int x, int y, int clicks) {
    // The click that ended a pause does nothing else.
    if (host->UpdateCount() == unpauseTick) return;
    if (autoplayCount != 0) {
        // A cleared level waits for a click to continue, also while the computer plays; any other
        // click lets autoplay end with this level.
        if (logicMgr->state == LogicMgr::kStateLevelOver && logicMgr->clickToContinue)
            logicMgr->OnLevelOverClick();
        else
            autoplayCount = 1;
        return;
    }
    // The debug tools may use the click up before the pause or the rules see it. A click on a
    // paused board ends one pause and goes no further.
    if (debugMgr->MouseDown(x, y, clicks)) return;
    if (IsPaused()) {
        SetPaused(false);
        return;
    }
    if (clicks == 3) return;
    // aimAreaHover was worked out by the last Update, so clicks over the two button corners do not
    // fire.
    if (aimAreaHover) logicMgr->OnClick(x, y, clicks, false, false);
}

void Board::OnMouseUp(int x, int y, int clicks) {
    if (!debugMgr->MouseUp(x, y, clicks) && !IsPaused()) logicMgr->OnMouseUp(x, y, clicks, false);
}

void Board::OnMouseMove(int x, int y) {
    (void)x;
    (void)y;
    logicMgr->OnMouseMove();
}

void Board::OnMouseDrag(int x, int y) {
    logicMgr->OnMouseDrag(x, y);
}

void Board::OnMouseEnter() {
    debugMgr->MouseEnter();
}

void Board::OnMouseLeave() {
    debugMgr->MouseLeave();
}

void Board::OnMouseWheel(int notches) {
    if (IsPaused()) return;
    if (M(0) != 0) {
        // The wheel turns the way the launcher's mouth moves: on the left half it runs the other way.
        const int now = host->UpdateCount();
        if (!wheelSeen || now - lastWheelTick > 50) {
            constexpr float kHalfPi = 1.57079633f, kThreeHalvesPi = 4.71238898f;
            const float aim = gun ? gun->aim : 0;
            wheelInverted = aim >= kHalfPi && aim <= kThreeHalvesPi;
        }
        wheelSeen = true;
        lastWheelTick = now;
        if (wheelInverted) notches = -notches;
    }
    logicMgr->AdjustAim(notches);
}

void Board::OnKeyPress(int key) {
    if (debugMgr->KeyDown(key)) return;
    if (blockingDialog && key == 27) host->KeyToHoldingDialog(27);  // Escape
    if (blockingDialog || IsPaused()) return;
    if (key == 13) {
        const Point mouse = host->MousePosition();
        // Enter acts as a single left click at the mouse, so it passes through all the tests of
        // OnMouseDown.
        OnMouseDown(mouse.mX, mouse.mY, 1);
    } else if (key == 37) {
        // Left and right move the aim by one notch per key press. Up and down are read in Update
        // instead and move it by five in each step for as long as they are held.
        logicMgr->AdjustAim(-1);
    } else if (key == 39) {
        logicMgr->AdjustAim(1);
    }
}

void Board::OnChar(char ch) {
    // A developer key lifts the dialog that held the board. Ctrl+C opens the character dialog
    // itself: that one holds the board anew and stays.
    const bool wasBlocking = blockingDialog;
    blockingDialog = false;
    if (debugMgr->KeyChar(ch)) {
        const bool opened = blockingDialog;
        if (wasBlocking)
            for (int id : {BoardHost::kCharacterDialogId, BoardHost::kStageDialogId, BoardHost::kDuelRulesDialogId})
                if (!(opened && id == BoardHost::kCharacterDialogId)) host->KillDialog(id);
        return;
    }
    // The key was not one of the developer's, so the hold is put back before the dialog gets its
    // chance at Enter or space.
    blockingDialog = wasBlocking;
    if (blockingDialog) {
        if (ch == '\r' || ch == ' ') host->KeyToHoldingDialog(ch);
        return;
    }
    // While paused, space is the one key let through, since it has to end the pause. It also goes
    // to the code matchers first, like any other character.
    if (IsPaused() && ch != ' ') return;
    for (size_t i = 0; i < typedCodes.size(); ++i)
        if (typedCodes[i]->Feed(ch)) ApplyTypedCode(int(i));
    if (ch == ' ') SetPaused(!IsPaused());
}

bool Board::IsEditorKey(int key) {
    if (key == 'e') return true;
    // The editor's own keys while it is open.
    return IsEditorActive() && levelEditor->ClaimsKey(key);
}

// Pauses nest: each call with true adds one, and only the call that brings the count back to 0
// restarts the music and asks for the buttons again.
void Board::SetPaused(bool on) {
    if (on) {
        for (Widget* button : {menuButton, replayButton})
            if (button) button->mMouseVisible = false;
        ++pauseCount;
        // The music plays on when either of these two dialogs is up.
        if (!host->IsDialogShown(13) && !host->IsDialogShown(10)) SetMusicPaused(true);
        Invalidate();
        return;
    }
    --pauseCount;
    // A call with no pause to end leaves the count at 0 and touches neither the music nor the
    // buttons.
    if (pauseCount < 0) {
        pauseCount = 0;
        Invalidate();
        return;
    }
    if (pauseCount == 0) {
        reenableButtons = true;
        SetMusicPaused(false);
        // OnMouseDown compares with this count, so the click that ended the pause cannot also fire
        // a shot in the same update.
        unpauseTick = host->UpdateCount();
        if (host->MouseInsideWindow()) {
            const Point mouse = host->MousePosition();
            OnMouseMove(mouse.mX, mouse.mY);
        }
    }
    Invalidate();
}

void Board::SetMusicPaused(bool on) {
    // Repeated calls stop here, so the host hears of changes only and nested pauses do not stack
    // up in the music.
    if (musicPaused == on) return;
    musicPaused = on;
    host->PauseMusic(on);
}

void Board::ApplyTypedCode(int index) {
    LogicMgr& rules = *logicMgr;
    std::string feedback;
    switch (index) {
        case 0:
            if (rules.state == LogicMgr::kStateAiming && gameMode == kQuickPlayMode) {
                const int p = rules.currentPlayer;
                // Typing the word again takes the power back: heldPower is already the flippers,
                // so on is false, and both the held power and the counter of 1000 go to 0.
                const bool on = rules.heldPower[p] != LogicMgr::kPowerFlippers;
                rules.heldPower[p] = on ? LogicMgr::kPowerFlippers : 0;
                rules.powerCounters[LogicMgr::kPowerFlippers][p] = on ? 1000 : 0;
                rules.SetPowerActive(LogicMgr::kPowerFlippers, on);
            }
            break;
        case 1:
            if (rules.state == LogicMgr::kStateAiming) rules.followerBallOption = !rules.followerBallOption;
            break;
        case 2:
            SetBigImageFlag(!bigImagesShown);
            break;
        case 3:
            closeUpEnabled = !closeUpEnabled;
            feedback = std::string(M("Camera Close-Up")) + (closeUpEnabled ? " Enabled" : " Disabled");
            break;
        case 4:
            rightClickSpeedUp = !rightClickSpeedUp;
            feedback = rightClickSpeedUp ? "RightClick Speedup Enabled" : "RightClick Speedup Disabled";
            break;
        case 5:
        case 6:
        case 7:
        case 8: {
            LoadHiddenLevel(kHiddenLevelNames[index - 5], index - 5);
            break;
        }
        default:
            break;
    }
    if (!feedback.empty()) ShowFeedback(feedback);
}

bool Board::FeedbackShown() {
    // The id is kept rather than a pointer because the text goes away by itself when its lifetime
    // ends; a search that finds nothing means that it has gone.
    return feedbackTextId != 0 && floatingTextMgr->FindText(feedbackTextId) != nullptr;
}

void Board::ShowFeedback(const std::string& feedback) {
    if (!gun) return;
    // Yellow, its top under the launcher, still, for 110 steps.
    FloatingText& text =
        logicMgr->AddFloatingText(feedback, gun->pivotX, gun->pivotY + float(M(90)), kFontOverload24Grad2);
    feedbackTextId = text.id;
    text.lifetime = M(100) + 10;
    text.colour = M(0xffff00);
    text.vAlign = -1;
    text.vy = float(M(0));
    text.fadeIn = M(10);
    text.fadeOut = M(10);
}

void Board::LoadHiddenLevel(const std::string& name, int index) {
    // In any other mode the word does nothing, and levelPath and the hidden level fields keep
    // their values.
    if (gameMode != kQuickPlayMode && gameMode != kDuelMode) return;
    levelPath = "levels/" + name + ".dat";
    hiddenLevel = true;
    hiddenLevelIndex = index;
    StartLevel();
}

void Board::SetBigImageFlag(bool shown) {
    bigImagesShown = shown;
    for (const auto& object : objects) {
        if (!object->background || !object->image) continue;
        // Only pictures larger than 400 both ways are switched: one of 401 by 401 is, one of 800
        // by 400 is not.
        if (object->image->GetWidth() > 400 && object->image->GetHeight() > 400) object->visible = shown;
    }
    bigBackgroundImage = shown;
}

// ---- Drawing ----

void Board::SortDrawLayers() {
    for (auto* layer :
         {&backgroundLayer, &shadowLayer, &normalLayer, &foregroundLayer, &topLayer, &pegEffectLayer})
        layer->clear();
    drawSorted.clear();
    for (const auto& ref : objects) {
        PhysObj* object = ref.Get();
        // This comes before the visibility test on purpose of order: a lit or animated peg that is
        // hidden still gets its effects drawn.
        const PegInfo* peg = object->pegInfo.Get();
        if (peg && (peg->lit || peg->animKind != 0 || peg->pegType == PegInfo::kScore ||
                    peg->pegType == PegInfo::kPowerUp))
            pegEffectLayer.push_back(object);
        if (!object->visible) continue;
        if (object->background) {
            backgroundLayer.push_back(object);
            continue;
        }
        shadowLayer.push_back(object);
        if (object->foreground) {
            (object->foreground2 ? topLayer : foregroundLayer).push_back(object);
        } else if (object->drawSort) {
            drawSorted.emplace_back(object->Y(), object);
        } else if (object->shapeKind != PhysObj::kShapeBall) {
            // Balls are left out because Draw paints them from the balls list, above this layer.
            normalLayer.push_back(object);
        }
    }
    // By Y, equal ones in the objects' order. Mostly nothing has moved past anything: the last
    // order is taken again when it still holds, being then the one order a stable sort gives.
    const size_t n = drawSorted.size();
    // A kept order of the same size holds each index from 0 to n - 1 once, so it can be used
    // without a range check. With Y values 10, 30 and 20 the order is 0, 2, 1; if the first moves
    // to 12 the order still holds and no sort is needed.
    bool ordered = drawSortOrder.size() == n;
    for (size_t k = 1; ordered && k < n; ++k) {
        const uint32_t a = drawSortOrder[k - 1], b = drawSortOrder[k];
        ordered = drawSorted[a].first < drawSorted[b].first ||
                  (drawSorted[a].first == drawSorted[b].first && a < b);
    }
    if (!ordered) {
        drawSortOrder.resize(n);
        for (size_t k = 0; k < n; ++k) drawSortOrder[k] = uint32_t(k);
        std::stable_sort(drawSortOrder.begin(), drawSortOrder.end(),
                         [&](uint32_t a, uint32_t b) { return drawSorted[a].first < drawSorted[b].first; });
    }
    // The sorted objects go behind the unsorted ones in the list, so they are painted over them.
    for (const uint32_t k : drawSortOrder) normalLayer.push_back(drawSorted[k].second);
}

void Board::Draw(Graphics& g) {
    if (IsEditorActive()) return;
    if (screenSaverCountdown != 0 && gameMode == kScreenSaverMode) {
        DrawScreenSaverCountdown(g);
        return;
    }
    // The frame's see-through parts (the ball tube's glass, the strip above the
    // field's picture) lie over black, not over whatever the screen held last.
    g.SetColor(Color::ColorRGB(0, 0, 0));
    g.FillRect(0, 0, mWidth, mHeight);
    // fieldG is cut at the field's edges, while freeG has the same origin without the cut, for
    // effects, texts and figures that may reach over the frame.
    Graphics fieldG(g);
    fieldG.Translate(field.mX, field.mY);
    fieldG.NarrowClip(0, 0, field.mWidth, field.mHeight);
    Graphics freeG(g);
    freeG.Translate(field.mX, field.mY);
    SortDrawLayers();
    const int delay = M(10);
    const Color backColour = Color::ColorFromARGB(uint32_t(M(0)));
    // If this returns true, a matrix lies on the device's stack until the pop near the end, so no
    // return may be added in between.
    const bool closeUp = ApplyCloseUpMatrix(g);
    if (closeUp) {
        // The magnified field is not cut at the field's edges.
        fieldG.mClipRect = Rect(-100000, -100000, 200000, 200000);
    }

    const LogicMgr& rules = *logicMgr;
    const Rect local(0, 0, field.mWidth, field.mHeight);
    fieldG.SetColor(backColour);
    // The intro shows the plain colour for the first 10 steps and then fades the background in
    // over 20: at step 20 the alpha is (20 - 10) * 255 / 20 = 127.
    if (rules.state == LogicMgr::kStateIntro && rules.stateSteps <= delay) {
        fieldG.FillRectFromRect(local);
    } else if (rules.state == LogicMgr::kStateIntro && rules.stateSteps - delay < 20) {
        fieldG.FillRectFromRect(local);
        fieldG.SetTintImages(true);
        fieldG.SetColor(Color::ColorRGBA(255, 255, 255, (rules.stateSteps - delay) * 255 / 20));
        for (PhysObj* object : backgroundLayer) object->Draw(fieldG);
    } else {
        // A big background picture covers the whole field, so the fill under it can be left out.
        if (!bigBackgroundImage || levelEditor->ViewMode() == 2) fieldG.FillRectFromRect(local);
        fieldG.SetColor(Color::ColorRGB(255, 255, 255));
        for (PhysObj* object : backgroundLayer) object->Draw(fieldG);
    }
    fieldG.SetTintImages(false);
    fieldG.SetColor(Color::ColorRGB(255, 255, 255));

    effectMgr->Draw(freeG, -1);
    // All shadows are painted before the first normal object, so no shadow falls across an object
    // of the layers above.
    for (PhysObj* object : shadowLayer) object->DrawShadow(fieldG);
    for (PhysObj* object : normalLayer) object->Draw(fieldG);
    effectMgr->Draw(freeG, 0);
    floatingTextMgr->Draw(freeG, -1);
    for (Ball* ball : balls)
        if (ball->visible) ball->Draw(fieldG);
    for (PhysObj* object : foregroundLayer) object->Draw(fieldG);
    for (PhysObj* object : pegEffectLayer) object->DrawPegEffects(fieldG);
    effectMgr->Draw(freeG, 1);
    if (g.mIs3D || M(1) != 0) DrawBackShadow(g, ServicesImage<"IMAGE_INT_BACKSHADOW">(), M(76), M(49), false);
    if (characterMgr) {
        characterMgr->DrawField(freeG, g, this);
        characterMgr->DrawBoard(g, this);
    }
    interfaceMgr->Draw(g);
    interfaceMgr->DrawBallPanel(g);
    if (characterMgr) characterMgr->DrawTop(freeG, g, this);
    // The aim guide (over the display, under the top layer) while the mouse is over the aiming area
    // or the computer aims.
    if (gun && (aimAreaHover || rules.IsComputerTurn()))
        gun->DrawGuide(freeG,
                       rules.state == LogicMgr::kStateAiming || rules.state == LogicMgr::kStateZenShot);
    for (PhysObj* object : topLayer) object->Draw(fieldG);
    floatingTextMgr->Draw(freeG, 0);
    floatingTextMgr->Draw(freeG, 1);
    aiMgr->DrawAim(freeG);
    logicMgr->DrawCornerLabels(g);
    logicMgr->DrawFlipperHint(g);

    // A ball above the field's top edge stays visible under the launcher.
    const float boxX = float(M(400) - 75 - M(100)), boxY = float(M(67) - 40 - M(100));
    const float boxW = float(2 * M(100)), boxH = float(2 * M(100));
    if (M(0) != 0) {
        freeG.SetColor(Color::ColorRGB(255, 255, 255));
        freeG.DrawRect(int(boxX), int(boxY), int(boxW), int(boxH));
    }
    for (Ball* ball : balls) {
        // The box runs from 225 to 425 across and from -73 to 127 down, around the launcher. A
        // ball that touches it is painted a second time without the field's clip, which brings
        // back the part cut off above the top edge.
        if (ball->x1 <= boxX + boxW && ball->x2 >= boxX && ball->y1 <= boxY + boxH && ball->y2 >= boxY)
            ball->Draw(freeG);
    }
    DrawOverlayTexts(g);
    // The cleared level's ribbon hangs on the frame's plain wood below the window's own buttons
    // and the green gem under them.
    if (clearedRibbon) {
        if (Image* ribbon = ServicesImage<"IMAGE_TINYBLUERIBBON">()) g.DrawImage(ribbon, M(739), M(49));
    }
    if (closeUp) {
        if (D3DInterface* device = host->Device3D()) device->PopMatrix();
    }
    RequestOverlay(0);
}

std::vector<std::string> Board::OverlayLines() {
    std::vector<std::string> lines;
    char text[64];
    if (autoplayCount > 0) {
        std::snprintf(text, sizeof text, "Autoplay %d", autoplayCount);
        lines.push_back(text);
        // The level's record among the games that the developer tools flagged (autoplay's own).
        const std::string name = PathFileName(levelPath, true);
        const PlayStats* developer = host->Statistics(true);
        if (developer && !name.empty()) {
            const auto record = developer->GetLevels().find(name);
            const int cleared = record == developer->GetLevels().end() ? 0 : record->second.mWins;
            const int failed = record == developer->GetLevels().end() ? 0 : record->second.mLosses;
            if (cleared != 0 || failed != 0) {
                // Whole-number division drops the fraction: 7 cleared and 2 failed give 700 / 9 =
                // 77. The test above keeps the divisor from being 0.
                const unsigned percent = unsigned(cleared) * 100u / (unsigned(cleared) + unsigned(failed));
                std::snprintf(text, sizeof text, "%d-%d  %u%%", cleared, failed, percent);
                lines.push_back(text);
            }
        }
    } else if (IsCheated()) {
        lines.push_back("Cheated");
        if (debugMgr->HighScoreAllowed()) lines.push_back("HighScore Allowed");
    }
    return lines;
}

void Board::DrawOverlayTexts(Graphics& g) {
    Font* font = ServicesFont<"FONT_OVERLOAD10OUTLINE">();
    if (!font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    const std::vector<std::string> lines = OverlayLines();
    // On the frame's plain wood under the top bar, clear of the green gem in the corner.
    for (size_t i = 0; i < lines.size(); ++i) {
        const int y = M(58) + int(i) * 10;
        if (i == 0 && autoplayCount > 0) {
            DrawShadowedText(&g, lines[i], 10, y, 0xFF000000u, 2);
        } else {
            g.DrawText(lines[i], 10, y);
        }
    }
}

// Repaints the character over a dialog drawn later than the board. It does so only if the
// character was drawn in this frame and no close-up frame is in the way, since the figure would
// then not match the field beneath.
void Board::DrawFigureOver(Graphics& g, int originX, int originY, const Rect& area) {
    if (!characterMgr || !characterMgr->drawnThisFrame || !mManager || !mVisible || closeUpFrameSteps > 0)
        return;
    Graphics over(g);
    // The clip is set before the shift because area is in the dialog's coordinates. The shift then
    // moves the origin to the board's: with the dialog at 200, 100 and the board at 0, 0, the
    // board's point 250, 130 lands at 50, 30.
    over.NarrowClipFromRect(area);
    over.Translate(mX - originX, mY - originY);
    characterMgr->DrawBoard(over, this);
    // The power's banner and counter above it too.
    characterMgr->DrawTop(over, over, this);
}

void Board::PaintDialogChain(Graphics* g, const Rect& dialog, int spacing, Board* over) {
    Image* connector = ServicesImage<"IMAGE_DLG_CONNECTOR">();
    Image* segment = ServicesImage<"IMAGE_DLG_SEGMENT">();
    DialogSlide::PaintChain(g, dialog.mWidth, dialog.mY, spacing, connector, segment);
    // The figure is clipped to the links' area, so the chain seems to pass behind it while the
    // rest of the dialog is left alone. Without a board just the chain is painted.
    if (over)
        over->DrawFigureOver(*g, dialog.mX, dialog.mY,
                             DialogSlide::LinksArea(dialog.mWidth, dialog.mY, spacing, connector, segment));
}

// Returns true only when it has pushed a matrix, and the caller then has to pop it. The centre
// moves to the origin, the scale is applied, and the centre moves back, so the centre keeps its
// place: at an amount of 0.5 a point 40 pixels from it ends up 60 away.
bool Board::ApplyCloseUpMatrix(Graphics& g) {
    D3DInterface* device = host->Device3D();
    if (!(closeUpAmount > 0) || !g.mIs3D || !closeUpEnabled || !device) return false;
    const float s = 1 + M(1.0f) * closeUpAmount;
    Matrix3x3 m;
    m.PreTranslate(-closeUpCentreX, -closeUpCentreY);
    m.PreScale(s, s);
    m.PreTranslate(closeUpCentreX, closeUpCentreY);
    device->PushMatrix(m, true);
    return true;
}

void Board::PaintOverlay(Graphics* gp) {
    Graphics& g = *gp;
    Graphics fieldG(g);
    fieldG.Translate(field.mX, field.mY);
    const bool closeUp = ApplyCloseUpMatrix(g);
    D3DInterface* device = host->Device3D();
    // Layer 2 is painted inside the close-up and grows with the field; layer 3 comes after the pop
    // and keeps its size.
    effectMgr->Draw(fieldG, 2);
    floatingTextMgr->Draw(fieldG, 2);
    if (closeUp && device) device->PopMatrix();
    effectMgr->Draw(fieldG, 3);
    floatingTextMgr->Draw(fieldG, 3);
    if (closeUpFrameSteps > 0 && g.mIs3D) {
        // The frame starts slightly too large and settles as the counter rises: at 10 steps the
        // scale is 1 + 0.1 * 10 * 0.05 = 1.05, and at 20 it is exactly 1, so no matrix is needed.
        const float s = 1 + M(0.1f) * float(20 - closeUpFrameSteps) * 0.05f;
        const bool scaled = s > 1 && device;
        if (scaled) {
            const float cx = float(mWidth) / 2, cy = float(mHeight) / 2;
            Matrix3x3 m;
            m.PreTranslate(-cx, -cy);
            m.PreScale(s, s);
            m.PreTranslate(cx, cy);
            device->PushMatrix(m, true);
        }
        g.SetTintImages(true);
        g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xffffff)), 255));
        DrawScreenFrame(g, ServicesImage<"IMAGE_SCREENFRAMELEFT">(), ServicesImage<"IMAGE_SCREENFRAMETOP">(),
                        ServicesImage<"IMAGE_SCREENFRAMEBOTTOM">(),
                        ServicesImage<"IMAGE_SCREENFRAMERIGHT">());
        if (Image* frame = ServicesImage<"IMAGE_FEVERCAM">()) g.DrawImage(frame, 0, 0);
        g.SetTintImages(false);
        if (scaled) device->PopMatrix();
    }
    DrawPauseOverlay(g);
}

void Board::DrawPauseOverlay(Graphics& g) {
    if (pauseFade <= 0 || host->DialogCount() != 0 || endLevelDialog->IsShown()) return;
    // A paused replay keeps its picture bright and shows the word alone.
    if (logicMgr->replaying) {
        if (Font* font = ServicesFont<"FONT_OVERLOAD24GRAD2">()) {
            g.SetFont(font);
            g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(M(0xffff00)), 255));
            const int w = font->MeasureText("Paused");
            g.DrawText("Paused", (mWidth - w) / 2, M(95));
        }
        return;
    }
    // Darkness and picture both follow the fade from 0 to 10: at 5 the black has alpha 50 and the
    // picture 127. A board that is not the current one is darkened without the picture.
    g.SetColor(Color::ColorRGBA(0, 0, 0, M(100) * pauseFade / 10));
    g.FillRect(0, 0, mWidth, mHeight);
    if (host->CurrentBoard() == this) {
        if (Image* paused = ServicesImage<"IMAGE_PAUSED">()) {
            g.SetTintImages(true);
            g.SetColor(Color::ColorRGBA(255, 255, 255, pauseFade * 255 / 10));
            g.DrawImage(paused, (mWidth - paused->GetWidth()) / 2, (mHeight - paused->GetHeight()) / 2);
            g.SetTintImages(false);
        }
    }
}

void DrawBackShadow(Graphics& g, Image* image, int x, int y, bool lowerBandOnly) {
    if (!image) return;
    const int w = image->GetWidth(), h = image->GetHeight();
    // The picture is split at 25 rows from its bottom: the lower band is painted by one kind of
    // call and the parts above it by the other, so no row is painted by both.
    const int k = h - M(25);
    if (lowerBandOnly) {
        g.DrawImageRegion(image, x, y + k, Rect(0, k, w, h - k));
        return;
    }
    // Five pieces side by side, each starting where the last one ends: 30, then 235, 408 and 615.
    // What lies below the three shorter middle pieces is skipped. Each piece is painted at its own
    // offset, so together they sit as in the whole picture.
    const Rect regions[] = {Rect(0, 0, 30, k), Rect(30, 0, 205, 25), Rect(235, 0, 173, 108),
                            Rect(408, 0, 207, 25), Rect(615, 0, w - 615, k)};
    for (const Rect& r : regions) g.DrawImageRegion(image, x + r.mX, y + r.mY, r);
}

void Board::DrawBackShadowInto(Image& image, int cx, int cy) {
    Image* shadow = ServicesImage<"IMAGE_INT_BACKSHADOW">();
    if (!shadow) return;
    Graphics g(&image);
    const int w = image.GetWidth(), h = image.GetHeight();
    // cx and cy say where the image's centre lies, so cx - w / 2 is its left edge, and the shadow
    // shifts by that much the other way: a width of 100 and a cx of 60 put the edge at 10 and the
    // shadow at 1 - 10 = -9.
    DrawBackShadow(g, shadow, M(1) - (cx - w / 2), M(10) - (cy - h / 2), true);
}

void Board::DrawScreenSaverCountdown(Graphics& g) {
    g.SetColor(Color::ColorRGB(0, 0, 0));
    g.FillRect(0, 0, mWidth, mHeight);
    Font* font = ServicesFont<"FONT_OVERLOAD24OUTLINE">();
    if (!font) return;
    g.SetFont(font);
    g.SetColor(Color::ColorRGB(255, 255, 255));
    const int y = M(200);
    const std::string line = "Zubo ScreenSaver Will Resume in";
    g.DrawText(line, (mWidth - font->MeasureText(line)) / 2, y);
    // Each 100 counts show as one second, rounded up past the last full one: 250 shows 3 and 99
    // shows 1. A 0 never appears, because at 0 the normal field is drawn instead.
    const std::string seconds = std::to_string(screenSaverCountdown / 100 + 1);
    g.DrawText(seconds, (mWidth - font->MeasureText(seconds)) / 2, y + M(60));
}

}  // namespace Tovi
