/*
 * Keeps an area by its centre and size, derives its edges from them, and draws it with images or
 * as a plain shape. Size changes go through SetSize, which recomputes the edges, while moves go
 * through MoveBy, which shifts the centre along with the base object. A countdown drives the
 * flashing: Update lowers it, UpdateIsIdle reports work until it is zero, and the drawing picks
 * the bright half with InFlashPhase. Sync leaves out fields that are zero and takes the position
 * from the mover when there is one.
 */
#include "glintmoor/playfield/Hole.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/Mover.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/DrawShadowedText.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

Hole::Hole() {
    shapeKind = kShapeHole;
    SetSize(100, 20);
}

Hole::~Hole() = default;

int32_t Hole::TypeCode() const {
    return 8;
}

void Hole::UpdateBounds() {
    const float hw = float(width) / 2, hh = float(height) / 2;
    // Announced before the edges are written, while they still hold the old box.
    BoundsChanging();
    x1 = centreX - hw;
    x2 = centreX + hw;
    y1 = centreY - hh;
    y2 = centreY + hh;
}

// Takes the size as given: Sync and ExchangeProperty clamp it to 1 to 100000 before they call
// this.
void Hole::SetSize(int32_t w, int32_t h) {
    width = w;
    height = h;
    UpdateBounds();
}

void Hole::MoveTo(float x, float y) {
    MoveBy(x - centreX, y - centreY);
}

void Hole::MoveBy(float dx, float dy) {
    centreX += dx;
    centreY += dy;
    PhysObj::MoveBy(dx, dy);
}

void Hole::SetVelocity(float velocityX, float velocityY) {
    vx = velocityX;
    vy = velocityY;
}

void Hole::Update() {
    PhysObj::Update();
    if (flashCountdown != 0) --flashCountdown;
}

// The countdown has to be part of this test, or a hole at rest could be skipped in mid-flash and
// stay lit.
bool Hole::UpdateIsIdle() const {
    return flashCountdown == 0 && PhysObj::UpdateIsIdle();
}

bool Hole::RestsAt(float x, float y, float) const {
    // What the update's move to (x, y) and its velocity of a mover standing still would write.
    const float dx = x - centreX, dy = y - centreY;
    // The sums are compared rather than x and y themselves, because MoveBy stores centreX + dx,
    // which float rounding can make differ from x. This test has to follow any change to MoveTo,
    // MoveBy or SetVelocity.
    return Unchanged(centreX, centreX + dx) && Unchanged(centreY, centreY + dy) && BoundsUnchangedBy(dx, dy) &&
           Unchanged(vx, x - x) && Unchanged(vy, y - y);
}

float Hole::X() const {
    return centreX;
}

float Hole::Y() const {
    return centreY;
}

bool Hole::Contains(float bx, float by) const {
    const float hw = float(width) / 2, hh = float(height) / 2;
    // Written as a negated test so that a NaN coordinate counts as outside.
    if (!(centreX - hw <= bx && bx <= centreX + hw && centreY - hh <= by && by <= centreY + hh)) return false;
    if (!circular) return true;
    const float dx = bx - centreX, dy = by - centreY;
    // In a circular hole of 100 by 20, a point 40 right and 8 below the centre gives 0.64 + 0.64 =
    // 1.28 and is outside, though the box holds it; 30 and 6 give 0.72, inside.
    return dx * dx / (hw * hw) + dy * dy / (hh * hh) <= 1;
}

bool Hole::InFlashPhase(int32_t period) const {
    // With a period of 15, counts 60 to 74 are bright, 45 to 59 dark, and the last 14 to 1 bright
    // again. Zero would also divide to an even number, hence the separate test.
    return flashCountdown > 0 && (flashCountdown / period) % 2 == 0;
}

const char* Hole::BonusLabelName(int32_t value) {
    switch (value) {
        case 5000:
            return "IMAGE_BONUS5000";
        case 25000:
            return "IMAGE_BONUS25000";
        case 50000:
            return "IMAGE_BONUS50000";
        case 100000:
            return "IMAGE_BONUS100000";
        default:
            // Also the label for 10000 itself and for scores without a label of their own.
            return "IMAGE_BONUS10000";
    }
}

float Hole::LabelLift() const {
    return float(subId == 1 || subId == 5   ? M(20)
                 : subId == 2 || subId == 4 ? M(20)
                 : subId == 3               ? M(25)
                                            : 0);
}

float Hole::HaloTop() const {
    // With the values written here, a hole at height 500 in place 3 has its halo top at 500 - 25 -
    // 40 = 435 and its label top at 450.
    return centreY - LabelLift() - float(M(40));
}

float Hole::LabelTop() const {
    return centreY - LabelLift() - float(M(25));
}

void Hole::DrawSelection(Graphics& g) {
    g.DrawRect(int32_t(x1) - 3, int32_t(y1) - 3, int32_t(x2 - x1) + 6, int32_t(y2 - y1) + 6);
    if (linked) g.DrawLine(int32_t(centreX), int32_t(centreY), int32_t(linked->X()), int32_t(linked->Y()));
}

void Hole::DrawShape(Graphics& g, uint32_t fill, uint32_t outline) {
    if (InFlashPhase(M(15))) std::swap(fill, outline);
    const Color colour = g.GetColor();
    const int32_t cx = int32_t(centreX), cy = int32_t(centreY);
    if (circular) {
        Image* circle = ServicesImage<"IMAGE_CIRCLE">();
        const float hw = float(width) / 2, hh = float(height) / 2;
        g.SetColor(Color::ColorRGBA(0, 0, 0, 255));
        // The layers are painted from the largest to the smallest, each leaving a rim of the one
        // before: black, then outline, then fill.
        DrawTintedImageStretched(g, float(cx), float(cy), hw + 1, hh + 1, circle);
        g.SetColor(Color::ColorFromARGB(outline | 0xFF000000u));
        DrawTintedImageStretched(g, float(cx), float(cy), hw, hh, circle);
        g.SetColor(Color::ColorFromARGB(fill | 0xFF000000u));
        DrawTintedImageStretched(g, float(cx), float(cy), hw - 3, hh - 3, circle);
    } else {
        const int32_t left = cx - width / 2, top = cy - height / 2;
        g.SetColor(Color::ColorFromARGB(fill | 0xFF000000u));
        g.FillRect(left, top, width, height);
        g.SetColor(Color::ColorFromARGB(outline | 0xFF000000u));
        // Three nested frames make a border that grows inwards: for 100 by 20 the innermost is 96
        // by 16, two pixels in. They come after the fill, which would cover them.
        for (int32_t i = 0; i < 3; ++i) g.DrawRect(left + i, top + i, width - 2 * i, height - 2 * i);
        g.SetColor(Color::ColorRGBA(0, 0, 0, 255));
        g.DrawRect(left - 1, top - 1, width + 2, height + 2);
    }
    Font* font = ServicesFont<"FONT_PLAIN">();
    if (score > 0 && font) {
        const std::string text = std::to_string(score);
        g.SetFont(font);
        g.SetColor(Color::ColorFromARGB(outline | 0xFF000000u));
        DrawShadowedText(&g, text, cx - font->MeasureText(text) / 2, cy + font->GetAscent() / 2, 0xFF000000u,
                         2);
    }
    g.SetColor(colour);
}

void Hole::Draw(Graphics& g) {
    const PlayFieldState& state = GetPlayFieldState();
    if (!image || state.shapeViewMode == 2) {
        DrawShape(g, uint32_t(solidColor), uint32_t(outlineColor));
        return;
    }
    std::string label;
    if (IsBonusHole()) {
        label = BonusLabelName(score);
        // Halo and label are drawn before the hole's own image, so that image covers them where
        // they overlap.
        if (Image* halo = ServicesImage<"IMAGE_BONUSHALO">())
            g.DrawImage(halo, int32_t(centreX - float(halo->GetWidth()) / 2), int32_t(HaloTop()));
        if (Image* text = ServicesImage(label))
            g.DrawImage(text, int32_t(centreX - float(text->GetWidth()) / 2), int32_t(LabelTop()));
    }
    DrawOwnImage(g, centreX, centreY, 0, g.mIs3D, false);
    if (state.shapeViewMode == 1) DrawShape(g, 0, 0xFFFFFF);
    // The glow lasts for the whole countdown, the lit label only for its bright halves. Both are
    // added onto what is already drawn, so they come last, and the draw mode, tint and colour are
    // put back afterwards.
    if (IsBonusHole() && flashCountdown > 0) {
        const DrawMode mode = g.GetDrawMode();
        const Color colour = g.GetColor();
        const bool tint = g.GetTintImages();
        g.SetDrawMode(DRAW_ADDITIVE);
        g.SetTintImages(true);
        g.SetColor(Color::ColorFromARGB(0xFF000000u | uint32_t(M(0xFFFFFF))));
        if (Image* glow = ServicesImage<"IMAGE_BONUSGLOW">())
            g.DrawImage(glow, int32_t(centreX - float(glow->GetWidth()) / 2),
                        int32_t(centreY - float(M(55))));
        if (InFlashPhase(M(15))) {
            if (Image* light = ServicesImage(label + "LIGHT")) {
                g.SetColor(Color::ColorFromARGB(0xFF000000u | uint32_t(M(0x808080))));
                g.DrawImage(light, int32_t(centreX - float(light->GetWidth()) / 2),
                            int32_t(centreY - LabelLift() - float(M(40))));
            }
        }
        g.SetTintImages(tint);
        g.SetColor(colour);
        g.SetDrawMode(mode);
    }
}

void Hole::Sync(SyncStream& stream) {
    PhysObj::Sync(stream);
    const bool reading = stream.IsReading();
    if (reading) {
        // Fields whose bit is clear are not in the stream, so they need their zero before reading,
        // or old values would survive.
        flashCountdown = score = outDelay = 0;
        linked.Reset();
    }
    bool hasFlash = flashCountdown != 0, hasPosition = !mover, hasScore = score != 0, hasLink = bool(linked);
    bool hasOutDelay = outDelay != 0, hasVelocity = vx != 0 || vy != 0;
    // The order of these bits is part of the file format. When reading, each flag computed above
    // is replaced by the stored one.
    for (bool* bit : {&circular, &hasFlash, &hasPosition, &hasScore, &hasLink, &hasOutDelay, &hasVelocity})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    stream.SyncInt32(width);
    stream.SyncInt32(height);
    if (hasFlash) stream.SyncUInt16(flashCountdown);
    if (hasScore) stream.SyncInt32(score);
    if (hasOutDelay) stream.SyncInt32(outDelay);
    if (hasLink) SyncObjectRef(stream, linked);
    if (hasPosition) {
        SyncFiniteFloat(stream, centreX);
        SyncFiniteFloat(stream, centreY);
    } else if (reading) {
        // No stored position means that the mover supplies it; without a mover the data is
        // damaged.
        if (!mover) throw DataReaderException();
        centreX = mover->x;
        centreY = mover->y;
    }
    if (hasVelocity) {
        SyncFiniteFloat(stream, vx);
        SyncFiniteFloat(stream, vy);
    } else if (reading) {
        vx = vy = 0;
    }
    // Comes last because the edges need the centre read above. A stored width of 0 becomes 1.
    if (reading) SetSize(ClampInt(width, 1, 100000), ClampInt(height, 1, 100000));
}

bool Hole::ExchangeProperty(const std::string& key, int mode) {
    if (PhysObj::ExchangeProperty(key, mode)) return true;
    if (key == "poly_width" || key == "poly_height") {
        int32_t w = width, h = height;
        // The exchange works on copies, and only setting applies them, through SetSize, so that
        // the edges follow the new size.
        ExchangeIntClamped(key == "poly_width" ? w : h, 1, 100000);
        if (mode == kSetMode) SetSize(w, h);
        return true;
    }
    if (key == "hole_circular") return ExchangeBool(circular);
    if (key == "hole_score") return ExchangeInt(score);
    if (key == "hole_outdelay") return ExchangeInt(outDelay);
    return false;
}

void Hole::ReleaseLinks() {
    // Two holes linked to each other hold counted references in a ring, which would keep both
    // alive unless one is dropped.
    linked.Reset();
}

}  // namespace Tovi
