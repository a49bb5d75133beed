#pragma once

// Per-pixel arithmetic shared by the software blitters and the span drawers.
// Pixels are 0xAARRGGBB words.

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovi {

inline uint32_t Saturate(int32_t v) {
    return static_cast<uint32_t>(v < 255 ? v : 255);
}
inline uint32_t Saturate(uint32_t v) {
    return v < 255 ? v : 255;
}

// Source colour (sr, sg, sb) with alpha a (1 to 255) over the destination d,
// which has an alpha of its own:
//   outA = dA + (255 - dA) a / 255, w = 255 a / outA,
//   channel = (src w + d (256 - w)) >> 8, alpha = outA.
inline uint32_t Composite(uint32_t d, int32_t a, int32_t sr, int32_t sg, int32_t sb) {
    int32_t dA = static_cast<int32_t>(d >> 24);
    int32_t outA = dA + (255 - dA) * a / 255;
    int32_t w = dA == 255 ? a : 255 * a / outA;
    int32_t iw = 256 - w;
    uint32_t r = static_cast<uint32_t>((sr * w + static_cast<int32_t>((d >> 16) & 0xFF) * iw) >> 8);
    uint32_t g = static_cast<uint32_t>((sg * w + static_cast<int32_t>((d >> 8) & 0xFF) * iw) >> 8);
    uint32_t b = static_cast<uint32_t>((sb * w + static_cast<int32_t>(d & 0xFF) * iw) >> 8);
    return (static_cast<uint32_t>(outA) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}

#if defined(__SSE2__)
namespace Sse2 {

// Four pixels of the run-length blit onto an opaque destination, whatever their
// alpha: 255 copies the source, 0 keeps the destination, anything else mixes
// with alpha 255. Red and blue are mixed in one register, green and alpha in
// another, as (s w + d (256 - w)) >> 8 with w = 256 for an alpha of 255 (the
// source itself) and 0 for an alpha of 0 (the destination itself).
inline __m128i BlendFourOpaque(__m128i sv, __m128i dv) {
    const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
    __m128i sRB = _mm_and_si128(sv, lowBytes), dRB = _mm_and_si128(dv, lowBytes);
    __m128i sGA = _mm_srli_epi16(sv, 8), dGA = _mm_srli_epi16(dv, 8);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sGA, 0xF5), 0xF5);
    __m128i w = _mm_add_epi16(a, _mm_srli_epi16(_mm_add_epi16(a, _mm_set1_epi16(1)), 8));
    __m128i iw = _mm_sub_epi16(_mm_set1_epi16(256), w);
    __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sRB, w), _mm_mullo_epi16(dRB, iw)), 8);
    __m128i ga = _mm_add_epi16(_mm_mullo_epi16(sGA, w), _mm_mullo_epi16(dGA, iw));
    __m128i r = _mm_or_si128(rb, _mm_andnot_si128(lowBytes, ga));
    __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), _mm_setzero_si128());
    return _mm_or_si128(r, _mm_andnot_si128(clear, alphaMask));
}

}  // namespace Sse2
#endif

// One pixel of the run-length blit onto an opaque destination (see BlendFourOpaque).
inline uint32_t BlendOpaque(uint32_t dp, uint32_t sp) {
    uint32_t sA = sp >> 24, iA = 256 - sA;
    if (sA == 255) return sp;
    if (sA == 0) return dp;
    uint32_t r = (((sp >> 16) & 0xFF) * sA + ((dp >> 16) & 0xFF) * iA) >> 8;
    uint32_t g = (((sp >> 8) & 0xFF) * sA + ((dp >> 8) & 0xFF) * iA) >> 8;
    uint32_t b = ((sp & 0xFF) * sA + (dp & 0xFF) * iA) >> 8;
    return 0xFF000000 | (r << 16) | (g << 8) | b;
}

#if defined(__SSE2__)
namespace Sse2 {

// Mix::Four(source, destination) of four pixels and of eight, all loads ahead of the stores.
template <class Mix, class Word>
inline void MixFour(Word* d, const uint32_t* s) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Mix::Four(sv, dv));
}

template <class Mix, class Word>
inline void MixEight(Word* d, const uint32_t* s) {
    __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4));
    __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Mix::Four(s0, d0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), Mix::Four(s1, d1));
}

inline void CopyEight(uint32_t* d, const uint32_t* s) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), b);
}

}  // namespace Sse2
#endif

// A row of the run-length blit: the runs (pixels to the end of each pixel's alpha
// class: 0, 255 or between) let clear runs be skipped and long opaque runs be
// copied. The rest goes eight pixels at a time, each pixel by its own class,
// which may run into the next run; the walk then goes on from there. Sprite
// edges are short runs, so fixed steps spare the mispredicted loop ends.
// The pixel arithmetic is the Mix's: Four(source, destination) on four pixels
// in registers, One(dp, sp) on a single pixel. Each must leave d as it is for
// an alpha of 0 and give the source pixel for an alpha of 255.
template <class Mix, class Word>
inline void BlendRuns(Word* d, const uint32_t* s, const uint8_t* runs, int32_t n) {
    for (int32_t i = 0; i < n;) {
        int32_t run = runs[i] < n - i ? runs[i] : n - i;
        uint32_t a = s[i] >> 24;
        if (a == 0) {
            i += run;
            continue;
        }
#if defined(__SSE2__)
        if (a == 255 && run >= 8) {
            // Overlapping copies from both ends, then whatever is left between.
            int32_t end = i + run;
            Sse2::CopyEight(d + i, s + i);
            Sse2::CopyEight(d + end - 8, s + end - 8);
            if (run > 16) {
                Sse2::CopyEight(d + i + 8, s + i + 8);
                Sse2::CopyEight(d + end - 16, s + end - 16);
                for (int32_t k = i + 16; k < end - 16; k += 8) Sse2::CopyEight(d + k, s + k);
            }
            i = end;
        } else if (i + 8 <= n) {
            Sse2::MixEight<Mix>(d + i, s + i);
            i += 8;
        } else {
            for (; i + 4 <= n; i += 4) Sse2::MixFour<Mix>(d + i, s + i);
            for (; i < n; ++i) d[i] = Mix::One(d[i], s[i]);
        }
#else
        if (a == 255) {
            std::memcpy(d + i, s + i, static_cast<size_t>(run) * sizeof(uint32_t));
            i += run;
        } else {
            for (int32_t end = i + run; i < end; ++i) d[i] = Mix::One(d[i], s[i]);
        }
#endif
    }
}

// The arithmetic of the memory image's run-length blit onto an opaque destination.
struct OpaqueMix {
#if defined(__SSE2__)
    static __m128i Four(__m128i sv, __m128i dv) {
        return Sse2::BlendFourOpaque(sv, dv);
    }
#endif
    static uint32_t One(uint32_t dp, uint32_t sp) {
        return BlendOpaque(dp, sp);
    }
};

inline void BlendRunsOpaque(uint32_t* d, const uint32_t* s, const uint8_t* runs, int32_t n) {
    BlendRuns<OpaqueMix>(d, s, runs, n);
}

// A colour that modulates a source pixel, its channels and alpha taken as they are.
struct Tint {
    int32_t red = 255, green = 255, blue = 255, alpha = 255;
    bool white = true;
};

// The source pixel p composited over d as the normal blit does it: white
// composites p with a := its alpha; a tint composites (p k / 256 per channel)
// with a := tint alpha x source alpha / 255; a of 0 leaves d.
inline uint32_t CompositeTinted(uint32_t d, uint32_t p, const Tint& t) {
    int32_t sA = static_cast<int32_t>(p >> 24);
    int32_t r = static_cast<int32_t>((p >> 16) & 0xFF), g = static_cast<int32_t>((p >> 8) & 0xFF),
            b = static_cast<int32_t>(p & 0xFF);
    if (t.white) return sA == 0 ? d : Composite(d, sA, r, g, b);
    int32_t m = t.alpha * sA / 255;
    if (m <= 0) return d;
    return Composite(d, m < 255 ? m : 255, r * t.red / 256, g * t.green / 256, b * t.blue / 256);
}

#if defined(__SSE2__)
namespace Sse2 {

// CompositeTinted of four pixels over four opaque ones, in registers: red and
// blue in one, green and alpha in another, as in BlendFourOpaque.
class TintedFour {
public:
    explicit TintedFour(const Tint& t)
        : mWhite(t.white),
          mKRB(_mm_set1_epi32(t.red << 16 | t.blue)),
          mKGA(_mm_set1_epi32(t.green)),
          mKA(_mm_set1_epi16(static_cast<int16_t>(t.alpha))) {}
    __m128i operator()(__m128i sv, __m128i dv) const {
        const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
        const __m128i by255 = _mm_set1_epi16(static_cast<int16_t>(0x8081));  // x / 255 = (x 0x8081) >> 23
        __m128i sRB = _mm_and_si128(sv, lowBytes), dRB = _mm_and_si128(dv, lowBytes);
        __m128i sGA = _mm_srli_epi16(sv, 8), dGA = _mm_srli_epi16(dv, 8);
        __m128i m = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sGA, 0xF5), 0xF5);
        if (!mWhite) {
            m = _mm_srli_epi16(_mm_mulhi_epu16(_mm_mullo_epi16(m, mKA), by255), 7);
            sRB = _mm_srli_epi16(_mm_mullo_epi16(sRB, mKRB), 8);
            sGA = _mm_srli_epi16(_mm_mullo_epi16(sGA, mKGA), 8);
        }
        // The destination is opaque, so the compositing rule is (src m + d (256 - m)) >> 8.
        __m128i im = _mm_sub_epi16(_mm_set1_epi16(256), m);
        __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(sRB, m), _mm_mullo_epi16(dRB, im)), 8);
        __m128i ga = _mm_add_epi16(_mm_mullo_epi16(sGA, m), _mm_mullo_epi16(dGA, im));
        __m128i r = _mm_or_si128(rb, _mm_andnot_si128(lowBytes, ga));
        return _mm_or_si128(r, _mm_set1_epi32(static_cast<int32_t>(0xFF000000)));
    }

private:
    bool mWhite;
    __m128i mKRB, mKGA, mKA;
};

// True when all pixels of both registers have alpha 255.
inline bool AllOpaque(__m128i a, __m128i b) {
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
    __m128i both = _mm_and_si128(_mm_and_si128(a, b), alphaMask);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(both, alphaMask)) == 0xFFFF;
}

}  // namespace Sse2
#endif

// A row walk for the blits that change every pixel that is not clear, by the
// runs of one alpha class (see BlendRuns): clear runs are skipped; the rest goes
// eight pixels at a time, each by its own alpha, which may run into the next run
// (the walk then goes on from there); the whole eights of an opaque run go
// through eightOpaque, the pixels short of a last eight through one. Each takes
// the index of its first pixel.
template <class Eight, class EightOpaque, class One>
inline void TintRuns(const uint32_t* s, const uint8_t* runs, int32_t n, Eight eight, EightOpaque eightOpaque,
                     One one) {
    for (int32_t i = 0; i < n;) {
        const int32_t run = runs[i] < n - i ? runs[i] : n - i;
        const uint32_t a = s[i] >> 24;
        if (a == 0) {
            i += run;
        } else if (i + 8 > n) {
            for (; i < n; ++i) one(i);
        } else if (a == 255 && run >= 8) {
            for (const int32_t end = i + run; i + 8 <= end; i += 8) eightOpaque(i);
        } else {
            eight(i);
            i += 8;
        }
    }
}

// CompositeTinted over a row, for a white tint or one whose channels and alpha lie
// in 0 to 255, walking its runs (see TintRuns) or, without them, the whole row;
// eight pixels at a time when all eight destination pixels are opaque (the
// compositing rule is then a plain mix with alpha 255).
inline void CompositeTintedRun(uint32_t* d, const uint32_t* s, const uint8_t* runs, int32_t n,
                               const Tint& t) {
    auto one = [&](int32_t i) { d[i] = CompositeTinted(d[i], s[i], t); };
#if defined(__SSE2__)
    const Sse2::TintedFour tinted(t);
    auto eight = [&](int32_t i) {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 4));
        if (!Sse2::AllOpaque(d0, d1)) {
            for (int32_t j = i; j < i + 8; ++j) one(j);
            return;
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), tinted(s0, d0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), tinted(s1, d1));
    };
    if (runs) return TintRuns(s, runs, n, eight, eight, one);
    int32_t i = 0;
    for (; i + 8 <= n; i += 8) eight(i);
    for (; i < n; ++i) one(i);
#else
    for (int32_t i = 0; i < n; ++i) one(i);
#endif
}

// Each colour channel := min(d + s, 255); the destination alpha stays.
inline void AddRunSaturated(uint32_t* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), colourMask);
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, sv));
    }
#endif
    for (; i < n; ++i) {
        uint32_t sp = s[i], dp = d[i];
        d[i] = (dp & 0xFF000000) | (Saturate(((dp >> 16) & 0xFF) + ((sp >> 16) & 0xFF)) << 16) |
               (Saturate(((dp >> 8) & 0xFF) + ((sp >> 8) & 0xFF)) << 8) | Saturate((dp & 0xFF) + (sp & 0xFF));
    }
}

// Each colour channel times the pixel's alpha, >> 8; alpha 0.
inline uint32_t ScaleByAlpha(uint32_t p) {
    uint32_t a = p >> 24;
    return ((((p >> 16) & 0xFF) * a >> 8) << 16) | ((((p >> 8) & 0xFF) * a >> 8) << 8) |
           ((p & 0xFF) * a >> 8);
}

#if defined(__SSE2__)
namespace Sse2 {

// ScaleByAlpha of four pixels.
inline __m128i ScaleFourByAlpha(__m128i sv) {
    // 16-bit lanes: green and alpha; the alpha in both lanes of its pixel.
    __m128i ga = _mm_srli_epi16(sv, 8);
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ga, 0xF5), 0xF5);
    // Blue and red in the high byte of their lanes times alpha, high half: (c a) >> 8.
    __m128i rb = _mm_mulhi_epu16(_mm_slli_epi16(sv, 8), a);
    // Green times alpha, whose high byte is the one wanted; the alpha lane drops out.
    __m128i g = _mm_and_si128(_mm_mullo_epi16(ga, a), _mm_set1_epi32(0x0000FF00));
    return _mm_or_si128(rb, g);
}

}  // namespace Sse2
#endif

// out := ScaleByAlpha(s) over a row.
inline void ScaleRunByAlpha(uint32_t* out, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         Sse2::ScaleFourByAlpha(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))));
#endif
    for (; i < n; ++i) out[i] = ScaleByAlpha(s[i]);
}

// AddRunSaturated of alpha-scaled pixels (alpha byte 0) kept apart from d: sixteen
// pixels a step, all loads ahead of the stores.
inline void AddRunScaled(uint32_t* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= n; i += 16) {
        __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
        __m128i s2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 8));
        __m128i s3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 12));
        __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 4));
        __m128i d2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 8));
        __m128i d3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 12));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(d0, s0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), _mm_adds_epu8(d1, s1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 8), _mm_adds_epu8(d2, s2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 12), _mm_adds_epu8(d3, s3));
    }
#endif
    AddRunSaturated(d + i, s + i, n - i);
}

// Each colour channel := min(d + s sA / 256, 255); the destination alpha stays.
inline void AddRunAlphaSaturated(uint32_t* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= n; i += 4) {
        __m128i added = Sse2::ScaleFourByAlpha(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, added));
    }
#endif
    for (; i < n; ++i) {
        uint32_t dp = d[i], added = ScaleByAlpha(s[i]);
        d[i] = (dp & 0xFF000000) | (Saturate(((dp >> 16) & 0xFF) + ((added >> 16) & 0xFF)) << 16) |
               (Saturate(((dp >> 8) & 0xFF) + ((added >> 8) & 0xFF)) << 8) |
               Saturate((dp & 0xFF) + (added & 0xFF));
    }
}

// A bilinear sample: alpha 0 to 255 and channels premultiplied by it.
struct Filtered {
    uint32_t a = 0, r = 0, g = 0, b = 0;
};

// The four texels around a sample point with fractions fx, fy (16 bits, odd):
// each weight is multiplied by its texel's alpha and shifted down by 16; the
// channels are the weighted sums divided by 256.
inline Filtered Bilinear(uint32_t t00, uint32_t t01, uint32_t t10, uint32_t t11, uint32_t fx, uint32_t fy) {
    uint32_t ifx = 0x10000 - fx, ify = 0x10000 - fy;
    uint32_t w00 = static_cast<uint32_t>((uint64_t{ifx} * ify) >> 16);
    uint32_t w01 = static_cast<uint32_t>((uint64_t{fx} * ify) >> 16);
    uint32_t w10 = static_cast<uint32_t>((uint64_t{ifx} * fy) >> 16);
    uint32_t w11 = static_cast<uint32_t>((uint64_t{fx} * fy) >> 16);
    w00 = (w00 * (t00 >> 24)) >> 16;
    w01 = (w01 * (t01 >> 24)) >> 16;
    w10 = (w10 * (t10 >> 24)) >> 16;
    w11 = (w11 * (t11 >> 24)) >> 16;
    Filtered f;
    f.a = w00 + w01 + w10 + w11;
    f.r = (w00 * ((t00 >> 16) & 0xFF) + w01 * ((t01 >> 16) & 0xFF) + w10 * ((t10 >> 16) & 0xFF) +
           w11 * ((t11 >> 16) & 0xFF)) >>
          8;
    f.g = (w00 * ((t00 >> 8) & 0xFF) + w01 * ((t01 >> 8) & 0xFF) + w10 * ((t10 >> 8) & 0xFF) +
           w11 * ((t11 >> 8) & 0xFF)) >>
          8;
    f.b = (w00 * (t00 & 0xFF) + w01 * (t01 & 0xFF) + w10 * (t10 & 0xFF) + w11 * (t11 & 0xFF)) >> 8;
    return f;
}

// A filtered sample over the destination d: opaque from the given alpha on, else
//   h = 256 - ((256 - dA)(256 - A) >> 8),
//   channel = (f 256 + (d dA / 256)(256 - A)) / h, alpha = h - 1.
inline uint32_t BlendFiltered(uint32_t d, const Filtered& f, uint32_t opaqueFrom) {
    if (f.a >= opaqueFrom) return 0xFF000000 | (Saturate(f.r) << 16) | (Saturate(f.g) << 8) | Saturate(f.b);
    uint32_t dA = d >> 24;
    uint32_t iA = 256 - f.a;
    uint32_t h = 256 - (((256 - dA) * iA) >> 8);
    uint32_t r = (f.r * 256 + (((d >> 16) & 0xFF) * dA / 256) * iA) / h;
    uint32_t g = (f.g * 256 + (((d >> 8) & 0xFF) * dA / 256) * iA) / h;
    uint32_t b = (f.b * 256 + ((d & 0xFF) * dA / 256) * iA) / h;
    return ((h - 1) << 24) | (Saturate(r) << 16) | (Saturate(g) << 8) | Saturate(b);
}

}  // namespace Tovi
