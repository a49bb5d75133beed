/*
 * Shapes a polygon as a piece of a ring or as a bar, paints pictures to fit it and joins it end to
 * end with others. BuildShape turns the shape values into points around the pivot and notes the
 * index of each corner; BuildImage stretches a cell picture between the two long sides and keeps
 * the result in a slot until the shape changes. The setters store a value and go through
 * RebuildJoined, which holds a joined end still by way of KeepEndAndBuild. Corners 0 and 1 are the
 * inner and outer points of the A- end, 2 and 3 those of the A+ end, and the joining code relies
 * on that order.
 */
#include "glintmoor/playfield/Brick.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "glintmoor/playfield/GameServices.h"
#include "glintmoor/playfield/GlintCommon.h"
#include "glintmoor/playfield/PegInfo.h"
#include "glintmoor/playfield/PlayFieldImages.h"
#include "glintmoor/playfield/PlayFieldState.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/DataReaderException.h"
#include "tovi/core/MathUtil.h"
#include "tovi/core/SyncStream.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"

namespace Tovi {

namespace {

constexpr float kDegrees = 3.14159265f / 180.0f;

// The point at angle a (radians) and distance r from the circle centre; y grows downward.
Vector2 OnCircle(float r, float a) {
    return Vector2(r * std::cos(a), -r * std::sin(a));
}

float SquaredLength(const Vector2& v) {
    return v.Dot(v);
}

// Two nearly level or upright points are made exactly so.
void SnapStraight(Vector2& first, const Vector2& second) {
    // Moves the first point alone: x values of 50.004 and 50 both become 50. This removes the
    // small slant that sine and cosine rounding leaves in a straight side.
    if (std::fabs(first.x - second.x) < 0.01f)
        first.x = second.x;
    else if (std::fabs(first.y - second.y) < 0.01f)
        first.y = second.y;
}

PlayFieldImages* GetImages() {
    GameServices* services = GetGameServices();
    return services ? services->GetPlayFieldImages() : nullptr;
}

}  // namespace

Brick::Brick() = default;

Brick::~Brick() {
    ReleaseSlots();
}

int32_t Brick::TypeCode() const {
    return 6;
}

// image and the blended copies borrow the slots' pictures, so both let go before the picture is
// freed.
void Brick::ReleaseSlots() {
    for (int32_t i = 0; i < kSlots; ++i) {
        if (image == slots[i].get()) image = nullptr;
        blended[i].SetSource(nullptr, Rect());
        slots[i].reset();
    }
}

MemoryImage* Brick::SlotImage(int32_t slot) const {
    return slot >= 0 && slot < kSlots ? slots[slot].get() : nullptr;
}

// Goes around the outline once: the inner side from A+ to A-, then the outer side back from A- to
// A+, then the first point again. The old pictures are dropped first, as they show the former
// shape.
void Brick::BuildShape() {
    ReleaseSlots();
    const int32_t n = ClampInt(subdivisions, 0, kMaxSubdivisions);
    // Type 0 has both sides curved, 1 and 2 a straight inner side, 3 and 4 a straight outer side,
    // and 5, the bar, has two straight ones.
    const bool innerCurved = brickType != 1 && brickType != 2 && brickType != 5;
    const bool outerCurved = brickType != 3 && brickType != 4 && brickType != 5;
    if (brickType == 5 && radius > kMaxBarRadius) radius = kMaxBarRadius;
    const float r = radius, t = thickness;
    // The ends lie half the span to either side of the rotation: 90 with a span of 30 gives 105
    // and 75 degrees.
    const float aPlus = (brickRotation + spanAngle / 2) * kDegrees;
    const float aMinus = (brickRotation - spanAngle / 2) * kDegrees;
    const float rot = brickRotation * kDegrees;
    const Vector2 outward(std::cos(rot), -std::sin(rot));
    // A bar: across the rotation direction, centred at r along it.
    const Vector2 barCentre = outward * r;
    // Half the radius each way makes the radius the bar's length, so a radius of 60 gives a bar 60
    // long.
    const Vector2 across = Vector2(std::sin(rot), std::cos(rot)) * (r / 2);
    const Vector2 barPlus = barCentre - across, barMinus = barCentre + across;

    // Two ends for each side and the closing point make 5, and a curved side adds its n inner
    // points. With n = 2 and both sides curved that is 9.
    points.assign(size_t(5 + (innerCurved ? n : 0) + (outerCurved ? n : 0)), Vector2());
    size_t k = 0;
    // Inner side, from the A+ end to the A- end.
    const size_t innerStart = k;
    if (innerCurved) {
        points[k++] = OnCircle(r, aPlus);
        for (int32_t j = 1; j <= n; ++j) {
            // Spaces the points evenly between the ends: n = 2 gives fractions of 1/3 and 2/3.
            const float f = float(j) / float(n + 1);
            points[k++] = OnCircle(r, (1 - f) * aPlus + f * aMinus);
        }
        points[k++] = OnCircle(r, aMinus);
    } else {
        Vector2 plus, minus;
        if (brickType == 1) {
            plus = OnCircle(r, aPlus);
            minus = OnCircle(r, aMinus);
        } else if (brickType == 2) {
            // Both outer ends are moved back along the rotation by the thickness, so the brick's
            // ends are parallel. In type 1 they point at the circle's centre instead.
            plus = OnCircle(r + t, aPlus) - outward * t;
            minus = OnCircle(r + t, aMinus) - outward * t;
        } else {
            plus = barPlus;
            minus = barMinus;
        }
        SnapStraight(plus, minus);
        points[k++] = plus;
        points[k++] = minus;
    }
    const size_t innerEnd = k - 1;
    // Outer side, from the A- end to the A+ end.
    const size_t outerStart = k;
    if (outerCurved) {
        points[k++] = OnCircle(r + t, aMinus);
        for (int32_t j = 1; j <= n; ++j) {
            const float f = float(j) / float(n + 1);
            points[k++] = OnCircle(r + t, (1 - f) * aMinus + f * aPlus);
        }
        points[k++] = OnCircle(r + t, aPlus);
    } else {
        Vector2 minus, plus;
        if (brickType == 3) {
            minus = OnCircle(r + t, aMinus);
            plus = OnCircle(r + t, aPlus);
        } else if (brickType == 4) {
            minus = OnCircle(r, aMinus) + outward * t;
            plus = OnCircle(r, aPlus) + outward * t;
        } else {
            // Each end of a bar leans by its own angle, leftAngle at A- and rightAngle at A+; 0
            // gives a square end.
            minus = barMinus + OnCircle(t, (brickRotation + leftAngle) * kDegrees);
            plus = barPlus + OnCircle(t, (brickRotation + rightAngle) * kDegrees);
        }
        SnapStraight(minus, plus);
        points[k++] = minus;
        points[k++] = plus;
    }
    const size_t outerEnd = k - 1;
    // Repeats the first point, so the last edge closes the outline.
    points[k] = points[0];
    // With n = 2 and both sides curved the inner side takes points 0 to 3 and the outer side 4 to
    // 7, so the corners are 3, 4, 0 and 7.
    corners[0] = int32_t(innerEnd);
    corners[1] = int32_t(outerStart);
    corners[2] = int32_t(innerStart);
    corners[3] = int32_t(outerEnd);

    // The middle of a side: its middle point, or the mean of the two middle ones.
    auto sideMiddle = [&](size_t first, size_t last) {
        // For 4 points this averages the second and third; for 5 both indices name the third.
        const size_t count = last - first + 1;
        return (points[first + count / 2] + points[first + (count - 1) / 2]) * 0.5f;
    };
    const Vector2 middle = (sideMiddle(innerStart, innerEnd) + sideMiddle(outerStart, outerEnd)) * 0.5f;
    // Makes the brick's middle the origin, shifted by the offset that DragHandleTo gathers, so a
    // rebuilt shape keeps its pivot.
    const Vector2 shift = middle + Vector2(centreOffsetX, centreOffsetY);
    for (Vector2& p : points) p = p - shift;

    RebuildEdges();
    const PlayFieldState& state = GetPlayFieldState();
    // While simulating, the slots stay empty here and are filled when a drawing call first needs
    // them.
    if (!state.simulating && state.autoRefreshBrickImages) RefreshImage();
}

bool Brick::RefreshImage() {
    if (!pegInfo) {
        // A brick that stopped being a peg shows its named image, not its last state.
        ReleaseSlots();
        return LoadImage();
    }
    const int32_t type = pegInfo->pegType;
    // Unlit states take the slots from 0 and lit ones start 4 higher, so type 3 uses slot 2, or 6
    // when lit. A type without a picture of its own falls back to the first slot of its group.
    const int32_t slot = (PegInfo::IsDrawableType(type) ? type - 1 : 0) + (pegInfo->lit ? 4 : 0);
    BuildImage(slot);
    image = slots[slot].get();
    return image != nullptr;
}

Image* Brick::PegStateImage() {
    GameServices* services = GetGameServices();
    return pegInfo && services ? services->ResourceImage("IMAGE_BRICK") : nullptr;
}

// Fills a slot once; a later call for the same slot returns at once until ReleaseSlots empties it.
// When something needed is absent the slot stays empty, and DrawStateImage then falls back on the
// outline.
void Brick::BuildImage(int32_t slot) {
    if (!pegInfo) {
        LoadImage();
        return;
    }
    if (slot < 0 || slot > kGlowSlot || slots[slot]) return;
    // The corners may come straight from a stream, since a trial read does not run BuildShape, so
    // they are checked before use as indices.
    for (int32_t c : corners)
        if (c < 0 || size_t(c) >= points.size()) return;
    Image* sheet = PegStateImage();
    PlayFieldImages* images = GetImages();
    if (!sheet || !images) return;
    Image* cellImage = slot == kGlowSlot ? images->mBrickGlowImage : images->mBrickCellImages[slot].get();
    const float cw = float(sheet->GetCellWidth()), ch = float(sheet->GetCellHeight());
    if (!cellImage || cw <= 0 || ch <= 0) return;

    // Both sides run from the A- end to the A+ end: A the inner side backwards, B the outer side.
    const int32_t nA = corners[0] + 1, nB = corners[3] - corners[1] + 1;
    if (corners[3] < corners[1]) return;
    const int32_t count = std::max(nA, nB);
    auto sideA = [&](int32_t pos) { return points[size_t(corners[0] - pos)]; };
    auto sideB = [&](int32_t pos) { return points[size_t(corners[1] + pos)]; };
    // The glow is painted at twice the brick's size.
    const float scale = slot == kGlowSlot ? M(2.0f) : 1.0f;
    // Keeps one pixel away from the cell's top and bottom: a height of 20 gives 0.05 to 0.95.
    // Flipping the texture swaps which side gets which edge.
    float vA = 1 / ch, vB = (ch - 1) / ch;
    if (texFlip) std::swap(vA, vB);
    auto u = [&](int32_t pos, int32_t sideCount) {
        const float f = float(pos) / float(sideCount - 1);
        return (1 - f) / cw + f * (cw - 1) / cw;
    };
    std::vector<TexturedVertex> strip;
    strip.reserve(size_t(count) * 2);
    // Both sides need the same number of columns, so the shorter one repeats points. A straight
    // side of 2 beside a curved side of 4 uses positions 0, 0, 0 and 1, which fans triangles out
    // from its first end. The product is formed in 64 bits so that it cannot overflow.
    for (int32_t i = 0; i < count; ++i) {
        const int32_t posA = nA == count ? i : int32_t(int64_t(nA - 1) * i / (count - 1));
        const int32_t posB = nB == count ? i : int32_t(int64_t(nB - 1) * i / (count - 1));
        const Vector2 a = sideA(posA) * scale, b = sideB(posB) * scale;
        strip.push_back({a.x, a.y, u(posA, nA), vA, 0});
        strip.push_back({b.x, b.y, u(posB, nB), vB, 0});
    }
    float left = 100000, top = 100000, right = -100000, bottom = -100000;
    for (const TexturedVertex& v : strip) {
        left = std::min(left, v.mX);
        top = std::min(top, v.mY);
        right = std::max(right, v.mX);
        bottom = std::max(bottom, v.mY);
    }
    // Remembers where the picture's centre lies from the pivot, for DrawSlotAt. The glow is left
    // out because its points are doubled.
    if (slot < kGlowSlot) {
        imageDx = (left + right) / 2;
        imageDy = (top + bottom) / 2;
    }
    // The box's size plus 3, its corner one pixel out, so the edges have room to be smoothed;
    // the glow (twice the size) then measures twice the state image less 3.
    const float width = right - left + 3, height = bottom - top + 3;
    left -= 1;
    top -= 1;
    // A brick too large for an image (or of no real size) is drawn as its outline.
    if (!(width >= 1 && width <= float(kMaxSlotSide) && height >= 1 && height <= float(kMaxSlotSide))) return;
    for (TexturedVertex& v : strip) {
        v.mX -= left;
        v.mY -= top;
    }
    auto made = std::unique_ptr<MemoryImage>(TOVI_NEW MemoryImage());
    made->SetSize(int32_t(width), int32_t(height));
    {
        Graphics g(made.get());
        g.SetSmoothFilter(true);
        // The points alternate between the sides, so any three in a row form a triangle: 4 columns
        // give 8 points and 6 triangles.
        for (size_t i = 0; i + 2 < strip.size(); ++i) g.DrawTexturedTriangle(cellImage, &strip[i]);
    }
    SmoothAlphaEdges(*made);
    made->PixelsChanged();
    const int32_t type = pegInfo->pegType;
    // The icon is painted into the stored picture, so drawing the brick later costs nothing extra.
    if (images->mColourBlindMode && slot < kGlowSlot &&
        (type == PegInfo::kScore || type == PegInfo::kPowerUp)) {
        GameServices* services = GetGameServices();
        Image* icon =
            services->ResourceImage(type == PegInfo::kScore ? "IMAGE_SCOREICON" : "IMAGE_POWERUPICON");
        const int32_t cell = slot >= 4 ? 1 : 0;
        if (icon && cell < icon->mRows * icon->mColumns) {
            // Turned with the brick but never upside down.
            int32_t d =
                std::isfinite(brickRotation) ? int32_t(std::fmod(std::trunc(brickRotation), 360.0f)) : 0;
            // Brings the angle into 180 to 359, so that with the 90 added below the icon tilts at
            // most a quarter turn. A rotation of 90 becomes 270 and then 360, which is upright.
            if (d < 0) d += 360;
            if (d < 180) d += 180;
            const Rect source = icon->GetCellRect(cell);
            Graphics g(made.get());
            g.DrawImageRotatedFloat(icon, float(made->GetWidth() - source.mWidth) / 2,
                                    float(made->GetHeight() - source.mHeight) / 2, double(d + 90) * kDegrees,
                                    float(source.mWidth) / 2, float(source.mHeight) / 2, &source);
        }
    }
    // The source pointer stays good after the move, since moving a unique_ptr does not relocate
    // the picture it owns.
    blended[slot].SetSourceImage(made.get());
    slots[slot] = std::move(made);
}

// Makes a black picture with the brick's own transparency, so the shadow can be drawn without
// tinting. The slot passed in must be a valid index. An existing shadow picture is kept whichever
// slot is asked for.
bool Brick::BuildShadowSlot(int32_t from) {
    if (slots[kShadowSlot]) return true;
    BuildImage(from);
    MemoryImage* source = slots[from].get();
    if (!source) return false;
    auto made = std::unique_ptr<MemoryImage>(TOVI_NEW MemoryImage());
    made->SetSize(source->GetWidth(), source->GetHeight());
    {
        Graphics g(made.get());
        g.SetTintImages(true);
        g.SetColor(Color::ColorRGBA(0, 0, 0, 255));
        g.DrawImage(source, 0, 0);
    }
    blended[kShadowSlot].SetSourceImage(made.get());
    slots[kShadowSlot] = std::move(made);
    return true;
}

void Brick::DrawSlotAt(Graphics& g, int32_t slot, float x, float y) {
    MemoryImage* img = slots[slot].get();
    if (!img) return;
    // An unturned brick in 2D uses the quarter-pixel copies, which need a top left corner: pivot
    // 100, imageDx 4 and width 43 give 82.5. Turned or smoothly moving bricks and 3D drawing need
    // the general path.
    if (!g.mIs3D && rotation == 0 && !smoothMotion && M(1) != 0) {
        blended[slot].Draw(g, x + imageDx - float(img->GetWidth()) / 2,
                           y + imageDy - float(img->GetHeight()) / 2);
    } else {
        DrawImageAt(g, img, x, y, drawAngle, g.mIs3D || smoothMotion, false);
    }
}

void Brick::DrawStateImage(Graphics& g, int32_t slot) {
    if (slot < 0 || slot >= kSlots) return;
    BuildImage(slot);
    if (!slots[slot]) {
        // A missing state picture still leaves a visible shape, while a missing glow is simply
        // left out.
        if (slot < kGlowSlot) DrawShape(g, uint32_t(solidColor), uint32_t(outlineColor));
        return;
    }
    DrawSlotAt(g, slot, pivotX, pivotY);
}

void Brick::DrawShadow(Graphics& g) {
    if (GetPlayFieldState().shapeViewMode == 2) return;
    if (!pegInfo || pegInfo->pegType == 0) {
        Poly::DrawShadow(g);
        return;
    }
    const int32_t type = pegInfo->pegType;
    // In 2D a turned or smoothly moving brick gets no shadow, but its hit glow is still drawn.
    if (PegInfo::IsDrawableType(type) && (g.mIs3D || (rotation == 0 && !smoothMotion))) {
        // The shadow uses the unlit picture of the type even when the peg is lit.
        int32_t slot = type - 1;
        const Color color = g.GetColor();
        const bool tint = g.GetTintImages();
        bool tinted = true;
        if (g.mIs3D) {
            g.SetColor(Color::ColorRGBA(0, 0, 0, M(144)));
        } else if (M(1) != 0) {
            g.SetColor(Color::ColorRGBA(0, 0, 0, M(255)));
        } else {
            tinted = false;
            // If the black copy cannot be made, slot still names the state picture.
            if (BuildShadowSlot(slot)) slot = kShadowSlot;
        }
        g.SetTintImages(tinted);
        BuildImage(slot);
        DrawSlotAt(g, slot, pivotX - 3, pivotY + 3);
        g.SetColor(color);
        g.SetTintImages(tint);
    }
    pegInfo->DrawHitGlow(g, *this);
}

void Brick::Draw(Graphics& g) {
    if (pegInfo)
        pegInfo->DrawBrickPeg(g, *this);
    else
        Poly::Draw(g);
}

bool Brick::ReloadImage() {
    return RefreshImage();
}

void Brick::OnPegChanged(bool) {
    RefreshImage();
}

// The base call alone would leave this brick's own pictures in memory.
void Brick::ReleaseImage() {
    PhysObj::ReleaseImage();
    ReleaseSlots();
}

void Brick::Mirror(float x, float y, bool horizontal, bool flipShape) {
    PhysObj::Mirror(x, y, horizontal, flipShape);
    if (!flipShape) return;
    // Mirroring left to right turns 30 into 150, and top to bottom turns it into 330. The points
    // depend on the rotation, so the shape is rebuilt.
    brickRotation = horizontal ? WrapDegrees(180 - brickRotation) : 360 - brickRotation;
    BuildShape();
}

// Chooses what the drag will change: -2 the free end of a brick joined at one end, -1 a grab less
// than 10 from the pivot, 0 a grab elsewhere. A brick joined at both ends has nothing to drag, and
// dragHandle keeps its value.
void Brick::BeginHandleDrag(float x, float y) {
    Vector2 c[4];
    if (!GetCorners(c) || (joinedMinus && joinedPlus)) return;
    if (joinedMinus || joinedPlus) {
        dragHandle = -2;
        return;
    }
    const float dx = x - pivotX, dy = y - pivotY;
    dragHandle = dx * dx + dy * dy < 100 ? -1 : 0;
}

void Brick::DragHandleTo(float x, float y) {
    if (dragHandle == -2) {
        DragFreeEnd(x, y, brickType != 5, brickType == 5);
        return;
    }
    const float oldX = pivotX, oldY = pivotY;
    Poly::DragHandleTo(x, y);
    // When the base drag moves the pivot by 5, the points must lie 5 further back from it. Adding
    // the change here makes the next BuildShape keep the brick where it stands.
    centreOffsetX += pivotX - oldX;
    centreOffsetY += pivotY - oldY;
}

// Reads the corners from the edges and not from points, because the edges hold board positions.
// The edges are brought up to date first, and out is not written on failure.
bool Brick::GetCorners(Vector2 out[4]) {
    EnsureEdgesCurrent();
    for (int32_t i = 0; i < 4; ++i)
        if (corners[i] < 0 || size_t(corners[i]) >= edges.size()) return false;
    for (int32_t i = 0; i < 4; ++i) {
        const Line& edge = *edges[size_t(corners[i])];
        out[i] = Vector2(edge.startX, edge.startY);
    }
    return true;
}

namespace {

// How many of mine lie on one of theirs, and the last of them (-1 for none).
int32_t CountShared(const Vector2 mine[4], const Vector2 theirs[4], int32_t& last) {
    int32_t shared = 0;
    last = -1;
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 4; ++j) {
            // A squared distance under 0.01 means that corners less than 0.1 apart count as the
            // same. The break counts each of mine at most once.
            if (SquaredLength(mine[i] - theirs[j]) < 0.01f) {
                ++shared;
                last = i;
                break;
            }
        }
    }
    return shared;
}

}  // namespace

// Returns 1 for this brick's A- end, 2 for its A+ end and 0 for no join. Exactly two shared
// corners are asked for, so two bricks lying on top of each other, which share four, do not count.
int32_t Brick::SharedEnd(Brick& other) {
    Vector2 mine[4], theirs[4];
    if (!GetCorners(mine) || !other.GetCorners(theirs)) return 0;
    int32_t last;
    if (CountShared(mine, theirs, last) != 2) return 0;
    return last <= 1 ? 1 : 2;
}

// Marks opposite ends, A- here with A+ there, as bricks in a row run the same way round.
int32_t Brick::JoinWith(Brick& other) {
    const int32_t end = SharedEnd(other);
    if (end == 1) {
        joinedMinus = true;
        other.joinedPlus = true;
    } else if (end == 2) {
        joinedPlus = true;
        other.joinedMinus = true;
    }
    return end;
}

// bestSquared goes in as the greatest squared distance allowed and comes out as that of the offset
// found, so calling this for several bricks in turn keeps the nearest fit. offset is untouched
// when nothing better turns up.
bool Brick::FindSnapOffset(Brick& other, Vector2& offset, float& bestSquared) {
    Vector2 mine[4], theirs[4];
    if (!GetCorners(mine) || !other.GetCorners(theirs)) return false;
    bool found = false;
    for (const Vector2& from : mine) {
        for (const Vector2& to : theirs) {
            const Vector2 d = to - from;
            const float squared = SquaredLength(d);
            if (!(squared < bestSquared)) continue;
            Vector2 moved[4];
            // Tries the shift before accepting it: one corner meeting another is not enough, and
            // two must land on theirs.
            for (int32_t i = 0; i < 4; ++i) moved[i] = mine[i] + d;
            int32_t last;
            if (CountShared(moved, theirs, last) != 2) continue;
            offset = d;
            bestSquared = squared;
            found = true;
        }
    }
    return found;
}

void Brick::AlignToCorner(Brick& other, float x, float y, bool flip) {
    Vector2 theirs[4];
    if (!other.GetCorners(theirs)) return;
    int32_t nearest = 0;
    int64_t best = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const double dx = double(theirs[i].x) - x, dy = double(theirs[i].y) - y;
        // Caps the distance at 10000 so that the conversion to an integer stays in range. Dropping
        // the fraction makes near ties equal, and the lower corner index then wins.
        const double squared = std::min(dx * dx + dy * dy, 100000000.0);
        const int64_t d = int64_t(squared);
        if (i == 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    // A flipped brick shows its other side, so its texture is turned over to match its
    // neighbour's.
    texFlip = flip ? !other.texFlip : other.texFlip;
    if (nearest >= 2) {
        other.joinedPlus = true;
        (flip ? joinedPlus : joinedMinus) = true;
        KeepEndAndBuild(theirs[2], theirs[3], 0, flip);
    } else {
        other.joinedMinus = true;
        (flip ? joinedMinus : joinedPlus) = true;
        KeepEndAndBuild(theirs[0], theirs[1], 1, flip);
    }
}

// Works backwards from a finished end: p and q are its inner and outer corners, and end is 0 for
// A- and 1 for A+. The rotation follows from the direction p to q, the thickness from their
// distance, and the place by sliding the new shape until its corner is on p.
void Brick::KeepEndAndBuild(const Vector2& p, const Vector2& q, int32_t end, bool flip) {
    SetPositionWithMover(0, 0);
    float b = std::atan2(-(q.y - p.y), q.x - p.x) / kDegrees;
    // Snaps to a whole degree within 0.01, so 89.995 becomes 90 and repeated rebuilding does not
    // let the angle drift.
    const float whole = std::round(b);
    if (std::fabs(b - whole) < 0.01f) b = whole;
    // The angle between an end and the brick's rotation. A ring piece with a span of 30 whose A-
    // end points at 75 gets 75 + 15 = 90. Types 2 and 4 have ends parallel to the rotation, so 0.
    // A bar's ends lean by their own angles.
    float h = spanAngle / 2;
    if (brickType == 2 || brickType == 4)
        h = 0;
    else if (brickType == 5)
        h = end == 0 ? -leftAngle : rightAngle;
    // A flipped brick lies the other way round, so its outer corner falls on p and its rotation
    // turns by 180 degrees.
    if (flip)
        brickRotation = end == 0 ? b - h + 180 : b + h + 180;
    else
        brickRotation = end == 0 ? b + h : b - h;
    thickness = std::sqrt(SquaredLength(q - p));
    BuildShape();
    Vector2 c[4];
    if (!GetCorners(c)) return;
    const Vector2& onP = flip ? (end == 0 ? c[3] : c[1]) : (end == 0 ? c[0] : c[2]);
    const Vector2 d = p - onP;
    OffsetWithMover(d.x, d.y);
}

void Brick::DragFreeEnd(float x, float y, bool changeAngle, bool changeRadius) {
    // Needs exactly one joined end; with none or both there is no single free end to drag.
    if (joinedMinus == joinedPlus) return;
    if (changeRadius) {
        Vector2 c[4];
        if (GetCorners(c)) {
            const Vector2 mid = joinedMinus ? (c[2] + c[3]) * 0.5f : (c[0] + c[1]) * 0.5f;
            radius = std::max(5.0f, std::sqrt(SquaredLength(Vector2(x, y) - mid)));
        }
    }
    if (changeAngle) {
        // Goes back from the pivot to the circle's centre: with thickness 20 and radius 100 that
        // is 110 against the rotation. o is then the pointer's angle around that centre.
        const float e = (brickRotation + 180) * kDegrees;
        const float m = thickness / 2 + radius;
        const float cx = pivotX + m * std::cos(e), cy = pivotY - m * std::sin(e);
        const float o = std::atan2(-(y - cy), x - cx) / kDegrees;
        // Measures the span from the fixed end to the pointer. Rotation 90 and span 30 put a
        // joined A+ end at 105, so a pointer at 65 gives a span of 40.
        spanAngle = joinedPlus ? WrapDegrees(brickRotation + spanAngle / 2 - o)
                               : WrapDegrees(o - (brickRotation - spanAngle / 2));
    }
    RebuildJoined();
}

// The edges still hold the old shape although a setter has already changed a value, so the corners
// read here are where the joined end has to stay. With both ends joined nothing can move and the
// shape is left alone.
bool Brick::RebuildJoined() {
    if (joinedMinus && joinedPlus) return false;
    Vector2 c[4];
    if ((joinedMinus || joinedPlus) && GetCorners(c)) {
        if (joinedMinus)
            KeepEndAndBuild(c[0], c[1], 0, false);
        else
            KeepEndAndBuild(c[2], c[3], 1, false);
    } else {
        BuildShape();
    }
    return true;
}

// Ignores a value that is not finite and keeps to the same range as Sync, so a saved brick loads
// unchanged.
void Brick::SetRadius(float r) {
    if (!std::isfinite(r)) return;
    radius = std::clamp(r, 10.0f, 10000.0f);
    RebuildJoined();
}

void Brick::SetSpanAngle(float a) {
    if (!std::isfinite(a)) return;
    spanAngle = a;
    RebuildJoined();
}

void Brick::SetLeftAngle(float a) {
    if (!std::isfinite(a)) return;
    leftAngle = a;
    // A joined A- end can stay: KeepEndAndBuild takes the new angle off the end's direction and
    // the bar turns instead. The A+ end then moves, so its join is dropped first; otherwise
    // RebuildJoined would refuse when both were set.
    joinedPlus = false;
    RebuildJoined();
}

void Brick::SetRightAngle(float a) {
    if (!std::isfinite(a)) return;
    rightAngle = a;
    // The mirror case of SetLeftAngle: the A+ end may hold still while the A- end swings away from
    // its neighbour.
    joinedMinus = false;
    RebuildJoined();
}

void Brick::SetThickness(float t) {
    if (!std::isfinite(t)) return;
    thickness = std::clamp(t, 5.0f, 10000.0f);
    // KeepEndAndBuild takes the thickness from the corners of the kept end and would overwrite the
    // new value, so both joins are dropped first.
    joinedMinus = joinedPlus = false;
    RebuildJoined();
}

void Brick::SetBrickRotation(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Takes effect as given on a brick without joins. With one joined end, KeepEndAndBuild works
    // the rotation out again from that end.
    brickRotation = degrees;
    RebuildJoined();
}

void Brick::SetSubdivisions(int32_t n) {
    subdivisions = ClampInt(n, 0, kMaxSubdivisions);
    RebuildJoined();
}

void Brick::SetBrickType(int32_t type) {
    brickType = type;
    RebuildJoined();
}

// The order of the calls is the stream format. Values equal to their defaults are left out and
// their flags say so, which is why a reader sets type 0, 2 subdivisions and thickness 20
// beforehand.
void Brick::Sync(SyncStream& stream) {
    const int32_t mode = SyncMode();
    SyncPoly(stream, mode == kSyncTrial);
    const bool reading = stream.IsReading();
    if (reading) {
        brickType = 0;
        subdivisions = 2;
        thickness = 20;
        centreOffsetX = centreOffsetY = 0;
    }
    // A bar has no curved side, so it stores neither subdivisions nor a span.
    bool hasType = brickType != 0, hasSubdiv = subdivisions != 2 && brickType != 5, hasAngle = brickType != 5;
    bool hasLeft = leftAngle != 0, hasRight = rightAngle != 0, hasThickness = thickness != 20;
    for (bool* bit :
         {&joinedMinus, &joinedPlus, &hasType, &hasSubdiv, &hasAngle, &hasLeft, &hasRight, &hasThickness})
        stream.SyncBit(*bit);
    stream.SyncEndBits();
    bool hasOffsetX = centreOffsetX != 0, hasOffsetY = centreOffsetY != 0;
    stream.SyncBit(hasOffsetX);
    stream.SyncBit(hasOffsetY);
    stream.SyncBit(texFlip);
    stream.SyncEndBits();
    if (hasOffsetX) SyncFiniteFloat(stream, centreOffsetX);
    if (hasOffsetY) SyncFiniteFloat(stream, centreOffsetY);
    if (hasType) stream.SyncUInt8(brickType);
    if (hasSubdiv) stream.SyncUInt8(subdivisions);
    if (reading) leftAngle = rightAngle = 0;
    if (hasLeft) SyncFiniteFloat(stream, leftAngle);
    if (hasRight) {
        // Stored twice; both copies land in the same member.
        SyncFiniteFloat(stream, rightAngle);
        SyncFiniteFloat(stream, rightAngle);
    }
    if (hasAngle) SyncFiniteFloat(stream, spanAngle);
    if (hasThickness) SyncFiniteFloat(stream, thickness);
    SyncFiniteFloat(stream, radius);
    SyncFiniteFloat(stream, brickRotation);
    // BuildShape works these out again after a normal read; after a trial read they stay as
    // stored.
    for (int32_t& corner : corners) stream.SyncUInt8(corner);
    if (!reading) return;
    // A byte can hold up to 255, but shapes exist for 0 to 5. The other values are brought into
    // range instead of being refused.
    if (brickType > 5) throw DataReaderException();
    radius = std::clamp(radius, 10.0f, 10000.0f);
    thickness = std::clamp(thickness, 5.0f, 10000.0f);
    subdivisions = ClampInt(subdivisions, 0, kMaxSubdivisions);
    // A trial read stops short of building points, edges and pictures.
    if (mode != kSyncTrial) BuildShape();
}

bool Brick::ExchangeProperty(const std::string& key, int mode) {
    if (Poly::ExchangeProperty(key, mode)) return true;
    const bool setting = mode == kSetMode;
    if (key == "brick_texflip") {
        ExchangeBool(texFlip);
        if (setting) RefreshImage();
        return true;
    }
    if (key == "brick_anchor") {
        // Packs both joins into one number: 1 for A-, 2 for A+, 3 for both.
        int32_t flags = (joinedPlus ? 2 : 0) + (joinedMinus ? 1 : 0);
        ExchangeInt(flags);
        if (setting) {
            joinedMinus = (flags & 1) != 0;
            joinedPlus = (flags & 2) != 0;
        }
        return true;
    }
    // The shape values: shown as they are, set through the setters, which keep a joined end in
    // place.
    const auto shape = [&](float current, void (Brick::*set)(float)) {
        // Works on a copy so that the member changes just through its setter, which checks the
        // value and rebuilds the shape.
        float value = current;
        ExchangeFloatScaled(value, 1, 1);
        if (setting) (this->*set)(value);
        return true;
    };
    if (key == "brick_radius") return shape(radius, &Brick::SetRadius);
    if (key == "brick_angle") return shape(spanAngle, &Brick::SetSpanAngle);
    if (key == "brick_leftangle") return shape(leftAngle, &Brick::SetLeftAngle);
    if (key == "brick_rightangle") return shape(rightAngle, &Brick::SetRightAngle);
    if (key == "brick_thickness") return shape(thickness, &Brick::SetThickness);
    if (key == "brick_rotation") return shape(brickRotation, &Brick::SetBrickRotation);
    int32_t value = 0;
    if (key == "brick_subdiv") {
        // Stored in a byte.
        value = subdivisions;
        ExchangeIntClamped(value, 0, kMaxSubdivisions);
        if (setting) SetSubdivisions(value);
        return true;
    }
    if (key == "brick_type") {
        // The shapes are 0 to 5, stored in a byte.
        value = brickType;
        ExchangeIntClamped(value, 0, 5);
        if (setting) SetBrickType(value);
        return true;
    }
    // Tells the caller that neither the base class nor the brick knows the key.
    return false;
}

}  // namespace Tovi
