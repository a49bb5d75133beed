#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "tovi/core/CaseFoldLess.h"

namespace Tovi {

class MemoryImage;

// A cache of decoded images by file name, names compared without regard to ASCII case. It owns
// every image in it: the named ones and those adopted only to be deleted with it. A name asked
// for and not loaded keeps an empty entry, tried again by the next load.
class ImageMgr {
public:
    // Makes a new image from a file name, or null when the file cannot be read. An image made
    // from an alpha mask alone takes alphaImageColor (0xRRGGBB) as its colour.
    using Loader =
        std::function<std::unique_ptr<MemoryImage>(const std::string& name, uint32_t alphaImageColor)>;

    // Without a loader, files are decoded into memory images through the path resolver.
    explicit ImageMgr(Loader loader = nullptr);
    ImageMgr(const ImageMgr&) = delete;
    ImageMgr& operator=(const ImageMgr&) = delete;
    virtual ~ImageMgr();

    // The image of name (null when not loaded); an absent name gets an empty entry. With
    // loadOnMiss an empty entry is loaded. wasCached (when given) tells whether the entry already
    // held an image. A load on a miss colours a bare alpha mask with alphaImageColor.
    MemoryImage* GetImage(const std::string& name, bool* wasCached, bool loadOnMiss,
                          uint32_t alphaImageColor = 0xFFFFFF);
    // The entry of name holds image from now on; the one it held is deleted when deleteOld is set.
    void SetImage(const std::string& name, MemoryImage* image, bool deleteOld);
    // Deletes the entry and its image.
    void RemoveImage(const std::string& name);
    // Takes image (not null) only to delete it with the cache.
    void AdoptImage(MemoryImage* image);
    // Deletes every image and forgets every name.
    void Clear();

    // The default loader: the file decoded into a memory image, null when it cannot be read.
    static std::unique_ptr<MemoryImage> LoadFromFile(const std::string& name, uint32_t alphaImageColor);

private:
    Loader mLoader;
    std::map<std::string, MemoryImage*, CaseFoldLess> mImages;
    std::set<MemoryImage*> mAdopted;
};

}  // namespace Tovi
