/*
 * Turns developer keys and mouse drags into direct changes of a running board: pegs, balls,
 * powers, score, levels, replays and the shot search. Keys come in through KeyDown and KeyChar,
 * which refuse them while the host has developer keys off, and most commands that alter play set
 * cheated. Dragging passes from MouseDown through HoldBall to UpdateHeldBall, which moves the ball
 * on each whole step. ForceShotEnd only starts a countdown, and the later Update calls carry it
 * out. Peg limits, fever objects and flippers outlive Reset, so ReapplyToggles can put them onto a
 * board again.
 */
#include "glintmoor/board/DebugMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "glintmoor/board/AIMgr.h"
#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/CharacterMgr.h"
#include "glintmoor/board/EffectMgr.h"
#include "glintmoor/board/EndLevelDialog.h"
#include "glintmoor/board/InterfaceMgr.h"
#include "glintmoor/board/LevelEditor.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/playfield/GameModes.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Gun.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "glintmoor/playfield/PlayerInfo.h"
#include "glintmoor/playfield/StageMgr.h"
#include "glintmoor/playfield/TrophyInfo.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/PathUtil.h"
#include "tovi/core/TuningValues.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/WindowMessages.h"

namespace Tovi {

namespace {

namespace VKey = Platform::VKey;

constexpr int kCursorArrow = 0;
constexpr int kCursorHand = 1;
constexpr int kGameOptionsDialog = 15;
// The character a keyboard sends for Ctrl with a capital letter: 'A' gives 1, 'T' gives 20.
// Ctrl('H') is 8, the same character as Backspace.
constexpr char Ctrl(char letter) {
    return char(letter - 'A' + 1);
}

}  // namespace

// Reset goes through HoldBall, which reads heldBall, so that member must have its value before
// this body runs. The peg limits are set here because Reset leaves them alone; -1 means no limit.
DebugMgr::DebugMgr(Board* owner) : board(owner) {
    Reset();
    firstLimit = secondLimit = -1;
}

// Lets go of a held ball, which would otherwise stay static on the board.
DebugMgr::~DebugMgr() {
    HoldBall(nullptr);
}

// Clears what belongs to one run of a level. The limits, feverObjects, flippers and dragMode keep
// their values.
void DebugMgr::Reset() {
    HoldBall(nullptr);
    countdown = 0;
    cheated = edited = false;
    highScoreAllowed = false;
}

// ToggleFlippers flips the current player's counter instead of setting it, so the flippers come
// back on when that counter is 0 or less at this point; a counter above 0 would be cleared.
void DebugMgr::ReapplyToggles() {
    ApplyPegLimits();
    if (feverObjects) ApplyFeverObjects();
    if (flippers) ToggleFlippers();
}

bool DebugMgr::DeveloperKeysOn() const {
    return board->host->DeveloperKeysOn();
}

bool DebugMgr::ShiftHeld() const {
    return board->host->KeyHeld(int(VKey::Shift));
}

bool DebugMgr::Aiming() const {
    return board->logicMgr->state == LogicMgr::kStateAiming;
}

bool DebugMgr::EndLevelDialogShown() const {
    return board->endLevelDialog->IsShown();
}

// ---- The held ball ----

Ball* DebugMgr::FindBallAt(float x, float y) {
    // Picks the nearest ball that is not static, by squared distance, so no root is needed. The
    // reach is at least 20 pixels to make small balls easy to hit: radius 10 gives 12, raised to
    // 20, while radius 30 gives 32. On equal distances the earlier ball in the list wins.
    Ball* best = nullptr;
    float bestDistance = 1e8f;
    for (Ball* ball : board->balls) {
        if (ball->isStatic) continue;
        const int reach = std::max(int(ball->radius + 2.0f), 20);
        const float dx = ball->x - x, dy = ball->y - y;
        const float distance = dx * dx + dy * dy;
        if (distance <= float(reach * reach) && distance < bestDistance) {
            best = ball;
            bestDistance = distance;
        }
    }
    return best;
}

// Swaps the held ball; null only lets go. The old ball is freed before the new one is made static,
// so passing the ball already held leaves it held. A held ball is static, which also hides it from
// FindBallAt and RemoveBalls.
void DebugMgr::HoldBall(Ball* ball) {
    if (heldBall) {
        heldBall->isStatic = false;
        heldBall->Wake();
    }
    heldBall = ball;
    if (ball) ball->isStatic = true;
}

void DebugMgr::UpdateHeldBall() {
    if (!heldBall) return;
    const float targetX = float(MouseBoardX()) + grabOffsetX;
    const float targetY = float(MouseBoardY()) + grabOffsetY;
    // The velocity is the distance moved in this step, so it has to be taken before PlaceAt
    // overwrites the old position.
    float vx = targetX - heldBall->x, vy = targetY - heldBall->y;
    heldBall->PlaceAt(targetX, targetY);
    const float cap = M(10.0f);
    const float length = std::sqrt(vx * vx + vy * vy);
    // Scales both parts alike, so the direction stays. With a cap of 10, a move of (30, 40) has
    // length 50 and becomes (6, 8). A ball that did not move skips the division by a zero length.
    if (length > cap) {
        vx = vx * cap / length;
        vy = vy * cap / length;
    }
    heldBall->SetVelocity(vx, vy);
    board->Invalidate();
}

// In drag mode a press counts as handled even when it hits no ball, and such a press also lets go
// of a ball still held.
bool DebugMgr::MouseDown(int x, int y, int clicks) {
    if (!dragMode || clicks < 1 || !DeveloperKeysOn()) return false;
    const float bx = float(ScreenToBoardX(x)), by = float(ScreenToBoardY(y));
    Ball* ball = FindBallAt(bx, by);
    HoldBall(ball);
    if (ball) {
        // Keeps the grabbed spot under the cursor instead of jumping the ball's centre to it: a
        // ball at (110, 50) pressed at (105, 52) gives the offset (5, -2), which UpdateHeldBall
        // adds to each mouse position.
        grabOffsetX = ball->x - bx;
        grabOffsetY = ball->y - by;
    }
    return true;
}

// Does not ask for the developer keys, so a ball is still let go if they were switched off during
// the drag.
bool DebugMgr::MouseUp(int, int, int) {
    if (!dragMode) return false;
    HoldBall(nullptr);
    return true;
}

void DebugMgr::MouseEnter() {
    if (dragMode) board->host->SetCursorShape(kCursorHand);
}

void DebugMgr::MouseLeave() {
    if (dragMode) board->host->SetCursorShape(kCursorArrow);
}

// ---- The step ----

void DebugMgr::Update() {
    // Partial steps of slow motion are left out, so the countdown and the held ball advance by
    // whole steps.
    if (board->partialStep) return;
    if (countdown != 0) {
        // The tests use the value before the decrement. From the 10 set by ForceShotEnd, the fifth
        // step sees 6 and removes the balls, the seventh and ninth see 4 and 2 and set stateSteps
        // to 100, and the tenth brings the countdown to 0.
        const int before = countdown--;
        if (before == 6) {
            RemoveBalls(true);
        } else if (before == 4 || before == 2) {
            board->logicMgr->stateSteps = 100;
        }
    }
    UpdateHeldBall();
}

// ---- Commands ----

void DebugMgr::RemoveBalls(bool all) {
    // The balls are gathered first, so that none is removed while board->balls is being walked.
    // Static balls, the held one among them, stay.
    std::vector<Ball*> free;
    Ball* highest = nullptr;
    for (Ball* ball : board->balls) {
        if (ball->isStatic) continue;
        free.push_back(ball);
        if (!highest || ball->y < highest->y) highest = ball;
    }
    // Without all, the ball with the smallest y survives, but only if there are at least two. Of
    // balls at y 100, 200 and 300 the one at 100 stays; a second call finds it alone and removes
    // it.
    const bool keepHighest = !all && free.size() >= 2;
    for (Ball* ball : free)
        if (!keepHighest || ball != highest) board->RemoveObject(ball);
}

// Works only while aiming or with a ball in play. In play the new ball just joins the others;
// while aiming it also starts the shot.
void DebugMgr::DropBall(float x, float y) {
    LogicMgr& rules = *board->logicMgr;
    if (rules.state != LogicMgr::kStateAiming && rules.state != LogicMgr::kStateBallInPlay) return;
    if (board->gun && board->gun->loadedBall) {
        // This reference keeps the ball alive after the gun gives it up, until the board has
        // removed it.
        const CountedRef<Ball> loaded = board->gun->loadedBall;
        board->gun->LoadBall(nullptr);
        board->RemoveObject(loaded.Get());
    }
    CountedRef<Ball> ball(TOVI_NEW Ball(0));
    ball->PlaceAt(x, y);
    board->AddObject(ball.Get());
    if (rules.state == LogicMgr::kStateAiming) rules.BeginShot(true);
}

// Takes pegs out of the rules' sets until the limits hold: secondLimit for otherPegs, firstLimit
// for orangePegs. The pegs are hidden and made passable, and nothing here brings them back, so
// raising a limit needs a level start. A limit that is set marks the game as cheated even if no
// peg had to go.
void DebugMgr::ApplyPegLimits() {
    LogicMgr& rules = *board->logicMgr;
    const int32_t call = ++GetPlayFieldState().pegLimitCalls;
    if (secondLimit >= 0) {
        cheated = true;
        const size_t keep = size_t(secondLimit);
        // Power-up pegs are spared at limits of 2 and more, even if that leaves too many: with
        // limit 2, three power-ups and five others, the three remain. At 0 they go like the rest.
        // At 1, odd calls spare the first one met and remove later ones, while even calls spare
        // none, so repeated calls can leave a different peg.
        bool removeGreens = secondLimit <= 1 && (call % 2 == 0 || secondLimit == 0);
        for (auto it = rules.otherPegs.begin();
             it != rules.otherPegs.end() && rules.otherPegs.size() > keep;) {
            PhysObj* peg = it->Get();
            const bool green = peg->pegInfo && peg->pegInfo->pegType == PegInfo::kPowerUp;
            if (!green || removeGreens) {
                // The peg is changed before the erase, since the set's reference may be the last
                // one to it.
                peg->SetCollidableAndVisible(false);
                it = rules.otherPegs.erase(it);
            } else {
                if (secondLimit < 2) removeGreens = true;
                ++it;
            }
        }
    }
    if (firstLimit >= 0) {
        cheated = true;
        while (rules.orangePegs.size() > size_t(firstLimit)) {
            rules.orangePegs.begin()->Get()->SetCollidableAndVisible(false);
            rules.orangePegs.erase(rules.orangePegs.begin());
        }
    }
}

// Digits fill firstLimit, then secondLimit; a third one starts over as firstLimit and restarts the
// level to get the pegs back. Typing 5, 3, 7 gives 5/none, 5/3, then 7/none. A 0 clears both
// limits only once both are set; before that it is a limit of zero.
void DebugMgr::SetLimitDigit(int digit) {
    if (digit == 0 && secondLimit != -1) {
        firstLimit = secondLimit = -1;
        board->StartLevel();
    } else if (firstLimit == -1) {
        firstLimit = digit;
    } else if (secondLimit == -1) {
        secondLimit = digit;
    } else {
        firstLimit = digit;
        secondLimit = -1;
        board->StartLevel();
    }
    ApplyPegLimits();
}

void DebugMgr::ApplyFeverObjects() {
    cheated = true;
    board->logicMgr->ArmBucketObjects(!feverObjects);
    for (const auto& object : board->objects) {
        if (object->id != "fever") continue;
        object->SetCollidableAndVisible(feverObjects);
        // A shown object starts halfway through its mover's period, a hidden one goes back to the
        // start: with period 600 the tick becomes 300 or 0.
        if (object->mover) object->SetMoverTick(feverObjects ? object->mover->period / 2 : 0);
    }
}

void DebugMgr::ToggleFlippers() {
    cheated = true;
    LogicMgr& rules = *board->logicMgr;
    int32_t& counter = rules.powerCounters[LogicMgr::kPowerFlippers][rules.currentPlayer];
    // Any count above 0 is cleared, so a player with 3 left goes to 0 and off; from 0 the counter
    // becomes 1000. The result is kept in flippers for ReapplyToggles.
    counter = counter <= 0 ? 1000 : 0;
    flippers = counter == 1000;
    rules.SetPowerActive(LogicMgr::kPowerFlippers, flippers);
}

void DebugMgr::ToggleZenShot() {
    LogicMgr& rules = *board->logicMgr;
    int32_t& counter = rules.powerCounters[LogicMgr::kPowerZenShot][rules.currentPlayer];
    // A switch, not a count: 0 becomes 1 and anything else becomes 0. The pending flag and the
    // figure's glow follow the new value, and the label is fetched last, once the state is
    // settled.
    counter = counter == 0 ? 1 : 0;
    rules.zenPending = counter != 0;
    if (board->characterMgr) board->characterMgr->SetPowerGlow(counter != 0);
    rules.counterLabel = rules.GetPowerCounterLabel();
}

void DebugMgr::ToggleFireball() {
    LogicMgr& rules = *board->logicMgr;
    int32_t& counter = rules.powerCounters[LogicMgr::kPowerFireball][rules.currentPlayer];
    // Read before the counter changes, so that the covers, the gun and the counter all get the
    // same new state.
    const bool on = counter == 0;
    rules.SetFreeBallCoversActive(on);
    if (board->gun) board->gun->SetPassThroughShot(on);
    counter = on ? 1 : 0;
    rules.counterLabel = rules.GetPowerCounterLabel();
}

void DebugMgr::ToggleTripleScore() {
    if (!Aiming()) return;
    LogicMgr& rules = *board->logicMgr;
    rules.tripleActive = !rules.tripleActive;
    rules.counterLabel = rules.GetPowerCounterLabel();
}

void DebugMgr::ToggleMagicHat() {
    if (!Aiming()) return;
    LogicMgr& rules = *board->logicMgr;
    rules.magicHatActive = !rules.magicHatActive;
    // The ball in the gun was loaded before the switch, so its follower has to be changed here as
    // well.
    if (board->gun && board->gun->loadedBall)
        board->gun->loadedBall->SetFollower(rules.magicHatActive, rules.magicHatActive);
    rules.counterLabel = rules.GetPowerCounterLabel();
}

void DebugMgr::StepLevel(int delta, bool moveProfile) {
    if (board->gameMode == kChallengeMode && board->challenge) {
        const int count = int(board->challenge->mLevels.size());
        // Stops at both ends: in a challenge of five levels, index 4 plus 1 stays 4. The inner max
        // keeps the range valid when there are no levels. moveProfile plays no part in a
        // challenge.
        board->challengeLevelIndex = ClampInt(board->challengeLevelIndex + delta, 0, std::max(count - 1, 0));
        board->StartLevel();
        return;
    }
    BoardHost& host = *board->host;
    if (board->gameMode != kAdventureMode) {
        // Outside adventure mode, the adventure is first entered at the level now on the board, so
        // the step counts from there. If the host refuses, nothing changes.
        if (!host.EnterAdventureAt(PathFileName(board->levelPath, true))) return;
        board->gameMode = kAdventureMode;
    }
    host.StepAdventure(delta, moveProfile);
    board->StartLevel();
    // Moving the profile's progress changes the game beyond this level: the level it lands on counts
    // as cheated.
    if (moveProfile) cheated = true;
}

void DebugMgr::ForceShotEnd() {
    LogicMgr& rules = *board->logicMgr;
    rules.pegsLitThisShot = 1;
    rules.fireRequest = true;
    countdown = 10;
}

// Adds the shown result to the player's counts or takes it back. The hint is picked after that, so
// it can follow the new counts, and the dialog is centred again for the new text. Without a player
// only the dialog is refreshed.
void DebugMgr::RecountEndLevel(bool uncount) {
    board->outcomePending = true;
    if (PlayerInfo* player = board->host->CurrentPlayer()) {
        const int kind = board->endLevelDialog->ResultKind();
        if (uncount) {
            player->UncountLevelResult(kind);
        } else {
            player->CountLevelResult(kind);
        }
    }
    board->endLevelDialog->PickHintText();
    board->CenterEndLevelDialog();
}

// ---- Keys ----

bool DebugMgr::KeyDown(int key) {
    // Keys here are virtual key codes, in which letters and digits equal their capital ASCII
    // characters: '7' minus '0' gives the digit 7. Menu is the Alt key.
    if (!DeveloperKeysOn()) return false;
    BoardHost& host = *board->host;
    if (key == int(VKey::Delete)) {
        cheated = true;
        RemoveBalls(false);
        return true;
    }
    if (key == 'E' && host.KeyHeld(int(VKey::Menu))) {
        board->LoadLevel(kEditLevelFile);
        return true;
    }
    if (key >= '0' && key <= '9' && host.KeyHeld(int(VKey::Control))) {
        SetLimitDigit(key - '0');
        return true;
    }
    return false;
}

bool DebugMgr::KeyChar(char ch) {
    if (!DeveloperKeysOn()) return false;
    return CharCommand(ch);
}

// Returns true for each character that is a command, even if the state keeps it from doing
// anything, and false for the rest. The developer keys are not checked here; KeyChar does that.
// The player may be null, and letter case matters: 'q' and 'Q' differ.
bool DebugMgr::CharCommand(char ch) {
    Board& b = *board;
    BoardHost& host = *b.host;
    LogicMgr& rules = *b.logicMgr;
    const int p = rules.currentPlayer;
    PlayerInfo* player = host.CurrentPlayer();
    switch (ch) {
        case Ctrl('A'):
            if (player) {
                player->mTipsShown = 0;
                player->mChanged = true;
            }
            return true;
        case Ctrl('B'): {
            // Each nonzero entry sets the bit of its index. With the values as written, entries 0
            // to 6 are set and the mask is 127.
            const int bits[9] = {M(1), M(1), M(1), M(1), M(1), M(1), M(1), M(0), M(0)};
            uint32_t mask = 0;
            for (int i = 0; i < 9; ++i)
                if (bits[i] != 0) mask |= 1u << i;
            if (player) {
                player->mTipsShown = mask;
                player->mChanged = true;
            }
            return true;
        }
        case Ctrl('C'):
            cheated = true;
            b.ShowCharacterDialog(false);
            return true;
        case Ctrl('E'):
            cheated = true;
            b.levelEditor->SetActive(true, ShiftHeld());
            return true;
        case Ctrl('F'):
            feverObjects = !feverObjects;
            ApplyFeverObjects();
            return true;
        case Ctrl('G'):
            ToggleFlippers();
            return true;
        case Ctrl('H'):
            highScoreAllowed = !highScoreAllowed;
            return true;
        case Ctrl('L'):
            if (!ShiftHeld()) b.LoadLevel("");
            return true;
        case Ctrl('N'):
            cheated = true;
            if (!host.IsDialogShown(kGameOptionsDialog)) {
                b.SetPaused(true);
                host.ShowDeveloperOptions();
            }
            return true;
        case Ctrl('O'):
            b.RefreshObjects(true);
            return true;
        case Ctrl('P'):
            // 20 without Shift, 100 with Shift, 500 with Shift and Alt. Alt alone still gives 20.
            b.autoplayCount = !ShiftHeld() ? 20 : host.KeyHeld(int(VKey::Menu)) ? 500 : 100;
            b.StartLevel();
            return true;
        case Ctrl('R'):
            b.challengeLevelNumber = b.challengeLevelIndex = b.levelAttempts = 0;
            b.StartLevel();
            return true;
        case Ctrl('S'):
            // The prize of the wheel changes the game like any other command here.
            cheated = true;
            b.ShowSlotMachine(nullptr, nullptr);
            return true;
        case Ctrl('T'): {
            // The replay's restore drops the search: its best trial is carried over it. Once the
            // shot has ended the next aim has put that trial aside as the previous one.
            cheated = true;
            // Holding a counted reference keeps the trial alive while PlayReplay drops the
            // search's own.
            const CountedRef<AIBall> best = b.aiMgr->bestTrial ? b.aiMgr->bestTrial : b.aiMgr->previousBest;
            b.PlayReplay(-1, true);
            b.aiMgr->bestTrial = best;
            b.aiMgr->thinkSteps = 0;
            b.aiMgr->FindBestShot(true, 0, 0);
            return true;
        }
        case Ctrl('X'):
            cheated = true;
            rules.balls[0] = rules.balls[1] = 0;
            // While aiming there is no shot to end, so one is begun and then run out by the
            // countdown; otherwise taking the free balls away is enough.
            if (Aiming()) {
                rules.BeginShot(true);
                ForceShotEnd();
            } else {
                RemoveBalls(true);
            }
            return true;
        case '+':
        case '-':
            cheated = true;
            rules.AddBalls(ch == '+' ? 1 : -1, 0, false);
            b.interfaceMgr->ResetBallTube();
            return true;
        case '.':
        case ',':
            cheated = true;
            rules.AddScore(ch == '.' ? 100 : -100, true);
            return true;
        case '>':
        case '<':
            cheated = true;
            rules.AddScore(ch == '>' ? 10000 : -10000, true);
            return true;
        case '=':
            cheated = true;
            rules.balls[p] = 1000;
            return true;
        case '?':
            // Apart from Reset, this is the only place here that clears the flag.
            cheated = false;
            return true;
        case 'a':
        case 'A': {
            // As written, 'a' shows the letters and 'A' the banner pair; a tuned value other than
            // 0 or 1 shows nothing.
            const int test = ch == 'a' ? M(1) : M(0);
            if (test == 0) {
                b.effectMgr->AddBannerPair(float(M(325)), float(M(180)));
            } else if (test == 1) {
                b.effectMgr->AddExtremeFeverLetters(float(M(325)), float(M(180)), M(0));
            }
            return true;
        }
        case 'b': {
            cheated = true;
            const Point mouse = host.MousePosition();
            // Turns screen pixels into board positions: with the field at (80, 60), a mouse at
            // (400, 300) drops the ball at (320, 240).
            DropBall(float(mouse.mX - b.field.mX), float(mouse.mY - b.field.mY));
            return true;
        }
        case 'c':
            if (EndLevelDialogShown()) {
                b.outcomePending = true;
                b.FlushLevelOutcome();
                if (player) {
                    player->mHintsGiven = M(5);
                    player->mChanged = true;
                }
                b.endLevelDialog->PickHintText();
                b.CenterEndLevelDialog();
            }
            return true;
        case 'd':
            cheated = true;
            // Must come before the switch: MouseUp ignores releases once dragMode is off, so a
            // ball still held would stay static.
            HoldBall(nullptr);
            dragMode = !dragMode;
            host.SetCursorShape(dragMode ? kCursorHand : kCursorArrow);
            return true;
        case 'e':
            if (EndLevelDialogShown()) b.ShowEndLevelDialog(b.endLevelDialog->ResultKind(), false);
            return true;
        case 'g':
            cheated = true;
            if (b.gun) b.gun->SetLongGuide(!b.gun->longGuide);
            return true;
        case 'i':
            cheated = true;
            ToggleTripleScore();
            return true;
        case 'j':
            cheated = true;
            ToggleMagicHat();
            return true;
        case 'l':
            // Winning the level at once is a cheat like the others.
            if (Aiming()) {
                cheated = true;
                // Empties the rules' sets without hiding the pegs, unlike ApplyPegLimits, and then
                // lets the countdown end the shot.
                rules.orangePegs.clear();
                rules.otherPegs.clear();
                ForceShotEnd();
            }
            return true;
        case 'm':
        case 'M':
        case 'n':
        case 'N':
            // 'm' goes back and 'n' forward; the capitals also move the profile's progress.
            StepLevel(ch == 'm' || ch == 'M' ? -1 : 1, ch == 'M' || ch == 'N');
            return true;
        case 'o':
            GetPlayFieldState().StepShapeViewMode();
            return true;
        case 'q':
            b.PlayReplay(-1, false);
            return true;
        case 'Q':
            if (b.replayFileView) {
                rules.recordedInputs.clear();
            } else {
                cheated = true;
                b.PlayReplay(-1, true);
            }
            return true;
        case 'r':
            b.StartLevel();
            return true;
        case 's':
            if (!host.Stages().Load()) Platform::Log::Write(host.Stages().GetError() + "\n");
            return true;
        case 't':
        case 'T':
            if (EndLevelDialogShown()) {
                // With the end-level dialog up, 't' counts the result again and 'T' takes it back;
                // otherwise they drive the shot search.
                RecountEndLevel(ch == 'T');
                return true;
            }
            cheated = true;
            if (ch == 'T') {
                AIMgr& ai = *b.aiMgr;
                ai.showPath = !ai.showPath;
                // Once a shot is over the best trial may have been put aside, so the previous one
                // is taken to have a path to show.
                if (ai.showPath && !ai.bestTrial) ai.bestTrial = ai.previousBest;
            } else if (Aiming()) {
                const int skill = player ? int(player->mComputerSkill) : 0;
                // Skill 1 searches with 1, skill 2 with 10, and any other skill, or no player,
                // with 0.
                b.aiMgr->searchSkill = skill == 1 ? 1 : skill == 2 ? 10 : 0;
                b.aiMgr->thinkSteps = 0;
                b.aiMgr->FindBestShot(false, 0, 0);
            }
            return true;
        case 'u':
            cheated = true;
            ToggleFireball();
            return true;
        case 'x':
            if (b.characterMgr) b.characterMgr->LoadCharacters();
            return true;
        case 'y':
            cheated = true;
            ToggleZenShot();
            return true;
        case 'z':
            if (b.slowMotionOn) {
                // Slow motion that is running is ramped out instead of being cut off.
                b.slowMotionRampOut = true;
            } else {
                b.SetSlowMotion(true, 250);
            }
            return true;
        case 'Z':
            b.ApplyTypedCode(3);
            return true;
        default:
            return false;
    }
}

}  // namespace Tovi
