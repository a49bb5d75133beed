/*
 * Draws and measures text with a font opened from the platform. The public constructors settle the
 * resolution and end in InitFont, which opens the font and takes its metrics. RenderText gets one
 * coverage bitmap, lists the places and colours to lay it in, and sends the passes one of three
 * ways: as textures through the 3D layer, into part of a display surface, or straight into the
 * image's pixels. A fingerprint destination gets a hash in place of pixels.
 */
#include "tovi/graphics/SysFont.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/ImageRegistry.h"
#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DrawFingerprint.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/PixelBlend.h"
#include "tovi/platform/sdl/SystemFont.h"

namespace Tovi {

namespace {

// Adds in double precision and drops the fraction toward zero, so 15.75 gives 15 and -0.5 gives 0.
int32_t TruncSum(float a, double b) {
    return static_cast<int32_t>(std::trunc(static_cast<double>(a) + b));
}

// Lays the coverage over the pixels at (left, top) in the colour, inside the area.
void BlendCoverage(MemoryImage& image, const Platform::SystemFont::Coverage& cov, int32_t left, int32_t top,
                   const Rect& area, const Color& color) {
    uint32_t* pixels = image.GetPixels();
    if (!pixels) return;
    // The intersection keeps r.mX - left and y - top from going negative, so the coverage isn't
    // indexed outside its bitmap. The image is not checked here: the caller must pass an area that
    // lies within it.
    Rect r = Rect(left, top, cov.width, cov.height).Intersection(area);
    // Channels out of range would spill into their neighbours when shifted into one word.
    const int32_t red = std::clamp(color.mRed, 0, 255), green = std::clamp(color.mGreen, 0, 255),
                  blue = std::clamp(color.mBlue, 0, 255);
    const uint32_t opaque = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
        const uint8_t* src = &cov.alpha[size_t(y - top) * size_t(cov.width) + size_t(r.mX - left)];
        uint32_t* dst = pixels + size_t(y) * size_t(image.GetWidth()) + size_t(r.mX);
        for (int32_t i = 0; i < r.mWidth; ++i) {
            // Full coverage replaces the pixel and zero coverage leaves it as it was; only values
            // in between need blending.
            if (src[i] == 255)
                dst[i] = opaque;
            else if (src[i])
                dst[i] = Composite(dst[i], src[i], red, green, blue);
        }
    }
}

// Draws the visible part of the coverage through the 3D layer: a picture of
// the text in the colour, its coverage as alpha, blended over the frame.
void DrawCoverage3D(D3DInterface* d3d, const Platform::SystemFont::Coverage& cov, int32_t left, int32_t top,
                    const Rect& area, const Color& color) {
    const Rect r = Rect(left, top, cov.width, cov.height).Intersection(area);
    if (!d3d || r.mWidth < 1 || r.mHeight < 1) return;
    const uint32_t rgb = uint32_t(std::clamp(color.mRed, 0, 255)) << 16 |
                         uint32_t(std::clamp(color.mGreen, 0, 255)) << 8 |
                         uint32_t(std::clamp(color.mBlue, 0, 255));
    // Only the visible part is built, so the source offsets below skip the clipped rows and
    // columns of the coverage.
    std::vector<uint32_t> pixels(size_t(r.mWidth) * size_t(r.mHeight));
    for (int32_t y = 0; y < r.mHeight; ++y) {
        const uint8_t* src = &cov.alpha[size_t(r.mY - top + y) * size_t(cov.width) + size_t(r.mX - left)];
        uint32_t* dst = &pixels[size_t(y) * size_t(r.mWidth)];
        for (int32_t i = 0; i < r.mWidth; ++i) dst[i] = uint32_t(src[i]) << 24 | rgb;
    }
    // Registered with the application, so that its textures go with it.
    MemoryImage glyphs(d3d->mDisplay ? d3d->mDisplay->mRegistry : nullptr);
    glyphs.SetPixels(pixels.data(), r.mWidth, r.mHeight, true);
    // The text colour is already in the pixels, so the blit's own colour is plain white.
    d3d->Blit(&glyphs, float(r.mX), float(r.mY), Rect(0, 0, r.mWidth, r.mHeight),
              Color::ColorRGBA(255, 255, 255, 255), DRAW_NORMAL, false);
    // glyphs lives only until the end of this call, so its textures are given up before it goes.
    d3d->RemoveImageTextures(&glyphs);
}

}  // namespace

SysFont::SysFont(const std::string& faceName, int32_t pointSize, bool bold, bool italic, bool underline)
    : SysFont(gImageRegistry, faceName, pointSize, kDefaultDotsPerInch, 0, bold, italic, underline) {}

SysFont::SysFont(ImageRegistry* registry, const std::string& faceName, int32_t pointSize, int32_t charSet,
                 bool bold, bool italic, bool underline)
    : SysFont(registry, faceName, pointSize, ScreenDotsPerInch(registry), charSet, bold, italic, underline) {}

SysFont::SysFont(ImageRegistry* registry, const std::string& faceName, int32_t pointSize, int32_t dotsPerInch,
                 int32_t charSet, bool bold, bool italic, bool underline)
    : mRegistry(registry),
      mFaceName(faceName),
      mPointSize(pointSize),
      mCharSet(charSet),
      mBold(bold),
      mItalic(italic),
      mUnderline(underline) {
    InitFont(dotsPerInch);
}

SysFont::~SysFont() = default;

int32_t SysFont::PixelSizeFor(int32_t pointSize, int32_t dotsPerInch) {
    // Rounded to the nearest, halves away from zero.
    int64_t product = int64_t{pointSize} * dotsPerInch;
    // Half of 72 is added with the sign of the product because integer division cuts toward zero:
    // 11 points at 96 dots give 1056 + 36 = 1092, which makes 15, and -11 points give -15.
    int64_t half = product < 0 ? -36 : 36;
    return static_cast<int32_t>((product + half) / 72);
}

// Text here is drawn at the logical resolution that the desktop reports to
// programs by default.
int32_t SysFont::ScreenDotsPerInch(ImageRegistry*) {
    return kDefaultDotsPerInch;
}

void SysFont::InitFont(int32_t dotsPerInch) {
    mPixelSize = PixelSizeFor(mPointSize, dotsPerInch);
    mSystemFont = Platform::SystemFont::Open(mFaceName, mPixelSize, mBold, mItalic, mUnderline);
    // A font that failed to open leaves a null pointer and zero metrics. The other methods test
    // for it, so measuring gives 0 and drawing puts down no pixels.
    mHeight = mSystemFont ? mSystemFont->Height() : 0;
    mAscent = mSystemFont ? mSystemFont->Ascent() : 0;
    mAscentPadding = 0;
    mLineSpacingOffset = 0;
    mDropShadow = false;
    mDoubleDraw = false;
}

std::string SysFont::GetChosenFace() const {
    return mSystemFont ? mSystemFont->Family() : std::string();
}

SysFont::SysFont(const SysFont& other)
    : Font(other),
      mRegistry(other.mRegistry),
      mFaceName(other.mFaceName),
      mPointSize(other.mPointSize),
      mPixelSize(other.mPixelSize),
      mCharSet(other.mCharSet),
      mBold(other.mBold),
      mItalic(other.mItalic),
      mUnderline(other.mUnderline) {
    // The platform font has a single owner, so the copy opens another one. The pixel size is
    // already worked out, so the resolution isn't needed again.
    mSystemFont = Platform::SystemFont::Open(mFaceName, mPixelSize, mBold, mItalic, mUnderline);
}

Font* SysFont::Clone() {
    return TOVI_NEW SysFont(*this);
}

int32_t SysFont::MeasureText(const std::string& text) {
    return mSystemFont ? mSystemFont->MeasureText(text) : 0;
}

void SysFont::RenderText(Graphics* g, int32_t x, int32_t y, const std::string& text, const Color& color,
                         const Rect& clip) {
    if (DrawFingerprint* fingerprint = g ? g->mDestImage->AsFingerprint() : nullptr) {
        // Only noted: the text, its place and colour, and this font.
        uint64_t hash = std::hash<std::string>()(text);
        // The translation is summed with the position first, so it is the final place that counts.
        // Multiplying before each xor makes the order of the values matter.
        for (double v : {double(x) + g->mTransX, double(y) + g->mTransY, double(color.ToARGB()),
                         double(reinterpret_cast<uintptr_t>(this))})
            hash = hash * 0x100000001B3ull ^ std::hash<double>()(v);
        fingerprint->Note(clip, hash, true);
        return;
    }
    auto* image = g ? dynamic_cast<MemoryImage*>(g->mDestImage) : nullptr;
    if (!image || !mSystemFont || text.empty()) return;
    Platform::SystemFont::Coverage cov;
    if (!mSystemFont->RenderText(text, cov)) return;
    // Clipped to the image as well, which is what lets BlendCoverage index the pixels unchecked.
    const Rect area = clip.Intersection(Rect(0, 0, image->GetWidth(), image->GetHeight()));
    if (area.mWidth < 1 || area.mHeight < 1) return;

    // The passes in drawing order: the shadow, the text, each doubled when asked.
    struct Pass {
        int32_t left, top;
        Color color;
    };
    std::vector<Pass> passes;
    // With y 100, an ascent of 12 and no translation the text goes to row 89 and its shadow to row
    // 90.
    const double cellTop = static_cast<double>(y) - mAscent + 1;
    auto add = [&](int32_t dx, int32_t dy, const Color& c) {
        passes.push_back(
            {TruncSum(g->mTransX, static_cast<double>(x) + dx), TruncSum(g->mTransY, cellTop + dy), c});
    };
    if (mDropShadow) {
        const Color black = Color::ColorRGB(0, 0, 0);
        add(1, 1, black);
        if (mDoubleDraw) add(2, 1, black);
    }
    add(0, 0, color);
    if (mDoubleDraw) add(1, 0, color);

    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    if (surfaceImage && surfaceImage->Is3DDrawSurface()) {
        // The frame is the 3D device's target: the text goes there as a texture.
        D3DInterface* d3d = surfaceImage->mDDInterface->mD3DInterface;
        for (const Pass& p : passes) DrawCoverage3D(d3d, cov, p.left, p.top, area, p.color);
        return;
    }
    if (surfaceImage && surfaceImage->mSurfaceAttached && surfaceImage->HasSurface()) {
        // A display surface: only the text's rectangle is read and written.
        int32_t x0 = passes.front().left, y0 = passes.front().top, x1 = x0, y1 = y0;
        // Grows a box over the corners of the passes. With shadow and double draw the offsets run
        // from 0 to 2 across and 0 to 1 down, so the box is the coverage plus two columns and one
        // row. front() is valid because the text's own pass is added without a condition.
        for (const Pass& p : passes) {
            x0 = std::min(x0, p.left), y0 = std::min(y0, p.top);
            x1 = std::max(x1, p.left), y1 = std::max(y1, p.top);
        }
        Rect touched = Rect(x0, y0, x1 - x0 + cov.width, y1 - y0 + cov.height).Intersection(area);
        // The first pixel of m lies at (ox, oy) of the surface, so the area and the passes are
        // moved back by that much before blending.
        surfaceImage->DrawInArea(touched, [&](MemoryImage& m, int32_t ox, int32_t oy) {
            Rect local = Rect(area.mX - ox, area.mY - oy, area.mWidth, area.mHeight)
                             .Intersection(Rect(0, 0, m.GetWidth(), m.GetHeight()));
            for (const Pass& p : passes) BlendCoverage(m, cov, p.left - ox, p.top - oy, local, p.color);
        });
        return;
    }
    for (const Pass& p : passes) BlendCoverage(*image, cov, p.left, p.top, area, p.color);
    image->PixelsChanged();
}

}  // namespace Tovi
