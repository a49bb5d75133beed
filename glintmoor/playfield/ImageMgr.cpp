/*
 * Maps file names to images it owns and loads them on request through a replaceable loader.
 * GetImage and SetImage both work on the entry in place, creating it when absent, and Clear, also
 * run by the destructor, deletes named and adopted images alike. An image may therefore stand in
 * one place only, or it would be deleted twice.
 */
#include "glintmoor/playfield/ImageMgr.h"

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

ImageMgr::ImageMgr(Loader loader) : mLoader(loader ? std::move(loader) : Loader(&ImageMgr::LoadFromFile)) {}

ImageMgr::~ImageMgr() {
    Clear();
}

std::unique_ptr<MemoryImage> ImageMgr::LoadFromFile(const std::string& name, uint32_t alphaImageColor) {
    std::unique_ptr<ImageLib::Image> file = ImageLib::LoadImageFile(name, true, alphaImageColor);
    if (!file) return nullptr;
    auto image = std::unique_ptr<MemoryImage>(TOVI_NEW MemoryImage());
    image->SetPixels(file->GetBits(), file->GetWidth(), file->GetHeight(), true);
    image->mFileName = name;
    return image;
}

MemoryImage* ImageMgr::GetImage(const std::string& name, bool* wasCached, bool loadOnMiss,
                                uint32_t alphaImageColor) {
    MemoryImage*& entry = mImages[name];
    if (wasCached) *wasCached = entry != nullptr;
    if (!entry && loadOnMiss) entry = mLoader(name, alphaImageColor).release();
    return entry;
}

void ImageMgr::SetImage(const std::string& name, MemoryImage* image, bool deleteOld) {
    MemoryImage*& entry = mImages[name];
    // Without this return, setting the same image again with deleteOld would delete it and keep
    // the dangling pointer.
    if (entry == image) return;
    if (deleteOld) delete entry;
    // When deleteOld is false, the cache gives up the old image and the caller has to own it.
    entry = image;
}

void ImageMgr::RemoveImage(const std::string& name) {
    auto it = mImages.find(name);
    if (it == mImages.end()) return;
    delete it->second;
    mImages.erase(it);
}

void ImageMgr::AdoptImage(MemoryImage* image) {
    if (image) mAdopted.insert(image);
}

void ImageMgr::Clear() {
    for (auto& [name, image] : mImages) delete image;
    for (MemoryImage* image : mAdopted) delete image;
    mImages.clear();
    mAdopted.clear();
}

}  // namespace Tovi
