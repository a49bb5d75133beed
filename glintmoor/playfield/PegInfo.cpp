/*
 * Keeps a peg's state in a few counters and turns them into pictures. SetLit, AddHit, SetAnimation
 * and StartFlash set the counters, Update moves them on, and the draw methods read them without
 * advancing them. StateCell turns the type and the lit flag into the image cell shared by round
 * and brick drawing, and both draw the flash by raising lit for one extra draw. Sync leaves out
 * counters at 0, so reading has to clear them first.
 */
#include "glintmoor/playfield/PegInfo.h"

#include "glintmoor/playfield/BlendedImage.h"
#include "glintmoor/playfield/Brick.h"
#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/PhysObj.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

// Tint, colour and mode of a context, put back when the scope ends.
class TintScope {
public:
    // The old state is read in the initialiser list, before the body changes it; reading it later
    // would save the new tint and mode.
    TintScope(Graphics& g, const Color& color, DrawMode mode)
        : mG(g), mColor(g.GetColor()), mMode(g.GetDrawMode()), mTint(g.GetTintImages()) {
        g.SetTintImages(true);
        g.SetColor(color);
        g.SetDrawMode(mode);
    }
    ~TintScope() {
        mG.SetDrawMode(mMode);
        mG.SetColor(mColor);
        mG.SetTintImages(mTint);
    }
    TintScope(const TintScope&) = delete;
    TintScope& operator=(const TintScope&) = delete;

private:
    Graphics& mG;
    Color mColor;
    DrawMode mMode;
    bool mTint;
};

// The flash overlay's white: base alpha plus range times the paused triangle wave.
Color FlashColor(int32_t timer, int32_t ramp, int32_t pause, int32_t base, int32_t range) {
    // With base 0 and range 200, a wave value of 0.5 gives alpha 100.
    const int32_t alpha = base + int32_t(float(range) * PausedTriangleWave(timer, ramp, pause));
    return Color::ColorRGBA(255, 255, 255, alpha);
}

}  // namespace

PegInfo::~PegInfo() = default;

int32_t PegInfo::StateCell() const {
    if (!IsDrawableType(pegType)) return -1;
    return lit ? pegType + 3 : pegType - 1;
}

void PegInfo::SetLit(bool on) {
    lit = on;
    // Starts at 1 because Update and UpdateIsIdle take 0 as not running. Hits and animation are
    // left alone.
    litTime = on ? 1 : 0;
    // The owner's update counts the lit time from now on.
    if (on) PhysObj::NoteWake();
}

void PegInfo::AddHit() {
    // The cap keeps later hits from disturbing a crumbling peg, whose count Update runs on from 3
    // as a timer.
    if (hitCount < 3) ++hitCount;
}

void PegInfo::SetAnimation(int32_t kind) {
    animKind = kind;
    animTimer = 1;
    PhysObj::NoteWake();
}

void PegInfo::StartFlash(int32_t cycles) {
    // The flash counts down, unlike a pulse, so its start value holds the whole length: 2 cycles
    // of 50 give 99, and the 99th Update ends it. With 0 cycles the timer is -1 and the next
    // Update clears it.
    animTimer = cycles * M(50) - 1;
    animKind = kFlash;
    PhysObj::NoteWake();
}

void PegInfo::ClearAnimation() {
    litTime = hitCount = animTimer = animKind = 0;
}

bool PegInfo::UpdateIsIdle() const {
    // hitCount needs no test: the crumble count moves only while litTime is nonzero.
    return litTime == 0 && animTimer == 0;
}

void PegInfo::Update(PhysObj& owner) {
    if (litTime != 0) {
        ++litTime;
        // The crumble timer runs only while the peg stays lit.
        if (crumble && hitCount >= 3 && hitCount < kCrumbleEnd) {
            // Going from 3 to 100 takes 97 updates. The count then stays at 100, so the range test
            // above fails and the owner is switched off once.
            if (++hitCount == kCrumbleEnd) owner.SetCollidableAndVisible(false);
        }
    }
    if (animTimer != 0) {
        if (animKind == kFlash) {
            // The end of a flash clears the kind too. A finished pulse keeps its kind, which draws
            // nothing while the timer is 0.
            if (--animTimer <= 0) animTimer = animKind = 0;
        } else if (++animTimer > 100) {
            animTimer = 0;
        }
    }
}

void PegInfo::DrawEffects(Graphics& g, PhysObj& owner) {
    const PointF centre = owner.Centre();
    if (litTime != 0 && flower) {
        const int32_t a = M(80), b = M(20);
        Image* image = ServicesImage<"IMAGE_FLOWER">();
        if (litTime < a + b && image) {
            // The flower pops up and settles: scale 1.25 at lit time 5, 2 at 10, 1.5 at 15 and 1
            // from 20 on.
            float scale = 1;
            if (litTime < 10)
                scale = float(litTime) * 0.15f + 0.5f;
            else if (litTime < 20)
                scale = float(20 - litTime) * 0.1f + 1;
            // Fades out over the last b updates.
            const int32_t alpha = litTime > a && b > 0 ? (a + b - litTime) * 255 / b : 255;
            // With a at 80 and b at 20, lit time 90 gives alpha 10 * 255 / 20 = 127.
            TintScope tint(g, Color::ColorRGBA(255, 255, 255, alpha), g.GetDrawMode());
            // Until the fade starts the image is drawn untinted. The scope has already saved the
            // caller's flag, so it still restores the right one.
            if (!(litTime > a)) g.SetTintImages(false);
            if (scale != 1) {
                SpriteTransform transform;
                transform.Scale(scale, scale);
                g.DrawImageTransformedFloat(image, transform, centre.mX, centre.mY);
            } else {
                g.DrawImage(image, int32_t(centre.mX - float(image->GetWidth()) / 2),
                            int32_t(centre.mY - float(image->GetHeight()) / 2));
            }
        }
    }
    // The pulse does not depend on lit. The flash is left out here because DrawRoundPeg and
    // DrawBrickPeg lay it over the peg.
    if (animTimer != 0 && animKind < kFlash) DrawPulse(g, pegType, centre.mX, centre.mY, animTimer, animKind);
}

void PegInfo::DrawPulse(Graphics& g, int32_t type, float x, float y, int32_t timer, int32_t kind) {
    if (!IsDrawableType(type)) return;
    static const char* const kImages[4] = {"IMAGE_PULSE_NORMAL", "IMAGE_PULSE_GOAL", "IMAGE_PULSE_SCORE",
                                           "IMAGE_PULSE_POWERUP"};
    const char* name = kImages[type - 1];
    if (type == kScore && kind >= 1) name = "IMAGE_PULSE2_SCORE";
    if (type == kPowerUp && kind >= 1) name = "IMAGE_PULSE2_POWERUP";
    Image* image = ServicesImage(name);
    if (!image || image->mRows <= 0) return;
    const int32_t colours[4] = {M(0xFFFFFF), M(0xFFFFFF), M(0xFFFFFF), M(0xFFFFFF)};
    int32_t frame;
    // An image with its own cell timing stops once the timer passes its total. Otherwise a frame
    // lasts two updates: timers 6 and 7 both show frame 3.
    if (image->mCellTiming) {
        if (timer > image->mCellTiming->mTotal) return;
        frame = image->GetAnimCellForTime(timer);
    } else {
        frame = timer / 2;
        if (frame >= image->mRows) return;
    }
    // Kind 2 runs the strip backwards: with 10 rows, frame 0 becomes 9.
    if (kind == 2) frame = image->mRows - frame - 1;
    TintScope tint(g, Color::ColorFromRGBAndAlpha(uint32_t(colours[type - 1]), 255), DRAW_ADDITIVE);
    g.DrawImageCellIndex(image, int32_t(x) - image->GetWidth() / 2, int32_t(y) - image->GetCellHeight() / 2,
                         frame);
}

void PegInfo::DrawRoundPeg(Graphics& g, PhysObj& ball, float radius) {
    const int32_t cell = StateCell();
    GameServices* services = GetGameServices();
    PlayFieldImages* images = services ? services->GetPlayFieldImages() : nullptr;
    if (cell < 0 || !images) return;
    // The prepared copies are cut from the peg strip of the current look (normal or colour-blind).
    BlendedImage* blended = images->mPegBlendedImages[cell].get();
    if (!blended || !blended->GetSource()) return;
    Image* strip = blended->GetSource();
    const Rect& whole = blended->GetSourceRect();
    // The cell without its one-pixel border. Drawn at (left, top), its pixels land where the whole
    // cell puts them from (left - 1, top - 1).
    const Rect trimmed(whole.mX + 1, whole.mY + 1, whole.mWidth - 2, whole.mHeight - 2);
    const PointF centre = ball.Centre();
    const float left = centre.mX - radius, top = centre.mY - radius;
    // Every way below draws the cell (or its prepared copy, as large) at (left - 1, top - 1) or
    // within it.
    if (!g.Reaches(left - 1, top - 1, left - 1 + float(whole.mWidth), top - 1 + float(whole.mHeight))) return;
    // A peg with a mover can stand between pixels, so it is placed at float coordinates; one
    // without is placed at whole pixels.
    if (ball.mover) {
        if (g.mIs3D)
            g.DrawImageRegionFloat(strip, left - 1, top - 1, whole);
        else
            blended->Draw(g, left - 1, top - 1);
    } else {
        g.DrawImageRegion(strip, int32_t(left), int32_t(top), trimmed);
    }
    if (animKind == kFlash && animTimer != 0 && !lit) {
        TintScope tint(g, FlashColor(animTimer, M(20), M(10), M(0), M(200)), DRAW_ADDITIVE);
        // Raised directly, since SetLit would restart litTime. StateCell now picks the lit cell,
        // and the !lit test above fails in the nested call, so the recursion goes one level deep.
        lit = true;
        DrawRoundPeg(g, ball, radius);
        lit = false;
    }
}

void PegInfo::DrawBrickPeg(Graphics& g, Brick& brick) {
    if (!IsDrawableType(pegType)) return;
    const int32_t view = GetPlayFieldState().shapeViewMode;
    // Mode 2 draws neither image nor shape here, mode 1 draws both, and other modes draw the image
    // alone.
    if (view != 2) {
        brick.DrawStateImage(g, StateCell());
        if (animKind == kFlash && animTimer != 0 && !lit) {
            TintScope tint(g, FlashColor(animTimer, M(20), M(10), M(0), M(200)), DRAW_ADDITIVE);
            lit = true;
            brick.DrawStateImage(g, StateCell());
            lit = false;
        }
    }
    if (view == 1) brick.DrawShape(g, 0, 0xFFFFFF);
}

void PegInfo::DrawHitGlow(Graphics& g, PhysObj& owner) {
    if (!owner.visible || !lit || !IsDrawableType(pegType)) return;
    // While this tuning value is 0, lit normal pegs get no glow.
    if (pegType == kNormal && M(0) == 0) return;
    const DrawMode mode = g.GetDrawMode();
    const Color color = g.GetColor();
    const bool tint = g.GetTintImages();
    // The state is put back by hand at the end, so a return added in between must restore it too.
    g.SetDrawMode(DRAW_ADDITIVE);
    g.SetTintImages(true);
    Brick* brick = owner.TypeCode() == 6 ? dynamic_cast<Brick*>(&owner) : nullptr;
    if (brick) {
        if (M(1) != 0) {
            const int32_t colours[4] = {M(0x0000FF), M(0xFF8800), M(0xFF00FF), M(0x00FF00)};
            g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(colours[pegType - 1]), 255));
            if (M(0) != 0) {
                g.SetDrawMode(DRAW_NORMAL);
                g.SetTintImages(false);
            }
            const int32_t cell = StateCell();
            brick->BuildImage(Brick::kGlowSlot);
            brick->BuildImage(cell);
            const Image* glow = brick->SlotImage(Brick::kGlowSlot);
            const Image* plain = brick->SlotImage(cell);
            if (glow && plain && plain->GetWidth() > 3) {
                // The glow is the outline at a larger size: its offset from the pivot grows alike.
                const float factor = float(glow->GetWidth() - 3) / float(plain->GetWidth() - 3);
                // With widths of 43 and 33 the factor is 40 / 30, so an offset of 6 becomes 8. The
                // brick's own offsets are replaced just for this draw; left changed, they would
                // grow again at the next one.
                const float dx = brick->imageDx, dy = brick->imageDy;
                brick->imageDx = dx * factor;
                brick->imageDy = dy * factor;
                brick->DrawStateImage(g, Brick::kGlowSlot);
                brick->imageDx = dx;
                brick->imageDy = dy;
            }
        }
    } else if (M(1) != 0) {
        const int32_t colours[4] = {M(0x0000FF), M(0xFF8800), M(0xFF55FF), M(0x00FF00)};
        const int32_t alphas[4] = {M(159), M(127), M(159), M(159)};
        g.SetColor(Color::ColorFromRGBAndAlpha(uint32_t(colours[pegType - 1]), alphas[pegType - 1]));
        if (Image* image = ServicesImage<"IMAGE_PEGGLOW">()) {
            const PointF centre = owner.Centre();
            const float x = centre.mX - float(image->GetWidth()) / 2;
            const float y = centre.mY - float(image->GetHeight()) / 2;
            if (g.mIs3D || owner.smoothMotion)
                g.DrawImageFloat(image, x, y);
            else
                g.DrawImage(image, int32_t(x), int32_t(y));
        }
    }
    g.SetDrawMode(mode);
    g.SetColor(color);
    g.SetTintImages(tint);
}

void PegInfo::Sync(SyncStream& stream) {
    if (stream.IsReading()) {
        // Counters at 0 are absent from the stream, so without this a reused object would keep its
        // old ones.
        litTime = hitCount = animTimer = animKind = 0;
        PhysObj::NoteWake();
    }
    // When writing, these say which values follow; when reading, the bits below overwrite them.
    bool hasLitTime = litTime != 0, hasTimer = animTimer != 0, hasKind = animKind != 0,
         hasHits = hitCount != 0;
    stream.SyncUInt8(pegType);
    stream.SyncBit(lit);
    stream.SyncBit(variable);
    stream.SyncBit(hasLitTime);
    stream.SyncBit(crumble);
    stream.SyncBit(hasTimer);
    stream.SyncBit(hasKind);
    stream.SyncBit(flower);
    stream.SyncBit(hasHits);
    stream.SyncEndBits();
    if (hasLitTime) stream.SyncInt32(litTime);
    if (hasTimer) stream.SyncInt32(animTimer);
    if (hasKind) stream.SyncUInt8(animKind);
    if (hasHits) stream.SyncUInt8(hitCount);
}

bool PegInfo::ExchangeProperty(const std::string& key, int) {
    // The type is stored in a byte.
    if (key == "peg_type") return ExchangeIntClamped(pegType, 0, 255);
    if (key == "peg_variable") return ExchangeBool(variable);
    if (key == "peg_crumble") return ExchangeBool(crumble);
    return false;
}

}  // namespace Tovi
