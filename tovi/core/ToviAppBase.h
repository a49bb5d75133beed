#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>

namespace Tovi {

class MemoryImage;
class NativeDisplay;

// The application object. This holds what the images need of it: the image
// set, the display (its pixel format, its 3D flag), the display lock and the
// flag that asks for a clean-up of shared images.
class ToviAppBase {
public:
    ToviAppBase();
    ToviAppBase(const ToviAppBase&) = delete;
    ToviAppBase& operator=(const ToviAppBase&) = delete;
    virtual ~ToviAppBase();

    // Image set: every memory image adds itself when made and removes itself when destroyed.
    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    // Drops the image's display textures; there are none without a 3D display.
    void RemoveImageTexture(MemoryImage* image);
    bool ContainsMemoryImage(MemoryImage* image);
    size_t GetMemoryImageCount();

    bool Is3DAccelerated() const { return mIs3D; }

    // The display whose pixel format memory images convert to; none before it exists.
    NativeDisplay* GetNativeDisplay() const { return mDisplay; }
    void SetNativeDisplay(NativeDisplay* display) { mDisplay = display; }

    std::recursive_mutex& GetDisplayLock() { return mDisplayLock; }

    // Raised when the use count of a shared image drops to 0.
    void RequestSharedImageCleanup() { mCleanSharedImages.store(true); }

    std::atomic<bool> mCleanSharedImages{false};
    bool mIs3D = false;

private:
    NativeDisplay* mDisplay = nullptr;
    std::recursive_mutex mDisplayLock;
    std::set<MemoryImage*> mImageSet;
};

// The application object of the run; none before it is made and after it is destroyed.
extern ToviAppBase* gToviAppBase;

} // namespace Tovi
