#pragma once

#include <atomic>
#include <cstdint>

namespace Tovi {

class MemoryImage;

// One image of the image registry's shared-image map with the number of handles
// that refer to it. The map owns the image; an entry whose count is 0 is
// deleted by the next clean-up of shared images.
struct SharedImageEntry {
    MemoryImage* mImage = nullptr;
    std::atomic<int32_t> mUseCount{0};
};

}  // namespace Tovi
