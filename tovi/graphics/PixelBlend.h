#pragma once

// Per-pixel arithmetic shared by the software blitters and the span drawers.
// Pixels are 0xAARRGGBB words.

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovi {

inline uint32_t Saturate(int32_t v) { return static_cast<uint32_t>(v < 255 ? v : 255); }
inline uint32_t Saturate(uint32_t v) { return v < 255 ? v : 255; }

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

// Each pixel becomes (s sA + d (256 - sA)) >> 8 per channel with alpha 255, which is
// d + floor((s - d) sA / 256).
inline void BlendRunOpaque(uint32_t* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i s0 = _mm_unpacklo_epi8(sv, zero), s1 = _mm_unpackhi_epi8(sv, zero);
        __m128i d0 = _mm_unpacklo_epi8(dv, zero), d1 = _mm_unpackhi_epi8(dv, zero);
        // Alpha of each pixel in all four lanes, times 128.
        __m128i a0 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s0, 0xFF), 0xFF);
        __m128i a1 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s1, 0xFF), 0xFF);
        a0 = _mm_slli_epi16(a0, 7);
        a1 = _mm_slli_epi16(a1, 7);
        __m128i t0 = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(s0, d0), 1), a0);
        __m128i t1 = _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(s1, d1), 1), a1);
        __m128i r = _mm_packus_epi16(_mm_add_epi16(d0, t0), _mm_add_epi16(d1, t1));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_or_si128(r, alphaMask));
    }
#endif
    for (; i < n; ++i) {
        uint32_t sp = s[i], dp = d[i];
        uint32_t sA = sp >> 24, iA = 256 - sA;
        uint32_t r = (((sp >> 16) & 0xFF) * sA + ((dp >> 16) & 0xFF) * iA) >> 8;
        uint32_t g = (((sp >> 8) & 0xFF) * sA + ((dp >> 8) & 0xFF) * iA) >> 8;
        uint32_t b = ((sp & 0xFF) * sA + (dp & 0xFF) * iA) >> 8;
        d[i] = 0xFF000000 | (r << 16) | (g << 8) | b;
    }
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

// Each colour channel := min(d + s sA / 256, 255); the destination alpha stays.
inline void AddRunAlphaSaturated(uint32_t* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourMask = _mm_set1_epi32(0x00FFFFFF);
    for (; i + 4 <= n; i += 4) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i s0 = _mm_unpacklo_epi8(sv, zero), s1 = _mm_unpackhi_epi8(sv, zero);
        __m128i a0 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s0, 0xFF), 0xFF);
        __m128i a1 = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s1, 0xFF), 0xFF);
        __m128i m0 = _mm_srli_epi16(_mm_mullo_epi16(s0, a0), 8);
        __m128i m1 = _mm_srli_epi16(_mm_mullo_epi16(s1, a1), 8);
        __m128i added = _mm_and_si128(_mm_packus_epi16(m0, m1), colourMask);
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_adds_epu8(dv, added));
    }
#endif
    for (; i < n; ++i) {
        uint32_t sp = s[i], dp = d[i];
        uint32_t sA = sp >> 24;
        d[i] = (dp & 0xFF000000) | (Saturate(((dp >> 16) & 0xFF) + (((sp >> 16) & 0xFF) * sA >> 8)) << 16) |
               (Saturate(((dp >> 8) & 0xFF) + (((sp >> 8) & 0xFF) * sA >> 8)) << 8) |
               Saturate((dp & 0xFF) + ((sp & 0xFF) * sA >> 8));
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
           w11 * ((t11 >> 16) & 0xFF)) >> 8;
    f.g = (w00 * ((t00 >> 8) & 0xFF) + w01 * ((t01 >> 8) & 0xFF) + w10 * ((t10 >> 8) & 0xFF) +
           w11 * ((t11 >> 8) & 0xFF)) >> 8;
    f.b = (w00 * (t00 & 0xFF) + w01 * (t01 & 0xFF) + w10 * (t10 & 0xFF) + w11 * (t11 & 0xFF)) >> 8;
    return f;
}

// A filtered sample over the destination d: opaque from the given alpha on, else
//   h = 256 - ((256 - dA)(256 - A) >> 8),
//   channel = (f 256 + (d dA / 256)(256 - A)) / h, alpha = h - 1.
inline uint32_t BlendFiltered(uint32_t d, const Filtered& f, uint32_t opaqueFrom) {
    if (f.a >= opaqueFrom)
        return 0xFF000000 | (Saturate(f.r) << 16) | (Saturate(f.g) << 8) | Saturate(f.b);
    uint32_t dA = d >> 24;
    uint32_t iA = 256 - f.a;
    uint32_t h = 256 - (((256 - dA) * iA) >> 8);
    uint32_t r = (f.r * 256 + (((d >> 16) & 0xFF) * dA / 256) * iA) / h;
    uint32_t g = (f.g * 256 + (((d >> 8) & 0xFF) * dA / 256) * iA) / h;
    uint32_t b = (f.b * 256 + ((d & 0xFF) * dA / 256) * iA) / h;
    return ((h - 1) << 24) | (Saturate(r) << 16) | (Saturate(g) << 8) | Saturate(b);
}

} // namespace Tovi
