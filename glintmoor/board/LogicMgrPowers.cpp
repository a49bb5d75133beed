// The powers of the green pegs: their activation and lasting state, the counters over the turns,
// the lucky spin's prizes, the flippers, the time bomb, the spooky ball and the ZenShot search.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

namespace {

// The kind is the row's index, so a new kind needs its row at the matching place as well as a
// larger kPowerKinds.
struct PowerInfo {
    const char* announce;
    const char* turnText;
    // Null where ActivatePower must stay silent because the power's own code plays its sound.
    const char* sound;
};

// By kind: the announcement, the text over the turns it runs and its sound. ShotExtender and the
// lucky spin play their sounds where they act.
const PowerInfo kPowerInfo[LogicMgr::kPowerKinds] = {
    {"", "", nullptr},
    {"SuperGuide!", "Super Guide", "SOUND_POWERUP_GUIDE"},
    {"Flippers!", "Flippers", "SOUND_POWERUP_FLIPPERS"},
    {"Multiball!", "", nullptr},
    {"Pyramid!", "Pyramid", "SOUND_POWERUP_PYRAMID"},
    {"SpaceBlast!", "", nullptr},
    {"SpookyBall!", "", "SOUND_POWERUP_SPOOKYBALL"},
    {"ZenShot!", "ZenShot", "SOUND_POWERUP_ZEN"},
    {"ShotExtender!", "", nullptr},
    {"FlowerPower!", "", nullptr},
    {"Nudge!", "", nullptr},
    {"TimeBomb!", "", nullptr},
    {"Fireball!", "Fireball", "SOUND_POWERUP_FIREBALL"},
    {"", "", nullptr},
};

// An object without peg info counts as unlit, so the blasts still consider it.
bool IsLitPeg(const PhysObj& peg) {
    return peg.pegInfo && peg.pegInfo->lit;
}

// Left squared to spare a root: callers compare it with r * r or only sort by it.
float DistanceSquared(const PointF& a, float x, float y) {
    const float dx = a.mX - x, dy = a.mY - y;
    return dx * dx + dy * dy;
}

// A snapshot of the level's pegs: hits made while walking them may change the rules' sets.
std::vector<CountedRef<PhysObj>> PegSnapshot(const LogicMgr::PegList& pegs) {
    // The counted references also keep each peg alive until the walk ends, even if a hit drops it
    // from the sets.
    return std::vector<CountedRef<PhysObj>>(pegs.begin(), pegs.end());
}

}  // namespace

// Zero or fewer turns give an empty string, which ActivatePower takes as nothing to show.
std::string LogicMgr::FormatPowerTurns(int turns, const std::string& name) {
    if (turns <= 0) return std::string();
    if (turns == 1) return name + "\nNext Turn";
    return name + "\nNext " + std::to_string(turns) + " Turns";
}

// A kind of 0 stands for the current player's own power; the lucky spin passes an explicit kind.
// The ball may be null, but without a peg nothing happens, since the peg supplies the place for
// effects and text.
void LogicMgr::ActivatePower(Ball* ball, PhysObj* peg, int kind, bool announce) {
    const int k = kind != 0 ? kind : powerKind[currentPlayer];
    if (k <= 0 || k >= kPowerKinds || !peg) return;
    const PointF centre = peg->Centre();
    const float x = float(int(centre.mX)), y = float(int(centre.mY));
    std::string text = announce ? kPowerInfo[k].announce : "";
    // Read before anything is added, because both the text and the new counter build on the turns
    // still left.
    const int old = powerCounters[k][currentPlayer];
    const bool first = old == 0;
    if (board->characterMgr)
        board->characterMgr->StartPowerFlash(k == kPowerMultiball || k == kPowerSpookyBall ? M(4) : M(2));

    // The amount includes the running turn, since TickPowerCounters takes one off before it
    // decides whether the power stays on. A first guide stores 3; the next ticks leave 2 and 1,
    // both active, and the third leaves 0 and switches it off.
    int add = 0;
    switch (k) {
        case kPowerGuide:
            add = first ? 3 : 2;
            break;
        case kPowerFlippers:
            add = 3;
            break;
        case kPowerPyramid:
            add = 5;
            break;
        case kPowerSpookyBall:
            add = M(1);
            break;
        case kPowerZenShot:
            add = first ? 2 : 1;
            break;
        case kPowerNudge:
            add = 1;
            break;
        case kPowerTimeBomb:
            add = 1;
            break;
        case kPowerFireball:
            add = first ? 2 : 1;
            break;
        default:
            break;
    }
    switch (k) {
        case kPowerGuide:
        case kPowerFlippers:
        case kPowerPyramid:
        case kPowerZenShot:
        case kPowerFireball:
            // One less than the stored counter, because the running turn is not a coming one: a
            // first guide shows 0 + 3 - 1 = 2 turns, a first ZenShot 0 + 2 - 1 = 1, hence "Next
            // Turn".
            text = FormatPowerTurns(old + add - 1, kPowerInfo[k].turnText);
            if (k == kPowerPyramid && !fever) board->effectMgr->AddPyramidRay(x, y);
            break;
        case kPowerMultiball:
            SpawnMultiball(ball, peg);
            break;
        case kPowerSpaceBlast:
            SpaceBlast(ball, peg);
            break;
        case kPowerFlowerPower:
            FlowerPower(ball, peg);
            break;
        case kPowerLuckySpin:
            LuckySpin(ball, peg);
            break;
        case kPowerSpookyBall:
            // The flag belongs to the ball that hit the peg, while the counter belongs to the
            // player; UpdateSpookyBalls needs the flag to bring the ball back and spends the
            // counter.
            if (ball) SpookyFlag(*ball) = true;
            SetFreeBallCoversActive(true);
            text = "SpookyBall!";
            break;
        case kPowerShotExtender:
            PlayNamedSound("SOUND_POWERUP", 0, 1);
            // Only noted here; this function adds no counter for it, so TickPowerCounters has
            // nothing to run down.
            shotExtenderPending = true;
            break;
        default:
            break;
    }
    // During the fever a power shows its text only when the caller asked for the announcement, as
    // the lucky spin does.
    if (!text.empty() && (!fever || announce)) {
        FloatingText& shown = AddFloatingText(text, x, y);
        shown.colour = M(0x88ff88);
        shown.age = M(-35);
        shown.vy = M(-0.5f);
        shown.fadeOut = 10;
        shown.lifetime = M(150);
    }
    if (kPowerInfo[k].sound) PlayNamedSound(kPowerInfo[k].sound, 0, 1);
    if (add > 0) {
        // The counter is stored before the switch-on, because SetPowerActive looks at the counters
        // to choose the bucket's radius.
        powerCounters[k][currentPlayer] = old + add;
        SetPowerActive(k, true);
    }
}

// Called in the middle of a shot when a power is won, and by TickPowerCounters for every kind on
// each tick. Switching off a power that was not on must therefore stay harmless, and several cases
// look at the state to tell the two situations apart.
void LogicMgr::SetPowerActive(int kind, bool on) {
    Gun* gun = board->gun.Get();
    switch (kind) {
        case kPowerGuide:
            // A guide won with the ball in play leaves the gun alone; the long guide comes with a
            // later tick, when the counter is still above zero.
            if (state != kStateBallInPlay && gun) gun->SetLongGuide(on);
            break;
        case kPowerFlippers: {
            if (on) {
                // The pegs in the flippers' way must go before the flippers become active below.
                SetupFlipperZones();
                if (!IsComputerTurn() && !replaying && board->host->PlayerProgress().hasProfile &&
                    board->host->FlipperHintCount() < 2)
                    flipperTipPending = true;
            } else {
                // Lowered while the flippers are still active; the loop below then deactivates
                // them.
                MoveFlippers(false);
            }
            for (const auto& object : board->objects) {
                if (object->id != "flipper") continue;
                object->SetActive(on);
                // The flash marks flippers that appear during a shot. The shape test has to come
                // first, as the cast to Poly is unchecked.
                if (on && state == kStateBallInPlay && object->shapeKind == PhysObj::kShapePoly)
                    static_cast<Poly*>(object.Get())->SetFlashCountdown(M(180));
                // A flipper without a path is only shown.
                if (!object->mover) object->collidable = false;
            }
            break;
        }
        case kPowerPyramid:
            if (!on) {
                board->effectMgr->RemoveKind(18);
            } else if (state == kStateBallInPlay) {
                ArmBucketObjects(true);
            }
            break;
        case kPowerZenShot:
            if (on && state != kStateBallInPlay && board->characterMgr)
                board->characterMgr->SetPowerGlow(true);
            break;
        case kPowerNudge:
            // Set afresh rather than added to, so an unused allowance does not carry over to the
            // next turn.
            nudgeAllowance = on ? 100 : 0;
            break;
        case kPowerFireball:
            // A fireball won in flight leaves the covers as they are. Outside a shot this call
            // also closes covers that a spooky ball left open, unless a fireball is due.
            if (state != kStateBallInPlay) SetFreeBallCoversActive(on);
            break;
        default:
            break;
    }
    // Flippers narrow the bucket more than the pyramid and win when both run. Both kinds recompute
    // it, so the order within a tick does not matter: with no flippers and the pyramid falling
    // from 1 to 0, the flippers' pass gives 200 and the pyramid's pass then corrects it to 260.
    if (kind == kPowerFlippers || kind == kPowerPyramid) {
        if (PowerCounter(kPowerFlippers) != 0) {
            bucketRadiusTarget = 130;
        } else if (PowerCounter(kPowerPyramid) != 0) {
            bucketRadiusTarget = 200;
        } else {
            bucketRadiusTarget = 260;
        }
    }
}

// Works on the current player's column alone, so the player must already have been switched when a
// new turn begins; the opponent's counters stand still.
void LogicMgr::TickPowerCounters() {
    const int p = currentPlayer;
    // Refilled on each tick before the countdown, so a held power stands at 999 after it and does
    // not run out.
    if (heldPower[p] > 0 && heldPower[p] < kPowerKinds) powerCounters[heldPower[p]][p] = 1000;
    for (int k = 0; k < kPowerKinds; ++k) {
        int32_t& counter = powerCounters[k][p];
        if (counter > 0) --counter;
        // Also called for counters at zero, which is how a power that has just run out gets
        // switched off.
        SetPowerActive(k, counter != 0);
    }
    // One pending prize is used per tick, so two triplers won in one turn triple two separate
    // turns. The active flag is only raised here, not lowered.
    if (triplePending[p] != 0) {
        tripleActive = true;
        --triplePending[p];
    }
    if (magicHatPending[p] != 0) {
        magicHatActive = true;
        --magicHatPending[p];
    }
}

// The new ball starts at the peg's centre and flies up, since y grows downwards, and away from the
// ball that hit: a peg at x 300 hit from x 290 sends it right at 0.5.
void LogicMgr::SpawnMultiball(Ball* ball, PhysObj* peg) {
    const PointF c = peg->Centre();
    const float bx = ball ? ball->x : c.mX;
    float vx = c.mX - bx > 0 ? 0.5f : -0.5f;
    // With equal x there is no side to flee from. This also covers a missing ball, whose x was
    // taken from the peg. The shot's stored roll decides, so a replay sends the ball the same way.
    if (c.mX == bx) vx = shotRoll1 % 2 != 0 ? 0.5f : -0.5f;
    CountedRef<Ball> extra(new Ball(0));
    extra->PlaceAt(c.mX, c.mY);
    extra->SetVelocity(vx, M(-3.0f));
    board->AddObject(extra.Get());
    // The peg must stop colliding, because the new ball sits right on it.
    peg->SetCollidableAndVisible(false);
    if (!fever) {
        PlayNamedSound("SOUND_POWERUP_MULTIBALL", 0, 1);
    } else if (ball) {
        AwardStyleShot(5, ball);
    }
}

// A hit peg can set off another blast before this one returns, so the function may nest;
// spaceBlastDepth counts the levels and must be lowered on every way out.
void LogicMgr::SpaceBlast(Ball* ball, PhysObj* peg) {
    // Cleared only by the outermost blast, so a whole chain earns the style shot once.
    if (spaceBlastDepth == 0) nuclearBlastAwarded = false;
    ++spaceBlastDepth;
    const PointF c = peg->Centre();
    if (peg->pegInfo) peg->pegInfo->animTimer = 0;
    // Deeper blasts show later: depth 1 gives 0, depth 2 gives 30 and depth 3 gives 60, which is
    // capped at 50.
    board->effectMgr->AddSpaceBlast(c.mX, c.mY, ClampInt(M(30) * (spaceBlastDepth - 1), 0, 50));
    const float r = float(M(100));
    for (const auto& other : PegSnapshot(pegs)) {
        // Tested at each step and not when the snapshot is taken, so pegs that a nested blast has
        // already lit are not hit twice.
        if (IsLitPeg(*other) || !other->visible) continue;
        if (DistanceSquared(other->Centre(), c.mX, c.mY) < r * r) OnPegHit(ball, other.Get(), true);
    }
    if (spaceBlastDepth > 1) {
        if (!nuclearBlastAwarded) {
            nuclearBlastAwarded = true;
            StyleShot(c.mX, c.mY, 10, nullptr);
        }
        const int pitch = M(-24);
        if (pitch != 0) {
            PlayNamedSound("SOUND_EXPLODE", float(pitch), 1);
        } else {
            PlayNamedSound("SOUND_POWERUP_SPACEBLAST", 0, 1);
        }
    } else {
        PlayNamedSound("SOUND_POWERUP_SPACEBLAST", 0, 1);
    }
    --spaceBlastDepth;
}

// Lights the nearest unlit orange pegs, up to a fifth of the orange set. The targets are collected
// and counted before the first hit, as hits may change the sets.
void LogicMgr::FlowerPower(Ball* ball, PhysObj* peg) {
    const PointF c = peg->Centre();
    std::vector<std::pair<float, CountedRef<PhysObj>>> oranges;
    for (const auto& other : pegs) {
        if (other->pegInfo->pegType != PegInfo::kGoal || IsLitPeg(*other) || !other->visible) continue;
        oranges.emplace_back(DistanceSquared(other->Centre(), c.mX, c.mY), other);
    }
    // Stable, so pegs at equal distance keep the level's order and the choice is repeatable.
    std::stable_sort(oranges.begin(), oranges.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Whole division: 25 orange pegs give 5 flowers, 9 give 1 and fewer than 5 give none.
    const size_t n = std::min(orangePegs.size() / 5, oranges.size());
    for (size_t i = 0; i < n; ++i) {
        PhysObj* orange = oranges[i].second.Get();
        PlayNamedSound("SOUND_PEGHIT", float(pegsLitThisShot - 12), 1, 2 * int(i + 1));
        OnPegHit(ball, orange, true);
        orange->pegInfo->flower = true;
    }
    PlayNamedSound("SOUND_POWERUP_FLOWERPOWER", 0, 1);
}

// A live spin only opens the slot machine here and awards nothing yet. Autoplay rolls a result at
// once, and a replay takes the recorded one; both then go through ApplySpinPrize and
// ApplyLuckySpin.
void LogicMgr::LuckySpin(Ball* ball, PhysObj* peg) {
    if (!replaying && peg->pegInfo) peg->pegInfo->animTimer = 0;
    // A follower is swapped for the ball it trails, so that the prize power acts on the leader. If
    // no leader is found the ball stays as given.
    if (ball && ball->isFollower) {
        for (Ball* leader : board->balls) {
            if (leader->follower.Get() == ball) {
                ball = leader;
                break;
            }
        }
    }
    PlayNamedSound("SOUND_POWERUP_LUCKYSPIN", 0, 1);
    if (board->autoplayCount > 0) SetSpinResult(RandomInt() % 4);
    if (!replaying && board->autoplayCount <= 0) {
        board->ShowSlotMachine(ball, peg);
        return;
    }
    const int result = GetSpinResult();
    // A result of -1 means that none was recorded for this spin, and then there is no prize.
    if (result != -1) {
        ApplySpinPrize(result);
        ApplyLuckySpin(ball, peg);
    }
}

// Two results are kept, because a second green peg in the same turn spins again. SetSpinResult
// picks the slot by the same test, so greenHitsThisTurn must not change between storing and
// reading.
int LogicMgr::GetSpinResult() const {
    return greenHitsThisTurn == 1 ? spinResult1 : spinResult2;
}

void LogicMgr::SetSpinResult(int result) {
    (greenHitsThisTurn == 1 ? spinResult1 : spinResult2) = result;
}

// First half of a prize: it counts the pending turns, plays the sound and stores the result.
// ApplyLuckySpin must follow, as it reads that stored result and hands out the extra ball or the
// power.
void LogicMgr::ApplySpinPrize(int result) {
    switch (result) {
        case kSpinRandomPower:
            if (!replaying) PlayNamedSound("SOUND_TING", 0, 1);
            break;
        case kSpinMagicHat:
            ++magicHatPending[currentPlayer];
            PlayNamedSound("SOUND_FREEBALL", 0, 1);
            break;
        case kSpinTripler:
            ++triplePending[currentPlayer];
            PlayNamedSound("SOUND_AAH", 0, 1);
            break;
        case kSpinExtraBall:
            PlayNamedSound("SOUND_EXTRABALL", 0, 1);
            break;
        default:
            break;
    }
    SetSpinResult(result);
}

// Without a peg the extra ball is still given, but there is no place for a text and no power is
// started.
void LogicMgr::ApplyLuckySpin(Ball* ball, PhysObj* peg) {
    const char* text = nullptr;
    switch (GetSpinResult()) {
        case kSpinExtraBall:
            AddBalls(1, 0, false);
            shotStats[currentPlayer].mFreeBalls[0] = WrapAdd(shotStats[currentPlayer].mFreeBalls[0], 1);
            text = "Extra Ball";
            break;
        case kSpinMagicHat:
            text = "Magic Hat!";
            break;
        case kSpinTripler:
            text = "Score Tripler";
            break;
        default:
            // The power shows its own text.
            if (peg) ActivatePower(ball, peg, ChooseSpinPower(), true);
            break;
    }
    if (text && peg) {
        const PointF c = peg->Centre();
        AddFloatingText(text, c.mX, c.mY);
    }
}

// Draws from the powers of the characters reached so far. A power shared by two characters is
// listed twice and is twice as likely.
int LogicMgr::ChooseSpinPower() {
    std::vector<int> kinds;
    CharacterMgr* characters = board->characterMgr;
    if (characters) {
        // The furthest stage may lie past the last character (an absent value, or the stage
        // count): the list ends with the last one.
        const int last = std::min(furthestStage, characters->Count() - 1);
        for (int i = 0; i <= last; ++i) {
            const CharacterRecord* record = characters->GetRecord(i);
            // The lucky spin is left out, or a spin could win another spin without end.
            if (record && record->power != kPowerLuckySpin) kinds.push_back(record->power);
        }
    }
    if (kinds.empty()) kinds.push_back(kPowerGuide);
    // The first and later spins of a turn use different rolls, so they need not agree. The
    // unsigned cast keeps the index valid for a negative roll: -1 becomes 4294967295, which with 7
    // kinds gives index 3.
    const uint32_t roll = uint32_t(greenHitsThisTurn == 1 ? shotRoll2 : shotRoll1);
    return kinds[roll % kinds.size()];
}

// ---- The flippers ----

void LogicMgr::SetupFlipperZones() {
    // Once done, the pegs must not be shuffled again each time the flippers are switched on.
    // During the intro the flag stays down, so a later call runs the setup again.
    if (flipperZonesReady) return;
    if (state != kStateIntro) flipperZonesReady = true;
    CountedRef<Poly> left(new Poly), right(new Poly);
    left->AddPoint(float(M(0)), float(M(380)));
    left->AddPoint(float(M(110)), float(M(470)));
    left->AddPoint(float(M(110)), float(M(600)));
    left->AddPoint(float(M(0)), float(M(600)));
    right->AddPoint(float(M(650)), float(M(380)));
    right->AddPoint(float(M(540)), float(M(470)));
    right->AddPoint(float(M(540)), float(M(600)));
    right->AddPoint(float(M(650)), float(M(600)));
    for (Poly* zone : {left.Get(), right.Get()}) {
        zone->ClosePath();
        zone->RebuildEdges();
    }

    // Clears both zones and counts the orange pegs lost, which the steps below make up for
    // elsewhere.
    size_t removed = 0;
    for (const auto& peg : pegs) {
        if (!peg->visible || !IsInFlipperZone(peg.Get(), *left, *right)) continue;
        peg->SetCollidableAndVisible(false);
        otherPegs.erase(peg);
        removed += orangePegs.erase(peg);
    }
    // If too few plain pegs are left to recolour, hidden variable pegs outside the zones are
    // brought in. With 3 orange pegs lost and 2 others left, one is revealed, and all 3 then turn
    // orange.
    for (const auto& peg : pegs) {
        if (otherPegs.size() >= removed) break;
        if (peg->visible || !peg->pegInfo->variable || IsInFlipperZone(peg.Get(), *left, *right)) continue;
        peg->SetPegType(PegInfo::kNormal);
        peg->pegInfo->SetLit(false);
        peg->SetCollidableAndVisible(true);
        otherPegs.insert(peg);
    }
    // Drawn from the shot's own rolls, so that a replayed shot that wins the flippers turns the
    // same pegs orange.
    std::vector<CountedRef<PhysObj>> candidates(otherPegs.begin(), otherPegs.end());
    MersenneTwister random(uint32_t(shotRoll1) * 2654435761u ^ uint32_t(shotRoll2));
    ShufflePegs(candidates, random);
    // The level may not have enough spare pegs; then fewer turn orange.
    const size_t n = std::min(removed, candidates.size());
    for (size_t i = 0; i < n; ++i) {
        candidates[i]->SetPegType(PegInfo::kGoal);
        otherPegs.erase(candidates[i]);
        orangePegs.insert(candidates[i]);
    }
    board->host->ClearUpdateBacklog();
}

// Flags 1 and 2 on the object overrule the geometry. Otherwise a centre above y 400 is outside,
// the outermost 80 units on each side are inside, and the polygon decides the strip next to them.
// At x 100 its slanted edge lies near y 462, so y 450 is outside and y 500 inside.
bool LogicMgr::IsInFlipperZone(PhysObj* object, Poly& leftZone, Poly& rightZone) {
    if (object->flipperFlags == 1) return true;
    if (object->flipperFlags == 2) return false;
    const PointF c = object->Centre();
    if (c.mY < float(M(400))) return false;
    if (c.mX < 150) return c.mX < float(M(80)) || leftZone.ContainsPoint(c.mX, c.mY);
    if (c.mX > 500) return c.mX > float(M(570)) || rightZone.ContainsPoint(c.mX, c.mY);
    return false;
}

// The raised position is half the mover's period and the rest position its start. Objects without
// a running path are passed over, and one sound serves all flippers.
void LogicMgr::MoveFlippers(bool up) {
    bool moved = false;
    for (const auto& object : board->objects) {
        if (object->id != "flipper" || !object->mover) continue;
        const int32_t period = object->mover->period;
        if (period <= 0) continue;
        const int32_t t = object->moverTick % period;
        if (up) {
            // A flipper on its way down is set to the mirrored tick of its upward half, so it
            // turns round instead of finishing the cycle: with a period of 40, tick 30 becomes 10.
            if (t > period / 2) object->SetMoverTick(period - t);
            object->RunMoverToPhase(0.5f, false);
        } else {
            // Already at rest; running it to the end of the period would make it swing once more.
            if (t < 1) continue;
            object->RunMoverToPhase(1.0f, false);
        }
        moved = true;
    }
    if (moved) PlayNamedSound(up ? "SOUND_FLIPPERUP" : "SOUND_FLIPPERDOWN", 0, 1);
}

// ---- Clicks while a ball is in play ----

void LogicMgr::OnBallInPlayClick(bool automatic) {
    // The step is stored with the click so that a replay can repeat it at the same moment.
    if (!replaying) recordedInputs.push_back({automatic ? stateSteps - 1 : stateSteps, false, false});
    if (board->slowMotionOn) {
        if (!replaying) {
            lookAheadArmed = false;
            // Ends the slow motion soon through its own countdown rather than switching it off
            // here.
            if (board->slowMotionCountdown > 0) board->slowMotionCountdown = 1;
        }
    } else if (IsComputerTurn() && !automatic) {
        // A live click does nothing on the computer's shot.
        recordedInputs.pop_back();
        return;
    }
    flipperTipPending = false;
    if (!replaying) board->host->CountFlipperHint();
    buttonHeld = true;
    // One click does one thing: flippers come before the time bomb, and the hint for beginners
    // appears only when neither is at hand.
    if (PowerCounter(kPowerFlippers) >= 1) {
        MoveFlippers(true);
    } else if (PowerCounter(kPowerTimeBomb) >= 1) {
        DetonateTimeBomb();
    } else if (board->host->PlayerProgress().furthestLevelIndex == 0 && !fever && !board->slowMotionOn) {
        Gun* gun = board->gun.Get();
        // A nonzero id means that the hint has already been put up, so repeated clicks do not
        // stack texts; the sound still plays.
        if (hintTextId == 0 && gun) {
            FloatingText& hint =
                AddFloatingText(M("You can only fire ^00FF00^one ball^oldclr^ at a time!^oldclr^"),
                                gun->pivotX, gun->pivotY + float(M(110)), kFontOverload16Outline);
            hint.colour = M(0xffffff);
            hint.vy = 0;
            hint.lifetime = 200;
            hint.fadeIn = M(10);
            hint.fadeOut = M(30);
            hint.backing = M(1) != 0;
            hintTextId = hint.id;
        }
        PlayNamedSound("SOUND_NOTALLOWED", 0, 5);
    }
}

// Blows up the first ball in the list and leaves any others in play.
void LogicMgr::DetonateTimeBomb() {
    if (board->balls.empty()) return;
    // The reference keeps the ball alive if a peg hit or the removal below takes it off the board.
    const CountedRef<PhysObj> held(board->balls.front());
    Ball* bomb = static_cast<Ball*>(held.Get());
    const float bx = bomb->x, by = bomb->y;
    const float r = float(M(80));
    if (Effect* ring = board->effectMgr->AddEffect(1, bx, by, 2)) ring->iParamA = int32_t(r);
    for (const auto& peg : PegSnapshot(pegs)) {
        if (IsLitPeg(*peg) || !peg->visible) continue;
        // A peg exactly at the radius is hit here, while SpaceBlast leaves such a peg out.
        if (DistanceSquared(peg->Centre(), bx, by) > r * r) continue;
        PlayNamedSound("SOUND_PEGHIT", float(pegsLitThisShot - 12), 1, 2);
        OnPegHit(bomb, peg.Get(), true);
    }
    // Removed after the hits, because OnPegHit is given the ball.
    board->RemoveObject(bomb);
    PlayNamedSound("SOUND_EXPLODE", 0, 1);
}

// A flagged ball that has wholly left through the bottom comes back at the top with the same x.
// With a field height of 600 and a radius of 6 it must pass y 606.
void LogicMgr::UpdateSpookyBalls() {
    const float bottom = float(board->field.mHeight);
    const std::vector<Ball*> balls = board->balls;
    for (Ball* ball : balls) {
        if (!SpookyFlag(*ball) || ball->y - ball->radius <= bottom) continue;
        PlayNamedSound("SOUND_SPOOKY", 0, 1);
        Wrapped(*ball) = true;  // no Skill Shot for it
        int32_t& counter = powerCounters[kPowerSpookyBall][currentPlayer];
        // Each return costs one. The last one clears the flag and closes the covers, but the ball
        // is still put back this time.
        if (--counter <= 0) {
            counter = 0;
            SpookyFlag(*ball) = false;
            SetFreeBallCoversActive(false);
        }
        ball->PlaceAt(ball->x, 10.0f);
        const float limit = float(M(3));
        const float speed = std::sqrt(ball->vx * ball->vx + ball->vy * ball->vy);
        // Scales both parts alike, so the direction stays: a velocity of (3, 4) has speed 5 and
        // becomes (1.8, 2.4).
        if (speed > limit) ball->SetVelocity(ball->vx * limit / speed, ball->vy * limit / speed);
    }
}

// ---- ZenShot ----

bool LogicMgr::RunZenSearch(bool assist) {
    Gun* gun = board->gun.Get();
    // Help with aiming is pointless while the long guide already shows the path; false tells the
    // caller that no search ran.
    if (assist && gun && gun->longGuide) return false;
    AIMgr& ai = *board->aiMgr;
    savedAngle = aimAngle;
    ai.searchSkill = 10;
    ai.thinkSteps = 0;
    ai.stepsPerTick = 10000;
    ai.FindBestShot(false, aimAngle, assist ? 2 : 1);
    // The whole search runs in this one step and leaves its angle in aimAngle.
    ai.Update();
    board->host->ClearUpdateBacklog();
    // The player's aim comes back and savedAngle keeps the search's answer: with an aim of 40 and
    // a find of 55, the swap leaves aimAngle at 40 and savedAngle at 55.
    std::swap(aimAngle, savedAngle);
    return true;
}

}  // namespace Tovi
