/*
 * Keeps the set of memory images under the display lock, which is recursive, so a thread holding
 * it through GetDisplayLock may call in.
 */
#include "tovi/core/ToviAppBase.h"

// The application's image set.
namespace Tovi {

void ToviAppBase::AddMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    mImageSet.insert(image);
}

void ToviAppBase::RemoveMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    // Erasing an image that is not in the set changes nothing.
    mImageSet.erase(image);
    RemoveImageTexture(image);
}

void ToviAppBase::RemoveImageTexture(MemoryImage*) {}

bool ToviAppBase::ContainsMemoryImage(MemoryImage* image) {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.count(image) != 0;
}

size_t ToviAppBase::GetMemoryImageCount() {
    std::lock_guard<std::recursive_mutex> lock(mDisplayLock);
    return mImageSet.size();
}

} // namespace Tovi
