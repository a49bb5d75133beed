#pragma once
#include <cstdint>
#include <vector>

#include "tovi/platform/Surface.h"

namespace Tovi::Platform {

// Scales a picture of 32-bit pixels (four 8-bit channels, in any order: the
// output keeps the input's) to another size with a bilinear filter. Each
// output pixel is worked out from its own place and the two by two source
// pixels around the point it samples, and from nothing else, so a part of the
// output drawn alone is exactly that part of the whole: a frame changed in a
// small part is shown scaled by drawing again only what the change reaches.
//
// An output pixel (X, Y) samples the source at ((X + 0.5) * sw / dw - 0.5,
// (Y + 0.5) * sh / dh - 0.5), its centre mapped onto the source's pixel
// centres, the edges held at the outer pixels.
//
// Sharp, at a whole multiple k of the source's size only, each source pixel
// becomes a square of k x k pixels alike.
class DisplayScaler {
public:
    // Scaling from sw x sh to dw x dh, smooth or sharp; false (and nothing to
    // scale) for a source under 2 x 2, an empty output, or sharp at a size
    // that is not a whole multiple (of at least 2) of the source's.
    bool SetSizes(int32_t sw, int32_t sh, int32_t dw, int32_t dh, bool smooth = true);
    // The part of the output (in output coordinates) whose pixels a change of
    // the given part of the source (source coordinates) alters: the change
    // widened by the filter's reach. Empty when the change is.
    PixelRect Reach(const PixelRect& changed) const;
    // Writes the part of the output: src is the source's first pixel, dst
    // the output's (not the part's).
    void Scale(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, const PixelRect& part);

private:
    struct Step {
        int32_t first;   // the first of the two source pixels (columns) or rows sampled
        uint16_t weight;  // of the second, 0 - 256; the first has 256 - weight
    };
    static std::vector<Step> Steps(int32_t from, int32_t to);
    // The output's columns or rows whose two samples include one of [first, end).
    static void Span(const std::vector<Step>& steps, int32_t first, int32_t end, int32_t& from, int32_t& to);
    // Row y of the source filtered across the columns [x0, x1) of the output
    // (each channel times 256, four 16-bit channels a pixel).
    void FilterRow(const uint8_t* row, int32_t x0, int32_t x1, uint16_t* out) const;
    // The same for output column x alone.
    void FilterPixel(const uint8_t* row, int32_t x, int32_t x0, uint16_t* out) const;

    // Sharp: each source pixel's square.
    void Enlarge(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t x0, int32_t x1,
                 int32_t y0, int32_t y1) const;

    int32_t mSrcW = 0, mSrcH = 0, mDstW = 0, mDstH = 0;
    bool mSmooth = true;
    int32_t mTimes = 0;  // sharp: the multiple
    std::vector<Step> mColumns, mRows;
    // Each column's two weights, four times each, as the filter multiplies them.
    std::vector<uint16_t> mColumnWeights;
    std::vector<uint16_t> mFiltered[2];
};

}  // namespace Tovi::Platform
