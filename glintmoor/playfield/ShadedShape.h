#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "glintmoor/playfield/Vector2.h"

namespace Tovi {

class Graphics;
class MemoryImage;

// The glossy look of a solid polygon of one colour, as the pegs have it: lit from the upper left,
// lighter towards the top of the shape and darker towards its bottom, with a dark rim, a white
// streak set in from its upper edges that fades downwards, a bright spot at the streak's upper left,
// and smooth edges. The picture is painted for the outline about its
// pivot and kept until the outline turns or changes; moving it along draws the same picture.
class ShadedShape {
public:
    ShadedShape();
    ShadedShape(const ShadedShape&) = delete;
    ShadedShape& operator=(const ShadedShape&) = delete;
    ~ShadedShape();

    // Draws the outline (corners in field coordinates, in order) about the pivot in the colour
    // 0xAARRGGBB (an alpha of 0 is opaque).
    void Draw(Graphics& g, const std::vector<Vector2>& corners, float pivotX, float pivotY, uint32_t rgb);
    // The picture last painted, and where its top-left corner lies from the pivot's whole pixel.
    const MemoryImage* Picture() const { return mPicture.get(); }
    int OffsetX() const { return mOffsetX; }
    int OffsetY() const { return mOffsetY; }

private:
    void Paint(const std::vector<Vector2>& outline, uint32_t rgb);

    std::unique_ptr<MemoryImage> mPicture;
    int mOffsetX = 0, mOffsetY = 0;
    // What the picture was painted for: the colour and the outline about the pivot, in eighths of
    // a pixel.
    uint32_t mColour = 0;
    std::vector<int32_t> mKey;
};

}  // namespace Tovi
