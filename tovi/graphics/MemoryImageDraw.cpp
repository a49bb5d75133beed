// The drawing operations of MemoryImage: fills, lines, blits, rotated and
// stretched blits into the image's own 32-bit pixels.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/PixelBlend.h"
#include "tovi/graphics/TiledRows.h"
#include "tovi/graphics/TriangleRasterizer.h"

namespace Tovi {

namespace {

const Color kWhite = Color::ColorRGBA(255, 255, 255, 255);

bool IsWhite(const Color& c) {
    return ColorEquals(c, kWhite);
}

// Reads a source pixel through the palette or straight from the pixels.
struct SourceReader {
    const uint32_t* pixels = nullptr;
    const uint32_t* palette = nullptr;
    const uint8_t* indices = nullptr;
    int32_t width = 0;

    // The mode is chosen once here: with a palette and indices, pixels stays null, and At and Row
    // take that as the sign to go through the palette. The pointers are borrowed from the source,
    // so the reader must not outlive its pixels or palette.
    explicit SourceReader(MemoryImage* source) : width(source->GetWidth()) {
        if (source->HasPalette() && source->GetPaletteIndices()) {
            palette = source->GetPalette();
            indices = source->GetPaletteIndices();
        } else {
            pixels = source->GetPixels();
        }
    }
    uint32_t At(size_t i) const { return pixels ? pixels[i] : palette[indices[i]]; }
    // Points to a row of 32-bit pixels; a palettized row is expanded into the scratch row.
    const uint32_t* Row(size_t start, int32_t count, std::vector<uint32_t>& scratch) const {
        // A 32-bit row is returned in place without a copy. An expanded row lives in scratch and
        // lasts until the next call with the same vector, so two rows needed at once need two
        // vectors.
        if (pixels) return pixels + start;
        scratch.resize(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i) scratch[i] = palette[indices[start + i]];
        return scratch.data();
    }
};

// Cuts a destination rectangle at (x, y) of size src to this image and the
// source rectangle to the source image, keeping the two in step.
bool ClipBlit(int32_t& x, int32_t& y, Rect& src, int32_t dstW, int32_t dstH, int32_t srcW, int32_t srcH) {
    // A negative source origin moves the destination by the same amount: src.mX = -3, width 10 and
    // x = 5 become src.mX = 0, width 7 and x = 8.
    if (src.mX < 0) {
        x -= src.mX;
        src.mWidth += src.mX;
        src.mX = 0;
    }
    if (src.mY < 0) {
        y -= src.mY;
        src.mHeight += src.mY;
        src.mY = 0;
    }
    // The source's far edges are cut before x and y are looked at. The steps below move src.mX and
    // shrink the width together, so the right edge fixed here stays put. A width may turn negative
    // here; the last line catches that.
    src.mWidth = std::min(src.mWidth, srcW - src.mX);
    src.mHeight = std::min(src.mHeight, srcH - src.mY);
    // The mirror case: x = -4 skips the first four source columns, so src.mX grows by 4, the width
    // loses 4 and drawing starts at column 0.
    if (x < 0) {
        src.mX -= x;
        src.mWidth += x;
        x = 0;
    }
    if (y < 0) {
        src.mY -= y;
        src.mHeight += y;
        y = 0;
    }
    src.mWidth = std::min(src.mWidth, dstW - x);
    src.mHeight = std::min(src.mHeight, dstH - y);
    // The sizes are tested once, after every cut, since each cut above may have left them zero or
    // negative.
    return src.mWidth > 0 && src.mHeight > 0;
}

double Frac(double v) {
    // Rounding down rather than toward zero keeps the fraction positive for negative positions:
    // Frac(-0.25) is 0.75.
    return v - std::floor(v);
}

// A source rectangle outside its image draws nothing.
bool SourceInside(const Image& image, const Rect& src) {
    // Unlike ClipBlit this trims nothing: one column too many rejects the whole rectangle. The
    // sums are made in 64 bits, so a huge origin plus width cannot wrap round and pass.
    return src.mX >= 0 && src.mY >= 0 && src.mWidth > 0 && src.mHeight > 0 &&
           int64_t{src.mX} + src.mWidth <= image.GetWidth() &&
           int64_t{src.mY} + src.mHeight <= image.GetHeight();
}

// A bilinear sample under a colour: every weight times the colour's alpha >> 8,
// every channel times (its colour channel + 1) >> 8.
Filtered BilinearTinted(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t fx, uint32_t fy,
                        const Color& color) {
    const uint32_t texel[4] = {t00, t01, t10, t11};
    // Weights are in 1/65536: with fx = fy = 0x8000 each is 0x4000 and the four add up to 0x10000.
    // The 64-bit product matters at fx = fy = 0, where it is 2^32 and would become 0 in 32 bits.
    const uint32_t w[4] = {static_cast<uint32_t>((uint64_t{0x10000 - fx} * (0x10000 - fy)) >> 16),
                           static_cast<uint32_t>((uint64_t{fx} * (0x10000 - fy)) >> 16),
                           static_cast<uint32_t>((uint64_t{0x10000 - fx} * fy) >> 16),
                           static_cast<uint32_t>((uint64_t{fx} * fy) >> 16)};
    uint32_t cA = static_cast<uint32_t>(std::clamp(color.mAlpha, 0, 255));
    uint32_t sum[3] = {0, 0, 0};
    Filtered f;
    for (int k = 0; k < 4; ++k) {
        // The weight takes in the texel's alpha and then the tint's, so the colour sums come out
        // premultiplied. Both shifts round down: four opaque texels at weight 0x4000 under alpha
        // 255 give 63, then 62 each, so f.a is 248 and not 255.
        uint32_t wk = (((w[k] * (texel[k] >> 24)) >> 16) * cA) >> 8;
        f.a += wk;
        sum[0] += wk * ((texel[k] >> 16) & 0xFF);
        sum[1] += wk * ((texel[k] >> 8) & 0xFF);
        sum[2] += wk * (texel[k] & 0xFF);
    }
    // The + 1 makes a tint channel of 255 multiply by 256, which the shift undoes exactly. A
    // channel of 0 multiplies by 1, and the shift then leaves 0 for values below 256.
    f.r = ((sum[0] >> 8) * static_cast<uint32_t>(std::clamp(color.mRed, 0, 255) + 1)) >> 8;
    f.g = ((sum[1] >> 8) * static_cast<uint32_t>(std::clamp(color.mGreen, 0, 255) + 1)) >> 8;
    f.b = ((sum[2] >> 8) * static_cast<uint32_t>(std::clamp(color.mBlue, 0, 255) + 1)) >> 8;
    return f;
}

}  // namespace

// The result depends on the colour's alpha, not on the draw mode, which is not read. Alpha 255
// overwrites the pixels, a lower positive alpha composites over them, and zero or less leaves them
// alone.
void MemoryImage::FillRect(const Rect* rect, const Color* color, DrawMode) {
    Rect r = rect->Intersection(Rect(0, 0, mWidth, mHeight));
    if (r.mWidth <= 0 || r.mHeight <= 0) return;
    // An invisible fill leaves before PixelsChanged, so it does not count as a change to the
    // picture.
    if (color->mAlpha <= 0) return;
    uint32_t* pixels = GetPixels();
    if (color->mAlpha == 255) {
        uint32_t word = color->ToARGB();
        for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y) * mWidth + r.mX;
            std::fill(row, row + r.mWidth, word);
        }
    } else {
        // An alpha above 255 misses the equality test above and arrives here; it is composited as
        // 255, so 300 behaves as 255.
        int a = std::min(color->mAlpha, 255);
        for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
            uint32_t* row = pixels + static_cast<size_t>(y) * mWidth + r.mX;
            for (int32_t i = 0; i < r.mWidth; ++i)
                row[i] = Composite(row[i], a, color->mRed, color->mGreen, color->mBlue);
        }
    }
    // Announced once, after the last row is written; the early returns above skip it because they
    // wrote nothing.
    PixelsChanged();
}

void MemoryImage::ClearRect(const Rect* rect) {
    Rect r = rect->Intersection(Rect(0, 0, mWidth, mHeight));
    if (r.mWidth <= 0 || r.mHeight <= 0) return;
    uint32_t* pixels = GetPixels();
    for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
        uint32_t* row = pixels + static_cast<size_t>(y) * mWidth + r.mX;
        // The whole word is zeroed, alpha byte included, so the area becomes transparent rather
        // than black, and nothing is blended.
        std::fill(row, row + r.mWidth, 0u);
    }
    PixelsChanged();
}

void MemoryImage::DrawLine(double x1, double y1, double x2, double y2, const Color* color, DrawMode mode) {
    // Horizontal and vertical lines become rectangles one pixel thick. The + 1 takes in both end
    // points: x from 2 to 5 gives width 4, columns 2 to 5. A line whose two ends coincide also
    // lands here, as a single pixel.
    if (y1 == y2) {
        Rect r(static_cast<int32_t>(std::min(x1, x2)), static_cast<int32_t>(y1),
               static_cast<int32_t>(std::fabs(x2 - x1)) + 1, 1);
        FillRect(&r, color, mode);
        return;
    }
    if (x1 == x2) {
        Rect r(static_cast<int32_t>(x1), static_cast<int32_t>(std::min(y1, y2)), 1,
               static_cast<int32_t>(std::fabs(y2 - y1)) + 1);
        FillRect(&r, color, mode);
        return;
    }
    // A slanted line in a mode other than these two draws nothing.
    if (mode == DRAW_NORMAL)
        DrawLineNormal(x1, y1, x2, y2, color);
    else if (mode == DRAW_ADDITIVE)
        DrawLineAdditive(x1, y1, x2, y2, color);
}

namespace {

// Bresenham walk from (x1, y1) to (x2, y2), calling plot for every pixel inside
// both the end points' bounding box and the image.
template <typename Plot>
void WalkLine(double x1, double y1, double x2, double y2, int32_t width, int32_t height, Plot plot) {
    // The walk takes one step per pixel along the longer axis (major) and now and then one along
    // the shorter (minor). When both spans are equal, y is the major axis.
    int dx = static_cast<int>(x2 - x1);
    int dy = static_cast<int>(y2 - y1);
    bool majorX = std::abs(dx) > std::abs(dy);
    double ma1 = majorX ? x1 : y1, mi1 = majorX ? y1 : x1;
    double ma2 = majorX ? x2 : y2, mi2 = majorX ? y2 : x2;
    // Swapping the ends lets the major axis count upward in every case. The minor ends swap with
    // them, so the pairs stay together, and minorStep below carries the direction that is left.
    if (ma1 > ma2) {
        std::swap(ma1, ma2);
        std::swap(mi1, mi2);
    }
    int dMajor = std::abs(majorX ? dx : dy);
    int dMinor = std::abs(majorX ? dy : dx);
    int minorStep = mi2 >= mi1 ? 1 : -1;
    int major = static_cast<int>(ma1);
    int minor = static_cast<int>(mi1);
    int majorEnd = static_cast<int>(ma2);
    int minorLo = std::min(static_cast<int>(mi1), static_cast<int>(mi2));
    int minorHi = std::max(static_cast<int>(mi1), static_cast<int>(mi2));
    // The usual start, 2 * dMinor - dMajor, plus a share for the fraction at which the line
    // begins. From (0,0) to (5,2) it is 4 - 5 = -1, and the walk plots (0,0), (1,0), (2,1), (3,1),
    // (4,2), (5,2).
    int error = static_cast<int>(Frac(mi1) * 2 * dMinor + 2 * dMinor - dMajor);
    for (;;) {
        int px = majorX ? major : minor;
        int py = majorX ? minor : major;
        // Pixels outside the image are skipped one at a time and the walk goes on, because a line
        // may enter the image later. This is the bounds check that the plot callbacks rely on.
        if (px >= 0 && py >= 0 && px < width && py < height) plot(px, py);
        // Tested after plotting, so the end pixel is drawn, and a walk whose truncated major ends
        // are equal still plots one pixel.
        if (major >= majorEnd) break;
        ++major;
        if (error >= 1) {
            minor += minorStep;
            error += 2 * (dMinor - dMajor);
        } else {
            error += 2 * dMinor;
        }
        // The starting fraction can bring a minor step early; this ends the walk before it leaves
        // the band between the two end points.
        if (minor < minorLo || minor > minorHi) break;
    }
}

}  // namespace

void MemoryImage::DrawLineNormal(double x1, double y1, double x2, double y2, const Color* color) {
    uint32_t* pixels = GetPixels();
    int A = color->mAlpha;
    int k[3] = {color->mRed, color->mGreen, color->mBlue};
    WalkLine(x1, y1, x2, y2, mWidth, mHeight, [&](int px, int py) {
        uint32_t& d = pixels[static_cast<size_t>(py) * mWidth + px];
        // The alpha byte starts at 255, so every pixel the line touches becomes opaque, whatever
        // alpha it had before.
        uint32_t out = 0xFF000000;
        for (int c = 0; c < 3; ++c) {
            int shift = 16 - 8 * c;
            int dc = (d >> shift) & 0xFF;
            int v;
            if (A == 255) {
                // Even a full-strength channel is scaled: 255 gives (65025 + 127) >> 8 = 254.
                v = (k[c] * 255 + 127) >> 8;
            } else {
                // The colour is scaled by A and then by 255/256, and the rest of the weight goes
                // to the old pixel. With k = 255, A = 128 and dc = 100: p = 128, q = 127, the old
                // pixel gives 50, and v is 177.
                int p = (k[c] * A + 128) >> 8;
                int q = (p * 255 + 127) >> 8;
                v = q + ((dc * (256 - A) + 127) >> 8);
            }
            out |= static_cast<uint32_t>(v & 0xFF) << shift;
        }
        d = out;
    });
    // Called whether or not any pixel of the line fell inside the image.
    PixelsChanged();
}

void MemoryImage::DrawLineAdditive(double x1, double y1, double x2, double y2, const Color* color) {
    uint32_t* pixels = GetPixels();
    int A = color->mAlpha;
    // Alpha only weakens the colour that is added, so the products are made once before the walk:
    // channel 200 at alpha 128 adds 25600 / 255 = 100 to each pixel.
    int q[3] = {color->mRed * A / 255, color->mGreen * A / 255, color->mBlue * A / 255};
    WalkLine(x1, y1, x2, y2, mWidth, mHeight, [&](int px, int py) {
        uint32_t& d = pixels[static_cast<size_t>(py) * mWidth + px];
        // As in DrawLineNormal, the pixel's own alpha is replaced by 255.
        uint32_t out = 0xFF000000;
        for (int c = 0; c < 3; ++c) {
            int shift = 16 - 8 * c;
            out |= static_cast<uint32_t>(Saturate(static_cast<int>((d >> shift) & 0xFF) + q[c])) << shift;
        }
        d = out;
    });
    PixelsChanged();
}

void MemoryImage::BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                            DrawMode mode) {
    // Another kind of Image has no pixels this code can read, so the cast fails and the blit does
    // nothing.
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    // Marked before the mode and clipping tests, so a source counts as drawn even when no pixel of
    // it lands here.
    image->mDrawn = 1;
    if (mode != DRAW_NORMAL && mode != DRAW_ADDITIVE) return;
    // ClipBlit writes to its rectangle, so it works on a copy and the caller's src stays as it
    // was.
    Rect s = *src;
    if (!ClipBlit(x, y, s, mWidth, mHeight, image->GetWidth(), image->GetHeight())) return;
    if (mode == DRAW_NORMAL)
        BlitImageNormal(image, x, y, s, *color);
    else
        BlitImageAdditive(image, x, y, s, *color);
    PixelsChanged();
}

void MemoryImage::BlitImageNormal(MemoryImage* source, int32_t x, int32_t y, const Rect& src,
                                  const Color& color) {
    uint32_t* dst = GetPixels();
    const int32_t sw = source->GetWidth();
    std::vector<uint32_t> scratch;
    // Without alpha in the destination there is no destination alpha to work out, so white takes
    // the shorter opaque blend. The flags tested are this image's, not the source's.
    if (!mHasTrans && !mHasAlpha && IsWhite(color)) {
        const uint8_t* runs = source->GetRLAlpha();
        SourceReader reader(source);
        for (int32_t row = 0; row < src.mHeight; ++row) {
            size_t sStart = static_cast<size_t>(src.mY + row) * sw + src.mX;
            const uint32_t* s = reader.Row(sStart, src.mWidth, scratch);
            uint32_t* d = dst + static_cast<size_t>(y + row) * mWidth + x;
            // The run table is indexed like the source's pixels, so sStart finds the place in
            // both. This also holds for a palette source, whose colours sit in the scratch row but
            // whose runs do not.
            BlendRunsOpaque(d, s, runs + sStart, src.mWidth);
        }
        return;
    }
    SourceReader reader(source);
    // The runs are kept with the source unless it changes too often for that to
    // pay, or is this image, whose pixels change as the blit goes.
    const uint8_t* runs = !source->mVolatile && source != this ? source->GetRLAlpha() : nullptr;
    Tint tint;
    // The tint keeps the raw channels, which may lie outside 0 to 255; the range test below then
    // sends the row to the pixel-by-pixel loop.
    tint.white = IsWhite(color);
    tint.red = color.mRed;
    tint.green = color.mGreen;
    tint.blue = color.mBlue;
    tint.alpha = color.mAlpha;
    // The row loop mixes in 16-bit lanes; other colours go pixel by pixel.
    auto inRange = [](int32_t v) { return v >= 0 && v <= 255; };
    const bool vector =
        tint.white || (inRange(tint.red) && inRange(tint.green) && inRange(tint.blue) && inRange(tint.alpha));
    for (int32_t row = 0; row < src.mHeight; ++row) {
        size_t sStart = static_cast<size_t>(src.mY + row) * sw + src.mX;
        const uint32_t* s = reader.Row(sStart, src.mWidth, scratch);
        uint32_t* d = dst + static_cast<size_t>(y + row) * mWidth + x;
        if (vector) {
            // A null run pointer is passed on when no table could be kept.
            CompositeTintedRun(d, s, runs ? runs + sStart : nullptr, src.mWidth, tint);
        } else {
            // The grey case ((s k) >> 8) and the coloured case (s k / 256) agree for
            // channels of 0 to 255, so one formula serves both.
            for (int32_t i = 0; i < src.mWidth; ++i) d[i] = CompositeTinted(d[i], s[i], tint);
        }
    }
}

void MemoryImage::BlitImageAdditive(MemoryImage* source, int32_t x, int32_t y, const Rect& src,
                                    const Color& color) {
    uint32_t* dst = GetPixels();
    const int32_t sw = source->GetWidth();
    std::vector<uint32_t> scratch;
    SourceReader reader(source);
    bool white = IsWhite(color);
    bool hasAlpha = source->mHasAlpha != 0;
    // The tint's alpha is folded into its channels once: 255 at alpha 128 gives 128.
    int km[3] = {color.mRed * color.mAlpha / 255, color.mGreen * color.mAlpha / 255,
                 color.mBlue * color.mAlpha / 255};
    // White over a source with alpha adds the source's alpha-scaled pixels, kept
    // between blits unless the source changes too often for that to pay (or is
    // this image, whose pixels change as the blit goes).
    const uint32_t* scaled =
        white && hasAlpha && !source->mVolatile && source != this ? source->GetAlphaScaled() : nullptr;
    // Read after GetAlphaScaled has returned, since that call may fill or move the vector.
    const uint32_t* spans = scaled ? source->mAddingSpans.data() : nullptr;
    const int32_t srcEnd = src.mX + src.mWidth;
    for (int32_t row = 0; row < src.mHeight; ++row) {
        size_t sStart = static_cast<size_t>(src.mY + row) * sw + src.mX;
        uint32_t* d = dst + static_cast<size_t>(y + row) * mWidth + x;
        if (scaled) {
            // Only the spans that add anything are read and written (adding 0
            // changes nothing).
            const uint32_t* span = spans + spans[src.mY + row];
            const uint32_t* last = spans + spans[src.mY + row + 1];
            const uint32_t* s = scaled + static_cast<size_t>(src.mY + row) * sw;
            // Spans count columns from the source row's start, so d is moved back to let the same
            // column number serve both sides: with src.mX = 10 and x = 50, column 12 is written at
            // column 52.
            d -= src.mX;
            for (; span != last; span += 2) {
                // The spans cover the full source row and are cut to the part being drawn; a span
                // wholly outside ends with first >= end and is skipped.
                const int32_t first = std::max(static_cast<int32_t>(span[0]), src.mX);
                const int32_t end = std::min(static_cast<int32_t>(span[1]), srcEnd);
                if (first < end) AddRunScaled(d + first, s + first, end - first);
            }
            continue;
        }
        const uint32_t* s = reader.Row(sStart, src.mWidth, scratch);
        if (white && !hasAlpha) {
            AddRunSaturated(d, s, src.mWidth);
        } else if (white) {
            AddRunAlphaSaturated(d, s, src.mWidth);
        } else {
            for (int32_t i = 0; i < src.mWidth; ++i) {
                uint32_t p = s[i];
                // The destination's alpha byte is carried over; an additive blit changes colour
                // only.
                uint32_t out = d[i] & 0xFF000000;
                int sA = static_cast<int>(p >> 24);
                for (int c = 0; c < 3; ++c) {
                    int shift = 16 - 8 * c;
                    int sc = static_cast<int>((p >> shift) & 0xFF);
                    // With km = 255 and sc = 200, a source alpha of 128 adds 6528000 / 65536 = 99.
                    // A source without alpha adds 51000 / 256 = 199, and its alpha byte is not
                    // used.
                    int added = hasAlpha ? km[c] * sc * sA / 65536 : km[c] * sc / 256;
                    out |= static_cast<uint32_t>(Saturate(static_cast<int>((d[i] >> shift) & 0xFF) + added))
                           << shift;
                }
                d[i] = out;
            }
        }
    }
}

// Builds the scaled copy and mAddingSpans together on the first call and returns the kept copy
// afterwards. The two describe the same pixels, so they must be dropped together when the pixels
// change.
const uint32_t* MemoryImage::GetAlphaScaled() {
    if (mAlphaScaled) return mAlphaScaled.get();
    // Spans are whole groups of 16 columns from the row's start (64 bytes, the
    // memory system's unit), so that a clear gap saves whole transfers; a group
    // whose pixels are all clear is left out.
    constexpr int32_t kGroup = 16;
    SourceReader reader(this);
    std::vector<uint32_t> scratch;
    // The block is left uninitialised to save a pass over memory; each row is filled in the loop
    // before the test for clear groups reads it.
    auto scaled = std::make_unique_for_overwrite<uint32_t[]>(PixelCount());
    std::vector<uint32_t>& spans = mAddingSpans;
    // The row positions take the first mHeight + 1 entries and the column pairs are appended
    // behind them. For two rows where only the first adds, in columns 0 to 31, the result is {3,
    // 5, 5, 0, 32}.
    spans.assign(static_cast<size_t>(mHeight) + 1, 0);
    for (int32_t row = 0; row < mHeight; ++row) {
        uint32_t* out = scaled.get() + static_cast<size_t>(row) * mWidth;
        ScaleRunByAlpha(out, reader.Row(static_cast<size_t>(row) * mWidth, mWidth, scratch), mWidth);
        // A position is stored rather than a pointer, because the appends below may move the
        // vector's memory.
        spans[row] = static_cast<uint32_t>(spans.size());
        bool open = false;
        for (int32_t group = 0; group < mWidth; group += kGroup) {
            const int32_t end = std::min(group + kGroup, mWidth);
            const bool adds = std::any_of(out + group, out + end, [](uint32_t p) { return p != 0; });
            if (adds && open) {
                // Neighbouring groups that add grow one span: in a row of 40 columns, groups 0-15
                // and 16-31 become the single pair 0, 32 when the last group is clear.
                spans.back() = static_cast<uint32_t>(end);
            } else if (adds) {
                spans.push_back(static_cast<uint32_t>(group));
                spans.push_back(static_cast<uint32_t>(end));
            }
            open = adds;
        }
    }
    // The entry past the last row closes it, so the blit can read entry row + 1 without a special
    // case.
    spans[mHeight] = static_cast<uint32_t>(spans.size());
    // Stored last: a non-null mAlphaScaled is what tells the next call that the spans are complete
    // too.
    mAlphaScaled = std::move(scaled);
    return mAlphaScaled.get();
}

void MemoryImage::BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                                 const Color* color, DrawMode mode) {
    // With angle 0 the cosine is 1 and the sine 0, so each destination pixel moves one source
    // column and no row. The fractions of x and y remain and are handled by the bilinear samples.
    BlitImageRotated(source, x, y, src, clip, color, mode, 0.0, 0.0f, 0.0f);
}

namespace {

// The first and last pixel of a row along one axis whose bilinear footprint
// stays inside a source of size w (positions in 16.16). False skips the row.
bool AxisRange(int64_t pos, int64_t step, int64_t w, bool isX, int64_t& first, int64_t& last) {
    const int64_t one = 65536;
    if (step < 0) {
        // Positions only fall from here, so a row that starts below 0 cannot come back into the
        // source.
        if (pos < 0) return false;
        first = std::max<int64_t>((w * one - pos - 0x27FFF) / step, 0);
        last = isX ? (0x7FFF - pos) / step : -(pos / step);
    } else if (step > 0) {
        if ((pos >> 16) >= w - 1) return false;
        int64_t f = (one - pos) / step;
        first = f > 0 ? f : 0;
        // A sample reads its column and the next, so it must stop one short of the edge. With w =
        // 10, pos = 0 and step 65536 this is (655360 - 98303) / 65536 = 8, which reads columns 8
        // and 9.
        last = (w * one - pos - 0x17FFF) / step;
    } else {
        // Without movement the whole row is in or out. The open upper end is cut by the caller,
        // which takes the minimum with the row's own length.
        if (pos < 0 || pos >= (w - 1) * one) return false;
        first = 0;
        last = INT64_MAX;
    }
    return true;
}

}  // namespace

// Works backwards from the destination: the rotated rectangle's bounding box is clipped, and each
// pixel in it is mapped to a source position and sampled there. Going forward from source pixels
// would leave holes. clip must not be null.
void MemoryImage::BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                                   const Color* color, DrawMode mode, double angle, float cx, float cy) {
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    image->mDrawn = 1;
    if (!SourceInside(*image, *src)) return;
    const double c = std::cos(angle), s = std::sin(angle);
    const double w = src->mWidth, h = src->mHeight;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double corners[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    for (const auto& corner : corners) {
        double dx = corner[0] - cx, dy = corner[1] - cy;
        // Corners turn about (cx, cy), measured from the rectangle's corner. At a quarter turn (c
        // = 0, s = 1) about (0, 0), the corner (w, 0) lands at (x, y - w), so positive angles turn
        // counter-clockwise on a screen whose y points down.
        double X = x + cx + dx * c + dy * s;
        double Y = y + cy + dy * c - dx * s;
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    // Clip in doubles, then also to this image.
    Rect bound = clip->Intersection(Rect(0, 0, mWidth, mHeight));
    double left = std::max(minX, static_cast<double>(bound.mX));
    double top = std::max(minY, static_cast<double>(bound.mY));
    double right = std::min(maxX, static_cast<double>(bound.mX) + bound.mWidth);
    double bottom = std::min(maxY, static_cast<double>(bound.mY) + bound.mHeight);
    double areaW = right - left, areaH = bottom - top;
    if (areaW <= 0 || areaH <= 0) return;

    // One pixel to the right in the destination moves (c, s) in the source; this is the inverse of
    // the turn used for the corners. The steps are 16.16 fixed point.
    const int32_t stepX = static_cast<int32_t>(c * 65536);
    const int32_t stepY = static_cast<int32_t>(s * 65536);
    const int32_t L = static_cast<int32_t>(left);
    const int32_t top0 = static_cast<int32_t>(top);
    const int64_t rowLast = static_cast<int64_t>(areaW - 1);
    const int32_t imgW = image->GetWidth();
    const int64_t W = src->mWidth, H = src->mHeight;
    SourceReader reader(image);
    std::vector<uint32_t> texels;
    const uint32_t* tex;
    if (reader.pixels) {
        tex = reader.pixels;
    } else {
        // A palette source is expanded whole, on each call, because a sample needs texels of two
        // neighbouring rows at once.
        texels.resize(static_cast<size_t>(imgW) * image->GetHeight());
        for (size_t i = 0; i < texels.size(); ++i) texels[i] = reader.At(i);
        tex = texels.data();
    }
    // Samples are addressed from the source rectangle's corner but step rows by the full image
    // width.
    const uint32_t* corner = tex + static_cast<size_t>(src->mY) * imgW + src->mX;
    uint32_t* dst = GetPixels();
    const bool white = IsWhite(*color);
    // Any mode other than DRAW_NORMAL is drawn as additive here, whereas BlitImage ignores modes
    // it does not know.
    const bool additive = mode != DRAW_NORMAL;
    int mod[3] = {color->mRed, color->mGreen, color->mBlue};
    bool drew = false;

    // One row's samples: its first destination pixel, where the row starts in the
    // source (16.16), and its first and last sample.
    struct Span {
        uint32_t* d;
        int64_t sx, sy, first, last;
    };
    auto draw = [&](const Span& r, int64_t from, int64_t to) {
        // The position is computed from the sample number rather than carried over, so a row may
        // be drawn in separate pieces and give the same pixels.
        int64_t px = r.sx + from * stepX, py = r.sy + from * stepY;
        for (int64_t i = from; i <= to; ++i, px += stepX, py += stepY) {
            // Reads texel t, its right neighbour and the two below them. The trimming in the row
            // callback ensures that all four exist.
            const uint32_t* t = corner + (py >> 16) * imgW + (px >> 16);
            // The | 1 keeps each fraction between 1 and 65535, so neither it nor 0x10000 minus it
            // reaches 0x10000.
            uint32_t fx = (static_cast<uint32_t>(px) & 0xFFFF) | 1;
            uint32_t fy = (static_cast<uint32_t>(py) & 0xFFFF) | 1;
            // An additive blit is sampled without tint even for a coloured one, since its tint is
            // applied to the result below; using BilinearTinted as well would apply it twice.
            Filtered f = white || additive ? Bilinear(t[0], t[1], t[imgW], t[imgW + 1], fx, fy)
                                           : BilinearTinted(t[0], t[1], t[imgW], t[imgW + 1], fx, fy, *color);
            uint32_t& dp = r.d[i];
            if (f.a == 0) continue;  // nothing to draw, in either mode
            if (additive) {
                uint32_t ch[3] = {f.r, f.g, f.b};
                if (!white)
                    for (int k = 0; k < 3; ++k)
                        ch[k] = ch[k] * static_cast<uint32_t>(mod[k] * color->mAlpha / 255) / 256;
                // Colour is added and the destination's alpha byte is kept.
                dp = (dp & 0xFF000000) | (Saturate(((dp >> 16) & 0xFF) + ch[0]) << 16) |
                     (Saturate(((dp >> 8) & 0xFF) + ch[1]) << 8) | Saturate((dp & 0xFF) + ch[2]);
            } else {
                dp = BlendFiltered(dp, f, 251);
            }
            drew = true;
        }
    };
    // A picture turned onto itself goes row by row, as its pixels change under the blit.
    const bool tiled = image != this;
    const int64_t rowCount = static_cast<int64_t>(std::ceil(areaH));
    DrawInTiles<Span>(
        rowCount, tiled ? 32 : 1, tiled ? 32 : INT64_MAX,
        [&](int64_t n, Span& span) {
            int32_t row = top0 + static_cast<int32_t>(n);
            // The clipped area starts at a truncated row and its height is rounded up, so rows are
            // checked again against the bound before a pointer is made.
            if (row < bound.mY || row >= bound.mY + bound.mHeight) return false;
            double dx = L - cx - x, dy = row - cy - y;
            // The inverse turn applied to the row's first pixel, relative to the centre, gives the
            // position of sample 0; the draw step adds multiples of stepX and stepY to it.
            int64_t sx = static_cast<int64_t>((dx * c - dy * s + cx) * 65536);
            int64_t sy = static_cast<int64_t>((dx * s + dy * c + cy) * 65536);
            int64_t fx0, lx, fy0, ly;
            if (!AxisRange(sx, stepX, W, true, fx0, lx)) return false;
            if (!AxisRange(sy, stepY, H, false, fy0, ly)) return false;
            // A sample needs both its column and its row inside the source, so the two axis ranges
            // are intersected and then cut to the row's length.
            int64_t first = std::max(fx0, fy0);
            int64_t last = std::min({lx, ly, rowLast});
            // Keep every sample's footprint inside the source and every pixel inside this image.
            auto inside = [&](int64_t i) {
                // AxisRange gives an estimate; this exact test on the ends settles it. Testing
                // only the ends is enough because positions change linearly, so the valid samples
                // form one unbroken run.
                int64_t px = sx + i * stepX, py = sy + i * stepY;
                int64_t col = L + i;
                return px >= 0 && py >= 0 && px < (W - 1) * 65536 && py < (H - 1) * 65536 &&
                       col >= bound.mX && col < bound.mX + bound.mWidth;
            };
            while (first <= last && !inside(first)) ++first;
            while (last >= first && !inside(last)) --last;
            if (first > last) return false;
            // The pointer belongs to sample 0 at column L, even when first is larger; the draw
            // step indexes it by sample number.
            span = {dst + static_cast<size_t>(row) * mWidth + L, sx, sy, first, last};
            return true;
        },
        draw);
    // Set by any sample that had some alpha, over all tiles; a blit that touched only clear texels
    // reports no change.
    if (drew) PixelsChanged();
}

namespace {

// One input of a separable filter: a source column or row and its weight.
struct FilterTap {
    int32_t source;
    int32_t weight;
};

// The taps of each destination column (or row) of a stretch, gathered per
// destination; taps aimed outside the destination are dropped.
class FilterTaps {
public:
    explicit FilterTaps(int32_t count) : mCount(count) {}
    void Add(int32_t target, int32_t source, int32_t weight) {
        // A shrink spills a share of its edge source columns or rows into a neighbour that may lie
        // outside the destination; dropping it here spares the callers the test.
        if (target >= 0 && target < mCount) mRaw.push_back({target, {source, weight}});
    }
    void Finish() {
        // A counting sort: counts go one place to the right and are then summed into start
        // positions. For taps aimed at 0, 0 and 2 of three targets, the counts {0, 2, 0, 1} become
        // {0, 2, 2, 3}, so target 1 has an empty range.
        mStart.assign(static_cast<size_t>(mCount) + 1, 0);
        for (const auto& r : mRaw) ++mStart[static_cast<size_t>(r.first) + 1];
        for (int32_t t = 0; t < mCount; ++t) mStart[t + 1] += mStart[t];
        mTaps.resize(mRaw.size());
        // A moving copy of the starts. Taps of one target keep the order in which they were added,
        // which the two-tap path relies on when it reads the first and second tap.
        std::vector<size_t> fill(mStart.begin(), mStart.end() - 1);
        std::vector<int64_t> sums(static_cast<size_t>(mCount), 0);
        for (const auto& r : mRaw) {
            mTaps[fill[r.first]++] = r.second;
            sums[r.first] += r.second.weight;
            mSmall = mSmall && r.second.weight >= 0 && r.second.weight <= 32767;
        }
        for (int64_t s : sums) mMaxSum = std::max(mMaxSum, s);
    }
    // Valid only once Finish has run. The extra entry in mStart lets End work for the last target
    // too.
    const FilterTap* Begin(int32_t target) const { return mTaps.data() + mStart[target]; }
    const FilterTap* End(int32_t target) const { return mTaps.data() + mStart[target + 1]; }
    int32_t Count() const { return mCount; }
    // Every weight fits a signed 16-bit lane and none is negative.
    bool Small() const { return mSmall; }
    // The largest sum of weights that one destination receives.
    int64_t MaxSum() const { return mMaxSum; }

private:
    int32_t mCount;
    std::vector<std::pair<int32_t, FilterTap>> mRaw;
    std::vector<size_t> mStart;
    std::vector<FilterTap> mTaps;
    bool mSmall = true;
    int64_t mMaxSum = 0;
};

// A stretched pixel over d from its accumulated blue, green, red and alpha (full
// weight 65536 x 257 / 256): value = sum / 65536; with u the alpha value, each
// channel := (value u >> 8) + (d (256 - u) >> 8), alpha := dA + (255 - dA) u / 255.
uint32_t BlendStretched(uint32_t d, const int64_t* cell) {
    // A full sum for an opaque pixel is 255 * 65792, and divided by 65536 that gives 255, so the
    // clamp matters only for weights that go past this.
    int64_t u = std::clamp<int64_t>(cell[3] / 65536, 0, 255);
    if (u == 0) return d;
    int64_t dA = d >> 24;
    // Alpha grows toward 255 by the share u: dA = 100 with u = 128 gives 100 + 19840 / 255 = 177.
    uint32_t out = static_cast<uint32_t>(dA + (255 - dA) * u / 255) << 24;
    for (int k = 0; k < 3; ++k) {
        int shift = 8 * k;
        int64_t value = std::clamp<int64_t>(cell[k] / 65536, 0, 255);
        int64_t dc = (d >> shift) & 0xFF;
        // With value 200, u = 128 and dc = 100 this is 100 + 50 = 150. The two shares add up to
        // 256, so the sum cannot exceed 255; white over white at u = 255 gives 254.
        out |= static_cast<uint32_t>(((value * u) >> 8) + ((dc * (256 - u)) >> 8)) << shift;
    }
    return out;
}

#if defined(__SSE2__)
// The stretch of two taps per destination row and column in 16-bit lanes. The sums
// are linear, so the rows are mixed first (sum of weights up to 257, so the mix of
// a channel stays below 2^16) and the columns then in 32 bits; the value of each
// channel, sum >> 16, stays within 0 to 255 when the two sums of weights multiply
// to at most 65792. Blue, green, red, alpha in the lanes. The mixed rows are kept
// less 32768 (the top bit flipped), so that the column pass is one signed
// multiply-add of the two taps' lanes side by side, given back 32768 times the
// column's sum of weights.
class TwoTapStretch {
public:
    TwoTapStretch(const FilterTaps& columns, int32_t ncols)
        : mColumns(static_cast<size_t>(columns.Count())),
          mWeights(static_cast<size_t>(columns.Count())),
          mMixed(static_cast<size_t>(ncols) * 4 + 8) {
        // Reads two taps per column without checking, so the object may be built only after Fits
        // has returned true. Offsets are counted in 16-bit lanes, four to a pixel.
        for (int32_t j = 0; j < columns.Count(); ++j) {
            const FilterTap* t = columns.Begin(j);
            mColumns[j] = {4 * static_cast<ptrdiff_t>(t[0].source), 4 * static_cast<ptrdiff_t>(t[1].source)};
            for (int k = 0; k < 4; ++k) {
                mWeights[j].lanes[2 * k] = static_cast<int16_t>(t[0].weight);
                mWeights[j].lanes[2 * k + 1] = static_cast<int16_t>(t[1].weight);
                // With weights that add up to 257 this is 8421376, exactly what the columns lose
                // because each mixed value is kept 32768 too low.
                mWeights[j].bias[k] = 32768 * (t[0].weight + t[1].weight);
            }
        }
    }
    static bool Fits(const FilterTaps& columns, const FilterTaps& rows) {
        // The limits keep the lanes from overflowing: 255 * 257 = 65535 just fits 16 bits after
        // the row mix, and 255 * 65792 >> 16 is 255 after the column mix.
        if (!columns.Small() || !rows.Small() || rows.MaxSum() > 257 ||
            columns.MaxSum() * rows.MaxSum() > 65792)
            return false;
        for (const FilterTaps* taps : {&columns, &rows})
            for (int32_t j = 0; j < taps->Count(); ++j)
                if (taps->End(j) - taps->Begin(j) != 2) return false;
        return true;
    }
    // Mixes source rows a and b (ncols pixels each) with weights wa and wb.
    void MixRows(const uint32_t* a, int32_t wa, const uint32_t* b, int32_t wb, int32_t ncols) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i va = _mm_set1_epi16(static_cast<int16_t>(wa)),
                      vb = _mm_set1_epi16(static_cast<int16_t>(wb));
        const __m128i flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
        uint16_t* out = mMixed.data();
        int32_t c = 0;
        for (; c + 4 <= ncols; c += 4) {
            __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + c));
            __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + c));
            // Keeping the low 16 bits of each product loses nothing, because Fits bounds the sum
            // of both weights at 257.
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), va),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), vb));
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), va),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), vb));
            // Flipping the top bit subtracts 32768 when the lane is read as signed: a mix of 32640
            // is stored as -128.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * c), _mm_xor_si128(lo, flip));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * c + 8), _mm_xor_si128(hi, flip));
        }
        // The last one to three pixels, by the same arithmetic and in the same lane order, so
        // BlendRow need not know where the vector part ended.
        for (; c < ncols; ++c)
            for (int k = 0; k < 4; ++k)
                out[4 * c + k] =
                    static_cast<uint16_t>((((a[c] >> (8 * k)) & 0xFF) * static_cast<uint32_t>(wa) +
                                           ((b[c] >> (8 * k)) & 0xFF) * static_cast<uint32_t>(wb)) ^
                                          0x8000);
    }
    // Mixes the columns of the mixed rows and blends the result over the destination row.
    void BlendRow(uint32_t* d, int32_t n, bool opaque) const {
        const __m128i zero = _mm_setzero_si128();
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
        int32_t j = 0;
        for (; j + 4 <= n; j += 4) {
            __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
            __m128i v0 = _mm_packs_epi32(Values(j), Values(j + 1));
            __m128i v1 = _mm_packs_epi32(Values(j + 2), Values(j + 3));
            __m128i d0 = _mm_unpacklo_epi8(dv, zero), d1 = _mm_unpackhi_epi8(dv, zero);
            // The shorter path is taken when the caller vouches for opaque rows or when all four
            // pixels turn out to have alpha 255.
            if (opaque ||
                _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(dv, alphaMask), alphaMask)) == 0xFFFF) {
                // Opaque destination pixels stay opaque.
                __m128i r = _mm_packus_epi16(MixChannels(v0, d0), MixChannels(v1, d1));
                // MixChannels leaves an unusable value in the alpha lane; setting the whole byte
                // to 255 replaces it.
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j), _mm_or_si128(r, alphaMask));
            } else {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + j),
                                 _mm_packus_epi16(Blend(v0, d0), Blend(v1, d1)));
            }
        }
        for (; j < n; ++j) {
            alignas(16) int32_t values[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(values), Values(j));
            // Shifted up by 16 because BlendStretched takes whole sums and divides by 65536
            // itself.
            const int64_t sums[4] = {int64_t{values[0]} << 16, int64_t{values[1]} << 16,
                                     int64_t{values[2]} << 16, int64_t{values[3]} << 16};
            // An opaque row's top byte is not to be relied on, so it is filled with 255 before the
            // blend reads it.
            d[j] = BlendStretched(opaque ? d[j] | 0xFF000000u : d[j], sums);
        }
    }

private:
    // The colour channels of BlendStretched: (v u >> 8) + (d (256 - u) >> 8).
    static __m128i MixChannels(__m128i v, __m128i dv) {
        // Copies lane 3, the alpha, into all four lanes of each of the two pixels.
        __m128i u = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
        // Both products stay within an unsigned 16-bit lane (at most 65025 and 65280), which is
        // why the shifts must be logical and not arithmetic.
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(v, u), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(dv, _mm_sub_epi16(_mm_set1_epi16(256), u)), 8));
    }

    // BlendStretched of two pixels: values v (blue, green, red, alpha; alpha u) over
    // the destination pixels dv, both in 16-bit lanes.
    static __m128i Blend(__m128i v, __m128i dv) {
        const __m128i alphaLanes = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
        const __m128i by255 = _mm_set1_epi16(static_cast<int16_t>(0x8081));  // x / 255 = (x 0x8081) >> 23
        __m128i u = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
        __m128i ch = MixChannels(v, dv);
        __m128i dA = _mm_shufflehi_epi16(_mm_shufflelo_epi16(dv, 0xFF), 0xFF);
        __m128i x = _mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), dA), u);
        // The high half of the product is already a shift by 16, and 7 more make the 23. For dA =
        // 100 and u = 128, x is 19840, the high half 9959, and the result 77, as in
        // BlendStretched. The multiply must be the unsigned one, since 0x8081 is negative as a
        // signed lane.
        __m128i alpha = _mm_add_epi16(dA, _mm_srli_epi16(_mm_mulhi_epu16(x, by255), 7));
        return _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, ch));
    }

    // The four channel values of destination column j: (a wa + b wb) >> 16 in 32 bits.
    __m128i Values(int32_t j) const {
        const uint16_t* m = mMixed.data();
        const auto [a, b] = mColumns[j];
        // Interleaves the two taps' lanes, so that one multiply-add yields a * wa + b * wb for
        // each channel.
        const __m128i x = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + a)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(m + b)));
        const Weights& w = mWeights[j];
        const __m128i sum = _mm_madd_epi16(x, _mm_load_si128(reinterpret_cast<const __m128i*>(w.lanes)));
        // With both mixed values 65280, kept as 32512, and weights 129 and 128, the sum is
        // 8355584; the bias lifts it to 16776960, and the shift gives 255.
        return _mm_srli_epi32(_mm_add_epi32(sum, _mm_load_si128(reinterpret_cast<const __m128i*>(w.bias))),
                              16);
    }

    // Per destination column: where its two taps' lanes start in the mixed rows.
    std::vector<std::pair<ptrdiff_t, ptrdiff_t>> mColumns;
    // Per destination column: the two taps' weights side by side four times, and
    // 32768 times their sum in four lanes.
    struct alignas(16) Weights {
        // Values loads both arrays with aligned loads: the struct's alignment of 16 and the 16
        // bytes of lanes put bias on a boundary as well.
        int16_t lanes[8];
        int32_t bias[4];
    };
    std::vector<Weights> mWeights;
    std::vector<uint16_t> mMixed;
};
#endif

}  // namespace

namespace {

// The part of the source (x, y, width, height) that the clipped destination cd
// of a stretch from src to dest shows; false when it is empty.
bool StretchedArea(const Rect& dest, const Rect& src, const Rect& cd, double* area) {
    // Clipping the destination narrows the source in proportion. With dest at 0 and 200 wide, src
    // at 0 and 100 wide, and cd from 50 with width 100, the area starts at 25 and is 50 wide.
    area[0] = src.mX + static_cast<double>(cd.mX - dest.mX) * src.mWidth / dest.mWidth;
    area[1] = src.mY + static_cast<double>(cd.mY - dest.mY) * src.mHeight / dest.mHeight;
    area[2] = src.mWidth + static_cast<double>(cd.mWidth - dest.mWidth) * src.mWidth / dest.mWidth;
    area[3] = src.mHeight + static_cast<double>(cd.mHeight - dest.mHeight) * src.mHeight / dest.mHeight;
    return area[2] > 0 && area[3] > 0;
}

}  // namespace

void MemoryImage::BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                     const Color* color, DrawMode, bool quick) {
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    image->mDrawn = 1;
    if (!SourceInside(*image, *src)) return;
    // StretchedArea divides by the full destination size, so zero must be refused here.
    if (dest->mWidth <= 0 || dest->mHeight <= 0) return;
    Rect cd = dest->Intersection(clip->Intersection(Rect(0, 0, mWidth, mHeight)));
    if (cd.mWidth <= 0 || cd.mHeight <= 0) return;
    // The quick path takes single source pixels and announces the change itself; the smooth one
    // filters and leaves the announcement to this method.
    if (quick) {
        double area[4];
        if (StretchedArea(*dest, *src, cd, area))
            StretchBlitQuick(image, cd, area[0], area[1], area[2], area[3], *color);
    } else if (StretchSmoothInto(image, *dest, *src, cd, GetPixels(), static_cast<size_t>(mWidth), false)) {
        PixelsChanged();
    }
}

void MemoryImage::StretchBlitQuick(MemoryImage* source, const Rect& cd, double sx, double sy, double sw,
                                   double sh, const Color& color) {
    if (!IsWhite(color)) return;
    SourceReader reader(source);
    const int32_t srcW = source->GetWidth(), srcH = source->GetHeight();
    uint32_t* dst = GetPixels();
    // Nearest-pixel sampling: with sw = 50 over 100 columns the step is 0.5, and each source
    // column serves two destination columns.
    double stepX = sw / cd.mWidth, stepY = sh / cd.mHeight;
    double v = sy;
    for (int32_t i = 0; i < cd.mHeight; ++i, v += stepY) {
        // The position is built by repeated addition, so rounding could carry it past the last
        // row; the clamp keeps the read inside the source.
        int32_t syi = std::clamp(static_cast<int32_t>(v), 0, srcH - 1);
        uint32_t* d = dst + static_cast<size_t>(cd.mY + i) * mWidth + cd.mX;
        double u = sx;
        for (int32_t j = 0; j < cd.mWidth; ++j, u += stepX) {
            int32_t sxi = std::clamp(static_cast<int32_t>(u), 0, srcW - 1);
            uint32_t p = reader.At(static_cast<size_t>(syi) * srcW + sxi);
            int a = static_cast<int>(p >> 24);
            if (a == 0) continue;
            d[j] = Composite(d[j], a, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    PixelsChanged();
}

bool MemoryImage::StretchSmoothInto(MemoryImage* source, const Rect& dest, const Rect& src, const Rect& cd,
                                    uint32_t* dst, size_t stride, bool opaque) {
    // The other overload of the destination, StretchRows, is an interface; this wraps plain memory
    // in it, where Begin is just an address and End has nothing to store.
    if (!dst) return false;
    class MemoryRows final : public StretchRows {
    public:
        MemoryRows(uint32_t* first, size_t stride) : mFirst(first), mStride(stride) {}
        uint32_t* Begin(int32_t row) override { return mFirst + static_cast<size_t>(row) * mStride; }
        void End(int32_t) override {}

    private:
        uint32_t* mFirst;
        size_t mStride;
    } rows(dst + static_cast<size_t>(cd.mY) * stride + cd.mX, stride);
    return StretchSmoothRows(source, dest, src, cd, rows, opaque);
}

bool MemoryImage::StretchSmoothRows(MemoryImage* source, const Rect& dest, const Rect& src, const Rect& cd,
                                    StretchRows& target, bool opaque) {
    double area[4];
    if (!StretchedArea(dest, src, cd, area)) return false;
    const double sx = area[0], sy = area[1], sw = area[2], sh = area[3];
    const int32_t srcW = source->GetWidth(), srcH = source->GetHeight();
    int32_t c0 = std::max(0, static_cast<int32_t>(std::floor(sx)));
    int32_t r0 = std::max(0, static_cast<int32_t>(std::floor(sy)));
    // Counts every source column touched, even in part: sx = 2.5 with sw = 3 gives ceil(3.5) = 4,
    // columns 2 to 5. The count is then cut to the source.
    int32_t ncols = static_cast<int32_t>(std::ceil(sx - std::floor(sx) + sw));
    int32_t nrows = static_cast<int32_t>(std::ceil(sy - std::floor(sy) + sh));
    ncols = std::min(ncols, srcW - c0);
    nrows = std::min(nrows, srcH - r0);
    if (ncols < 1 || nrows < 1) return false;

    // The horizontal pass: which source columns (counted from c0) feed destination
    // column j (cell j + 1 of the accumulator), with weights out of 257.
    FilterTaps columns(cd.mWidth);
    // Shrinking shares each source column among the destination columns it covers. With 4 columns
    // into 2, o is 0.5 and columns 0 and 1 each give destination 0 a weight of 128. Truncation
    // makes the total 256 here rather than 257.
    if (cd.mWidth <= sw) {
        double o = cd.mWidth / sw;
        for (int32_t i = 0; i < ncols; ++i) {
            // The + 1 keeps t positive, as c0 - sx is above -1 and o is at most 1, so the casts
            // round down; it is taken off again in Add.
            double t = o * (c0 + i - sx) + 1;
            int32_t N = static_cast<int32_t>(t + o);
            if (static_cast<int32_t>(t) == N) {
                columns.Add(static_cast<int32_t>(t) - 1, i, static_cast<int32_t>(o * 257));
            } else {
                // The source column straddles a boundary: the part before N goes to the left
                // destination column and the rest to the right one.
                columns.Add(static_cast<int32_t>(t) - 1, i, static_cast<int32_t>((N - t) * 257));
                columns.Add(N - 1, i, static_cast<int32_t>((t + o - N) * 257));
            }
        }
    } else {
        // Enlarging places the first and last destination columns on sx and sx + sw - 1 and spaces
        // the others evenly: 3 source columns over 5 give offsets 0, 0.5, 1, 1.5 and 2.
        for (int32_t j = 0; j < cd.mWidth; ++j) {
            // One destination column samples at sx itself rather than dividing by zero.
            double Lpos = cd.mWidth > 1 ? sx + j * (sw - 1) / (cd.mWidth - 1) : sx;
            int32_t col = std::clamp(static_cast<int32_t>(Lpos), c0, c0 + ncols - 1);
            // At the right edge the neighbour is the column itself, so there are still two taps
            // with a total of 257, as the two-tap path requires.
            int32_t next = std::min(col + 1, c0 + ncols - 1);
            int32_t q = static_cast<int32_t>((1 - Frac(Lpos)) * 257);
            columns.Add(j, col - c0, q);
            columns.Add(j, next - c0, 257 - q);
        }
    }
    // The vertical pass: which source rows (counted from r0) feed destination row i
    // (accumulator row i + 1), with weights out of 256.
    FilterTaps rows(cd.mHeight);
    // The same scheme as for columns but out of 256, so that the two totals multiply to 257 * 256
    // = 65792, the full weight BlendStretched expects.
    if (cd.mHeight <= sh) {
        double t = cd.mHeight / sh;
        for (int32_t i = 0; i < nrows; ++i) {
            double v = (r0 - sy) * t + 1 + i * t;
            int32_t fv = static_cast<int32_t>(std::floor(v));
            int32_t O = static_cast<int32_t>(std::floor(v + t));
            if (fv == O) {
                rows.Add(fv - 1, i, static_cast<int32_t>(t * 256));
            } else {
                rows.Add(fv - 1, i, static_cast<int32_t>((O - v) * 256));
                rows.Add(O - 1, i, static_cast<int32_t>((t + v - O) * 256));
            }
        }
    } else {
        // Row taps count from r0, so only the fraction of sy is left in the position; the column
        // code keeps the full position and subtracts c0 later.
        double fsy = Frac(sy);
        for (int32_t i = 0; i < cd.mHeight; ++i) {
            double N = cd.mHeight > 1 ? fsy + i * (sh - 1) / (cd.mHeight - 1) : fsy;
            int32_t r = std::clamp(static_cast<int32_t>(N), 0, nrows - 1);
            int32_t next = std::min(r + 1, nrows - 1);
            int32_t q = static_cast<int32_t>((1 - Frac(N)) * 256);
            rows.Add(i, r, q);
            rows.Add(i, next, 256 - q);
        }
    }
    // Both tables must be finished before Fits looks at them or a tap is read.
    columns.Finish();
    rows.Finish();

    // The two passes are sums of products, so they may run in either order: here
    // the rows of each destination row are mixed first, then its columns.
    SourceReader reader(source);
    std::vector<uint32_t> scratchA, scratchB;
    auto sourceRow = [&](int32_t r, std::vector<uint32_t>& scratch) {
        return reader.Row(static_cast<size_t>(r0 + r) * srcW + c0, ncols, scratch);
    };
#if defined(__SSE2__)
    if (TwoTapStretch::Fits(columns, rows)) {
        TwoTapStretch stretch(columns, ncols);
        for (int32_t i = 0; i < cd.mHeight; ++i) {
            const FilterTap* tap = rows.Begin(i);
            // Both rows are in use at the same time, so each has its own scratch vector; a palette
            // source would otherwise overwrite the first with the second.
            stretch.MixRows(sourceRow(tap[0].source, scratchA), tap[0].weight,
                            sourceRow(tap[1].source, scratchB), tap[1].weight, ncols);
            // A later row's lower source row is fetched while this one is blended.
            if (reader.pixels && i + 2 < cd.mHeight) {
                const int32_t next = rows.Begin(i + 2)[1].source;
                const char* line =
                    reinterpret_cast<const char*>(reader.pixels + static_cast<size_t>(r0 + next) * srcW + c0);
                for (int32_t b = 0; b < ncols * 4; b += 64) _mm_prefetch(line + b, _MM_HINT_T0);
            }
            stretch.BlendRow(target.Begin(i), cd.mWidth, opaque);
            target.End(i);
        }
        return true;
    }
#endif
    // The general path, for any number of taps per row and column; 64-bit sums leave room for
    // weights outside the limits of the two-tap path.
    std::vector<int64_t> mixed(static_cast<size_t>(ncols) * 4);
    for (int32_t i = 0; i < cd.mHeight; ++i) {
        if (rows.Begin(i) == rows.End(i)) continue;  // nothing reaches this row: alpha 0 leaves it
        std::fill(mixed.begin(), mixed.end(), 0);
        for (const FilterTap* t = rows.Begin(i); t != rows.End(i); ++t) {
            // One scratch vector is enough here, since each source row is added into mixed before
            // the next is fetched.
            const uint32_t* in = sourceRow(t->source, scratchA);
            for (int32_t c = 0; c < ncols; ++c)
                for (int k = 0; k < 4; ++k)
                    mixed[4 * c + k] += int64_t{(in[c] >> (8 * k)) & 0xFF} * t->weight;
        }
        // Begin and End are called in pairs and only for rows that receive something, so a
        // StretchRows must not expect to see every row.
        uint32_t* d = target.Begin(i);
        for (int32_t j = 0; j < cd.mWidth; ++j) {
            int64_t sums[4] = {0, 0, 0, 0};
            for (const FilterTap* t = columns.Begin(j); t != columns.End(j); ++t)
                for (int k = 0; k < 4; ++k) sums[k] += mixed[4 * t->source + k] * t->weight;
            d[j] = BlendStretched(opaque ? d[j] | 0xFF000000u : d[j], sums);
        }
        target.End(i);
    }
    return true;
}

void MemoryImage::BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix, const Rect* clip,
                                  const Color* color, DrawMode, const Rect* src, bool smooth) {
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    image->mDrawn = 1;
    // The texture coordinates below divide by the image's size.
    if (image->GetWidth() <= 0 || image->GetHeight() <= 0) return;
    float w = static_cast<float>(src->mWidth), h = static_cast<float>(src->mHeight);
    float iw = static_cast<float>(image->GetWidth()), ih = static_cast<float>(image->GetHeight());
    // Texture coordinates are fractions of the whole image: a src from 32 with width 32 in an
    // image 64 wide spans u from 0.5 to 1.
    float u0 = src->mX / iw, v0 = src->mY / ih;
    float u1 = (src->mX + src->mWidth) / iw, v1 = (src->mY + src->mHeight) / ih;
    // The corners lie around the origin, so the matrix turns and scales about the rectangle's
    // centre, and x, y place that centre. They are listed in strip order, in which the second and
    // third corners form the edge that both triangles share.
    const float corners[4][4] = {
        {-w / 2, -h / 2, u0, v0}, {w / 2, -h / 2, u1, v0}, {-w / 2, h / 2, u0, v1}, {w / 2, h / 2, u1, v1}};
    TexturedVertex quad[4];
    for (int i = 0; i < 4; ++i) {
        PointF p = matrix->MapPoint(PointF(corners[i][0], corners[i][1]));
        quad[i].mX = p.mX + (x - 0.5f);
        quad[i].mY = p.mY + (y - 0.5f);
        quad[i].mU = corners[i][2];
        quad[i].mV = corners[i][3];
        quad[i].mColor = 0xFFFFFFFF;
    }
    DrawTriangleStrip(image, quad, 4, clip, color, smooth, false);
}

void MemoryImage::BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3], int32_t count,
                                        const Rect* clip, const Color* color, DrawMode, float tx, float ty,
                                        bool smooth) {
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    image->mDrawn = 1;
    for (int32_t t = 0; t < count; ++t) {
        TexturedVertex v[3];
        bool vertexColors = false;
        for (int k = 0; k < 3; ++k) {
            // The offset is added to a copy, so the caller's triangles can be drawn again
            // elsewhere.
            v[k] = triangles[t][k];
            v[k].mX += tx;
            v[k].mY += ty;
            // One corner with a non-zero colour switches on vertex colours for its whole triangle;
            // the choice is made anew for each triangle.
            vertexColors = vertexColors || v[k].mColor != 0;
        }
        DrawTriangleStrip(image, v, 3, clip, color, smooth, vertexColors);
    }
}

void MemoryImage::DrawTriangleStrip(MemoryImage* source, const TexturedVertex* vertices, int32_t count,
                                    const Rect* clip, const Color* color, bool smooth, bool vertexColors) {
    // The layout without alpha is chosen only when the flags were forced and both say there is
    // none; flags that were not forced leave the layout with alpha in place.
    int32_t layout = (mForced && !mHasAlpha && !mHasTrans) ? LAYOUT_888 : LAYOUT_8888;
    Rect c = clip->Intersection(Rect(0, 0, mWidth, mHeight));
    if (c.mWidth <= 0 || c.mHeight <= 0) return;
    // The row pitch is in bytes, four to a pixel. The clip passed on is already cut to this image.
    RasterizeTriangles(vertices, count, source, *color, DRAW_NORMAL, c, GetPixels(), mWidth * 4, layout,
                       smooth, vertexColors);
    // Announced per strip, so BlitTexturedTriangles reports a change for each triangle that gets
    // this far.
    PixelsChanged();
}

}  // namespace Tovi
