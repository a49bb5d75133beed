/*
 * Draws strips of triangles into a memory picture in software. RasterizeTriangles clips each
 * triangle to the clip rectangle, turns the remaining corners into 16.16 fixed point and hands
 * them on as a fan to DispatchSpanDrawer. That finds a drawer by features and layout in
 * gSpanDrawers, the one table shared by all calls, and draws nothing when the entry is empty, so
 * drawers have to be registered first. The drawers defined here all run DrawFilteredSpans, which
 * walks a triangle row by row and blends bilinear samples through a layout type.
 */
#include "tovi/graphics/TriangleRasterizer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/PixelBlend.h"

namespace Tovi {

namespace {

// Five feature bits and two layout bits make an index of 0 to 127, so every result of
// SpanDrawerIndex fits. The entries are atomic, so one thread may register while another draws.
std::atomic<SpanDrawer> gSpanDrawers[128];

// LAYOUT_8888 and any unknown value share the bits 0, so an unknown layout selects the 32-bit ARGB
// entries.
int32_t LayoutBits(int32_t layout) {
    switch (layout) {
        case LAYOUT_888:
            return 0x20;
        case LAYOUT_565:
            return 0x40;
        case LAYOUT_555:
            return 0x60;
        default:
            return 0;
    }
}

// ClipSide writes at most two vertices a turn and starts no turn at 63, so 64 places are enough.
// Each side adds at most one corner to a convex shape, so a triangle cut by four sides has at most
// 7.
constexpr int kPoolSize = 64;

// The point a fraction t of the way from o to in. The colour is mixed byte by byte so that no
// channel spills into its neighbour: 200 towards 100 at t = 0.25 gives 175.
TexturedVertex Interpolate(const TexturedVertex& o, const TexturedVertex& in, float t) {
    TexturedVertex r;
    r.mX = o.mX + t * (in.mX - o.mX);
    r.mY = o.mY + t * (in.mY - o.mY);
    r.mU = o.mU + t * (in.mU - o.mU);
    r.mV = o.mV + t * (in.mV - o.mV);
    uint32_t color = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        int32_t oc = static_cast<int32_t>((o.mColor >> shift) & 0xFF);
        int32_t ic = static_cast<int32_t>((in.mColor >> shift) & 0xFF);
        int32_t c = static_cast<int32_t>(oc + t * (ic - oc));
        color |= static_cast<uint32_t>(std::clamp(c, 0, 255)) << shift;
    }
    r.mColor = color;
    return r;
}

// One side of the clip: keeps the vertices for which inside() holds.
template <typename Inside, typename Cross>
int32_t ClipSide(const TexturedVertex* in, int32_t n, TexturedVertex* out, Inside inside, Cross cross) {
    int32_t m = 0;
    for (int32_t i = 0; i < n && m < kPoolSize - 1; ++i) {
        const TexturedVertex& a = in[i];
        const TexturedVertex& b = in[(i + 1) % n];
        bool ai = inside(a), bi = inside(b);
        if (ai) out[m++] = a;
        // The crossing is computed from the outside vertex to the inside one, whichever way the
        // edge runs. Two triangles sharing an edge walk it in opposite directions and so still get
        // the same point. As the ends lie on different sides of the bound, the divisor of t is not
        // 0.
        if (ai != bi) out[m++] = ai ? cross(b, a) : cross(a, b);
    }
    return m;
}

}  // namespace

int32_t SpanDrawerIndex(bool textured, bool blended, bool vertexColors, bool modulated, int32_t layout,
                        bool filtered) {
    // Textured, blended and filtered on LAYOUT_565 give 16 + 8 + 1 + 0x40 = 89.
    return (textured ? SPAN_TEXTURED : 0) | (blended ? SPAN_BLENDED : 0) |
           (vertexColors ? SPAN_VERTEX_COLORS : 0) | (modulated ? SPAN_MODULATED : 0) |
           (filtered ? SPAN_FILTERED : 0) | LayoutBits(layout);
}

void RegisterSpanDrawer(bool textured, bool blended, bool vertexColors, bool modulated, int32_t layout,
                        bool filtered, SpanDrawer drawer) {
    gSpanDrawers[SpanDrawerIndex(textured, blended, vertexColors, modulated, layout, filtered)].store(drawer);
}

// Entries for other combinations, such as vertex colours or a modulating colour, keep what they
// held before.
void RegisterDefaultSpanDrawers() {
    RegisterSpanDrawer(true, true, false, false, LAYOUT_8888, true, DrawSpansTexturedBlendedFiltered);
    RegisterSpanDrawer(true, true, false, false, LAYOUT_888, true, DrawSpansTexturedBlendedFiltered888);
    RegisterSpanDrawer(true, true, false, false, LAYOUT_565, true, DrawSpansTexturedBlendedFiltered565);
    RegisterSpanDrawer(true, true, false, false, LAYOUT_555, true, DrawSpansTexturedBlendedFiltered555);
}

void ClearSpanDrawers() {
    for (auto& entry : gSpanDrawers) entry.store(nullptr);
}

void DispatchSpanDrawer(bool textured, bool blended, bool vertexColors, bool modulated, bool filtered,
                        const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, void* dest,
                        int32_t pitch, const TextureInfo* texture, const Color& color, int32_t layout) {
    // Read once into a local, so that ClearSpanDrawers on another thread cannot empty the entry
    // between the test and the call.
    SpanDrawer drawer =
        gSpanDrawers[SpanDrawerIndex(textured, blended, vertexColors, modulated, layout, filtered)];
    if (drawer) drawer(a, b, c, dest, pitch, texture, color.mAlpha, color.mRed, color.mGreen, color.mBlue);
}

int32_t ClipTriangle(const TexturedVertex* triangle, TexturedVertex* output, float left, float right,
                     float top, float bottom) {
    TexturedVertex scratch[kPoolSize];
    auto atX = [](float bound) {
        return [bound](const TexturedVertex& o, const TexturedVertex& i) {
            return Interpolate(o, i, (bound - o.mX) / (i.mX - o.mX));
        };
    };
    auto atY = [](float bound) {
        return [bound](const TexturedVertex& o, const TexturedVertex& i) {
            return Interpolate(o, i, (bound - o.mY) / (i.mY - o.mY));
        };
    };
    // The passes alternate between scratch and output, so none reads the array it writes and the
    // fourth one ends in output.
    int32_t n = ClipSide(
        triangle, 3, scratch, [&](const TexturedVertex& v) { return v.mX >= left; }, atX(left));
    if (n < 3) return 0;
    n = ClipSide(
        scratch, n, output, [&](const TexturedVertex& v) { return v.mX <= right; }, atX(right));
    if (n < 3) return 0;
    n = ClipSide(
        output, n, scratch, [&](const TexturedVertex& v) { return v.mY >= top; }, atY(top));
    if (n < 3) return 0;
    n = ClipSide(
        scratch, n, output, [&](const TexturedVertex& v) { return v.mY <= bottom; }, atY(bottom));
    return n < 3 ? 0 : n;
}

void RasterizeTriangles(const TexturedVertex* vertices, int32_t count, MemoryImage* source,
                        const Color& color, DrawMode, const Rect& clip, void* dest, int32_t pitch,
                        int32_t layout, bool filtered, bool vertexColors) {
    TextureInfo texture{};
    bool textured = source != nullptr;
    bool blended = false;
    if (source) {
        source->AnalyseAlpha();
        // Filtering counts as blending even for an opaque image, so filtered images use the
        // blended entries, which are the ones filled by default.
        blended = source->mHasAlpha || source->mHasTrans || filtered;
        texture.mPixels = source->GetPixels();
        texture.mWidth = source->GetWidth();
        texture.mSize = source->GetWidth() * source->GetHeight();
        // The count of leading zeros is undefined for 0, hence the test. A width of 256 gives
        // log2w 8 and a shift of 8; so does 300, as the logarithm is rounded down.
        int32_t log2w = texture.mWidth > 0 ? 31 - __builtin_clz(static_cast<uint32_t>(texture.mWidth)) : 0;
        texture.mWidthShift = 16 - log2w;
        texture.mMaxU = (texture.mWidth - 1) * 65536;
        texture.mMaxV = (source->GetHeight() - 1) * 65536;
        if (texture.mSize <= 0) return;
    }
    bool modulated = ColorDiffers(color, Color::ColorRGBA(255, 255, 255, 255));
    if (count < 3 || clip.mWidth <= 0 || clip.mHeight <= 0) return;
    // The clipping pool belongs to this call, so several threads may draw at once.
    TexturedVertex pool[kPoolSize];
    RasterVertex raster[kPoolSize];
    const float left = static_cast<float>(clip.mX), right = static_cast<float>(clip.mX + clip.mWidth - 1);
    const float top = static_cast<float>(clip.mY), bottom = static_cast<float>(clip.mY + clip.mHeight - 1);
    for (int32_t k = 0; k + 2 < count; ++k) {
        TexturedVertex tri[3] = {vertices[k], vertices[k + 1], vertices[k + 2]};
        // In a strip every second triangle winds the other way; the swap gives all of them the
        // same winding. It works on the copy, so the caller's vertices stay as they were.
        if (k & 1) std::swap(tri[1], tri[2]);
        int32_t n = ClipTriangle(tri, pool, left, right, top, bottom);
        if (n < 3) continue;
        for (int32_t i = 0; i < n; ++i) {
            RasterVertex& r = raster[i];
            r = RasterVertex{};
            // Converted only after clipping, so that corners far outside the clip rectangle do not
            // reach 16.16, whose range ends just below 32768. 10.5 becomes 688128.
            r.mX = static_cast<int32_t>(pool[i].mX * 65536.0f);
            r.mY = static_cast<int32_t>(pool[i].mY * 65536.0f);
            if (textured) {
                // From a share of the image to source pixels: 0.5 of a width of 64 is 32, held as
                // 2097152.
                r.mU = static_cast<int32_t>(pool[i].mU * static_cast<float>(texture.mWidth) * 65536.0f);
                r.mV = static_cast<int32_t>(pool[i].mV * static_cast<float>(source->GetHeight()) * 65536.0f);
            }
            if (vertexColors) {
                uint32_t c = pool[i].mColor;
                r.mAlpha = static_cast<int32_t>(c >> 24) << 16;
                r.mRed = static_cast<int32_t>((c >> 16) & 0xFF) << 16;
                r.mGreen = static_cast<int32_t>((c >> 8) & 0xFF) << 16;
                r.mBlue = static_cast<int32_t>(c & 0xFF) << 16;
            }
        }
        // The clipped polygon is convex, so a fan from corner 0 covers it: 5 corners give 0-1-2,
        // 0-2-3 and 0-3-4.
        for (int32_t i = 2; i < n; ++i)
            DispatchSpanDrawer(textured, blended, vertexColors, modulated, filtered, &raster[0],
                               &raster[i - 1], &raster[i], dest, pitch, &texture, color, layout);
    }
}

namespace {

// (delta << 48) / d >> 32 with 128-bit intermediates, so no delta overflows.
// The result is held to 32 bits for edges of almost no height.
int32_t Slope(int64_t delta, int64_t d) {
    // The result is the quotient in 16.16: 3.0 over 2.0 gives 98304, which is 1.5. d must not be
    // 0; the callers test for that first.
    int64_t slope = static_cast<int64_t>((static_cast<__int128>(delta) << 48) / d) >> 32;
    return static_cast<int32_t>(std::clamp<int64_t>(slope, INT32_MIN, INT32_MAX));
}

// The first whole pixel at or after v: 2.25 gives 3 and 2.0 stays 2. Used for both ends of a range
// whose end is left out, it lets triangles that meet at an edge share no pixel. The sum is 64-bit
// so that a large v cannot overflow.
int32_t Ceil16(int32_t v) {
    return static_cast<int32_t>((static_cast<int64_t>(v) + 0xFFFF) >> 16);
}

// Destination pixel access by layout: Load gives 0xAARRGGBB (alpha 255 where the
// layout has none), Store writes the layout's bits.
struct Layout8888 {
    using Pixel = uint32_t;
    static uint32_t Load(uint32_t p) { return p; }
    static uint32_t Store(uint32_t v) { return v; }
};
struct Layout888 {
    using Pixel = uint32_t;
    static uint32_t Load(uint32_t p) { return p | 0xFF000000; }
    static uint32_t Store(uint32_t v) { return v | 0xFF000000; }
};
struct Layout565 {
    using Pixel = uint16_t;
    static uint32_t Load(uint16_t p) {
        uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
        // The high bits are repeated in the low ones so that the full range is reached: 31 becomes
        // 248 | 7 = 255, and 0 stays 0. Store drops these bits again, so an unchanged pixel
        // survives the round trip.
        return 0xFF000000 | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) |
               ((b << 3) | (b >> 2));
    }
    static uint16_t Store(uint32_t v) {
        return static_cast<uint16_t>((((v >> 19) & 0x1F) << 11) | (((v >> 10) & 0x3F) << 5) |
                                     ((v >> 3) & 0x1F));
    }
};
struct Layout555 {
    using Pixel = uint16_t;
    static uint32_t Load(uint16_t p) {
        uint32_t r = (p >> 10) & 0x1F, g = (p >> 5) & 0x1F, b = p & 0x1F;
        return 0xFF000000 | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) |
               ((b << 3) | (b >> 2));
    }
    static uint16_t Store(uint32_t v) {
        return static_cast<uint16_t>((((v >> 19) & 0x1F) << 10) | (((v >> 11) & 0x1F) << 5) |
                                     ((v >> 3) & 0x1F));
    }
};

// Splits the triangle at its middle vertex: the long edge runs from top to bottom, while the short
// side changes edge at yMid. Source coordinates are followed down the long edge and stepped across
// each row by dudx and dvdx, which are constant over the triangle.
template <typename L>
void DrawFilteredSpans(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c, void* dest,
                       int32_t pitch, const TextureInfo* texture) {
    // Order by y; of equal y the earlier vertex first.
    const RasterVertex* v[3] = {a, b, c};
    std::stable_sort(v, v + 3, [](const RasterVertex* p, const RasterVertex* q) { return p->mY < q->mY; });
    const RasterVertex& top = *v[0];
    const RasterVertex& mid = *v[1];
    const RasterVertex& bot = *v[2];
    int32_t yStart = Ceil16(top.mY), yMid = Ceil16(mid.mY), yEnd = Ceil16(bot.mY);
    // No pixel row is covered. Going on also proves bot.mY > top.mY, so longDy can be a divisor.
    if (yStart >= yEnd) return;
    int64_t longDy = int64_t{bot.mY} - top.mY;
    int32_t dxLong = Slope(int64_t{bot.mX} - top.mX, longDy);
    int32_t duLong = Slope(int64_t{bot.mU} - top.mU, longDy);
    int32_t dvLong = Slope(int64_t{bot.mV} - top.mV, longDy);
    int64_t midOffset = int64_t{mid.mY} - top.mY;
    // Where the long edge is at the height of the middle vertex. With top (0,0), bottom (0,10) and
    // middle (6,5), xm is 0 and the long edge is on the left; if u is 0 there and 12 at the
    // middle, dudx is 2. Equal x would mean no width and a division by 0.
    int64_t xm = top.mX + ((int64_t{dxLong} * midOffset) >> 16);
    if (xm == mid.mX) return;
    int64_t uAtMid = top.mU + ((int64_t{duLong} * midOffset) >> 16);
    int64_t vAtMid = top.mV + ((int64_t{dvLong} * midOffset) >> 16);
    int32_t dudx = Slope(mid.mU - uAtMid, mid.mX - xm);
    int32_t dvdx = Slope(mid.mV - vAtMid, mid.mX - xm);
    // Short edges only where their half has rows.
    int32_t dxUpper = yMid > yStart ? Slope(int64_t{mid.mX} - top.mX, int64_t{mid.mY} - top.mY) : 0;
    // Rows in a half prove that its height is not 0, so the divisor is valid.
    int32_t dxLower = yEnd > yMid ? Slope(int64_t{bot.mX} - mid.mX, int64_t{bot.mY} - mid.mY) : 0;
    bool longIsLeft = xm < mid.mX;

    // The distance from the top vertex down to the first row, less than one pixel. For a top at
    // 2.25 the first row is 3, so the edges start 0.75 of a step along.
    int64_t prestep = (int64_t{yStart} << 16) - top.mY;
    int64_t longX = top.mX + ((int64_t{dxLong} * prestep) >> 16);
    int64_t longU = top.mU + ((int64_t{duLong} * prestep) >> 16);
    int64_t longV = top.mV + ((int64_t{dvLong} * prestep) >> 16);
    int64_t shortX = top.mX + ((int64_t{dxUpper} * prestep) >> 16);
    // Never outside the triangle's own columns, whatever the rounding.
    int32_t minX = Ceil16(std::min({top.mX, mid.mX, bot.mX}));
    int32_t maxX = Ceil16(std::max({top.mX, mid.mX, bot.mX}));

    const uint32_t* tex = texture->mPixels;
    const uint32_t size = static_cast<uint32_t>(texture->mSize);
    const int32_t width = texture->mWidth;
    // The cast turns a negative index into a huge one, so one comparison catches both ends of the
    // pixel array; whatever lies outside reads as 0, fully transparent.
    auto texel = [&](int64_t index) { return static_cast<uint64_t>(index) < size ? tex[index] : 0u; };
    auto* base = static_cast<uint8_t*>(dest);
    for (int32_t y = yStart; y < yEnd; ++y) {
        // Restarts the short side on the lower edge from the middle vertex itself. If the upper
        // half has no rows, this happens on the first row and replaces the start value made with
        // dxUpper.
        if (y == yMid) {
            int64_t midPrestep = (int64_t{yMid} << 16) - mid.mY;
            shortX = mid.mX + ((int64_t{dxLower} * midPrestep) >> 16);
        }
        int64_t leftX = longIsLeft ? longX : shortX;
        int64_t rightX = longIsLeft ? shortX : longX;
        int32_t x0 = std::max(static_cast<int32_t>((leftX + 0xFFFF) >> 16), minX);
        int32_t x1 = std::min(static_cast<int32_t>((rightX + 0xFFFF) >> 16), maxX);
        if (x0 < x1) {
            // pitch counts bytes for every layout, and y and x count from dest, so the clip
            // rectangle given to RasterizeTriangles must lie within the destination.
            auto* row = reinterpret_cast<typename L::Pixel*>(base + static_cast<int64_t>(y) * pitch);
            // Measured from the long edge even when that is on the right; the offset is then
            // negative. Half a texel is taken off because texel centres lie at .5: 3.5 becomes
            // 3.0, which is texel 3 with next to no share of its neighbour.
            int64_t u = longU + ((int64_t{dudx} * ((int64_t{x0} << 16) - longX)) >> 16) - 0x8000;
            int64_t vv = longV + ((int64_t{dvdx} * ((int64_t{x0} << 16) - longX)) >> 16) - 0x8000;
            for (int32_t x = x0; x < x1; ++x, u += dudx, vv += dvdx) {
                int64_t iu = u >> 16, iv = vv >> 16;
                // The shift above rounds down, also below 0, so the fraction is not negative.
                // Clearing and setting the lowest bit makes the weight an odd number from 1 to
                // 0xFFFF: one half gives 0x8001.
                uint32_t fx = (static_cast<uint32_t>(u - (iu << 16)) & 0xFFFE) | 1;
                uint32_t fy = (static_cast<uint32_t>(vv - (iv << 16)) & 0xFFFE) | 1;
                int64_t index = int64_t{width} * iv + iu;
                Filtered f = Bilinear(texel(index), texel(index + 1), texel(index + width),
                                      texel(index + width + 1), fx, fy);
                // Samples with an alpha of 8 or less leave the destination pixel as it was.
                if (f.a <= 8) continue;
                row[x] = L::Store(BlendFiltered(L::Load(row[x]), f, 240));
            }
        }
        longX += dxLong;
        longU += duLong;
        longV += dvLong;
        // The step added just before yMid has no effect, as shortX is set anew there.
        shortX += y + 1 < yMid ? dxUpper : dxLower;
    }
}

}  // namespace

// This drawer and the three after it differ only in the layout type; the unnamed colour parameters
// are there to match SpanDrawer.
void DrawSpansTexturedBlendedFiltered(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                      void* dest, int32_t pitch, const TextureInfo* texture, int32_t, int32_t,
                                      int32_t, int32_t) {
    DrawFilteredSpans<Layout8888>(a, b, c, dest, pitch, texture);
}

void DrawSpansTexturedBlendedFiltered888(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                         void* dest, int32_t pitch, const TextureInfo* texture, int32_t,
                                         int32_t, int32_t, int32_t) {
    DrawFilteredSpans<Layout888>(a, b, c, dest, pitch, texture);
}

void DrawSpansTexturedBlendedFiltered565(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                         void* dest, int32_t pitch, const TextureInfo* texture, int32_t,
                                         int32_t, int32_t, int32_t) {
    DrawFilteredSpans<Layout565>(a, b, c, dest, pitch, texture);
}

// Bit 15 of each pixel is ignored when read and written as 0.
void DrawSpansTexturedBlendedFiltered555(const RasterVertex* a, const RasterVertex* b, const RasterVertex* c,
                                         void* dest, int32_t pitch, const TextureInfo* texture, int32_t,
                                         int32_t, int32_t, int32_t) {
    DrawFilteredSpans<Layout555>(a, b, c, dest, pitch, texture);
}

}  // namespace Tovi
