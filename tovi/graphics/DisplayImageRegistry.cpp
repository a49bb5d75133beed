/*
 * Ties the image registry to the display: it picks the pixel format images convert to, forwards
 * texture work to the 3D side and builds display images from files or from parts of other images.
 * Each request goes through mDisplay, and the texture and 3D queries cope with its being null.
 * Shared images are made through the same LoadImage as images loaded directly.
 */
#include "tovi/graphics/DisplayImageRegistry.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"

namespace Tovi {

NativeDisplay* DisplayImageRegistry::GetNativeDisplay() const {
    // The base class's format wins; the display counts only once its mRGBBits is set, so null
    // means no format is known yet.
    if (NativeDisplay* format = ImageRegistry::GetNativeDisplay()) return format;
    if (mDisplay && mDisplay->mRGBBits != 0) return mDisplay;
    return nullptr;
}

void DisplayImageRegistry::RemoveImageTexture(MemoryImage* image) {
    if (mDisplay) mDisplay->DropImageTextures(image);
}

void DisplayImageRegistry::ReadBackImageTextures(MemoryImage* image, uint32_t* pixels) {
    D3DInterface* d3d = mDisplay ? mDisplay->mD3DInterface : nullptr;
    // A failed read-back gives all-zero pixels; without a 3D interface the buffer stays as the
    // caller passed it.
    if (d3d && !d3d->ReadBackTextures(image, pixels))
        std::fill(pixels, pixels + size_t(image->GetWidth()) * size_t(image->GetHeight()), 0u);
}

bool DisplayImageRegistry::Is3DAccelerated() const {
    return mDisplay && mDisplay->mIs3D;
}

DDImage* DisplayImageRegistry::LoadImage(const std::string& fileName, bool analyseAlpha,
                                         uint32_t alphaImageColor) {
    if (!sImageFileDecoder) {
        std::unique_ptr<ImageLib::Image> file = ImageLib::LoadImageFile(fileName, true, alphaImageColor);
        if (!file) return nullptr;
        const int width = file->GetWidth(), height = file->GetHeight();
        auto* image = TOVI_NEW DDImage(mDisplay);
        image->AdoptPixels(file->TakeBits(), width, height, analyseAlpha);
        image->mFileName = fileName;
        return image;
    }
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (!sImageFileDecoder(fileName, pixels, width, height)) return nullptr;
    // Negative sizes are refused before the casts, which would turn them into huge counts; a 4 by
    // 3 image needs at least 12 pixels.
    if (width < 0 || height < 0 || pixels.size() < size_t(width) * size_t(height)) return nullptr;
    auto* image = TOVI_NEW DDImage(mDisplay);
    image->SetPixels(pixels.data(), width, height, analyseAlpha);
    image->mFileName = fileName;
    return image;
}

MemoryImage* DisplayImageRegistry::MakeSharedImage(const std::string& fileName, uint32_t alphaImageColor) {
    // A name starting with '!' reads no file and gives a new image without pixels set here.
    if (!fileName.empty() && fileName[0] == '!') return TOVI_NEW DDImage(mDisplay);
    return LoadImage(fileName, false, alphaImageColor);
}

DDImage* DisplayImageRegistry::CopyImageRect(Image* image, const Rect& rect) {
    auto* copy = TOVI_NEW DDImage(mDisplay);
    copy->SetSize(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    // With rect.mX 10 and rect.mY 20 the image is drawn at (-10, -20), so its pixel (10, 20) lands
    // on (0, 0) of the copy.
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyCellLayout(*image);
    return copy;
}

DDImage* DisplayImageRegistry::CopyImage(Image* image) {
    return CopyImageRect(image, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

}  // namespace Tovi
