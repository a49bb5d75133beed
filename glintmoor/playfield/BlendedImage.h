#pragma once

#include <memory>

#include "tovi/graphics/Rect.h"

namespace Tovi {

class Graphics;
class Image;
class MemoryImage;

// Draws a region of an image at fractional positions without filtering each draw: up to 4 x 4
// copies of the region, each shifted by a different quarter pixel across and down, are made on
// first use and the copy for the position's fraction is drawn at whole pixels.
class BlendedImage {
public:
    BlendedImage();
    BlendedImage(const BlendedImage&) = delete;
    BlendedImage& operator=(const BlendedImage&) = delete;
    virtual ~BlendedImage();

    // Drops the copies; the source is not owned.
    void SetSource(Image* image, const Rect& rect);
    // The whole image as the source.
    void SetSourceImage(Image* image);
    void ReleaseCopies();
    void Draw(Graphics& g, float x, float y);

    Image* GetSource() const { return mSource; }
    const Rect& GetSourceRect() const { return mSourceRect; }
    // The copy for quarter i across and j down (0..3); null until drawn there.
    const MemoryImage* GetCopy(int i, int j) const { return mCopies[i][j].get(); }

private:
    void BuildCopy(int i, int j);

    Image* mSource = nullptr;
    Rect mSourceRect;
    std::unique_ptr<MemoryImage> mCopies[4][4];
};

}  // namespace Tovi
