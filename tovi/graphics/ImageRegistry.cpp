/*
 * Keeps the set of live memory images and the map of images shared by name, both guarded by one
 * display lock. Images enter and leave the set from their constructors and destructor, and the
 * walks pass a display change on to each of them. GetSharedImage loads outside the lock and makes
 * later callers wait for the first one; CleanSharedImages afterwards deletes entries whose use
 * count is 0. The lock is recursive because deleting an image under it comes back to
 * RemoveMemoryImage.
 */
#include "tovi/graphics/ImageRegistry.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/TextUtil.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SharedImageHandle.h"

// The image set and the shared images.
namespace Tovi {

ImageRegistry* gImageRegistry = nullptr;

ImageRegistry::ImageFileDecoder ImageRegistry::sImageFileDecoder = nullptr;

NativeDisplay* ImageRegistry::GetNativeDisplay() const {
    return mNativeDisplay;
}

void ImageRegistry::AddMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.insert(image);
}

// Runs from the destructor of MemoryImage, when the parts of a derived image are already gone, so
// an override of RemoveImageTexture can use only the MemoryImage part.
void ImageRegistry::RemoveMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.erase(image);
    RemoveImageTexture(image);
}

void ImageRegistry::RemoveImageTexture(MemoryImage*) {}

void ImageRegistry::ReadBackImageTextures(MemoryImage*, uint32_t*) {}

bool ImageRegistry::ContainsMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.count(image) != 0;
}

size_t ImageRegistry::GetMemoryImageCount() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.size();
}

bool ImageRegistry::Is3DAccelerated() const {
    return false;
}

void ImageRegistry::FatalErrorNarrow(const std::string&) {}

// The walks hold the display lock: the loading thread makes and deletes
// images while the main thread rebuilds the display.
void ImageRegistry::ReinitAllImages() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    // Reinitialise must not delete an image: erasing the current member would invalidate the
    // iterator of this walk.
    for (MemoryImage* image : mImageSet) image->Reinitialise();
}

// Has to run while the old pixel format is still in force, since an image that holds only its
// native cache is decoded with the current format before the cache goes.
void ImageRegistry::ReleaseAllNativeData() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (MemoryImage* image : mImageSet) image->DeleteDisplayFormatCaches();
}

void ImageRegistry::ReleaseAllImageBuffers() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (MemoryImage* image : mImageSet) image->DeleteAllCaches();
}

// A caller that finds the entry already there waits for its loading to end. The wait gives up one
// level of the recursive lock, so a caller already holding the display lock would keep the loading
// thread from finishing.
void ImageRegistry::GetSharedImage(SharedImageHandle& out, const std::string& fileName,
                                   const std::string& variant, bool* isNewOut, uint32_t alphaImageColor,
                                   const std::function<void(MemoryImage&)>& prepare) {
    std::pair<std::string, std::string> key(ToUpperCase(fileName), ToUpperCase(variant));
    SharedImageHandle local;
    SharedImageEntry* entry;
    bool isNew;
    {
        std::unique_lock<std::recursive_mutex> lock(mDisplayLock);
        auto [it, inserted] = mSharedImages.try_emplace(key);
        // Map nodes do not move when others are inserted, so this pointer stays good after the
        // lock is released.
        entry = &it->second;
        isNew = inserted;
        // Attached before the lock is released, so that CleanSharedImages can't run between
        // finding the entry and holding it.
        local.AssignEntry(entry);
        if (isNew)
            mLoadingSharedImages.insert(entry);
        else
            mSharedImageLoaded.wait(lock, [&] { return mLoadingSharedImages.count(entry) == 0; });
    }
    if (isNewOut) *isNewOut = isNew;
    if (isNew) {
        MemoryImage* image = nullptr;
        try {
            // Reading and preparing happen without the lock, so other threads can go on using the
            // registry meanwhile.
            image = MakeSharedImage(fileName, alphaImageColor);
            if (image && prepare) prepare(*image);
        } catch (...) {
            delete image;
            std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
            // The entry stays in the map without an image. Without this erase and the wake-up,
            // those waiting for it would wait for ever.
            mLoadingSharedImages.erase(entry);
            mSharedImageLoaded.notify_all();
            throw;
        }
        std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
        // The image is stored before the entry leaves the loading set, so a woken caller sees the
        // finished result, which is null when nothing could be read.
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

// The entries themselves stay in the map, so handles that still point to them do not dangle; they
// find a null image.
void ImageRegistry::DeleteSharedImages() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    for (auto& shared : mSharedImages) {
        delete shared.second.mImage;
        shared.second.mImage = nullptr;
    }
}

// Here v is the largest channel and m the smallest; the hue picks one of six sextants and f is the
// position inside it. For h 64, s 255, l 127: v is 254, m is 0, sextant is 1, f is 6 * (64 - 42) =
// 132, falling is 122, and the result is 0xFF7AFE00.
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
