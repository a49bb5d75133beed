// The resampling blits of DDImage: stretched, mirrored-stretched and
// rotated blits drawn straight into the locked surface.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tovi/graphics/DDImage.h"

#include "tovi/graphics/D3DInterface.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/ModulatedColor.h"
#include "tovi/graphics/SurfaceSource.h"
#include "tovi/graphics/SurfaceTarget.h"
#include "tovi/graphics/TiledRows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovi {

namespace {

// A source rectangle outside its image draws nothing.
bool SourceInside(const Image& image, const Rect& src) {
    return src.mX >= 0 && src.mY >= 0 && src.mWidth > 0 && src.mHeight > 0 &&
           int64_t{src.mX} + src.mWidth <= image.GetWidth() &&
           int64_t{src.mY} + src.mHeight <= image.GetHeight();
}

// Maps the clipped part of a stretch back to the source, in doubles: x, y,
// width, height. Mirrored, the part cut off at the destination's right is
// taken from the source's left.
bool MapStretch(const Rect& src, const Rect& clip, const Rect& dest, bool mirrored, double* out,
                Rect& clipped) {
    clipped = dest.Intersection(clip);
    if (dest.mWidth <= 0 || dest.mHeight <= 0) return false;
    double tx = double(src.mWidth) / dest.mWidth, ty = double(src.mHeight) / dest.mHeight;
    double cut = mirrored ? double(int64_t{dest.mX} + dest.mWidth - clipped.mWidth - clipped.mX)
                          : double(int64_t{clipped.mX} - dest.mX);
    out[0] = tx * cut + src.mX;
    out[1] = ty * double(int64_t{clipped.mY} - dest.mY) + src.mY;
    out[2] = src.mWidth + tx * double(int64_t{clipped.mWidth} - dest.mWidth);
    out[3] = src.mHeight + ty * double(int64_t{clipped.mHeight} - dest.mHeight);
    return out[2] > 0 && out[3] > 0 && clipped.mWidth > 0 && clipped.mHeight > 0;
}

// The nearest-pixel stretch of the source area s (x, y, width, height in
// doubles) into the clipped destination cd, in 16.16 steps; mirrored, the
// destination runs from cd's last column leftwards.
template <class Word>
void NearestStretch(const SurfaceTarget& t, const SurfaceSource& forms, const Image& image, const Rect& cd,
                    const double* s, const Color& color, bool additive, bool mirrored) {
    const int64_t stepX = int64_t(s[2] * 65536 / cd.mWidth), stepY = int64_t(s[3] * 65536 / cd.mHeight);
    const int64_t lastColumn = image.GetWidth() - 1, lastRow = image.GetHeight() - 1;
    const bool white = ModulatedColor::IsWhite(color);
    const ModulatedColor mod(color);
    const uint32_t* k = white ? nullptr : mod.k;
    int64_t V = int64_t(s[1] * 65536);
    for (int32_t i = 0; i < cd.mHeight; ++i, V += stepY) {
        Word* row;
        if constexpr (sizeof(Word) == 2)
            row = t.Row16(cd.mY + i);
        else
            row = t.Row32(cd.mY + i);
        Word* d = row + (mirrored ? cd.mX + cd.mWidth - 1 : cd.mX);
        const ptrdiff_t dir = mirrored ? -1 : 1;
        size_t rowStart = forms.At(0, int32_t(std::clamp<int64_t>(V >> 16, 0, lastRow)));
        int64_t U = int64_t(s[0] * 65536);
        for (int32_t j = 0; j < cd.mWidth; ++j, U += stepX, d += dir) {
            uint32_t sv = forms.Native(rowStart + size_t(std::clamp<int64_t>(U >> 16, 0, lastColumn)));
            uint32_t dv = *d;
            if (additive) {
                if (sv != 0) *d = Word(t.Add(sv, dv, k));
            } else if (white) {
                if (sv > 0xFFFFFF) *d = Word(t.WhiteOver(sv, dv));
            } else if ((sv >> 24) * mod.A / 255 != 0) {
                *d = Word(t.Colour(sv, dv, mod.k, mod.A));
            }
        }
    }
}

// The sums of one bilinear sample: the four weights (each an area times the
// texel's alpha) and the weighted red, green and blue lanes.
struct Sample {
    uint32_t inv, SR, SG, SB;
};

// The areas of a sample's four texels (16.16) at fractions U and V of a texel.
struct SampleAreas {
    uint32_t a00, a10, a01, a11;
    SampleAreas(uint32_t U, uint32_t V) {
        const uint32_t fx = (U & 0xFFFE) + 1, fy = (V & 0xFFFE) + 1;
        a00 = ((0x10000 - fx) * (0x10000 - fy)) >> 16;
        a10 = (fx * (0x10000 - fy)) >> 16;
        a01 = ((0x10000 - fx) * fy) >> 16;
        a11 = (fx * fy) >> 16;
    }
    // Only the first texel weighs (a sample on a whole texel).
    bool Single() const { return a10 == 0 && a01 == 0 && a11 == 0; }
};

inline Sample Bilinear(const uint32_t* p, size_t stride, const SampleAreas& f, uint32_t scale) {
    const uint32_t p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
    uint32_t w00 = (f.a00 * (p00 >> 24)) >> 16;
    uint32_t w10 = (f.a10 * (p10 >> 24)) >> 16;
    uint32_t w01 = (f.a01 * (p01 >> 24)) >> 16;
    uint32_t w11 = (f.a11 * (p11 >> 24)) >> 16;
    if (scale != 256) {
        w00 = (w00 * scale) >> 8;
        w10 = (w10 * scale) >> 8;
        w01 = (w01 * scale) >> 8;
        w11 = (w11 * scale) >> 8;
    }
    Sample s;
    s.inv = 256 - w00 - w10 - w01 - w11;
    s.SR = (p00 & 0xFF0000) * w00 + (p10 & 0xFF0000) * w10 + (p01 & 0xFF0000) * w01 + (p11 & 0xFF0000) * w11;
    s.SG = (p00 & 0xFF00) * w00 + (p10 & 0xFF00) * w10 + (p01 & 0xFF00) * w01 + (p11 & 0xFF00) * w11;
    s.SB = (p00 & 0xFF) * w00 + (p10 & 0xFF) * w10 + (p01 & 0xFF) * w01 + (p11 & 0xFF) * w11;
    return s;
}

inline Sample Bilinear(const uint32_t* p, size_t stride, uint32_t U, uint32_t V, uint32_t scale) {
    return Bilinear(p, stride, SampleAreas(U, V), scale);
}

// A sample of the first texel alone: the sample of Bilinear when the other three areas are 0.
inline Sample SingleTexel(uint32_t p00, uint32_t a00, uint32_t scale) {
    uint32_t w00 = (a00 * (p00 >> 24)) >> 16;
    if (scale != 256) w00 = (w00 * scale) >> 8;
    return {256 - w00, (p00 & 0xFF0000) * w00, (p00 & 0xFF00) * w00, (p00 & 0xFF) * w00};
}

#if defined(__SSE2__)
// Four samples of a resampling blit in 16-bit lanes, the blue, green, red and alpha lanes of pixels
// 0 and 1 in lo, of pixels 2 and 3 in hi: Bilinear's sums (each texel's channels times its weight,
// its area times its alpha over 65536, times scale over 256 unless scale is 256) and the weights,
// a pixel's weight in all four of its lanes. Every sum stays under 65536.
struct FourSamples {
    __m128i sumLo = _mm_setzero_si128(), sumHi = _mm_setzero_si128();
    __m128i weightLo = _mm_setzero_si128(), weightHi = _mm_setzero_si128();

    // The four pixels' areas of one texel, each in the four lanes of its pixel.
    static void Areas(const uint32_t area[4], __m128i& lo, __m128i& hi) {
        auto lane = [&](int q) { return int16_t(uint16_t(area[q])); };
        lo = _mm_set_epi16(lane(1), lane(1), lane(1), lane(1), lane(0), lane(0), lane(0), lane(0));
        hi = _mm_set_epi16(lane(3), lane(3), lane(3), lane(3), lane(2), lane(2), lane(2), lane(2));
    }

    // One texel of each pixel (texels: their four values).
    void Add(__m128i texels, __m128i areaLo, __m128i areaHi, uint32_t scale) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i lo = _mm_unpacklo_epi8(texels, zero), hi = _mm_unpackhi_epi8(texels, zero);
        __m128i wLo = _mm_mulhi_epu16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(lo, 0xFF), 0xFF), areaLo);
        __m128i wHi = _mm_mulhi_epu16(_mm_shufflehi_epi16(_mm_shufflelo_epi16(hi, 0xFF), 0xFF), areaHi);
        if (scale != 256) {
            const __m128i sv = _mm_set1_epi16(int16_t(scale));
            wLo = _mm_srli_epi16(_mm_mullo_epi16(wLo, sv), 8);
            wHi = _mm_srli_epi16(_mm_mullo_epi16(wHi, sv), 8);
        }
        sumLo = _mm_add_epi16(sumLo, _mm_mullo_epi16(lo, wLo));
        sumHi = _mm_add_epi16(sumHi, _mm_mullo_epi16(hi, wHi));
        weightLo = _mm_add_epi16(weightLo, wLo);
        weightHi = _mm_add_epi16(weightHi, wHi);
    }
};

// The factors of the 8-8-8 layout with red at bit 16, by lane (blue, green, red, alpha).
inline __m128i LaneFactors(uint32_t red, uint32_t green, uint32_t blue) {
    return _mm_set_epi16(0, int16_t(red), int16_t(green), int16_t(blue), 0, int16_t(red), int16_t(green),
                         int16_t(blue));
}

// Per lane ((x >> 8) k) >> 8 where mask is set, (x k) >> 16 elsewhere: the two ways the scalar
// formulas of RotatedPixel round a channel's sum times its factor.
inline __m128i ScaleLanes(__m128i x, __m128i k, __m128i mask) {
    const __m128i twice = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(x, 8), k), 8);
    return _mm_or_si128(_mm_and_si128(mask, twice), _mm_andnot_si128(mask, _mm_mulhi_epu16(x, k)));
}

// RotatedPixel<ROTATED_ADDITIVE_888> of four samples: d plus each channel's sum times k, saturated.
inline void AdditiveFour(const FourSamples& s, __m128i k, SurfaceWord32* d) {
    const __m128i red = _mm_set_epi16(0, -1, 0, 0, 0, -1, 0, 0);
    const __m128i add = _mm_packus_epi16(ScaleLanes(s.sumLo, k, red), ScaleLanes(s.sumHi, k, red));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_and_si128(_mm_adds_epu8(dv, add), _mm_set1_epi32(0x00FFFFFF)));
}

// RotatedPixel<ROTATED_888> of four samples: per channel (the sum's top byte, over d times 256 less
// the weight) over 256.
inline void WhiteFour(const FourSamples& s, SurfaceWord32* d) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256);
    const __m128i high = _mm_set1_epi16(int16_t(0xFF00));
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    auto mix = [&](__m128i sum, __m128i dLanes, __m128i weight) {
        return _mm_srli_epi16(
            _mm_add_epi16(_mm_and_si128(sum, high), _mm_mullo_epi16(dLanes, _mm_sub_epi16(full, weight))), 8);
    };
    const __m128i lo = mix(s.sumLo, _mm_unpacklo_epi8(dv, zero), s.weightLo);
    const __m128i hi = mix(s.sumHi, _mm_unpackhi_epi8(dv, zero), s.weightHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF)));
}

// RotatedPixel<ROTATED_COLOUR> onto 8-8-8 with red at bit 16, of four samples: each channel's sum
// times its colour channel plus 1 (c), over d times 256 less the weight. No channel passes 255.
inline void ColourFour(const FourSamples& s, __m128i c, SurfaceWord32* d) {
    const __m128i blue = _mm_set_epi16(0, 0, 0, -1, 0, 0, 0, -1), zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(256);
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i keptLo =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_sub_epi16(full, s.weightLo)), 8);
    const __m128i keptHi =
        _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_sub_epi16(full, s.weightHi)), 8);
    const __m128i lo = _mm_add_epi16(ScaleLanes(s.sumLo, c, blue), keptLo);
    const __m128i hi = _mm_add_epi16(ScaleLanes(s.sumHi, c, blue), keptHi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                     _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF)));
}
#endif

enum RotatedVariant {
    ROTATED_565,
    ROTATED_555,
    ROTATED_888,
    ROTATED_WHITE,
    ROTATED_COLOUR,
    ROTATED_ADDITIVE,
    ROTATED_ADDITIVE_888
};

// The destination pixel d under one sample.
template <RotatedVariant Variant>
inline uint32_t RotatedPixel(const SurfaceTarget& t, const Sample& s, uint32_t d, const uint32_t* colour,
                             const uint32_t* k) {
    const uint32_t inv = s.inv;
    if constexpr (Variant == ROTATED_565 || Variant == ROTATED_555) {
        const uint32_t P = ((s.SR >> 24) << 16) | ((s.SG >> 16) << 8) | (s.SB >> 8);
        uint32_t S, spread;
        if constexpr (Variant == ROTATED_565) {
            S = ((P & 0xFC00) << 11) + ((P >> 3) & 0x1F) + ((P >> 8) & 0xF800);
            spread = 0x07E0F81F;
        } else {
            S = ((P & 0xF800) << 10) + ((P >> 3) & 0x1F) + ((P >> 9) & 0x7C00);
            spread = 0x03E07C1F;
        }
        const uint32_t T = (((inv >> 3) * ((d | (d << 16)) & spread)) >> 5) & spread;
        return ((T + S) | ((T + S) >> 16)) & 0xFFFF;
    } else if constexpr (Variant == ROTATED_888) {
        const uint32_t red = (((s.SR >> 16) & 0xFF00) + ((d >> 16) & 0xFF) * inv) >> 8;
        const uint32_t green = (((s.SG >> 8) & 0xFF00) + ((d >> 8) & 0xFF) * inv) >> 8;
        const uint32_t blue = ((s.SB & 0xFF00) + (d & 0xFF) * inv) >> 8;
        return (red << 16) | (green << 8) | blue;
    } else if constexpr (Variant == ROTATED_ADDITIVE_888) {
        // The additive formula below with 8-bit channels at bits 16, 8 and 0.
        const uint32_t r = (((s.SR >> 24) * k[0]) >> 8) + ((d >> 16) & 0xFF);
        const uint32_t g = ((s.SG * k[1]) >> 24) + ((d >> 8) & 0xFF);
        const uint32_t b = ((s.SB * k[2]) >> 16) + (d & 0xFF);
        return (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
    } else if constexpr (Variant == ROTATED_ADDITIVE) {
        const uint32_t r = (((s.SR >> (32 - t.Bits(0))) * k[0]) >> 8) + t.Channel(0, d);
        const uint32_t g = ((s.SG * k[1]) >> (24 - t.Bits(1) + 8)) + t.Channel(1, d);
        const uint32_t b = ((s.SB * k[2]) >> (16 - t.Bits(2) + 8)) + t.Channel(2, d);
        return (t.Saturated(0, r) << t.Shift(0)) | (t.Saturated(1, g) << t.Shift(1)) |
               (t.Saturated(2, b) << t.Shift(2));
    } else {
        uint32_t r = s.SR, g = s.SG, b = s.SB;
        if constexpr (Variant == ROTATED_COLOUR) {
            r = (r >> 8) * (colour[0] + 1);
            g = (g >> 8) * (colour[1] + 1);
            b = (b >> 8) * (colour[2] + 1);
        }
        const uint32_t RM = t.Mask(0), GM = t.Mask(1), BM = t.Mask(2);
        return (((r >> (32 - t.Bits(0))) << t.Shift(0)) + ((((d & RM) * inv) >> 8) & RM)) |
               (((g >> (24 - t.Bits(1))) << t.Shift(1)) + ((((d & GM) * inv) >> 8) & GM)) |
               (((b >> (16 - t.Bits(2))) << t.Shift(2)) + ((((d & BM) * inv) >> 8) & BM));
    }
}

// One row's span of a rotated blit along one source axis (size n, start
// position pos, step per pixel in 16.16): narrows first and last so that
// every sample and its neighbours lie inside. False skips the row.
bool RotatedSpan(int64_t pos, int64_t step, int64_t n, bool isX, int64_t& first, int64_t& last) {
    if (step >= 1) {
        if ((pos >> 16) >= n - 1) return false;
        first = std::max(first, (0x10000 - pos) / step);
        last = std::min(last, ((n << 16) - pos - 0x17FFF) / step);
    } else if (step <= -1) {
        if ((pos >> 16) < 0) return false;
        first = std::max(first, ((n << 16) - pos - 0x27FFF) / step);
        last = std::min(last, isX ? (0x7FFF - pos) / step : -(pos / step));
    } else if (pos < 0 || pos >= (n << 16) - 0x10000) {
        return false;
    }
    return true;
}

struct RotatedRows {
    const SurfaceTarget& t;
    const uint32_t* texels;  // the source rectangle's top left (null for a turned palettised one)
    size_t stride;
    int64_t W, H;
    int64_t firstRow, rowCount, firstColumn, lastIndex;
    double cosA, sinA, x, y, cx, cy;
    int64_t cosF, sinF;
    uint32_t scale;
    const uint32_t* colour;
    const uint32_t* k;
    // The surface is 8-8-8 with red at bit 16 and the colour's channels and k lie in 0 - 255: the
    // additive and coloured variants go four pixels a step.
    bool fourBytes = false;
    // A turned palettised source is read through its palette: the rectangle's top left index.
    const uint8_t* indices = nullptr;
    const uint32_t* palette = nullptr;

    // The four texels of a sample at offset o from the top left: its own, right, below, below right.
    void Quad(size_t o, uint32_t q[4]) const {
        if (indices) {
            q[0] = palette[indices[o]], q[1] = palette[indices[o + 1]];
            q[2] = palette[indices[o + stride]], q[3] = palette[indices[o + stride + 1]];
        } else {
            q[0] = texels[o], q[1] = texels[o + 1], q[2] = texels[o + stride], q[3] = texels[o + stride + 1];
        }
    }

    // One row's samples: its destination row, where it starts in the source
    // (16.16), and its first and last sample.
    struct Span {
        int32_t y;
        int64_t u0, v0, first, last;
    };

#if defined(__SSE2__)
    template <RotatedVariant Variant>
    void StoreFour(const FourSamples& sum, SurfaceWord32* d) const {
        if constexpr (Variant == ROTATED_ADDITIVE_888)
            AdditiveFour(sum, LaneFactors(k[0], k[1], k[2]), d);
        else if constexpr (Variant == ROTATED_888)
            WhiteFour(sum, d);
        else
            ColourFour(sum, LaneFactors(colour[0] + 1, colour[1] + 1, colour[2] + 1), d);
    }
#endif

    template <RotatedVariant Variant, class Word>
    void Draw() const {
#if defined(__SSE2__)
        constexpr bool kFourBytes =
            Variant == ROTATED_ADDITIVE_888 || Variant == ROTATED_COLOUR || Variant == ROTATED_888;
#endif
        auto makeSpan = [&](int64_t n, Span& span) {
            const int64_t Y = firstRow + n;
            if (Y < 0 || Y >= t.Height()) return false;
            const double dx = double(firstColumn) - cx - x, dy = double(Y) - cy - y;
            const int64_t U0 = int64_t((cosA * dx - sinA * dy + cx) * 65536);
            const int64_t V0 = int64_t((sinA * dx + cosA * dy + cy) * 65536);
            int64_t first = 0, last = std::min(lastIndex, t.Width() - 1 - firstColumn);
            if (!RotatedSpan(U0, cosF, W, true, first, last) || !RotatedSpan(V0, sinF, H, false, first, last))
                return false;
            // Every sample reads its right and lower neighbours: keep all four in the source.
            auto inside = [&](int64_t i) {
                int64_t U = U0 + i * cosF, V = V0 + i * sinF;
                return U >= 0 && V >= 0 && (U >> 16) < W - 1 && (V >> 16) < H - 1 && firstColumn + i >= 0;
            };
            while (first <= last && !inside(first)) ++first;
            while (last >= first && !inside(last)) --last;
            if (first > last) return false;
            span = {int32_t(Y), U0, V0, first, last};
            return true;
        };
        auto draw = [&](const Span& span, int64_t from, int64_t to) {
            Word* row;
            if constexpr (sizeof(Word) == 2)
                row = t.Row16(span.y);
            else
                row = t.Row32(span.y);
            Word* d = row + firstColumn;
            int64_t U = span.u0 + from * cosF, V = span.v0 + from * sinF;
            if (cosF == 0x10000 && sinF == 0) {
                // Unturned: every sample of the row lies at the same fractions of its texels.
                const SampleAreas areas{uint32_t(U), uint32_t(V)};
                const uint32_t* p = texels + size_t(V >> 16) * stride + size_t(U >> 16);
                Word* out = d + from;
                const int64_t n = to - from + 1;
                int64_t i0 = 0;
#if defined(__SSE2__)
                if constexpr (kFourBytes && sizeof(Word) == 4) {
                    if (Variant == ROTATED_888 || fourBytes) {
                        const uint32_t byTexel[4] = {areas.a00, areas.a10, areas.a01, areas.a11};
                        __m128i areaLo[4], areaHi[4];
                        for (int q = 0; q < 4; ++q) {
                            const uint32_t same[4] = {byTexel[q], byTexel[q], byTexel[q], byTexel[q]};
                            FourSamples::Areas(same, areaLo[q], areaHi[q]);
                        }
                        const bool single = areas.Single();
                        for (; i0 + 4 <= n; i0 += 4) {
                            const uint32_t* at[4] = {p + i0, p + i0 + 1, p + stride + i0,
                                                     p + stride + i0 + 1};
                            FourSamples sum;
                            for (int q = 0; q < (single ? 1 : 4); ++q)
                                sum.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at[q])), areaLo[q],
                                        areaHi[q], scale);
                            StoreFour<Variant>(sum, out + i0);
                        }
                    }
                }
#endif
                if (areas.Single()) {
                    for (int64_t i = i0; i < n; ++i)
                        out[i] = Word(RotatedPixel<Variant>(t, SingleTexel(p[i], areas.a00, scale),
                                                            uint32_t(out[i]), colour, k));
                } else {
                    for (int64_t i = i0; i < n; ++i)
                        out[i] = Word(RotatedPixel<Variant>(t, Bilinear(p + i, stride, areas, scale),
                                                            uint32_t(out[i]), colour, k));
                }
                return;
            }
            int64_t i = from;
#if defined(__SSE2__)
            if constexpr (kFourBytes && sizeof(Word) == 4) {
                // Each pixel's four texels gathered, their areas worked out one by one.
                for (; (Variant == ROTATED_888 || fourBytes) && i + 3 <= to; i += 4) {
                    uint32_t texel[4][4], area[4][4];
                    for (int q = 0; q < 4; ++q, U += cosF, V += sinF) {
                        uint32_t quad[4];
                        Quad(size_t(V >> 16) * stride + size_t(U >> 16), quad);
                        const SampleAreas f{uint32_t(U), uint32_t(V)};
                        texel[0][q] = quad[0], texel[1][q] = quad[1], texel[2][q] = quad[2],
                        texel[3][q] = quad[3];
                        area[0][q] = f.a00, area[1][q] = f.a10, area[2][q] = f.a01, area[3][q] = f.a11;
                    }
                    FourSamples sum;
                    for (int q = 0; q < 4; ++q) {
                        __m128i lo, hi;
                        FourSamples::Areas(area[q], lo, hi);
                        sum.Add(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texel[q])), lo, hi, scale);
                    }
                    StoreFour<Variant>(sum, d + i);
                }
            }
#endif
            for (; i <= to; ++i, U += cosF, V += sinF) {
                uint32_t quad[4];
                Quad(size_t(V >> 16) * stride + size_t(U >> 16), quad);
                Sample s = Bilinear(quad, 2, uint32_t(U), uint32_t(V), scale);
                d[i] = Word(RotatedPixel<Variant>(t, s, uint32_t(d[i]), colour, k));
            }
        };
        DrawInTiles<Span>(rowCount, 32, 32, makeSpan, draw);
    }

    template <class Word>
    void Draw(RotatedVariant variant) const {
        switch (variant) {
            case ROTATED_565:
                Draw<ROTATED_565, Word>();
                break;
            case ROTATED_555:
                Draw<ROTATED_555, Word>();
                break;
            case ROTATED_888:
                Draw<ROTATED_888, Word>();
                break;
            case ROTATED_WHITE:
                Draw<ROTATED_WHITE, Word>();
                break;
            case ROTATED_COLOUR:
                Draw<ROTATED_COLOUR, Word>();
                break;
            case ROTATED_ADDITIVE:
                Draw<ROTATED_ADDITIVE, Word>();
                break;
            case ROTATED_ADDITIVE_888:
                Draw<ROTATED_ADDITIVE_888, Word>();
                break;
        }
    }
};

}  // namespace

bool DDImage::MapStretchedFlippedRects(const Rect& src, const Rect& clip, const Rect& dest, double* srcOut,
                                       Rect& clippedOut) {
    return MapStretch(src, clip, dest, true, srcOut, clippedOut);
}

void DDImage::BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                 const Color* color, DrawMode mode, bool quick) {
    source->mDrawn = 1;
    AnalyseAlpha();
    // The 3D device draws into its own surface.
    if (Is3DDrawSurface()) {
        if (D3DInterface* d3d = mDDInterface->mD3DInterface)
            d3d->BlitStretched(dynamic_cast<MemoryImage*>(source), *dest, *src, clip, *color, mode, quick,
                               false);
        return;
    }
    const bool is3D = mDDInterface && mDDInterface->mIs3D;
    if (!mDDInterface || !GetSurface() || (!quick && (mHasAlpha || mHasTrans || is3D))) {
        // Without a surface the image's pixels are the picture: they are drawn in memory.
        MemoryImage::BlitImageStretched(source, dest, src, clip, color, mode, quick);
        return;
    }
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image || !SourceInside(*image, *src)) return;
    double area[4];
    Rect cd;
    Rect bounds = clip->Intersection(Rect(0, 0, mWidth, mHeight));
    if (!MapStretch(*src, bounds, *dest, false, area, cd)) return;

    if (!quick && mode == DRAW_NORMAL && ModulatedColor::IsWhite(*color)) {
        image->AnalyseAlpha();
        const Platform::PixelFormat& f = mSurface->Format();
        const bool plain32 = f.bits == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 &&
                             f.blueMask == 0xFF && !mSurface->HasColorKey();
        const bool inside =
            cd.mX + cd.mWidth <= mSurface->Width() && cd.mY + cd.mHeight <= mSurface->Height();
        if (plain32 && inside && !mNoSoftwareAccess) {
            // The surface's rows are the memory image's own layout: stretched straight into them.
            if (!LockSurface()) return;
            const bool drew =
                StretchSmoothInto(image, *dest, *src, cd, reinterpret_cast<uint32_t*>(mLockedDesc.bits),
                                  size_t(mLockedDesc.pitch) / 4, true);
            UnlockSurface();
            if (drew) DropMemoryCopies();
            return;
        }
        StretchThroughMemory(image, *dest, *src, cd);
        return;
    }
    if (!quick) {
        // The memory stretch knows no colour or mode: resampled once into a
        // picture of the clipped size, which the ordinary blit then draws
        // with the colour and mode.
        MemoryImage scaled(mRegistry);
        scaled.SetSize(cd.mWidth, cd.mHeight);
        Rect shifted(dest->mX - cd.mX, dest->mY - cd.mY, dest->mWidth, dest->mHeight);
        Rect all(0, 0, cd.mWidth, cd.mHeight);
        const Color white = Color::ColorRGBA(255, 255, 255, 255);
        scaled.BlitImageStretched(image, &shifted, src, &all, &white, DRAW_NORMAL, false);
        BlitImage(&scaled, cd.mX, cd.mY, &all, color, mode);
        return;
    }

    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    if (surfaceImage && ModulatedColor::IsWhite(*color) && mode == DRAW_NORMAL) {
        surfaceImage->AnalyseAlpha();
        if (!surfaceImage->mHasAlpha && surfaceImage->GetSurface()) {
            int32_t x0 = int32_t(area[0]), y0 = int32_t(area[1]);
            Platform::PixelRect from{x0, y0, int32_t(area[0] + area[2]) - x0,
                                     int32_t(area[1] + area[3]) - y0};
            BltFromSurface(surfaceImage, {cd.mX, cd.mY, cd.mWidth, cd.mHeight}, from);
            return;
        }
    }
    SurfaceStretch(image, cd, area, *color, mode, false);
}

void DDImage::BlitImageStretchedFlipped(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                        const Color* color, DrawMode mode, bool quick) {
    source->mDrawn = 1;
    AnalyseAlpha();
    if (Is3DDrawSurface()) {
        if (D3DInterface* d3d = mDDInterface->mD3DInterface)
            d3d->BlitStretched(dynamic_cast<MemoryImage*>(source), *dest, *src, clip, *color, mode, quick,
                               true);
        return;
    }
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image || !SourceInside(*image, *src)) return;
    double area[4];
    Rect cd;
    Rect bounds = clip->Intersection(Rect(0, 0, mWidth, mHeight));
    if (!MapStretchedFlippedRects(*src, bounds, *dest, area, cd)) return;
    SurfaceStretch(image, cd, area, *color, mode, true);
}

void DDImage::SurfaceStretch(MemoryImage* image, const Rect& cd, const double* area, const Color& color,
                             DrawMode mode, bool mirrored) {
    if (!mDDInterface) return;
    image->AnalyseAlpha();
    SurfaceSource forms(*image, mDDInterface, SurfaceSource::RUNS_NONE);
    if (!forms.Valid() || !LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    Rect inside = cd.Intersection(Rect(0, 0, t.Width(), t.Height()));
    if (t.Drawable() && inside.mWidth == cd.mWidth && inside.mHeight == cd.mHeight && cd.mWidth > 0) {
        const bool additive = mode != DRAW_NORMAL;
        if (t.Is16())
            NearestStretch<SurfaceWord16>(t, forms, *image, cd, area, color, additive, mirrored);
        else
            NearestStretch<SurfaceWord32>(t, forms, *image, cd, area, color, additive, mirrored);
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                               const Color* color, DrawMode mode, double angle, float cx, float cy) {
    if (mNoSoftwareAccess) return;
    source->mDrawn = 1;
    AnalyseAlpha();
    if (Is3DDrawSurface()) {
        if (D3DInterface* d3d = mDDInterface->mD3DInterface)
            d3d->BlitRotated(dynamic_cast<MemoryImage*>(source), x, y, *src, clip, *color, mode, angle, cx,
                             cy);
        return;
    }
    const bool is3D = mDDInterface && mDDInterface->mIs3D;
    if (mHasAlpha || mHasTrans || is3D || !mDDInterface || !GetSurface()) {
        MemoryImage::BlitImageRotated(source, x, y, src, clip, color, mode, angle, cx, cy);
        return;
    }
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image || !SourceInside(*image, *src)) return;

    // The box of the turned rectangle, clipped.
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const double w = src->mWidth, h = src->mHeight;
    const double corners[4][2] = {{-cx, -cy}, {w - cx, -cy}, {w - cx, h - cy}, {-cx, h - cy}};
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (const auto& c : corners) {
        double X = cx + c[0] * cosA + c[1] * sinA + x, Y = cy - c[0] * sinA + c[1] * cosA + y;
        minX = std::min(minX, X);
        maxX = std::max(maxX, X);
        minY = std::min(minY, Y);
        maxY = std::max(maxY, Y);
    }
    Rect bounds = clip->Intersection(Rect(0, 0, mWidth, mHeight));
    const double x0 = std::max(minX, double(bounds.mX)), y0 = std::max(minY, double(bounds.mY));
    const double boxW = std::min(maxX, double(bounds.mX) + bounds.mWidth) - x0;
    const double boxH = std::min(maxY, double(bounds.mY) + bounds.mHeight) - y0;
    if (!(boxW > 0 && boxH > 0)) return;

    image->AnalyseAlpha();
    const int32_t imageW = image->GetWidth();
    std::vector<uint32_t> expanded;
    const uint32_t* texels = nullptr;
    size_t stride = size_t(imageW);
    const uint8_t* turnedIndices = nullptr;
    const bool turned = int64_t(cosA * 65536) != 0x10000 || int64_t(sinA * 65536) != 0;
    if (turned && image->HasPalette() && image->GetPaletteIndices()) {
        // Turned, each sample gathers its texels: they are read through the palette.
        turnedIndices = image->GetPaletteIndices() + size_t(src->mY) * size_t(imageW) + size_t(src->mX);
    } else if (image->HasPalette() && image->GetPaletteIndices()) {
        // A palettised source: the rectangle's colours, row after row.
        const uint32_t* palette = image->GetPalette();
        const uint8_t* indices = image->GetPaletteIndices();
        expanded.resize(size_t(src->mWidth) * size_t(src->mHeight));
        for (int32_t j = 0; j < src->mHeight; ++j)
            for (int32_t i = 0; i < src->mWidth; ++i)
                expanded[size_t(j) * size_t(src->mWidth) + size_t(i)] =
                    palette[indices[size_t(src->mY + j) * size_t(imageW) + size_t(src->mX + i)]];
        texels = expanded.data();
        stride = size_t(src->mWidth);
    } else {
        const uint32_t* pixels = image->GetPixels();
        if (!pixels) return;
        texels = pixels + size_t(src->mY) * size_t(imageW) + size_t(src->mX);
    }
    if (!LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    if (t.Drawable()) {
        const bool additive = mode != DRAW_NORMAL;
        const bool white = ModulatedColor::IsWhite(*color);
        const ModulatedColor mod(*color);
        const uint32_t colour[3] = {uint32_t(color->mRed), uint32_t(color->mGreen), uint32_t(color->mBlue)};
        RotatedRows rows{t,
                         texels,
                         stride,
                         src->mWidth,
                         src->mHeight,
                         int64_t(y0),
                         int64_t(std::ceil(boxH)),
                         int64_t(x0),
                         int64_t(boxW - 1),
                         cosA,
                         sinA,
                         x,
                         y,
                         cx,
                         cy,
                         int64_t(cosA * 65536),
                         int64_t(sinA * 65536),
                         (additive || white) ? 256u : mod.A,
                         colour,
                         mod.k,
                         false};
        RotatedVariant variant = ROTATED_COLOUR;
        const bool bytes888 = !t.Is16() && t.Mask(0) == 0xFF0000 && t.Mask(1) == 0xFF00 && t.Mask(2) == 0xFF &&
                              t.Shift(0) == 16 && t.Shift(1) == 8 && t.Shift(2) == 0 && t.Bits(0) == 8 &&
                              t.Bits(1) == 8 && t.Bits(2) == 8;
        if (additive)
            variant = bytes888 ? ROTATED_ADDITIVE_888 : ROTATED_ADDITIVE;
        else if (white && t.RGBOrder() && t.GetLayout() == SurfaceTarget::LAYOUT_565)
            variant = ROTATED_565;
        else if (white && t.RGBOrder() && t.GetLayout() == SurfaceTarget::LAYOUT_555)
            variant = ROTATED_555;
        else if (white && t.RGBOrder() && !t.Is16())
            variant = ROTATED_888;
        else if (white)
            variant = ROTATED_WHITE;
        const bool inRange = colour[0] <= 255 && colour[1] <= 255 && colour[2] <= 255 && mod.k[0] <= 255 &&
                             mod.k[1] <= 255 && mod.k[2] <= 255;
        rows.fourBytes = bytes888 && inRange;
        if (turnedIndices) {
            rows.indices = turnedIndices;
            rows.palette = image->GetPalette();
        }
        if (t.Is16())
            rows.Draw<SurfaceWord16>(variant);
        else
            rows.Draw<SurfaceWord32>(variant);
    }
    UnlockSurface();
    DropMemoryCopies();
}

}  // namespace Tovi
