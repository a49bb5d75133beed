// The rules' free balls (the bucket, the holes, the coin flip), the style shots, Score Tripled and
// the level's end.
#include <algorithm>
#include <cstdio>
#include <string>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/Effect.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/FloatingText.h"
#include "glintmoor/board/FloatingTextMgr.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/ReplayDialog.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/board/TextFontIds.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Hole.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/TextUtil.h"
#include "tovi/core/TuningValues.h"

namespace Tovi {

namespace {

// Effect kinds as the effect manager numbers them; FindEffect, RemoveKind and AddEffect are called
// with these values.
constexpr int kEffectRibbon = 7;
constexpr int kEffectCoin = 8;
constexpr int kEffectCatcherGlow = 22;
constexpr int kEffectGuidePeek = 26;
constexpr int kEffectTeleport = 27;
constexpr int kEffectMasterBadge = 28;

// A big style shot spins and stays 250 steps instead of 200; one with cheer may also bring out the
// guide through GuideCheer.
struct StyleShotKind {
    const char* text;
    bool big;
    bool cheer;
};
// The index is the style shot's kind. StyleShotBonus and mStyleShots are indexed by the same
// number and callers pass it as a literal, so entries must not be reordered.
const StyleShotKind kStyleShots[LogicMgr::kStyleShotKinds] = {
    {"Long Shot!", false, true},    {"Flipper Maniac!", false, false}, {"Extreme Slide!", false, false},
    {"Orange Attack!", true, true}, {"Cool Clear!", true, false},      {"Multiball Madness!", true, false},
    {"Hat Trick!", true, true},     {"Hot Stuff!", true, true},        {"FreeBall Frenzy!", true, true},
    {"Skill Shot!", false, false},  {"Nuclear Blast!", true, true},
};

// Returns -1 without game services; callers test for a non-negative id before playing.
int SoundIdOf(const char* name) {
    GameServices* services = GetGameServices();
    return services ? services->SoundId(name) : -1;
}

}  // namespace

// The hole's score counts for every kind of hole, before the branches. A linked hole sends the
// ball on and keeps it in play; the others remove it at the end. holeObject must really be a Hole,
// as the cast is unchecked.
void LogicMgr::OnBallInHole(PhysObj* holeObject, Ball* ball) {
    Hole* hole = static_cast<Hole*>(holeObject);
    AddShotScore(hole->score);
    if (hole->linked) {
        // Created before WarpTo, so the effect gets the ball's position and speed at the entrance.
        if (Effect* effect = board->effectMgr->AddEffect(kEffectTeleport, ball->x, ball->y, ball->vx,
                                                         ball->vy, 0, M(10))) {
            effect->target = ball;
            effect->target2 = holeObject;
        }
        ball->WarpTo(hole->linked.Get(), hole->outDelay);
        return;
    }
    // Holds a reference so that the ball outlives its removal from the board until this method
    // returns.
    const CountedRef<Ball> keep(ball);
    if (hole->id == "freeball") {
        CatchInBucket(hole, ball);
    } else if (hole->id == "fever") {
        // The doubled value only chooses the sound and the size of the burst. A 50,000 hole gives
        // size 1 alone, but counts as 100,000 in a duel and gives size 2.
        const int value = duel ? 2 * hole->score : hole->score;
        const int size = value <= 10000 ? 0 : (value <= 50000 ? 1 : 2);
        PlayNamedSound(size == 2 ? "SOUND_FIREWORKS2" : "SOUND_FIREWORKS1", 0, 1);
        const PointF centre = hole->Centre();
        board->effectMgr->AddFeverBurst(centre.mX, centre.mY + float(M(0)), size);
    }
    board->RemoveObject(ball);
}

// Settles a ball caught in the bucket: a refusal in a duel when no peg was lit, otherwise a free
// ball announced either as a style shot or with the plain text. In the style shot case text stays
// null and the block that dresses it is skipped.
void LogicMgr::CatchInBucket(PhysObj* hole, Ball* ball) {
    const PointF centre = hole->Centre();
    const int x = int(centre.mX), y = int(centre.mY);
    const int textY = y - M(0);
    const int styleY = textY + M(-60);
    PhysObj* attachTo = M(0) != 0 ? nullptr : hole;
    FloatingText* text = nullptr;
    if (duel && pegsLitThisShot == 0) {
        // Said where the ball fell in; it does not ride on the bucket.
        text = &AddFloatingText("Total Miss\nNo Free Ball", float(x), float(textY - M(20)));
        attachTo = nullptr;
    } else {
        int glowDelay = M(10);
        // A glow still present means another catch came just before. The new glow then starts at
        // once and the text stays where the ball fell in.
        if (board->effectMgr->RemoveKind(kEffectCatcherGlow) > 0) {
            glowDelay = M(0);
            attachTo = nullptr;
        }
        board->effectMgr->AddCatcherGlow(glowDelay);
        RemoveText(freeBallTextId);
        int kind = -1;
        // Two hits less than 20 steps apart, the second less than 50 steps ago. Hits at steps 100
        // and 115 with the catch at 160 pass, with gaps of 15 and 45.
        const bool twoQuickHits = mainBallHits.size() == 2 &&
                                  mainBallHits[1].step - mainBallHits[0].step < M(20) &&
                                  stateSteps - mainBallHits[1].step < M(50);
        // The first matching test decides, so a catch earns one style shot at most even if several
        // would fit.
        if (ball->follower && !popQueue.empty()) {
            kind = 6;
        } else if (BurntCover(*ball) && PowerCounter(kPowerFireball) >= 1) {
            // bucketBallThisShot is set only further down, so it is still false for the first
            // catch of a shot and this kind needs a second one.
            kind = 7;
        } else if (bucketBallThisShot) {
            kind = 8;
        } else if (!Wrapped(*ball) && ((pegsLitThisShot == 1 && ball->ballIndex == 0) || twoQuickHits)) {
            kind = 9;
        }
        if (kind >= 0) {
            StyleShot(float(x), float(styleY), kind, attachTo);
        } else {
            PlayNamedSound("SOUND_FREEBALL", 0, 1);
            text = &AddFloatingText("Free Ball!", float(x), float(textY), kFontOverload16Outline);
            freeBallTextId = text->id;
        }
        bucketBallThisShot = true;
        shotStats[currentPlayer].mFreeBalls[0] = WrapAdd(shotStats[currentPlayer].mFreeBalls[0], 1);
        AddBalls(1, 0, false);
    }
    if (text) {
        text->layer = M(-1);
        text->vy = M(-1.0f);
        text->fadeOut = M(10);
        text->AddScaleKey(M(0.2f), 0);
        text->AddScaleKey(M(1.0f), M(10));
        text->lifetime = M(100);
        if (attachTo) text->SetFollowTarget(attachTo);
    }
    // The point of gaze is moved for a refused ball as well as for a free one.
    gazeX = float(x);
    gazeY = float(textY - 40);
}

// Switches the bucket's parts for normal play or for the pyramid power. During fever a request to
// switch on is ignored, while switching off still works.
void LogicMgr::ArmBucketObjects(bool on) {
    if (fever && on) return;
    const bool pyramidOn = on && PowerCounter(kPowerPyramid) >= 1;
    for (const auto& ref : board->objects) {
        PhysObj* object = ref.Get();
        if (object->id == "bumperhole") {
            // This call must come first: the lines after it take back one property, leaving subId
            // 1 as the part that is seen and the others as parts that only collide.
            object->SetActive(pyramidOn);
            if (object->subId == 1) {
                if (object->shapeKind == PhysObj::kShapePoly && state == kStateBallInPlay)
                    static_cast<Poly*>(object)->SetFlashCountdown(M(300));
                object->collidable = false;
            } else {
                object->visible = false;
            }
        } else if (object->id == "freeball") {
            // The hole itself keeps both settings. Of the remaining shapes, foreground ones lose
            // collision and the rest lose visibility.
            object->SetCollidableAndVisible(on);
            if (object->shapeKind != PhysObj::kShapeHole) {
                if (object->foreground) {
                    object->collidable = false;
                } else {
                    object->visible = false;
                }
            }
        }
    }
}

// Follows the same fever rule as ArmBucketObjects: covers can be switched off during fever, but
// not on.
void LogicMgr::SetFreeBallCoversActive(bool on) {
    if (fever && on) return;
    for (const auto& object : board->objects)
        if (object->id == "freeballcover") object->SetActive(on);
}

// Moves the movers of the bucket parts one unit at a time towards the shared target, on every
// other step, so cover, hole and bumper stay together.
void LogicMgr::UpdateBucketRadius() {
    if (board->stepCount % M(2) == 0) return;
    bool changed = false;
    for (const auto& object : board->objects) {
        if (object->id != "freeballcover" && object->id != "freeball" && object->id != "bumperhole") continue;
        Mover* mover = object->mover.Get();
        if (!mover || mover->period <= 0 || mover->radius == bucketRadiusTarget) continue;
        mover->radius += mover->radius < bucketRadiusTarget ? 1 : -1;
        changed = true;
    }
    // Once nothing had to move, the target falls back to 0 and later calls shrink the radius
    // again. From 0 with a target of 3 it goes 1, 2, 3, rests for one working call, then goes 2,
    // 1, 0.
    if (!changed) bucketRadiusTarget = 0;
}

// Announces, pays and counts one style shot. A kind outside the table is ignored before anything
// is scored.
void LogicMgr::StyleShot(float x, float y, int kind, PhysObj* attachTo) {
    if (kind < 0 || kind >= kStyleShotKinds) return;
    const StyleShotKind& style = kStyleShots[kind];
    const std::string line1 = style.text;
    // The cast to unsigned keeps the remainder between 0 and 99 even for a negative roll, so 25 of
    // the 100 values cheer.
    if (style.cheer && uint32_t(shotRoll1) % 100 < uint32_t(M(25))) GuideCheer();
    std::string line2;
    // Without a bonus the second line stays empty; the loop below skips it and no score is added.
    const int bonus = StyleShotBonus(unsigned(kind), duel);
    if (bonus > 0) {
        line2 = "+" + std::to_string(bonus);
        board->interfaceMgr->SetScoreHold(M(0));
        AddScore(bonus, false);
    }
    shotStats[currentPlayer].mStyleShots[kind] = WrapAdd(shotStats[currentPlayer].mStyleShots[kind], 1);
    const std::string lines[2] = {line1, line2};
    const int fonts[2] = {kFontOverload16Outline, kFontOverload12Outline};
    const bool accelerated = board->host->Accelerated3D();
    for (int i = 0; i < 2; ++i) {
        if (lines[i].empty()) continue;
        FloatingText* text = &AddFloatingText(lines[i], x, y, fonts[i]);
        text->layer = 2;
        text->lifetime = style.big ? 250 : 200;
        text->vy = M(0.0f);
        if (style.big) {
            text->spinSpeed = M(0.3f);
            text->spinSteps = M(10);
        }
        if (!style.big || accelerated) {
            text->AddScaleKey(0.5f, 0);
            text->AddScaleKey(2.0f, M(10));
            text->AddScaleKey(1.0f, M(30));
        }
        if (attachTo && M(0) != 0) {
            text->SetFollowTarget(attachTo);
            text->vy = M(-1.0f);
        }
        text->fadeOut = 150;
        text->colour = M(0x80ff80);
        // The second line starts at age -15, so it appears 15 steps after the first.
        text->age = -i * M(15);
        PlayNamedSound("SOUND_SKILLSHOT", 0, 1);
        // Moves the next line down by 5 plus half this line's height: a height of 20 gives 15.
        y += float(M(5) + text->height / 2);
    }
}

void LogicMgr::AwardStyleShot(int kind, Ball* ball) {
    StyleShot(ball->x, ball->y - 10, kind, nullptr);
}

// Logs each peg hit of the main ball and looks for a long shot. CatchInBucket reads the same list
// for its quick-hit test, so the hit is stored before any early return. Only the second and third
// hits can earn the award; later ones are just logged.
void LogicMgr::RecordMainBallHit(Ball* ball, PhysObj* peg) {
    const int32_t type = peg->pegInfo ? peg->pegInfo->pegType : 0;
    mainBallHits.push_back({stateSteps, type, ball->x, ball->y});
    if (fever && type == PegInfo::kPowerUp && CurrentPower() == kPowerMultiball) return;
    // Compares squares, which avoids a root. With a limit of 200, offsets of 160 and 130 give
    // 42,500, which is over 40,000 and counts as far; exactly 200 does not.
    const auto farApart = [](const MainBallHit& a, const MainBallHit& b, float limit) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy > limit * limit;
    };
    const int blue = PegInfo::kNormal;
    if (mainBallHits.size() == 2) {
        const MainBallHit &e0 = mainBallHits[0], &e1 = mainBallHits[1];
        if (e0.pegType != blue && e1.pegType != blue && farApart(e0, e1, float(M(200))))
            AwardStyleShot(0, ball);
    } else if (mainBallHits.size() == 3) {
        // Also allows one blue peg in between if the ball left it for the third within 10 steps.
        // This cannot pay twice with the case above, which needs the second peg not to be blue.
        const MainBallHit &e0 = mainBallHits[0], &e1 = mainBallHits[1], &e2 = mainBallHits[2];
        if (e0.pegType != blue && e1.pegType == blue && e2.pegType != blue && e2.step - e1.step < M(10) &&
            farApart(e0, e1, float(M(200))))
            AwardStyleShot(0, ball);
    }
}

// Brings the guide in at the side away from the leftmost ball. cheerDone is set only once the
// guide has really been shown, so a call that gives up early leaves a later one its chance.
void LogicMgr::GuideCheer() {
    if (cheerDone) return;
    float minX = 100000, maxX = -100000;
    for (Ball* ball : board->balls) {
        minX = std::min(minX, ball->x);
        maxX = std::max(maxX, ball->x);
    }
    // With balls at both ends, say at 150 and 450, neither side is free and the guide stays away.
    if (minX < 200 && maxX > 400) return;
    if (board->effectMgr->FindEffect(kEffectGuidePeek)) return;
    const bool right = minX < float(board->field.mWidth / 2);
    board->effectMgr->AddGuidePeek(right, shotRoll2, M(30));
    const int id = SoundIdOf("SOUND_POWERUP_MULTIBALL");
    if (id >= 0) board->soundMgr->PlaySound(id, 0, 0, M(30), 100, -1.0f);
    cheerDone = true;
}

// BeginCoinFlip uses this for the animation and UpdateCoinFlip for the outcome, so shotRoll2, the
// ball count and the tip flag must not change in between, or the coin would show one result and
// the game apply another.
bool LogicMgr::WinsCoinFlip() const {
    const PlayerInfo* profile = board->host->CurrentPlayer();
    // A lone human player who has not yet been shown tip 2, the one about the coin flip, wins
    // without a roll.
    if (!duel && !computerPlayer[0] && profile && !profile->WasTipShown(2)) return true;
    const uint32_t roll = uint32_t(shotRoll2) % 100;
    // The limit itself wins: rolls 0 to 80 with no balls left, 0 to 60 otherwise.
    return roll <= (balls[currentPlayer] == 0 ? 80u : 60u);
}

void LogicMgr::BeginCoinFlip() {
    PlayNamedSound("SOUND_MISS", 0, 1);
    board->interfaceMgr->ResetShotPanel();
    board->effectMgr->AddCoinFlip(float(M(325)), float(M(280)), WinsCoinFlip());
    // PickTip reads this flag for its tips about missed shots.
    totalMissThisShot = true;
    SetState(kStateCoinFlip);
}

void LogicMgr::UpdateCoinFlip() {
    const Effect* coin = board->effectMgr->FindEffect(kEffectCoin);
    // The flip is over when the effect is gone or its iParamA has turned negative.
    if (coin && coin->iParamA >= 0) return;
    if (WinsCoinFlip()) {
        PlayNamedSound("SOUND_FREEBALL", 0, 1);
        AddBalls(1, 0, false);
        SetState(kStateAfterScore);
    } else {
        PlayNamedSound("SOUND_MISS", 0, 1);
        NextTurn(true);
    }
}

// Returns true while the tripling plays, which is 124 calls. tripleSteps is 0 before the start and
// stays at 125 afterwards, so it runs once until something resets it. In a duel it waits for an
// orange hit.
bool LogicMgr::UpdateScoreTripled() {
    if (tripleActive && tripleSteps == 0 && (!duel || orangeHitThisShot)) tripleSteps = 1;
    if (tripleSteps < 1 || tripleSteps > 124) return false;
    ++tripleSteps;
    FloatingText* pointsText = board->floatingTextMgr->FindText(pointsTextId);
    if (tripleSteps == 75 && pointsText) {
        PlayNamedSound("SOUND_AAH", 0, 1);
        // Adding twice the shot score triples it: 5,000 plus 10,000 makes 15,000. The tally and
        // the summary are set after this so that they show the new sum.
        AddShotScore(2 * shotScore);
        pointsText->SetText("Score Tripled!");
        tallyShown = shotScore;
        if (FloatingText* summary = board->floatingTextMgr->FindText(summaryTextId))
            summary->SetText(FormatWithCommas(shotScore));
    }
    return true;
}

// Sends the summary off the top towards the current player's side and lets the points text expire.
// If either text is missing, nothing is changed.
void LogicMgr::FlyOutSummary() {
    FloatingText* a = board->floatingTextMgr->FindText(pointsTextId);
    FloatingText* b = board->floatingTextMgr->FindText(summaryTextId);
    if (!a || !b) return;
    // A text not yet shown has a negative age and counts as 0, so its hold is not cut short.
    const int ageA = std::max(a->age, 0), ageB = std::max(b->age, 0);
    const int d = M(100);
    b->AddPause(d);
    b->AddMoveKey(currentPlayer == 0 ? 170.0f : 530.0f, -60.0f, 10);
    b->AddScaleKey(1.0f, d + ageB);
    b->AddScaleKey(0.5f, d + ageB + 10);
    b->lifetime = d + ageB + 10;
    // The score is held for the steps the summary still has: at age 40 its lifetime becomes 150
    // and the hold 110.
    board->interfaceMgr->SetScoreHold(b->lifetime - b->age);
    a->lifetime = d + ageA;
}

void LogicMgr::ShowLevelOver() {
    const int delay = M(130);
    // Result 6 takes precedence, so a cleared board then gets the badge and no ribbon.
    if (board->endLevelDialog->ResultKind() == 6) {
        clickToContinue = true;
        board->effectMgr->AddMasterBadge(float(M(325)), float(M(275)), delay);
    } else if (allCleared) {
        clickToContinue = true;
        board->effectMgr->AddRibbon(float(M(325)), float(M(320)), delay);
    }
    if (!clickToContinue) return;
    board->host->LogForTests("Level over: waiting for a click to continue");
    FloatingText& text =
        AddFloatingText("Click to Continue", float(M(325)), float(M(440)), kFontOverload16Outline);
    text.layer = M(2);
    text.fadeIn = M(30);
    // Keeps the prompt hidden for 300 steps, though OnLevelOverClick does not depend on it and
    // accepts a click sooner.
    text.age = M(-300);
    text.lifetime = 0;
    text.vy = 0;
    hintTextId = text.id;
    const int id = SoundIdOf("SOUND_TING");
    if (id >= 0) board->soundMgr->PlaySound(id, 0, 0, delay, 1, -1.0f);
}

// The non-zero hintTextId left here tells UpdateLevelOver that the instructions are up and need
// not be added again.
void LogicMgr::ShowReplayFinished() {
    FloatingText& text = AddFloatingText(
        M("Instant Replay Finished!\nHit ^FF44FF^Done Button^oldclr^ to Return to Game.\n"
          "Hit ^00FF00^Instant Replay Button^oldclr^ to Watch Again."),
        float(M(325)), float(M(160)), kFontOverload16Outline);
    text.vy = 0;
    text.colour = M(0xffffff);
    text.backing = true;
    text.fadeIn = M(20);
    text.lifetime = 0;
    text.layer = 2;
    hintTextId = text.id;
}

// Drives the end of a level by stateSteps, which it sets back whenever something must be waited
// for. Replay, screen saver and normal play are handled apart, and the first two return early.
void LogicMgr::UpdateLevelOver() {
    const bool scoresShown = board->interfaceMgr->ScoresShown();
    if (replaying) {
        if (!board->replayFileView && stateSteps == M(140)) {
            ShowReplayFinished();
            board->replayDialog->FlashDoneButton();
        } else if (!board->replayFileView && stateSteps > M(140) && hintTextId == 0 && !board->FeedbackShown()) {
            // The instructions stepped aside for the replay file dialog: they come back once it
            // has closed and the board's word on it ("Replay Saved") has gone.
            ShowReplayFinished();
        }
        // A replay file of one shot, watched to its end, leads back to the list of files once the
        // scores and the ribbon are done.
        if (board->replayFileView && board->replayRing.size() < 2 && !board->replayFromCommandLine &&
            stateSteps == 100) {
            const Effect* ribbon = board->effectMgr->FindEffect(kEffectRibbon);
            if (scoresShown && (!ribbon || ribbon->age > 99))
                board->OpenReplayFileDialog(false, -1, false);
            else
                stateSteps = 99;
        }
        return;
    }
    if (board->gameMode == kScreenSaverMode) {
        // Holds the clock at 0 until the scores are shown, so the next level starts about 100
        // steps after that.
        if (!scoresShown) stateSteps = 0;
        if (stateSteps > 100) {
            board->StartLevel();
            if (board->host->PeriodicDimOn() && board->host->IsScreenSaverRun())
                board->screenSaverCountdown = 1500;
        }
        return;
    }
    // Waits for the click: OnLevelOverClick sets stateSteps to 100, which this test lets through,
    // and the dialog follows once the count passes 100.
    if (clickToContinue && stateSteps < 100) stateSteps = 0;
    if (stateSteps > 100 && !board->endLevelDialog->IsShown() && scoresShown) {
        board->AttachEndLevelDialog();
        PlayNamedSound(!duel && IsGoalReached() ? "SOUND_AAH" : "SOUND_LEVELDONE", 0, 1);
    }
}

void LogicMgr::OnLevelOverClick() {
    // After the first click stateSteps is 100 or more, so further clicks do nothing.
    if (!clickToContinue || stateSteps >= 100) return;
    stateSteps = 100;
    RemoveText(hintTextId);
    EffectMgr& effects = *board->effectMgr;
    if (Effect* ribbon = effects.FindEffect(kEffectRibbon)) {
        // The pointer returned by the move is the one to use from here on. A ribbon aged 200 then
        // ends at 220.
        ribbon = effects.MoveToLayer(ribbon, 2);
        ribbon->duration = ribbon->age + 20;
    } else if (effects.FindEffect(kEffectMasterBadge)) {
        board->host->ShowTrophyScreen();
    }
}

// The bonus shrinks with each attempt; from the fourth on, or for an attempt of 0, there is none.
int LogicMgr::GetAttemptBonus() const {
    switch (levelAttempt) {
        case 1:
            return M(100000);
        case 2:
            return M(50000);
        case 3:
            return M(25000);
        default:
            return 0;
    }
}

}  // namespace Tovi
