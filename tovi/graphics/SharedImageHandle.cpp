/*
 * Counts references to shared entries and holds unshared images beside them. Refer and Release
 * make the count changes, and the assigning methods release the old hold before taking the new
 * one. Dropping the last reference just requests a clean-up, as the entry belongs to the
 * registry's map.
 */
#include "tovi/graphics/SharedImageHandle.h"

#include "tovi/core/Assert.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/MemoryImage.h"

namespace Tovi {

SharedImageHandle::SharedImageHandle(SharedImageEntry* entry) {
    Refer(entry);
}

// An unshared image is borrowed here, so the copy must not use it after its owner releases it.
SharedImageHandle::SharedImageHandle(const SharedImageHandle& other) : mUnsharedImage(other.mUnsharedImage) {
    Refer(other.mEntry);
}

SharedImageHandle& SharedImageHandle::operator=(const SharedImageHandle& other) {
    // Without this test, self-assignment would delete an owned image and then store its dangling
    // pointer.
    if (this != &other) {
        SharedImageEntry* entry = other.mEntry;
        MemoryImage* unshared = other.mUnsharedImage;
        Release();
        Refer(entry);
        mUnsharedImage = unshared;
    }
    return *this;
}

SharedImageHandle::~SharedImageHandle() {
    Release();
}

void SharedImageHandle::Refer(SharedImageEntry* entry) {
    mEntry = entry;
    if (mEntry) mEntry->mUseCount.fetch_add(1);
}

void SharedImageHandle::Release() {
    if (mOwnsUnshared && mUnsharedImage) delete mUnsharedImage;
    mUnsharedImage = nullptr;
    mOwnsUnshared = 0;
    if (mEntry) {
        const int32_t before = mEntry->mUseCount.fetch_sub(1);
        TOVI_ASSERT(before > 0);  // every release follows its reference
        // fetch_sub returns the count before the decrement, so 1 means this was the last handle.
        if (before == 1 && gImageRegistry) gImageRegistry->RequestSharedImageCleanup();
        mEntry = nullptr;
    }
}

void SharedImageHandle::AssignHandle(const SharedImageHandle& other) {
    // Read before Release, which clears mEntry and would lose the entry if other is this handle.
    SharedImageEntry* entry = other.mEntry;
    Release();
    Refer(entry);
}

void SharedImageHandle::AssignEntry(SharedImageEntry* entry) {
    Release();
    Refer(entry);
}

void SharedImageHandle::AssignUnshared(MemoryImage* image) {
    Release();
    mUnsharedImage = image;
}

MemoryImage* SharedImageHandle::GetSharedImage() const {
    return mEntry ? mEntry->mImage : nullptr;
}

Image* SharedImageHandle::GetImage() const {
    return GetMemoryImage();
}

MemoryImage* SharedImageHandle::GetMemoryImage() const {
    // The unshared image wins when a copied handle holds both kinds.
    if (mUnsharedImage) return mUnsharedImage;
    return mEntry ? mEntry->mImage : nullptr;
}

}  // namespace Tovi
