#pragma once
#include <cstdint>
#include <string>

#include "tovi/graphics/ImageRegistry.h"

namespace Tovi {

class Image;
struct Rect;

// The image registry of a run with a display (mDisplay, once made): images
// convert to the display's format, drop and read back their textures on the
// 3D display, and images loaded from files are display images.
class DisplayImageRegistry : public ImageRegistry {
public:
    NativeDisplay* GetNativeDisplay() const override;
    void RemoveImageTexture(MemoryImage* image) override;
    void ReadBackImageTextures(MemoryImage* image, uint32_t* pixels) override;
    bool Is3DAccelerated() const override;
    DDImage* LoadImage(const std::string& fileName, bool analyseAlpha,
                       uint32_t alphaImageColor = 0xFFFFFF) override;
    // A display image holding a copy of the rectangle of the image (of the
    // whole image), with its cell layout.
    DDImage* CopyImageRect(Image* image, const Rect& rect);
    DDImage* CopyImage(Image* image);

protected:
    MemoryImage* MakeSharedImage(const std::string& fileName, uint32_t alphaImageColor) override;
};

}  // namespace Tovi
