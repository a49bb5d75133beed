#include "tovi/graphics/SysFont.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/AllocationTracker.h"
#include "tovi/core/ToviAppBase.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/PixelBlend.h"
#include "tovi/platform/SystemFont.h"

namespace Tovi {

namespace {

int32_t TruncSum(float a, double b) {
    return static_cast<int32_t>(std::trunc(static_cast<double>(a) + b));
}

// Lays the coverage over the pixels at (left, top) in the colour, inside the area.
void BlendCoverage(MemoryImage& image, const Platform::SystemFont::Coverage& cov, int32_t left, int32_t top,
                   const Rect& area, const Color& color) {
    uint32_t* pixels = image.GetPixels();
    if (!pixels) return;
    Rect r = Rect(left, top, cov.width, cov.height).Intersection(area);
    const int32_t red = std::clamp(color.mRed, 0, 255), green = std::clamp(color.mGreen, 0, 255),
                  blue = std::clamp(color.mBlue, 0, 255);
    const uint32_t opaque = 0xFF000000u | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
        const uint8_t* src = &cov.alpha[size_t(y - top) * size_t(cov.width) + size_t(r.mX - left)];
        uint32_t* dst = pixels + size_t(y) * size_t(image.GetWidth()) + size_t(r.mX);
        for (int32_t i = 0; i < r.mWidth; ++i) {
            if (src[i] == 255)
                dst[i] = opaque;
            else if (src[i])
                dst[i] = Composite(dst[i], src[i], red, green, blue);
        }
    }
}

}  // namespace

SysFont::SysFont(const std::string& faceName, int32_t pointSize, bool bold, bool italic, bool underline)
    : SysFont(gToviApp, faceName, pointSize, kDefaultDotsPerInch, 0, bold, italic, underline) {}

SysFont::SysFont(ToviAppBase* app, const std::string& faceName, int32_t pointSize, int32_t charSet, bool bold,
                 bool italic, bool underline)
    : SysFont(app, faceName, pointSize, ScreenDotsPerInch(app), charSet, bold, italic, underline) {}

SysFont::SysFont(ToviAppBase* app, const std::string& faceName, int32_t pointSize, int32_t dotsPerInch,
                 int32_t charSet, bool bold, bool italic, bool underline)
    : mApp(app),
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
    int64_t half = product < 0 ? -36 : 36;
    return static_cast<int32_t>((product + half) / 72);
}

// Text here is drawn at the logical resolution that the desktop reports to
// programs by default.
int32_t SysFont::ScreenDotsPerInch(ToviAppBase*) {
    return kDefaultDotsPerInch;
}

void SysFont::InitFont(int32_t dotsPerInch) {
    mPixelSize = PixelSizeFor(mPointSize, dotsPerInch);
    mSystemFont = Platform::SystemFont::Open(mFaceName, mPixelSize, mBold, mItalic, mUnderline);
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
      mApp(other.mApp),
      mFaceName(other.mFaceName),
      mPointSize(other.mPointSize),
      mPixelSize(other.mPixelSize),
      mCharSet(other.mCharSet),
      mBold(other.mBold),
      mItalic(other.mItalic),
      mUnderline(other.mUnderline) {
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
    // Text goes into the pixels of a memory image.
    auto* image = g ? dynamic_cast<MemoryImage*>(g->mDestImage) : nullptr;
    if (!image || !mSystemFont || text.empty()) return;
    Platform::SystemFont::Coverage cov;
    if (!mSystemFont->RenderText(text, cov)) return;
    const Rect area = clip.Intersection(Rect(0, 0, image->GetWidth(), image->GetHeight()));
    if (area.mWidth < 1 || area.mHeight < 1) return;

    const double cellTop = static_cast<double>(y) - mAscent + 1;
    auto draw = [&](int32_t dx, int32_t dy, const Color& c) {
        BlendCoverage(*image, cov, TruncSum(g->mTransX, static_cast<double>(x) + dx),
                      TruncSum(g->mTransY, cellTop + dy), area, c);
    };
    if (mDropShadow) {
        const Color black = Color::ColorRGB(0, 0, 0);
        draw(1, 1, black);
        if (mDoubleDraw) draw(2, 1, black);
    }
    draw(0, 0, color);
    if (mDoubleDraw) draw(1, 0, color);
    image->PixelsChanged();
}

}  // namespace Tovi
