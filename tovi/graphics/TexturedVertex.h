#pragma once

#include <cstdint>

namespace Tovi {

// One corner of a textured triangle. u and v run from 0 to 1 across the whole
// source image; a colour of 0 means the colour passed with the drawing applies.
struct TexturedVertex {
    float mX = 0;
    float mY = 0;
    float mU = 0;
    float mV = 0;
    uint32_t mColor = 0;
};

}  // namespace Tovi
