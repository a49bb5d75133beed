// The surface blitters of DDImage: fills, blits and lines written straight
// into the locked 16- or 32-bit surface in the display's pixel format.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/ModulatedColor.h"
#include "tovi/graphics/PixelBlend.h"
#include "tovi/graphics/SurfaceSource.h"
#include "tovi/graphics/SurfaceTarget.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovi {

namespace {

using Modulated = ModulatedColor;

bool IsWhite(const Color& c) {
    return ModulatedColor::IsWhite(c);
}

// The part of a blit that lies inside both the source image and the
// destination; every source pixel keeps its place (a mirrored blit puts
// source column i at x + width - 1 - i). False when nothing is left.
bool ClipBlitArea(int32_t& x, int32_t& y, Rect& src, int32_t srcW, int32_t srcH, int32_t dstW, int32_t dstH,
                  bool mirrored) {
    int64_t dx = x, dy = y, sx = src.mX, sy = src.mY, w = src.mWidth, h = src.mHeight;
    if (sx < 0) {
        w += sx;
        if (!mirrored) dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (sx + w > srcW) {
        if (mirrored) dx += sx + w - srcW;
        w = srcW - sx;
    }
    h = std::min(h, srcH - sy);
    if (dx < 0) {
        w += dx;
        if (!mirrored) sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    if (dx + w > dstW) {
        if (mirrored) sx += dx + w - dstW;
        w = dstW - dx;
    }
    h = std::min(h, dstH - dy);
    if (w <= 0 || h <= 0) return false;
    x = int32_t(dx);
    y = int32_t(dy);
    src = Rect(int32_t(sx), int32_t(sy), int32_t(w), int32_t(h));
    return true;
}

// Pixel formulas. s is a premultiplied display value with the source alpha
// in its top byte, d the destination pixel, M a channel mask.

// 16 bits, source over destination, 5-bit alpha: the three channels in one multiply.
inline uint32_t SpreadWhite(uint32_t s, uint32_t d, uint32_t spread) {
    uint32_t a = s >> 24;
    uint32_t t = ((((256 - a) >> 3) * ((d | (d << 16)) & spread)) >> 5) & spread;
    return ((t | (t >> 16)) + s) & 0xFFFF;
}

inline uint32_t SpreadGreyOpaque(uint32_t s, uint32_t g, uint32_t spread) {
    uint32_t t = (((g >> 3) * (((s << 16) | (s & spread & 0xFFFF)) & spread)) >> 5) & spread;
    return (t | (t >> 16)) & 0xFFFF;
}

inline uint32_t SpreadGrey(uint32_t s, uint32_t d, uint32_t g, uint32_t A, uint32_t spread) {
    uint32_t a = s >> 24;
    uint32_t t = (((g >> 3) * (((s << 16) | (s & spread & 0xFFFF)) & spread) +
                   ((d | (d << 16)) & spread) * ((256 - a * A / 255) >> 3)) >>
                  5) &
                 spread;
    return (t | (t >> 16)) & 0xFFFF;
}

inline uint32_t White32(uint32_t s, uint32_t d) {
    uint32_t e = 256 - (s >> 24);
    return s + ((((d & 0xFF00FF) * e) >> 8) & 0xFF00FF) + ((((d & 0xFF00) * e) >> 8) & 0xFF00);
}

inline uint32_t Grey32Opaque(uint32_t s, uint32_t g) {
    return ((((s & 0xFF00) * g) >> 8) & 0xFF00) | ((((s & 0xFF00FF) * g) >> 8) & 0xFF00FF);
}

inline uint32_t Grey32(uint32_t s, uint32_t d, uint32_t g, uint32_t A) {
    uint32_t e = 256 - A * (s >> 24) / 255;
    return ((((d & 0xFF00) * e + (s & 0xFF00) * g) >> 8) & 0xFF00) |
           ((((d & 0xFF00FF) * e + (s & 0xFF00FF) * g) >> 8) & 0xFF00FF);
}

// The 32-bit layouts whose channels are the three low bytes, in either order.
bool ByteChannels(const SurfaceTarget& t) {
    if (t.Is16() || (t.Mask(0) | t.Mask(1) | t.Mask(2)) != 0xFFFFFF) return false;
    for (int c = 0; c < 3; ++c)
        if (t.Bits(c) != 8 || t.Shift(c) % 8 != 0) return false;
    return true;
}

// The white blit onto a 32-bit surface: d := s + d (256 - a) >> 8
// per colour byte, s a premultiplied value with its alpha a on top (the top byte
// of the result). An alpha of 0 leaves d as it is; one of 255 gives s.
struct WhiteMix32 {
    static uint32_t One(uint32_t d, uint32_t s) { return (s >> 24) == 0 ? d : White32(s, d); }
#if defined(__SSE2__)
    static __m128i Four(__m128i sv, __m128i dv) {
        const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
        const __m128i alphaMask = _mm_set1_epi32(static_cast<int32_t>(0xFF000000));
        // 256 - a in both 16-bit lanes of each pixel; red and blue in one
        // register, green (low lanes) in the other.
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_srli_epi16(sv, 8), 0xF5), 0xF5);
        __m128i e = _mm_sub_epi16(_mm_set1_epi16(256), a);
        __m128i rb = _mm_srli_epi16(_mm_mullo_epi16(_mm_and_si128(dv, lowBytes), e), 8);
        __m128i g = _mm_and_si128(_mm_mullo_epi16(_mm_srli_epi16(dv, 8), e), _mm_set1_epi32(0x0000FF00));
        __m128i mixed = _mm_add_epi32(sv, _mm_or_si128(rb, g));
        __m128i clear = _mm_cmpeq_epi32(_mm_and_si128(sv, alphaMask), _mm_setzero_si128());
        return _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, mixed));
    }
#endif
};

// The tinted blit onto a 32-bit surface whose channels are whole bytes, one
// row: per channel d := (d e + s k) >> 8 with e = 256 - a A / 255, k the
// colour's channels times its alpha A; an opaque source pixel under an opaque
// colour keeps nothing of d (e = 0); a clear one leaves d as it is. The top
// byte of a written pixel is 0. kBytes holds k by byte position (byte 3: 0).
struct TintRow32 {
    uint32_t kBytes[4];
    uint32_t A;

    uint32_t One(uint32_t s, uint32_t d) const {
        const uint32_t a = s >> 24;
        if (a == 0) return d;
        const uint32_t e = (A == 255 && a == 255) ? 0 : 256 - a * A / 255;
        uint32_t out = 0;
        for (int b = 0; b < 3; ++b) {
            const uint32_t shift = uint32_t(8 * b);
            out |= ((((d >> shift) & 0xFF) * e + ((s >> shift) & 0xFF) * kBytes[b]) >> 8) << shift;
        }
        return out;
    }

    void Run(SurfaceWord32* d, const uint32_t* s, const uint8_t* runs, int32_t n) const {
        auto one = [&](int32_t i) { d[i] = One(s[i], d[i]); };
#if defined(__SSE2__)
        TintRuns(
            s, runs, n,
            [&](int32_t i) {
                Four(d + i, s + i);
                Four(d + i + 4, s + i + 4);
            },
            [&](int32_t i) {
                FourOpaque(d + i, s + i);
                FourOpaque(d + i + 4, s + i + 4);
            },
            one);
#else
        for (int32_t i = 0; i < n; ++i)
            if (s[i] >> 24) one(i);
#endif
    }

#if defined(__SSE2__)
    // Red and blue are mixed in one register, green (and the top byte, dropped)
    // in another, each in 16-bit lanes, with e in both lanes of its pixel.
    __m128i Mix(__m128i sv, __m128i dv, __m128i e) const {
        const __m128i lowBytes = _mm_set1_epi32(0x00FF00FF);
        // Each channel sum is below 2^16: d e + s k <= 255 (256 - a A / 255) + a A.
        const __m128i kRB = _mm_set1_epi32(int32_t(kBytes[2] << 16 | kBytes[0]));
        const __m128i kG = _mm_set1_epi32(int32_t(kBytes[1]));
        const __m128i rb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(dv, lowBytes), e),
                                                        _mm_mullo_epi16(_mm_and_si128(sv, lowBytes), kRB)),
                                          8);
        const __m128i g = _mm_and_si128(_mm_add_epi16(_mm_mullo_epi16(_mm_srli_epi16(dv, 8), e),
                                                      _mm_mullo_epi16(_mm_srli_epi16(sv, 8), kG)),
                                        _mm_set1_epi32(0x0000FF00));
        return _mm_or_si128(rb, g);
    }

    void Four(SurfaceWord32* d, const uint32_t* s) const {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(_mm_srli_epi16(sv, 8), 0xF5), 0xF5);
        // a A / 255 as (x 0x8081) >> 23 (x at most 65025).
        const __m128i x = _mm_mullo_epi16(a, _mm_set1_epi16(int16_t(A)));
        __m128i e = _mm_sub_epi16(_mm_set1_epi16(256),
                                  _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7));
        if (A == 255) e = _mm_andnot_si128(_mm_cmpeq_epi16(a, _mm_set1_epi16(255)), e);
        const __m128i clear = _mm_cmpeq_epi16(a, _mm_setzero_si128());
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d),
                         _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, Mix(sv, dv, e))));
    }

    // Four opaque source pixels: e = 256 - A, or 0 (d not read) under an opaque colour.
    void FourOpaque(SurfaceWord32* d, const uint32_t* s) const {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i zero = _mm_setzero_si128();
        const __m128i dv = A == 255 ? zero : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        const __m128i e = A == 255 ? zero : _mm_set1_epi16(int16_t(256 - A));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), Mix(sv, dv, e));
    }
#endif
};

// The tinted blit onto a 16-bit surface of the 5-6-5 or 5-5-5 layout, one row:
// per channel d := (d e + s k) >> 8 as in SurfaceTarget::Colour, the channel
// taken at its place (the bits below it are 0, so (X << shift) >> 8 keeps the
// bits of X from 8 on); an opaque source pixel under an opaque colour keeps
// nothing of d; a clear one leaves d as it is.
class TintRow16 {
public:
    TintRow16(const SurfaceTarget& t, const uint32_t* k, uint32_t A) : mTarget(t), mK(k), mA(A) {
        for (int c = 0; c < 3; ++c) {
            mShift[c] = t.Shift(c);
            mTop[c] = uint16_t((1u << t.Bits(c)) - 1);
        }
    }

    void Run(SurfaceWord16* d, const uint32_t* s, const uint8_t* runs, int32_t n) const {
        auto one = [&](int32_t i) {
            const uint32_t a = s[i] >> 24;
            if (a == 0) return;
            d[i] = uint16_t(mA == 255 && a == 255 ? mTarget.ColourOpaque(s[i], mK)
                                                  : mTarget.Colour(s[i], d[i], mK, mA));
        };
#if defined(__SSE2__)
        TintRuns(
            s, runs, n, [&](int32_t i) { Eight(d + i, s + i, false); },
            [&](int32_t i) { Eight(d + i, s + i, true); }, one);
#else
        for (int32_t i = 0; i < n; ++i) one(i);
#endif
    }

private:
#if defined(__SSE2__)
    // Eight pixels; opaque: all eight source pixels have alpha 255.
    void Eight(SurfaceWord16* d, const uint32_t* s, bool opaque) const {
        const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
        const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4));
        // The low halves of the words, sign-extended so that the signed pack keeps them.
        const __m128i sv = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(s0, 16), 16),
                                           _mm_srai_epi32(_mm_slli_epi32(s1, 16), 16));
        const __m128i zero = _mm_setzero_si128();
        __m128i dv, e, a;
        if (opaque) {
            dv = mA == 255 ? zero : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            e = mA == 255 ? zero : _mm_set1_epi16(int16_t(256 - mA));
        } else {
            dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
            a = _mm_packs_epi32(_mm_srli_epi32(s0, 24), _mm_srli_epi32(s1, 24));
            // a A / 255 as (x 0x8081) >> 23 (x at most 65025).
            const __m128i x = _mm_mullo_epi16(a, _mm_set1_epi16(int16_t(mA)));
            e = _mm_sub_epi16(_mm_set1_epi16(256),
                              _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(int16_t(0x8081))), 7));
            if (mA == 255) e = _mm_andnot_si128(_mm_cmpeq_epi16(a, _mm_set1_epi16(255)), e);
        }
        __m128i out = zero;
        for (int c = 0; c < 3; ++c) {
            const __m128i shift = _mm_cvtsi32_si128(mShift[c]);
            const __m128i top = _mm_set1_epi16(int16_t(mTop[c]));
            // Each sum is below 2^15: channels of at most 6 bits times at most 256.
            const __m128i sum =
                _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(_mm_srl_epi16(dv, shift), top), e),
                              _mm_mullo_epi16(_mm_and_si128(_mm_srl_epi16(sv, shift), top),
                                              _mm_set1_epi16(int16_t(mK[c]))));
            out = _mm_or_si128(out, _mm_sll_epi16(_mm_and_si128(_mm_srli_epi16(sum, 8), top), shift));
        }
        if (!opaque) {
            const __m128i clear = _mm_cmpeq_epi16(a, zero);
            out = _mm_or_si128(_mm_and_si128(clear, dv), _mm_andnot_si128(clear, out));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), out);
    }
#endif

    const SurfaceTarget& mTarget;
    const uint32_t* mK;
    uint32_t mA;
    int32_t mShift[3];
    uint16_t mTop[3];
};

// d := min(d + s, 255) per colour byte; the top byte becomes 0.
void AddRun32(SurfaceWord32* d, const uint32_t* s, int32_t n) {
    int32_t i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    auto add4 = [&](int32_t k) {
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + k));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), _mm_and_si128(_mm_adds_epu8(dv, sv), colour));
    };
    for (; i + 8 <= n; i += 8) {
        add4(i);
        add4(i + 4);
    }
    for (; i + 4 <= n; i += 4) add4(i);
#endif
    for (; i < n; ++i) {
        uint32_t a = s[i], b = d[i], out = 0;
        for (int shift = 0; shift < 24; shift += 8)
            out |= std::min<uint32_t>(((a >> shift) & 0xFF) + ((b >> shift) & 0xFF), 255) << shift;
        d[i] = out;
    }
}

// d := min(d + s k / 256, 255) per colour byte, k one factor (0 to 255) per byte of the word (0 for
// the top byte); the top byte becomes 0. With s null, the k bytes themselves are added.
class AddTintedRun32 {
public:
    explicit AddTintedRun32(const uint32_t kBytes[4]) {
        for (int b = 0; b < 4; ++b) mK[b] = b < 3 ? kBytes[b] : 0;
    }

    void operator()(SurfaceWord32* d, const uint32_t* s, int32_t n) const {
        int32_t i = 0;
#if defined(__SSE2__)
        const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
        const __m128i zero = _mm_setzero_si128();
        const __m128i k = _mm_setr_epi16(int16_t(mK[0]), int16_t(mK[1]), int16_t(mK[2]), 0, int16_t(mK[0]),
                                         int16_t(mK[1]), int16_t(mK[2]), 0);
        const __m128i fill = _mm_set1_epi32(int32_t(mK[0] | mK[1] << 8 | mK[2] << 16));
        for (; i + 4 <= n; i += 4) {
            __m128i added = fill;
            if (s) {
                const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
                const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sv, zero), k), 8);
                const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sv, zero), k), 8);
                added = _mm_packus_epi16(lo, hi);
            }
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_and_si128(_mm_adds_epu8(dv, added), colour));
        }
#endif
        for (; i < n; ++i) {
            const uint32_t b = d[i];
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t add = s ? mK[c] * ((s[i] >> (8 * c)) & 0xFF) / 256 : mK[c];
                out |= std::min<uint32_t>(((b >> (8 * c)) & 0xFF) + add, 255) << (8 * c);
            }
            d[i] = out;
        }
    }

private:
    uint32_t mK[4];
};

// The colour's factors by byte of a 32-bit word with byte channels; false when one is out of
// range (0 to 255).
bool ByteFactors(const SurfaceTarget& t, const uint32_t k[3], uint32_t kBytes[4]) {
    kBytes[0] = kBytes[1] = kBytes[2] = kBytes[3] = 0;
    for (int c = 0; c < 3; ++c) {
        if (k[c] > 255) return false;
        kBytes[t.Shift(c) / 8] = k[c];
    }
    return true;
}

// d := min(d + s, top) per channel of a 16-bit layout whose channels lie at
// the given shifts with the given bit counts; s holds its value in the low 16
// bits of each word. Each channel is moved to the top of its 16-bit lane, where
// an unsigned saturating add saturates it alone.
class AddRun16 {
public:
    explicit AddRun16(const SurfaceTarget& t) {
        for (int c = 0; c < 3; ++c) {
            mUp[c] = 16 - t.Shift(c) - t.Bits(c);
            mTop[c] = uint16_t(0xFFFF << (16 - t.Bits(c)));
            mMask[c] = t.Mask(c);
            mShift[c] = t.Shift(c);
        }
    }

    void operator()(SurfaceWord16* d, const uint32_t* s, int32_t n) const {
        int32_t i = 0;
#if defined(__SSE2__)
        __m128i up[3], top[3];
        for (int c = 0; c < 3; ++c) {
            up[c] = _mm_cvtsi32_si128(mUp[c]);
            top[c] = _mm_set1_epi16(int16_t(mTop[c]));
        }
        for (; i + 8 <= n; i += 8) {
            // The low halves of eight words, sign-extended so that the signed pack keeps them.
            const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
            const __m128i sv = _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(s0, 16), 16),
                                               _mm_srai_epi32(_mm_slli_epi32(s1, 16), 16));
            const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
            __m128i out = _mm_setzero_si128();
            for (int c = 0; c < 3; ++c) {
                const __m128i a = _mm_and_si128(_mm_sll_epi16(sv, up[c]), top[c]);
                const __m128i b = _mm_and_si128(_mm_sll_epi16(dv, up[c]), top[c]);
                out = _mm_or_si128(out, _mm_srl_epi16(_mm_and_si128(_mm_adds_epu16(a, b), top[c]), up[c]));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
        }
#endif
        for (; i < n; ++i) {
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c) {
                const uint32_t top = mMask[c] >> mShift[c];
                out |= std::min(((d[i] & mMask[c]) >> mShift[c]) + ((s[i] & mMask[c]) >> mShift[c]), top)
                       << mShift[c];
            }
            d[i] = uint16_t(out);
        }
    }

private:
    int32_t mUp[3];
    uint16_t mTop[3];
    uint32_t mMask[3];
    int32_t mShift[3];
};

// One blit of a source rectangle, clipped, with the destination's rows.
struct BlitArea {
    int32_t x, y;
    Rect src;
};

// The copy of an opaque source: every pixel's value written as it is; a keyed
// source (transparent pixels) writes only the visible ones. A 32-bit row of an
// unkeyed source with its own values side by side is one memory copy.
template <class Word>
void CopyRows(const SurfaceTarget& t, const SurfaceSource& source, const BlitArea& a, bool keyed) {
    for (int32_t j = 0; j < a.src.mHeight; ++j) {
        Word* d;
        if constexpr (sizeof(Word) == 2)
            d = t.Row16(a.y + j) + a.x;
        else
            d = t.Row32(a.y + j) + a.x;
        const size_t start = source.At(a.src.mX, a.src.mY + j);
        const uint32_t* run = source.NativeRun(start);
        if (sizeof(Word) == 4 && !keyed && run) {
            std::memcpy(d, run, size_t(a.src.mWidth) * sizeof(Word));
            continue;
        }
        for (int32_t i = 0; i < a.src.mWidth; ++i) {
            const uint32_t s = run ? run[i] : source.Native(start + size_t(i));
            if (!keyed || (s >> 24) != 0) d[i] = Word(s);
        }
    }
}

// The display values of the n pixels from pixel start on: the source's own when they lie side by
// side, else looked up through its palette into a buffer of the thread's (valid until the next call).
// With clearRuns (the source's runs by alpha class) only the first eight pixels of a clear run are
// looked up: the run walks of the normal blit (BlendRuns, TintRuns) read no further into one, as
// they skip it from its first pixel or from within eight pixels of a run before it.
const uint32_t* RowValues(const SurfaceSource& source, size_t start, int32_t n, bool clearRuns = false) {
    if (const uint32_t* run = source.NativeRun(start)) return run;
    thread_local std::vector<uint32_t> row;
    if (row.size() < size_t(n)) row.resize(size_t(n));
    for (int32_t i = 0; i < n;) {
        const uint32_t v = source.Native(start + size_t(i));
        row[size_t(i)] = v;
        if (!clearRuns || v >> 24 != 0) {
            ++i;
            continue;
        }
        const int32_t end = i + std::min(source.Run(start + size_t(i)), n - i);
        for (const int32_t read = std::min(end, i + 8); ++i < read;)
            row[size_t(i)] = source.Native(start + size_t(i));
        i = end;
    }
    return row.data();
}

// Walks the runs of every row; visit(row, first source pixel, destination
// column of source column i = column(i), i, n, first value of the run).
template <class Word, bool Mirrored, class Visit>
void WalkRuns(const SurfaceTarget& t, const SurfaceSource& source, const BlitArea& a, Visit visit) {
    for (int32_t j = 0; j < a.src.mHeight; ++j) {
        Word* row;
        if constexpr (sizeof(Word) == 2)
            row = t.Row16(a.y + j);
        else
            row = t.Row32(a.y + j);
        // The first destination pixel: a mirrored row starts at the rectangle's last column.
        Word* d0 = row + (Mirrored ? a.x + a.src.mWidth - 1 : a.x);
        size_t start = source.At(a.src.mX, a.src.mY + j);
        for (int32_t i = 0; i < a.src.mWidth;) {
            int32_t n = std::min(source.Run(start + size_t(i)), a.src.mWidth - i);
            visit(d0, start, i, n, source.Native(start + size_t(i)));
            i += n;
        }
    }
}

// Applies fn(s, d) to the n pixels of a run.
template <bool Mirrored, class Word, class Fn>
inline void ForRun(Word* d0, const SurfaceSource& source, size_t start, int32_t i, int32_t n, Fn fn) {
    for (int32_t k = i; k < i + n; ++k) {
        Word& d = Mirrored ? d0[-k] : d0[k];
        d = Word(fn(source.Native(start + size_t(k)), uint32_t(d)));
    }
}

// The run path of the normal blit: transparent runs skipped, opaque runs
// through opaque(s, d), the others through translucent(s, d).
template <class Word, bool Mirrored, class Opaque, class Translucent>
void AlphaRuns(const SurfaceTarget& t, const SurfaceSource& source, const BlitArea& a, Opaque opaque,
               Translucent translucent) {
    WalkRuns<Word, Mirrored>(t, source, a, [&](Word* d0, size_t start, int32_t i, int32_t n, uint32_t s) {
        uint32_t alpha = s >> 24;
        if (alpha == 0) return;
        if (alpha == 255)
            ForRun<Mirrored>(d0, source, start, i, n, opaque);
        else
            ForRun<Mirrored>(d0, source, start, i, n, translucent);
    });
}

// runs: the source image's run lengths by alpha class, one entry per pixel.
template <bool Mirrored>
void NormalRunPath(const SurfaceTarget& t, const SurfaceSource& source, const uint8_t* runs,
                   const BlitArea& a, const Color& color) {
    const Modulated mod(color);
    const uint32_t A = mod.A, g = mod.k[0];
    const uint32_t* k = mod.k;
    if (IsWhite(color)) {
        if (!t.Is16()) {
            if (!Mirrored) {
                // The memory image's run walk: clear runs skipped, long opaque runs
                // copied, the rest mixed eight at a time.
                for (int32_t j = 0; j < a.src.mHeight; ++j) {
                    size_t start = source.At(a.src.mX, a.src.mY + j);
                    BlendRuns<WhiteMix32>(t.Row32(a.y + j) + a.x,
                                          RowValues(source, start, a.src.mWidth, true), runs + start,
                                          a.src.mWidth);
                }
                return;
            }
            AlphaRuns<SurfaceWord32, Mirrored>(
                t, source, a, [](uint32_t s, uint32_t) { return s; }, White32);
            return;
        }
        auto copy = [](uint32_t s, uint32_t) { return s; };
        if (t.GetLayout() == SurfaceTarget::LAYOUT_OTHER) {
            AlphaRuns<SurfaceWord16, Mirrored>(t, source, a, copy,
                                               [&](uint32_t s, uint32_t d) { return t.WhiteOver(s, d); });
            return;
        }
        const uint32_t spread = t.SpreadMask();
        AlphaRuns<SurfaceWord16, Mirrored>(t, source, a, copy,
                                           [=](uint32_t s, uint32_t d) { return SpreadWhite(s, d, spread); });
        return;
    }
    if (mod.Grey() && (!t.Is16() || t.GetLayout() != SurfaceTarget::LAYOUT_OTHER)) {
        if (!t.Is16()) {
            auto blend = [=](uint32_t s, uint32_t d) { return Grey32(s, d, g, A); };
            if (A == 255)
                AlphaRuns<SurfaceWord32, Mirrored>(
                    t, source, a, [=](uint32_t s, uint32_t) { return Grey32Opaque(s, g); }, blend);
            else
                AlphaRuns<SurfaceWord32, Mirrored>(t, source, a, blend, blend);
            return;
        }
        const uint32_t spread = t.SpreadMask();
        auto blend = [=](uint32_t s, uint32_t d) { return SpreadGrey(s, d, g, A, spread); };
        if (A == 255)
            AlphaRuns<SurfaceWord16, Mirrored>(
                t, source, a, [=](uint32_t s, uint32_t) { return SpreadGreyOpaque(s, g, spread); }, blend);
        else
            AlphaRuns<SurfaceWord16, Mirrored>(t, source, a, blend, blend);
        return;
    }
    if (!Mirrored && ByteChannels(t)) {
        TintRow32 tint{{0, 0, 0, 0}, A};
        for (int c = 0; c < 3; ++c) tint.kBytes[t.Shift(c) / 8] = k[c];
        for (int32_t j = 0; j < a.src.mHeight; ++j) {
            const size_t start = source.At(a.src.mX, a.src.mY + j);
            tint.Run(t.Row32(a.y + j) + a.x, RowValues(source, start, a.src.mWidth, true), runs + start,
                     a.src.mWidth);
        }
        return;
    }
    // The 16-bit row mixes in 16-bit lanes: a colour out of range goes pixel by pixel.
    const bool inRange = A <= 255 && k[0] <= 255 && k[1] <= 255 && k[2] <= 255;
    if (!Mirrored && inRange && t.Is16() && t.GetLayout() != SurfaceTarget::LAYOUT_OTHER) {
        const TintRow16 tint(t, k, A);
        for (int32_t j = 0; j < a.src.mHeight; ++j) {
            const size_t start = source.At(a.src.mX, a.src.mY + j);
            tint.Run(t.Row16(a.y + j) + a.x, RowValues(source, start, a.src.mWidth, true), runs + start,
                     a.src.mWidth);
        }
        return;
    }
    auto blend = [&](uint32_t s, uint32_t d) { return t.Colour(s, d, k, A); };
    auto opaque = [&](uint32_t s, uint32_t d) {
        return A == 255 ? t.ColourOpaque(s, k) : t.Colour(s, d, k, A);
    };
    if (t.Is16())
        AlphaRuns<SurfaceWord16, Mirrored>(t, source, a, opaque, blend);
    else
        AlphaRuns<SurfaceWord32, Mirrored>(t, source, a, opaque, blend);
}

template <bool Mirrored>
void AdditiveRunPath(const SurfaceTarget& t, const SurfaceSource& source, const BlitArea& a,
                     const Color& color) {
    const Modulated mod(color);
    const bool white = IsWhite(color);
    const bool rows16 = t.Is16() && t.GetLayout() != SurfaceTarget::LAYOUT_OTHER;
    const uint32_t* k = white ? nullptr : mod.k;
    uint32_t kBytes[4] = {};
    const bool tinted = !white && ByteChannels(t) && ByteFactors(t, k, kBytes);
    if (!Mirrored && (white ? ByteChannels(t) || rows16 : tinted)) {
        const AddRun16 add16(t);
        const AddTintedRun32 addTinted(kBytes);
        for (int32_t j = 0; j < a.src.mHeight; ++j) {
            const size_t start = source.At(a.src.mX, a.src.mY + j);
            int32_t i = 0;
            while (i < a.src.mWidth && (source.Native(start + size_t(i)) & 0xFFFFFF) == 0)
                i += source.Run(start + size_t(i));
            if (i >= a.src.mWidth) continue;
            const int32_t n = a.src.mWidth - i;
            const uint32_t* s = RowValues(source, start + size_t(i), n);
            auto addRun = [&](int32_t from, int32_t count) {
                if (!white)
                    addTinted(t.Row32(a.y + j) + a.x + i + from, s + from, count);
                else if (rows16)
                    add16(t.Row16(a.y + j) + a.x + i + from, s + from, count);
                else
                    AddRun32(t.Row32(a.y + j) + a.x + i + from, s + from, count);
            };
            if (white && source.NativeRun(0)) {
                // A pixel that adds nothing holds 0, so that adding it changes no
                // colour: past the clear runs at its start a row of the picture's own
                // values is added whole, which is quicker than walking its runs.
                addRun(0, n);
                continue;
            }
            // The runs that add something, four pixels a step (a pixel that adds
            // nothing is left as it is, its unused bits too).
            for (int32_t r = 0; r < n;) {
                const int32_t count = std::min(source.Run(start + size_t(i + r)), n - r);
                if (s[r] & 0xFFFFFF) addRun(r, count);
                r += count;
            }
        }
        return;
    }
    auto add = [&](uint32_t s, uint32_t d) { return t.Add(s, d, k); };
    auto visit = [&](auto* d0, size_t start, int32_t i, int32_t n, uint32_t s) {
        if (s & 0xFFFFFF) ForRun<Mirrored>(d0, source, start, i, n, add);
    };
    if (t.Is16())
        WalkRuns<SurfaceWord16, Mirrored>(t, source, a, visit);
    else
        WalkRuns<SurfaceWord32, Mirrored>(t, source, a, visit);
}

// Path of a volatile source: its own ARGB pixels p, every one blended.
uint32_t BlendVolatile(const SurfaceTarget& t, uint32_t p, uint32_t d) {
    uint32_t a = p >> 24;
    if (t.Is16()) {
        if (t.RGBOrder() && t.GetLayout() == SurfaceTarget::LAYOUT_565) {
            uint32_t D = (d | (d << 16)) & 0x07E0F81F;
            uint32_t S = ((p & 0xFC00) << 11) | ((p >> 3) & 0x1F) | ((p >> 8) & 0xF800);
            uint32_t T = (D + (((S - D) * (p >> 27)) >> 5)) & 0x07E0F81F;
            return (T | (T >> 16)) & 0xFFFF;
        }
        if (t.RGBOrder() && t.GetLayout() == SurfaceTarget::LAYOUT_555) {
            uint32_t D = (d | (d << 16)) & 0x03E07C1F;
            uint32_t S = ((p >> 3) & 0x1F) + ((p >> 9) & 0x7C00) + ((p & 0xF800) << 10);
            uint32_t T = (D + (((S - D) * (p >> 27)) >> 5)) & 0x03E07C1F;
            return (T | (T >> 16)) & 0xFFFF;
        }
        uint32_t out = 0;
        for (int c = 0; c < 3; ++c) {
            uint32_t m = t.Mask(c), u = (p >> (16 - 8 * c)) & 0xFF;
            out += (((d & m) * (256 - a) + (m >> 1) + ((u * a * m) >> 8)) >> 8) & m;
        }
        return out;
    }
    if (t.RGBOrder()) {
        uint32_t rb = ((d & 0xFF00FF) + ((((p & 0xFF00FF) - (d & 0xFF00FF)) * a) >> 8)) & 0xFF00FF;
        uint32_t g = ((d & 0xFF00) + ((((p & 0xFF00) - (d & 0xFF00)) * a) >> 8)) & 0xFF00;
        return rb | g;
    }
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c) {
        uint32_t m = t.Mask(c), u = (p >> (16 - 8 * c)) & 0xFF;
        out += (((d & m) * (256 - a) + m * ((u * a) / 256) + (m >> 1)) >> 8) & m;
    }
    return out;
}

// The pixels of the line walk, in order.
template <class Plot>
void WalkSurfaceLine(double x1, double y1, double x2, double y2, bool onDoubles, Plot plot) {
    double dx = x2 - x1, dy = y2 - y1;
    if (!onDoubles) {
        dx = std::trunc(dx);
        dy = std::trunc(dy);
    }
    const bool majorX = std::fabs(dx) > std::fabs(dy);
    double ma1 = majorX ? x1 : y1, mi1 = majorX ? y1 : x1;
    double ma2 = majorX ? x2 : y2, mi2 = majorX ? y2 : x2;
    if (ma2 < ma1) {
        std::swap(ma1, ma2);
        std::swap(mi1, mi2);
    }
    const double dMajor = std::fabs(majorX ? dx : dy), dMinor = std::fabs(majorX ? dy : dx);
    const int64_t step = mi2 >= mi1 ? 1 : -1;
    int64_t major = int64_t(ma1), minor = int64_t(mi1);
    const int64_t minorLo = std::min(int64_t(mi1), int64_t(mi2)),
                  minorHi = std::max(int64_t(mi1), int64_t(mi2));
    const int64_t inc1 = int64_t(2 * dMinor), inc2 = int64_t(2 * (dMinor - dMajor));
    int64_t e = int64_t((mi1 - std::trunc(mi1)) * double(inc1) + std::trunc(2 * dMinor - dMajor));
    for (;;) {
        if (majorX)
            plot(major, minor);
        else
            plot(minor, major);
        if (double(major + 1) > ma2) break;
        if (e < 1) {
            e += inc1;
        } else {
            minor += step;
            if (minor < minorLo || minor > minorHi) break;
            e += inc2;
        }
        ++major;
    }
}

}  // namespace

// Unlocks a locked surface for a surface-to-surface copy and locks it again
// afterwards; the memory copies are stale from the copy on, whether or not
// the relock succeeds. False when the relock failed.
bool DDImage::BltFromSurface(DDImage* source, const Platform::PixelRect& dst,
                             const Platform::PixelRect& src) {
    bool wasLocked = mLockCount > 0;
    if (wasLocked && mSurface) mSurface->Unlock();
    mSurface->Blt(dst, *source->mSurface, src, source->mHasTrans != 0);
    DropMemoryCopies();
    if (wasLocked && mSurface->Lock(mLockedDesc) != Platform::DisplayCode::kOk) {
        mLockCount = 0;
        return false;
    }
    return true;
}

void DDImage::SurfaceFillRect(const Rect& rect, const Color& color) {
    if (mNoSoftwareAccess || !mDDInterface || !LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    Rect r = rect.Intersection(Rect(0, 0, t.Width(), t.Height()));
    if (t.Drawable() && r.mWidth > 0 && r.mHeight > 0) {
        const uint32_t A = uint32_t(color.mAlpha);
        const uint32_t k[3] = {uint32_t(color.mRed), uint32_t(color.mGreen), uint32_t(color.mBlue)};
        uint32_t value = 0, P = 0;
        const bool wide = !t.Is16();
        for (int c = 0; c < 3; ++c) {
            uint32_t m = t.Mask(c);
            value += ((m * (k[c] + 1)) >> 8) & m;
            P += ((m * (((A * k[c] + (wide ? 127 : 128)) >> 8) + 1)) >> 8) & m;
        }
        for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) {
            if (A == 255) {
                if (wide)
                    std::fill_n(t.Row32(y) + r.mX, r.mWidth, value);
                else
                    std::fill_n(t.Row16(y) + r.mX, r.mWidth, uint16_t(value));
                continue;
            }
            for (int32_t x = r.mX; x < r.mX + r.mWidth; ++x) {
                uint32_t d = t.Read(x, y), out = P;
                for (int c = 0; c < 3; ++c) {
                    uint32_t m = t.Mask(c);
                    out += (((d & m) * (256 - A) + (wide ? 0 : m)) >> 8) & m;
                }
                t.Write(x, y, out);
            }
        }
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::SurfaceFillRectAdditive(const Rect& rect, const Color& color) {
    if (mNoSoftwareAccess || !mDDInterface || !LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    Rect r = rect.Intersection(Rect(0, 0, t.Width(), t.Height()));
    if (t.Drawable() && r.mWidth > 0 && r.mHeight > 0) {
        const Modulated mod(color);
        uint32_t added[3], kBytes[4];
        for (int c = 0; c < 3; ++c) added[c] = mod.k[c] >> (8 - t.Bits(c));
        if (ByteChannels(t) && ByteFactors(t, added, kBytes)) {
            const AddTintedRun32 add(kBytes);
            for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y) add(t.Row32(y) + r.mX, nullptr, r.mWidth);
        } else {
            for (int32_t y = r.mY; y < r.mY + r.mHeight; ++y)
                for (int32_t x = r.mX; x < r.mX + r.mWidth; ++x) {
                    uint32_t d = t.Read(x, y), out = 0;
                    for (int c = 0; c < 3; ++c)
                        out |= t.Saturated(c, added[c] + t.Channel(c, d)) << t.Shift(c);
                    t.Write(x, y, out);
                }
        }
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::SurfaceBlit(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color) {
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    image->mDrawn = 1;
    if (!mDDInterface) return;
    image->AnalyseAlpha();
    const bool white = IsWhite(color);
    auto* surfaceImage = dynamic_cast<DDImage*>(image);
    const bool sourceHasSurface = surfaceImage && surfaceImage->HasSurface();

    // An opaque or keyed surface image: one surface-to-surface copy.
    if (!image->mHasAlpha && white && sourceHasSurface &&
        (mUseVideoMemory || !surfaceImage->mUseVideoMemory)) {
        if (!GetSurface()) return;
        BltFromSurface(surfaceImage, {x, y, src.mWidth, src.mHeight},
                       {src.mX, src.mY, src.mWidth, src.mHeight});
        return;
    }
    if (mNoSoftwareAccess) return;
    const bool fromPixels = image->mVolatile && !sourceHasSurface && white;
    BlitArea a{x, y, src};
    if (!ClipBlitArea(a.x, a.y, a.src, image->GetWidth(), image->GetHeight(), mWidth, mHeight, false)) return;

    if (fromPixels) {
        // Volatile pixels are read as they are: no cached forms are made.
        const uint32_t* pixels = nullptr;
        const uint32_t* palette = nullptr;
        const uint8_t* indices = nullptr;
        if (image->HasPalette() && image->GetPaletteIndices()) {
            palette = image->GetPalette();
            indices = image->GetPaletteIndices();
        } else {
            pixels = image->GetPixels();
        }
        if ((!pixels && !palette) || !LockSurface()) return;
        SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
        if (t.Drawable() && ClipBlitArea(a.x, a.y, a.src, image->GetWidth(), image->GetHeight(), t.Width(),
                                         t.Height(), false)) {
            for (int32_t j = 0; j < a.src.mHeight; ++j) {
                size_t start = size_t(a.src.mY + j) * size_t(image->GetWidth()) + size_t(a.src.mX);
                for (int32_t i = 0; i < a.src.mWidth; ++i) {
                    size_t n = start + size_t(i);
                    uint32_t p = pixels ? pixels[n] : palette[indices[n]];
                    t.Write(a.x + i, a.y + j, BlendVolatile(t, p, t.Read(a.x + i, a.y + j)));
                }
            }
        }
        UnlockSurface();
        DropMemoryCopies();
        return;
    }

    const bool copy = !image->mHasAlpha && white;
    SurfaceSource forms(*image, mDDInterface, copy ? SurfaceSource::RUNS_NONE : SurfaceSource::RUNS_ALPHA);
    if (!forms.Valid() || !LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    if (t.Drawable() &&
        ClipBlitArea(a.x, a.y, a.src, image->GetWidth(), image->GetHeight(), t.Width(), t.Height(), false)) {
        if (copy) {
            // Every pixel copied; with transparent pixels only the visible ones.
            const bool keyed = image->mHasTrans != 0;
            if (t.Is16())
                CopyRows<SurfaceWord16>(t, forms, a, keyed);
            else
                CopyRows<SurfaceWord32>(t, forms, a, keyed);
        } else {
            NormalRunPath<false>(t, forms, image->GetRLAlpha(), a, color);
        }
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::SurfaceBlitAdditive(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color) {
    SurfaceRunBlit(source, x, y, src, color, true, false);
}

void DDImage::SurfaceBlitFlipped(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color) {
    SurfaceRunBlit(source, x, y, src, color, false, true);
}

void DDImage::SurfaceBlitFlippedAdditive(Image* source, int32_t x, int32_t y, const Rect& src,
                                         const Color& color) {
    SurfaceRunBlit(source, x, y, src, color, true, true);
}

void DDImage::SurfaceRunBlit(Image* source, int32_t x, int32_t y, const Rect& src, const Color& color,
                             bool additive, bool mirrored) {
    auto* image = dynamic_cast<MemoryImage*>(source);
    if (!image) return;
    image->mDrawn = 1;
    if (mNoSoftwareAccess || !mDDInterface) return;
    image->AnalyseAlpha();
    BlitArea a{x, y, src};
    if (!ClipBlitArea(a.x, a.y, a.src, image->GetWidth(), image->GetHeight(), mWidth, mHeight, mirrored))
        return;
    SurfaceSource forms(*image, mDDInterface,
                        additive ? SurfaceSource::RUNS_ADDITIVE : SurfaceSource::RUNS_ALPHA);
    if (!forms.Valid() || !LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    if (t.Drawable() && ClipBlitArea(a.x, a.y, a.src, image->GetWidth(), image->GetHeight(), t.Width(),
                                     t.Height(), mirrored)) {
        if (additive && mirrored)
            AdditiveRunPath<true>(t, forms, a, color);
        else if (additive)
            AdditiveRunPath<false>(t, forms, a, color);
        else if (mirrored)
            NormalRunPath<true>(t, forms, image->GetRLAlpha(), a, color);
        else
            NormalRunPath<false>(t, forms, image->GetRLAlpha(), a, color);
    }
    UnlockSurface();
    DropMemoryCopies();
}

void DDImage::SurfaceDrawLine(double x1, double y1, double x2, double y2, const Color& color) {
    SurfaceLine(x1, y1, x2, y2, color, false);
}

void DDImage::SurfaceDrawLineAdditive(double x1, double y1, double x2, double y2, const Color& color) {
    SurfaceLine(x1, y1, x2, y2, color, true);
}

void DDImage::SurfaceLine(double x1, double y1, double x2, double y2, const Color& color, bool additive) {
    if (mNoSoftwareAccess || !mDDInterface || !LockSurface()) return;
    SurfaceTarget t(mLockedDesc, mSurface->Width(), mSurface->Height(), *mDDInterface);
    if (t.Drawable()) {
        const uint32_t A = uint32_t(color.mAlpha);
        const uint32_t k[3] = {uint32_t(color.mRed), uint32_t(color.mGreen), uint32_t(color.mBlue)};
        const Modulated mod(color);
        uint32_t value = 0, P = 0, added[3];
        for (int c = 0; c < 3; ++c) {
            uint32_t m = t.Mask(c);
            value += (((m >> 1) + m * k[c]) >> 8) & m;
            P += (((m >> 1) + m * ((A * k[c] + 128) >> 8)) >> 8) & m;
            added[c] = mod.k[c] >> (8 - t.Bits(c));
        }
        const bool onDoubles = !additive && A == 255 && t.Is16();
        WalkSurfaceLine(x1, y1, x2, y2, onDoubles, [&](int64_t px, int64_t py) {
            // The caller clips the line; a pixel off the surface is never written.
            if (px < 0 || py < 0 || px >= t.Width() || py >= t.Height()) return;
            int32_t x = int32_t(px), y = int32_t(py);
            uint32_t d = t.Read(x, y), out = 0;
            if (additive) {
                for (int c = 0; c < 3; ++c) out |= t.Saturated(c, t.Channel(c, d) + added[c]) << t.Shift(c);
            } else if (A == 255) {
                out = value;
            } else {
                out = P;
                for (int c = 0; c < 3; ++c) {
                    uint32_t m = t.Mask(c);
                    out += (((d & m) * (256 - A) + (m >> 1)) >> 8) & m;
                }
            }
            t.Write(x, y, out);
        });
    }
    UnlockSurface();
    DropMemoryCopies();
}

}  // namespace Tovi
