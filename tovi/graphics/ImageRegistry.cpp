#include "tovi/graphics/ImageRegistry.h"

#include "tovi/graphics/ImageLib/ImageFiles.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/SharedImageHandle.h"

// The image set and the shared images.
namespace Tovi {

ImageRegistry* gImageRegistry = nullptr;

ImageRegistry::ImageFileDecoder ImageRegistry::sImageFileDecoder = nullptr;

NativeDisplay* ImageRegistry::GetNativeDisplay() const {
    if (mNativeDisplay) return mNativeDisplay;
    if (mDisplay && mDisplay->mRGBBits != 0) return mDisplay;
    return nullptr;
}

void ImageRegistry::AddMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.insert(image);
}

void ImageRegistry::RemoveMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.erase(image);
    RemoveImageTexture(image);
}

void ImageRegistry::RemoveImageTexture(MemoryImage* image) {
    if (mDisplay) mDisplay->DropImageTextures(image);
}

bool ImageRegistry::ContainsMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.count(image) != 0;
}

size_t ImageRegistry::GetMemoryImageCount() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.size();
}

// The walks hold the display lock: the loading thread makes and deletes
// images while the main thread rebuilds the display.
bool ImageRegistry::Is3DAccelerated() const {
    return mDisplay && mDisplay->mIs3D;
}

void ImageRegistry::FatalErrorNarrow(const std::string&) {}

void ImageRegistry::ReinitAllImages() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (MemoryImage* image : mImageSet) image->Reinitialise();
}

void ImageRegistry::ReleaseAllNativeData() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (MemoryImage* image : mImageSet) image->DeleteDisplayFormatCaches();
}

void ImageRegistry::ReleaseAllImageBuffers() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (MemoryImage* image : mImageSet) image->DeleteAllCaches();
}

DDImage* ImageRegistry::LoadImage(const std::string& fileName, bool analyseAlpha, uint32_t alphaImageColor) {
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (sImageFileDecoder) {
        if (!sImageFileDecoder(fileName, pixels, width, height)) return nullptr;
    } else {
        std::unique_ptr<ImageLib::Image> file = ImageLib::LoadImageFile(fileName, true, alphaImageColor);
        if (!file) return nullptr;
        width = file->GetWidth();
        height = file->GetHeight();
        pixels.assign(file->GetBits(), file->GetBits() + size_t(width) * size_t(height));
    }
    if (width < 0 || height < 0 || pixels.size() < size_t(width) * size_t(height)) return nullptr;
    auto* image = TOVI_NEW DDImage(mDisplay);
    image->SetPixels(pixels.data(), width, height, analyseAlpha);
    image->mFileName = fileName;
    return image;
}

void ImageRegistry::GetSharedImage(SharedImageHandle& out, const std::string& fileName,
                                   const std::string& variant, bool* isNewOut, uint32_t alphaImageColor) {
    std::pair<std::string, std::string> key(ToUpperCase(fileName), ToUpperCase(variant));
    SharedImageHandle local;
    SharedImageEntry* entry;
    bool isNew;
    {
        std::unique_lock<std::recursive_mutex> lock(mDisplayLock);
        auto [it, inserted] = mSharedImages.try_emplace(key);
        entry = &it->second;
        isNew = inserted;
        local.AssignEntry(entry);
        if (isNew)
            mLoadingSharedImages.insert(entry);
        else
            mSharedImageLoaded.wait(lock, [&] { return mLoadingSharedImages.count(entry) == 0; });
    }
    if (isNewOut) *isNewOut = isNew;
    if (isNew) {
        DDImage* image = nullptr;
        try {
            image = !fileName.empty() && fileName[0] == '!' ? TOVI_NEW DDImage(mDisplay)
                                                            : LoadImage(fileName, false, alphaImageColor);
        } catch (...) {
            std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
            mLoadingSharedImages.erase(entry);
            mSharedImageLoaded.notify_all();
            throw;
        }
        std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
        entry->mImage = image;
        mLoadingSharedImages.erase(entry);
        mSharedImageLoaded.notify_all();
    }
    out = local;
}

void ImageRegistry::CleanSharedImages() {
    // Asked for on every update: the lock only when there is something to do.
    if (!mCleanSharedImages.load(std::memory_order_relaxed)) return;
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    // Cleared before the walk: a request made during it is served next time.
    mCleanSharedImages.store(false);
    for (auto it = mSharedImages.begin(); it != mSharedImages.end();) {
        if (it->second.mUseCount.load() == 0) {
            delete it->second.mImage;
            it = mSharedImages.erase(it);
        } else {
            ++it;
        }
    }
}

void ImageRegistry::DeleteSharedImages() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (auto& shared : mSharedImages) {
        delete shared.second.mImage;
        shared.second.mImage = nullptr;
    }
}

DDImage* ImageRegistry::CopyImageRect(Image* image, const Rect& rect) {
    auto* copy = TOVI_NEW DDImage(mDisplay);
    copy->SetSize(rect.mWidth, rect.mHeight);
    Graphics g(copy);
    g.DrawImage(image, -rect.mX, -rect.mY);
    copy->CopyCellLayout(*image);
    return copy;
}

DDImage* ImageRegistry::CopyImage(Image* image) {
    return CopyImageRect(image, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

uint32_t ImageRegistry::HSLToRGB(int h, int s, int l) {
    int v = l < 128 ? l * (255 + s) / 255 : l + s - l * s / 255;
    int m = int(std::trunc(2.0 * l - v));
    int sextant = 6 * h / 256;
    int f = 6 * (h - (256 * sextant) / 6);
    double step = double(v - m) * f / 255.0;
    int rising = std::min(int(std::trunc(m + step)), 255);
    int falling = std::max(int(std::trunc(v - step)), 0);
    int r, g, b;
    switch (sextant) {
        case 0:
            r = v, g = rising, b = m;
            break;
        case 1:
            r = falling, g = v, b = m;
            break;
        case 2:
            r = m, g = v, b = rising;
            break;
        case 3:
            r = m, g = falling, b = v;
            break;
        case 4:
            r = rising, g = m, b = v;
            break;
        default:
            r = v, g = m, b = falling;
            break;
    }
    auto clamp = [](int c) { return uint32_t(std::clamp(c, 0, 255)); };
    return 0xFF000000u | (clamp(r) << 16) | (clamp(g) << 8) | clamp(b);
}

}  // namespace Tovi
