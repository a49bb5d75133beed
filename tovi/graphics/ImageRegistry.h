#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tovi/graphics/SharedImageEntry.h"

namespace Tovi {

class DDImage;
class DDInterface;
class MemoryImage;
class NativeDisplay;
class SharedImageHandle;

// Every memory image of the process and the images shared by file name, with
// the display lock that guards them and the pixel format they convert to. It
// is made before the display, so images register before the display exists.
// It knows no display itself: DisplayImageRegistry (of the display library)
// adds the display, its textures and the images loaded onto it; the
// application is one (and the one that gImageRegistry names).
class ImageRegistry {
public:
    ImageRegistry() = default;
    virtual ~ImageRegistry() = default;
    ImageRegistry(const ImageRegistry&) = delete;
    ImageRegistry& operator=(const ImageRegistry&) = delete;

    // The image set: every memory image adds itself when made and removes
    // itself when destroyed; screen-mode changes reach every image through it.
    void AddMemoryImage(MemoryImage* image);
    void RemoveMemoryImage(MemoryImage* image);
    // Drops the image's display textures; there are none without a 3D display.
    virtual void RemoveImageTexture(MemoryImage* image);
    // Fills the pixels of an image that lives only in display textures from
    // them (transparent black when they no longer hold its picture); leaves
    // them as they are without a 3D display.
    virtual void ReadBackImageTextures(MemoryImage* image, uint32_t* pixels);
    bool ContainsMemoryImage(MemoryImage* image);
    size_t GetMemoryImageCount();
    // Walks of the image set after a change of the display.
    virtual void ReinitAllImages();
    virtual void ReleaseAllNativeData();
    virtual void ReleaseAllImageBuffers();
    // The pixel format memory images convert to: the display once it has
    // one (a format set for tests comes first); none before.
    virtual NativeDisplay* GetNativeDisplay() const;
    void SetNativeDisplay(NativeDisplay* display) { mNativeDisplay = display; }
    // The display lock (DDInterface::mCritSect): guards the image set, the
    // shared images and the display's surfaces. It lives here because images
    // register before the display exists.
    std::recursive_mutex& GetDisplayLock() { return mDisplayLock; }
    // The display draws with 3D acceleration.
    virtual bool Is3DAccelerated() const;
    // A fatal error met while reading image data (font descriptors); the
    // registry alone reports nothing.
    virtual void FatalErrorNarrow(const std::string& text);

    // A decoded image file as a new surface image (the caller owns it); none
    // when the file can't be decoded. A file that exists only as its alpha
    // image gets the colour alphaImageColor (0xRRGGBB).
    virtual DDImage* LoadImage(const std::string& fileName, bool analyseAlpha,
                               uint32_t alphaImageColor = 0xFFFFFF) = 0;
    // The shared image of that name and variant (letter case does not matter);
    // a new one is read with the alpha-image colour given, and handed to
    // `prepare` (when given) before any other caller can have it.
    virtual void GetSharedImage(SharedImageHandle& out, const std::string& fileName,
                                const std::string& variant, bool* isNew = nullptr,
                                uint32_t alphaImageColor = 0xFFFFFF,
                                const std::function<void(MemoryImage&)>& prepare = {});
    // Raised when the use count of a shared image drops to 0.
    void RequestSharedImageCleanup() { mCleanSharedImages.store(true); }
    std::atomic<bool> mCleanSharedImages{false};
    // Deletes the shared images nobody holds, when a handle asked for it.
    void CleanSharedImages();
    // Deletes every shared image, held or not (before the display goes).
    void DeleteSharedImages();
    // Hue, saturation and lightness (0 to 255 each) to 0xAARRGGBB, alpha 255.
    static uint32_t HSLToRGB(int h, int s, int l);
    // Decodes an image file into 0xAARRGGBB pixels in place of the image-file
    // readers (tests).
    using ImageFileDecoder = bool (*)(const std::string& fileName, std::vector<uint32_t>& pixels, int& width,
                                      int& height);
    static ImageFileDecoder sImageFileDecoder;

    // The display, once made (its owner deletes it).
    DDInterface* mDisplay = nullptr;

protected:
    // A new image for a shared-image entry: a blank one for a name that starts
    // with '!', otherwise the file read with the alpha-image colour (none when
    // it can't be read).
    virtual MemoryImage* MakeSharedImage(const std::string& fileName, uint32_t alphaImageColor) = 0;
    // The image set's members, for walks under the display lock.
    const std::set<MemoryImage*>& ImageSet() const { return mImageSet; }

private:
    NativeDisplay* mNativeDisplay = nullptr;
    std::recursive_mutex mDisplayLock;
    std::set<MemoryImage*> mImageSet;
    // Shared images by (file name, variant) in upper case. An entry whose
    // image is still being loaded is in the loading set; others who ask for
    // it wait until it has loaded.
    std::map<std::pair<std::string, std::string>, SharedImageEntry> mSharedImages;
    std::set<SharedImageEntry*> mLoadingSharedImages;
    std::condition_variable_any mSharedImageLoaded;
};

// The registry that images made without one join (the application's, set once
// at start-up); none before.
extern ImageRegistry* gImageRegistry;

}  // namespace Tovi
