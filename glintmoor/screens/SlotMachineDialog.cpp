/*
 * Runs a wheel of four prizes, from a random start angle to the closing of the dialog. While
 * stopCounter is 0, Tick moves the pointer through SpinStep, which slows it and hands out the
 * prize when it stops; after that stopCounter times the blinking, the slide out and Finish. A
 * mouse press runs the remaining spin steps at once. UpdateLights derives the sector and the rim
 * lights from the angle, and Paint reads both.
 */
#include "glintmoor/screens/SlotMachineDialog.h"

#include <algorithm>
#include <cmath>

#include "glintmoor/board/Board.h"
#include "glintmoor/board/BoardHost.h"
#include "glintmoor/board/LogicMgr.h"
#include "glintmoor/board/SoundMgr.h"
#include "glintmoor/playfield/Ball.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/screens/GlintControls.h"
#include "tovi/core/MersenneTwister.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Image.h"

namespace Tovi {

namespace {

constexpr float kDegree = 0.017453292f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.14159265f;

// The rim lights inside the dialog, light 0 at the top and counting counter-clockwise.
const int kLightPositions[SlotMachineDialog::kLights][2] = {
    {162, 4},   {138, 6},   {114, 12},  {91, 21},   {70, 34},   {48, 48},   {35, 69},   {22, 90},
    {12, 113},  {7, 137},   {4, 162},   {7, 186},   {12, 211},  {22, 234},  {35, 255},  {48, 273},
    {70, 290},  {91, 303},  {114, 312}, {137, 318}, {162, 320}, {187, 318}, {211, 312}, {234, 302},
    {255, 290}, {273, 272}, {290, 255}, {303, 234}, {312, 211}, {318, 187}, {320, 162}, {318, 137},
    {312, 113}, {303, 90},  {290, 69},  {274, 47},  {255, 34},  {234, 22},  {211, 12},  {187, 6}};

}  // namespace

SlotMachineDialog::SlotMachineDialog(Board* owner, PhysObj* spinBall, PhysObj* spinPeg)
    : GlintDialog(kId, true, "Lucky Spin!", "", "", 0), board(owner), ball(spinBall), peg(spinPeg) {
    Image* spinner = SkinImage("IMAGE_SPIN_SPINNER");
    if (spinner) SetBounds(mX, mY, spinner->GetWidth(), spinner->GetHeight());
    // The power is chosen before the spin, so its picture can be on the wheel from the start.
    powerPicture = PowerPictureCell(board ? board->logicMgr->ChooseSpinPower() : 0);
    const int degrees = RandomInt() % 360;
    // Up to 99 ticks at full speed before the slowing begins, so the start angle alone does not
    // settle the result.
    const int coast = RandomInt() % M(100) + M(0);
    StartSpin(degrees, coast);
}

SlotMachineDialog::~SlotMachineDialog() = default;

void SlotMachineDialog::StartSpin(int angleDegrees, int coastTicks) {
    stopCounter = sector = notch = tickPhase = 0;
    angle = float(angleDegrees) * kDegree;
    speed = M(0.15f);
    coastCountdown = coastTicks;
    for (int& timer : lightTimers) timer = 0;
    startPause = M(40);
    // UpdateLights reads the angle and stopCounter, so both are set before it is called.
    UpdateLights();
}

// The order must match the fields in Paint, which are picked by the same sector number.
int SlotMachineDialog::SectorPrize(int s) {
    static const int kPrizes[4] = {LogicMgr::kSpinTripler, LogicMgr::kSpinMagicHat,
                                   LogicMgr::kSpinRandomPower, LogicMgr::kSpinExtraBall};
    return kPrizes[s & 3];
}

int SlotMachineDialog::PowerPictureCell(int kind) {
    switch (kind) {
        case 2:
            return 4;
        case 3:
            return 1;
        case 4:
            return 2;
        case 5:
            return 3;
        case 6:
            return 5;
        case 7:
            return 8;
        case 9:
            return 6;
        case 12:
            return 7;
        default:
            return 0;
    }
}

void SlotMachineDialog::UpdateLights() {
    const float bounds[4] = {float(M(45)) * kDegree, float(M(135)) * kDegree, float(M(225)) * kDegree,
                             float(M(315)) * kDegree};
    // Sector 0 lies on both sides of angle 0. An angle of 100 degrees gives sector 1, while 330
    // lies past the last bound, stays at 4 and wraps to 0.
    sector = 4;
    for (int i = 0; i < 4; ++i) {
        if (angle < bounds[i]) {
            sector = i;
            break;
        }
    }
    sector %= 4;
    if (stopCounter == 0) {
        // 6.3661976 is 40 lights over a full turn in radians, 9 degrees a light. The added 5
        // degrees round to about the nearest light: 90 degrees gives 95 / 9, notch 10.
        notch = int((angle - float(M(-5)) * kDegree) * 6.3661976f) % kLights;
        if (notch < 0) notch += kLights;
        lightTimers[notch] = M(30);
        return;
    }
    for (int& timer : lightTimers) timer = 0;
    if ((stopCounter / 20) % 2 == 1) {
        // The eleven lights around the winning sector, both borders included, blink in turns of 20
        // ticks. Sector 0 runs from -5 to 5, which wraps to 35 through 39 and 0 through 5.
        for (int i = 10 * sector - 5; i <= 10 * sector + 5; ++i) lightTimers[(i + kLights) % kLights] = M(30);
    }
}

void SlotMachineDialog::SpinStep() {
    // Taken before UpdateLights overwrites notch, so that a step onto a new light can be told from
    // staying on one.
    const int previous = notch;
    const bool paused = startPause > 0;
    if (paused) {
        --startPause;
        angle -= M(0.0f);
    } else {
        // The angle falls, so the pointer runs clockwise and the notches count down.
        angle -= speed;
    }
    UpdateLights();
    if (angle > kTwoPi) angle -= kTwoPi;
    if (angle < 0) angle += kTwoPi;
    if (paused) return;
    if (coastCountdown > 0) --coastCountdown;
    const int n = notch;
    // Lights 5, 15, 25 and 35 leave the speed alone, so the pointer is carried on past them.
    if ((n - 5) % 10 == 0) {
        // The border lights: the pointer never rests on one.
    } else if ((n + 4) % 10 == 0 && n != previous) {
        GameServices* services = GetGameServices();
        const int id = services ? services->SoundId("SOUND_DING") : -1;
        if (id >= 0 && board) board->soundMgr->PlaySound(id, 1);
        tickPhase = (tickPhase + 1) % 4;
        if (coastCountdown == 0) speed -= M(0.0016f);
    } else if (coastCountdown == 0) {
        speed -= M(0.0008f);
    }
    // The prize is given once: stopCounter leaves 0 here, and both callers of SpinStep run it only
    // while it is 0.
    if (speed <= 0) {
        if (board) board->logicMgr->ApplySpinPrize(SectorPrize(sector));
        speed = 0;
        stopCounter = 1;
    }
}

void SlotMachineDialog::Tick() {
    GlintDialog::Tick();
    if (hasFocus && !hasFocus()) return;
    Invalidate();
    // Fading comes before the step, so the light under the pointer is back at its full 30 when
    // painted and those behind it form a fading trail.
    for (int& timer : lightTimers)
        if (timer > 0) --timer;
    if (stopCounter == 0) {
        SpinStep();
        return;
    }
    ++stopCounter;
    if (stopCounter == 120) {
        mSlideTarget = 600;
        mSlideDirection = 1;
    }
    UpdateLights();
    // Finish closes this dialog, so it stays the last thing done in the tick.
    if (stopCounter == 141) Finish();
}

void SlotMachineDialog::Finish() {
    if (!board) return;
    board->SetPaused(false);
    if (ball && peg) {
        // The kind is checked before the cast; a PhysObj that is no ball is passed on as null.
        Ball* spinBall = ball->shapeKind == PhysObj::kShapeBall ? static_cast<Ball*>(ball.Get()) : nullptr;
        board->logicMgr->ApplyLuckySpin(spinBall, peg.Get());
    }
    board->host->KillDialog(kId);
}

void SlotMachineDialog::OnMouseDown(int, int, int) {
    if (M(0) != 0) {
        speed = 0;
        startPause = 0;
        // Quarter turns fall in the middle of the sectors: 2 gives 180 degrees, sector 2.
        angle = float(M(2)) * kPi / 2;
    }
    // A fixed result (speed 0) stops on the next tick.
    while (stopCounter == 0 && speed > 0) SpinStep();
    // Only Tick fades the lights, so the steps run in one go leave each light they passed at full
    // brightness until cleared here.
    for (int& timer : lightTimers) timer = 0;
}

int SlotMachineDialog::HeightForWidth(int) {
    return M(300);
}

void SlotMachineDialog::Paint(Graphics* g) {
    Image* spinner = SkinImage("IMAGE_SPIN_SPINNER");
    if (spinner) g->DrawImage(spinner, 0, 0);
    // The field is dark during the starting pause, lit while the pointer moves, and then blinks in
    // step with the rim lights.
    const bool lit = (startPause <= 0 && stopCounter == 0) || (stopCounter / 20) % 2 == 1;
    if (lit) {
        struct Field {
            const char* image;
            int x, y;
        };
        const Field fields[4] = {{"IMAGE_SPIN_TRIPLEON", M(75), M(19)},
                                 {"IMAGE_SPIN_HATON", M(19), M(76)},
                                 {"IMAGE_SPIN_RANDOMON", M(72), M(212)},
                                 {"IMAGE_SPIN_EXTRAON", M(206), M(76)}};
        if (Image* on = SkinImage(fields[sector].image)) g->DrawImage(on, fields[sector].x, fields[sector].y);
    }
    Image* text = SkinImage(lit && sector == 2 ? "IMAGE_SPIN_RANDOMTEXTON" : "IMAGE_SPIN_RANDOMTEXT");
    if (text) g->DrawImageCellIndex(text, M(95), M(240), powerPicture);

    Image* rim = SkinImage("IMAGE_SPIN_RIMLIGHT");
    Image* border = SkinImage("IMAGE_SPIN_RIMLIGHT2");
    g->SetTintImages(true);
    for (int i = 0; i < kLights; ++i) {
        if (lightTimers[i] <= 0) continue;
        g->SetColor(Color::ColorRGBA(255, 255, 255, std::min(255, lightTimers[i] * 255 / M(30))));
        const int x = kLightPositions[i][0], y = kLightPositions[i][1];
        // The border lights have a picture of their own with two cells, mirrored for 25 and 35 to
        // serve all four corners.
        if (i % 10 == 5) {
            if (!border) continue;
            const Rect cell = border->GetCellRect(i == 15 || i == 25 ? 1 : 0);
            g->DrawImageRegionFlipped(border, x, y, cell, i == 25 || i == 35);
        } else if (rim) {
            g->DrawImage(rim, x, y);
        }
    }
    // Tinting ends before the arrow is drawn, or the arrow would take on the alpha of the last
    // light.
    g->SetTintImages(false);
    if (Image* arrow = SkinImage("IMAGE_SPIN_ARROW"))
        g->DrawImageRotatedFloat(arrow, float(M(130)), float(M(91)), double(angle), M(44.0f), M(84.0f));
}

}  // namespace Tovi
