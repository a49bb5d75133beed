#pragma once

#include <cstdint>

#include "tovi/graphics/SharedImageEntry.h"

namespace Tovi {

class Image;
class MemoryImage;

// A counted reference to a shared image, or a holder of an unshared image
// that it may own. Copies never own. Use counts are atomic: the loading
// thread and the main thread both hold handles.
class SharedImageHandle {
public:
    SharedImageHandle() = default;
    explicit SharedImageHandle(SharedImageEntry* entry);
    SharedImageHandle(const SharedImageHandle& other);
    SharedImageHandle& operator=(const SharedImageHandle& other);
    ~SharedImageHandle();

    void Release();
    // Refers to the other's entry; its unshared image is not taken.
    void AssignHandle(const SharedImageHandle& other);
    void AssignEntry(SharedImageEntry* entry);
    // Holds the image unshared and not owned; an owner sets mOwnsUnshared afterwards.
    void AssignUnshared(MemoryImage* image);

    MemoryImage* GetSharedImage() const;
    Image* GetImage() const;
    MemoryImage* GetMemoryImage() const;

    SharedImageEntry* mEntry = nullptr;
    MemoryImage* mUnsharedImage = nullptr;
    uint8_t mOwnsUnshared = 0;

private:
    void Refer(SharedImageEntry* entry);
};

}  // namespace Tovi
