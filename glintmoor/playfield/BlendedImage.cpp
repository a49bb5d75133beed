#include "glintmoor/playfield/BlendedImage.h"

#include <cmath>

#include "glintmoor/playfield/GlintCommon.h"
#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TuningValues.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

namespace {

// The quarter (0..3) of a coordinate's fraction above its floor, so that negative positions
// pick their quarter the same way as positive ones.
int Quarter(float v) {
    return ClampInt(static_cast<int>((v - FloorFloat(v)) * 4), 0, 3);
}

}  // namespace

BlendedImage::BlendedImage() = default;

BlendedImage::~BlendedImage() {
    ReleaseCopies();
}

void BlendedImage::SetSource(Image* image, const Rect& rect) {
    ReleaseCopies();
    mSource = image;
    mSourceRect = rect;
}

void BlendedImage::SetSourceImage(Image* image) {
    SetSource(image, image ? Rect(0, 0, image->GetWidth(), image->GetHeight()) : Rect());
}

void BlendedImage::ReleaseCopies() {
    for (auto& row : mCopies)
        for (auto& copy : row) copy.reset();
}

void BlendedImage::BuildCopy(int i, int j) {
    auto copy = std::unique_ptr<MemoryImage>(TOVI_NEW MemoryImage());
    copy->SetSize(mSourceRect.mWidth, mSourceRect.mHeight);
    const float offset = M(-1.0f);
    Graphics g(copy.get());
    g.DrawImageRegionFloat(mSource, offset + float(i + 1) * 0.25f, offset + float(j + 1) * 0.25f,
                           mSourceRect);
    mCopies[i][j] = std::move(copy);
}

void BlendedImage::Draw(Graphics& g, float x, float y) {
    if (!mSource || mSourceRect.mWidth <= 0 || mSourceRect.mHeight <= 0) return;
    const int i = Quarter(x), j = Quarter(y);
    if (!mCopies[i][j]) BuildCopy(i, j);
    // The whole pixel is the floor, as the quarter is: truncating toward zero would jump a
    // pixel where x or y crosses 0.
    g.DrawImage(mCopies[i][j].get(), static_cast<int>(FloorFloat(x)), static_cast<int>(FloorFloat(y)));
}

}  // namespace Tovi
