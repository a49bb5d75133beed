#pragma once

#include <cstddef>
#include <cstdint>

#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

// The display-format forms of a memory image that the surface blitters
// read: one premultiplied display value per pixel (per palette entry for a
// palettised image, reached through the pixel's index) and, when asked for,
// one of the two run-length tables.
class SurfaceSource {
public:
    enum Runs { RUNS_NONE, RUNS_ALPHA, RUNS_ADDITIVE };

    SurfaceSource(MemoryImage& image, const NativeDisplay* format, Runs runs) : mWidth(image.GetWidth()) {
        mNative = image.GetNativeAlpha(format);
        if (image.HasPalette() && image.GetPaletteIndices()) mIndices = image.GetPaletteIndices();
        if (runs == RUNS_ALPHA) mRuns = image.GetRLAlpha();
        if (runs == RUNS_ADDITIVE) mRuns = image.GetRLAdditive(format);
    }

    bool Valid() const { return mNative != nullptr; }
    // Pixel number i of the image.
    uint32_t Native(size_t i) const { return mIndices ? mNative[mIndices[i]] : mNative[i]; }
    // The values of pixels i onwards, when they lie side by side (no palette).
    const uint32_t* NativeRun(size_t i) const { return mIndices ? nullptr : mNative + i; }
    // The run length at pixel i, at least 1.
    int32_t Run(size_t i) const { return mRuns[i] ? mRuns[i] : 1; }
    // The first pixel of row y, column x.
    size_t At(int32_t x, int32_t y) const { return size_t(y) * size_t(mWidth) + size_t(x); }

private:
    const uint32_t* mNative = nullptr;
    const uint8_t* mIndices = nullptr;
    const uint8_t* mRuns = nullptr;
    int32_t mWidth = 0;
};

}  // namespace Tovi
