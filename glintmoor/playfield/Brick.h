#pragma once

#include <string>

#include <memory>

#include "glintmoor/playfield/BlendedImage.h"
#include "glintmoor/playfield/Poly.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

// A peg shaped as a piece of a ring: a band between an inner radius and an outer one, spanning
// an angle about a virtual circle centre, its sides arcs or chords by its type. The brick builds
// its outline as a polygon, which does the rest. With peg data it draws a texture-mapped image of
// itself per peg state, built once from the brick cell of that state. Bricks can be joined end to
// end in the editor: a joined end stays in place while the brick is edited. Angles are in degrees.
//
// Corners: 0 the inner end and 1 the outer start, both at the A- end (rotation - span / 2); 2 the
// inner start and 3 the outer end, both at the A+ end.
class Brick : public Poly {
public:
    static constexpr int32_t kSlots = 10;
    // Slots 0..7 are the peg states; then the glow and the software shadow.
    static constexpr int32_t kGlowSlot = 8;
    static constexpr int32_t kShadowSlot = 9;
    // A straight bar (type 5) is at most this long.
    static constexpr float kMaxBarRadius = 600;
    // Inner points of a curved side are kept within what a level file can hold.
    static constexpr int32_t kMaxSubdivisions = 255;
    // The longest side of a slot image; a larger brick draws its outline instead.
    static constexpr int32_t kMaxSlotSide = 4096;

    // The initial shape; there is no outline until BuildShape.
    Brick();
    // Bricks are not copied: their images hold slices of the shared brick cells.
    Brick(const Brick&) = delete;
    ~Brick() override;

    int32_t TypeCode() const override;
    void Sync(SyncStream& stream) override;
    // Exactly one end joined: -2 (drag the free end). Neither: -1 near the pivot, else 0.
    void BeginHandleDrag(float x, float y) override;
    void DragHandleTo(float x, float y) override;
    bool ReloadImage() override;
    void Mirror(float x, float y, bool horizontal, bool flipShape) override;
    void OnPegChanged(bool hasPeg) override;
    void ReleaseImage() override;
    void DrawShadow(Graphics& g) override;
    void Draw(Graphics& g) override;
    // The sheet the state images are cut from: the brick strip for a peg, else none.
    virtual Image* PegStateImage();

    // Drops the images, builds the outline about the pivot, rebuilds the edges and refreshes the
    // image.
    void BuildShape();
    // Without peg data the named image; with it the image of the current state.
    bool RefreshImage();
    // Builds a slot's image (0..8) when it is missing.
    void BuildImage(int32_t slot);
    // Draws a slot's image over the pivot; a slot that cannot be made draws the outline.
    void DrawStateImage(Graphics& g, int32_t slot);
    // The slot's image, null when not built.
    MemoryImage* SlotImage(int32_t slot) const;
    const BlendedImage& SlotCopies(int32_t slot) const { return blended[slot]; }

    // Joining, for the editor.
    // The four corners in play-field pixels; false while the outline lacks them.
    bool GetCorners(Vector2 corners[4]);
    // 1 when exactly two corners of this brick lie on corners of other and the last is 0 or 1 (the
    // A- end); 2 when it is 2 or 3 (the A+ end); else 0.
    int32_t SharedEnd(Brick& other);
    // Marks the shared end (SharedEnd) joined on both bricks; returns it.
    int32_t JoinWith(Brick& other);
    // The shortest offset (over all corner pairs) below bestSquared that would lay exactly two
    // corners of this brick on corners of other; bestSquared becomes its squared length.
    bool FindSnapOffset(Brick& other, Vector2& offset, float& bestSquared);
    // Joins this brick to the end of other nearest to (x, y); flip joins the other end of this
    // brick and turns it round.
    void AlignToCorner(Brick& other, float x, float y, bool flip);
    // Builds the brick so that one end edge lies on p..q: end 0 the A- end, 1 the A+ end.
    void KeepEndAndBuild(const Vector2& p, const Vector2& q, int32_t end, bool flip);
    // Moves the free end of a brick joined at one end: changes the span or (bars) the length.
    void DragFreeEnd(float x, float y, bool changeAngle, bool changeRadius);
    // Rebuilds the shape keeping a joined end in place; false when both ends are joined.
    bool RebuildJoined();

    // Shape values as the editor changes them: each rebuilds keeping a joined end in place. A
    // value that is not a finite number is ignored.
    void SetRadius(float r);
    void SetSpanAngle(float a);
    // Changing a bar's end slant releases the join at that end; the thickness releases both.
    void SetLeftAngle(float a);
    void SetRightAngle(float a);
    void SetThickness(float t);
    void SetBrickRotation(float degrees);
    void SetSubdivisions(int32_t n);
    void SetBrickType(int32_t type);

    // Inner radius, 10..10000.
    float radius = 35;
    float spanAngle = 30;
    // Slants of a bar's ends.
    float leftAngle = 0;
    float rightAngle = 0;
    // Band width, 5..10000; the outer radius is radius + thickness.
    float thickness = 20;
    // From the virtual centre to the middle of the brick; -90 points down the screen.
    float brickRotation = -90;
    // Where the pivot lies from the middle of the brick.
    float centreOffsetX = 0;
    float centreOffsetY = 0;
    // Inner points of each curved side.
    int32_t subdivisions = 2;
    // 0 both sides arcs; 1 inner chord; 2 inner side the outer ends moved in; 3 outer chord; 4 outer
    // side the inner ends moved out; 5 a straight bar.
    int32_t brickType = 0;
    int32_t corners[4] = {0, 0, 0, 0};
    // Swaps the texture's inner and outer edges.
    bool texFlip = false;
    bool joinedMinus = false;
    bool joinedPlus = false;

protected:
    bool ExchangeProperty(const std::string& key, int mode) override;

private:
    void ReleaseSlots();
    void DrawSlotAt(Graphics& g, int32_t slot, float x, float y);
    // The silhouette of a state slot, drawn black, in the shadow slot.
    bool BuildShadowSlot(int32_t from);

    std::unique_ptr<MemoryImage> slots[kSlots];
    BlendedImage blended[kSlots];
};

}  // namespace Tovi
