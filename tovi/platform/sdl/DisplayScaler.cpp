/*
 * Resizes 32-bit pictures on the CPU in integer arithmetic. For smooth scaling SetSizes builds
 * tables that tell for each output column and row which source pair it samples and with what
 * weight; Reach searches them to turn a changed source part into an output part, and Scale draws
 * such a part. A smooth part goes through 16-bit rows, filtered across first and then blended in
 * pairs; a sharp one is copied out in squares without tables. While no sizes are held, Reach
 * returns an empty part and Scale writes nothing. Scale reuses the object's row buffers, so two
 * calls on one object must not overlap.
 */
#include "tovi/platform/sdl/DisplayScaler.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Tovi::Platform {

// From 2 pixels to 4 the places are -0.25, 0.25, 0.75 and 1.25, which gives the steps {0, 0}, {0,
// 64}, {0, 192} and {0, 256}. A step's first stays within 0 and from - 2, so the filters can read
// the pixel after it without a check; this needs a from of at least 2, which SetSizes requires.
std::vector<DisplayScaler::Step> DisplayScaler::Steps(int32_t from, int32_t to) {
    std::vector<Step> steps(size_t(std::max(to, 0)));
    for (int32_t i = 0; i < to; ++i) {
        // The centre of output pixel i on the source, in 16.16, less half a pixel.
        int64_t at = ((2 * int64_t(i) + 1) * from * 65536) / (2 * int64_t(to)) - 32768;
        // Left of the first pixel's centre the shift below would give -1, a pixel outside the row.
        // Held at 0, the first pixel counts alone.
        at = std::max<int64_t>(at, 0);
        int32_t first = int32_t(at >> 16);
        int32_t weight = int32_t((at & 0xFFFF) >> 8);
        // Past the last pixel's centre: the last pixel alone, as the second of the last pair.
        if (first >= from - 1) first = from - 2, weight = 256;
        steps[size_t(i)] = {first, uint16_t(weight)};
    }
    return steps;
}

bool DisplayScaler::SetSizes(int32_t sw, int32_t sh, int32_t dw, int32_t dh, bool smooth) {
    // The same sizes again keep their tables, so asking before every frame costs little. The test
    // of sw stops a request for zero sizes from matching the zeros that a refused one leaves
    // behind.
    if (sw == mSrcW && sh == mSrcH && dw == mDstW && dh == mDstH && smooth == mSmooth && sw >= 2) return true;
    mSrcW = mSrcH = mDstW = mDstH = mTimes = 0;
    mColumns.clear();
    mRows.clear();
    if (sw < 2 || sh < 2 || dw <= 0 || dh <= 0) return false;
    // 320 x 200 into 640 x 400 gives 2 and passes as sharp; into 640 x 480 it is refused, since
    // 480 is not 2 * 200.
    const int32_t times = dw / sw;
    if (!smooth && (times < 2 || dw != times * sw || dh != times * sh)) return false;
    mSrcW = sw;
    mSrcH = sh;
    mDstW = dw;
    mDstH = dh;
    mSmooth = smooth;
    if (!smooth) {
        mTimes = times;
        return true;
    }
    mColumns = Steps(sw, dw);
    mRows = Steps(sh, dh);
    // Laid out like the channels of two neighbouring pixels: a weight of 64 is stored as four
    // times 192, then four times 64, so FilterRow loads a column's weights in one go.
    mColumnWeights.resize(size_t(dw) * 8);
    for (size_t x = 0; x < mColumns.size(); ++x)
        for (size_t c = 0; c < 4; ++c) {
            mColumnWeights[x * 8 + c] = uint16_t(256 - mColumns[x].weight);
            mColumnWeights[x * 8 + 4 + c] = mColumns[x].weight;
        }
    // Room for the full output width, so that a part of any width fits.
    for (auto& row : mFiltered) row.assign(size_t(dw) * 4, 0);
    return true;
}

// From 4 pixels to 8 the steps' firsts are 0, 0, 0, 1, 1, 2, 2, 2. A change of pixel 2 alone, [2,
// 3), takes the firsts 1 and 2 and so gives outputs [3, 8). Output 7 is included although its
// weight for pixel 2 is 0: the range may be a little too wide, but not too narrow.
void DisplayScaler::Span(const std::vector<Step>& steps, int32_t first, int32_t end, int32_t& from, int32_t& to) {
    // Output i samples steps[i].first and the one after it; first never falls as i grows.
    auto lower = std::lower_bound(steps.begin(), steps.end(), first - 1,
                                  [](const Step& s, int32_t v) { return s.first < v; });
    auto upper = std::upper_bound(steps.begin(), steps.end(), end - 1,
                                  [](int32_t v, const Step& s) { return v < s.first; });
    from = int32_t(lower - steps.begin());
    to = std::max(from, int32_t(upper - steps.begin()));
}

PixelRect DisplayScaler::Reach(const PixelRect& changed) const {
    if (changed.width <= 0 || changed.height <= 0 || mSrcW == 0) return {};
    if (!mSmooth) {
        // Clamped here because the result is a plain multiplication: at 3 times, source columns 1
        // and 2 become output columns 3 to 8. The smooth case needs no clamp, as Span's searches
        // cannot leave the tables.
        const int32_t x0 = std::clamp(changed.x, 0, mSrcW), x1 = std::clamp(changed.x + changed.width, x0, mSrcW);
        const int32_t y0 = std::clamp(changed.y, 0, mSrcH), y1 = std::clamp(changed.y + changed.height, y0, mSrcH);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0 * mTimes, y0 * mTimes, (x1 - x0) * mTimes, (y1 - y0) * mTimes};
    }
    int32_t x0, x1, y0, y1;
    Span(mColumns, changed.x, changed.x + changed.width, x0, x1);
    Span(mRows, changed.y, changed.y + changed.height, y0, y1);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void DisplayScaler::FilterRow(const uint8_t* row, int32_t x0, int32_t x1, uint16_t* out) const {
    const Step* columns = mColumns.data();
    const uint16_t* weights = mColumnWeights.data();
    int32_t x = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (mDstW == 2 * mSrcW) {
        // Twice the width: inside the edges, output 2i weighs source i - 1 a quarter and i three
        // quarters, output 2i + 1 source i three quarters and i + 1 a quarter (the steps' own
        // weights, 64 and 192). Four outputs at a time from an even one; the rest as below.
        const int32_t end = std::min(x1, mDstW - 2);
        for (; x < x1 && (x < 2 || x % 2 != 0); ++x) FilterPixel(row, x, x0, out);
        // The wide load reads up to source pixel i + 2. With x + 4 at most mDstW - 2, i is at most
        // mSrcW - 3, so it ends at the row's last pixel.
        for (; x + 4 <= end; x += 4) {
            const int32_t i = x / 2;
            const __m128i wide = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + size_t(i - 1) * 4));
            const __m128i mid = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + size_t(i) * 4));
            const __m128i before = _mm_unpacklo_epi8(wide, zero);  // i - 1, i
            const __m128i after = _mm_unpackhi_epi8(wide, zero);   // i + 1, i + 2
            const __m128i centre = _mm_unpacklo_epi8(mid, zero);   // i, i + 1
            const __m128i three = _mm_mullo_epi16(centre, _mm_set1_epi16(192));
            const __m128i even = _mm_add_epi16(_mm_slli_epi16(before, 6), three);  // outputs x, x + 2
            const __m128i odd = _mm_add_epi16(three, _mm_slli_epi16(after, 6));    // outputs x + 1, x + 3
            uint16_t* to = out + size_t(x - x0) * 4;
            // The low halves are outputs x and x + 1, the high ones x + 2 and x + 3, which puts
            // the four back in order.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_unpacklo_epi64(even, odd));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 8), _mm_unpackhi_epi64(even, odd));
        }
    }
    for (; x < x1; ++x) {
        // Both pixels at once, a channel a 16-bit lane: the first's four, then the second's.
        const __m128i pair = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + size_t(columns[x].first) * 4));
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + size_t(x) * 8));
        const __m128i p = _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero), w);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size_t(x - x0) * 4), _mm_add_epi16(p, _mm_srli_si128(p, 8)));
    }
#endif
    for (; x < x1; ++x) FilterPixel(row, x, x0, out);
}

// The two weights add up to 256, so a channel is at most 255 * 256 = 65280 and fits 16 bits.
// Channels of 100 and 200 with w = 64 give 100 * 192 + 200 * 64 = 32000, which is 125 times 256.
void DisplayScaler::FilterPixel(const uint8_t* row, int32_t x, int32_t x0, uint16_t* out) const {
    const uint8_t* a = row + size_t(mColumns[size_t(x)].first) * 4;
    const uint32_t w = mColumns[size_t(x)].weight;
    for (int c = 0; c < 4; ++c) out[size_t(x - x0) * 4 + size_t(c)] = uint16_t(a[c] * (256 - w) + a[4 + c] * w);
}

namespace {

// Two filtered rows blended into 8-bit channels: n channels, the second row weighing w (0 - 255) of 256.
void BlendRows(const uint16_t* a, const uint16_t* b, uint32_t w, uint8_t* out, size_t n) {
    size_t i = 0;
    // Shifted up by 8 so that the high 16 bits of a product are the row times its weight / 256.
    // For w = 0, wa is 65536, too large for a 16-bit lane, so that case has a branch of its own
    // that uses the first row only.
    const uint32_t wa = (256 - w) << 8, wb = w << 8;
#if defined(__SSE2__)
    const __m128i half = _mm_set1_epi16(128);
    if (w == 0) {
        for (; i + 16 <= n; i += 16) {
            const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
            const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lo, half), 8),
                                              _mm_srli_epi16(_mm_add_epi16(hi, half), 8)));
        }
    } else {
        const __m128i va = _mm_set1_epi16(int16_t(wa)), vb = _mm_set1_epi16(int16_t(wb));
        for (; i + 16 <= n; i += 16) {
            const __m128i lo = _mm_add_epi16(
                _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i)), va),
                _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i)), vb));
            const __m128i hi = _mm_add_epi16(
                _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i + 8)), va),
                _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i + 8)), vb));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                             _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(lo, half), 8),
                                              _mm_srli_epi16(_mm_add_epi16(hi, half), 8)));
        }
    }
#endif
    // The same arithmetic, a channel at a time.
    for (; i < n; ++i) {
        // Each product is cut before the sum, just as the vector code does it. Where this tail
        // begins depends on the part's width, so a different rounding here would make a part
        // differ from the whole. With 32000, 51200 and w = 128 the sum is 16000 + 25600 = 41600,
        // and out becomes 163.
        const uint32_t v = w == 0 ? a[i] : ((a[i] * wa) >> 16) + ((b[i] * wb) >> 16);
        out[i] = uint8_t((v + 128) >> 8);
    }
}

}  // namespace

void DisplayScaler::Enlarge(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch, int32_t x0,
                            int32_t x1, int32_t y0, int32_t y1) const {
    const size_t bytes = size_t(x1 - x0) * 4;
    for (int32_t y = y0; y < y1; ++y) {
        uint8_t* out = dst + size_t(y) * size_t(dstPitch);
        // The rows of a square after its first are copies of it.
        if (y > y0 && y % mTimes != 0) {
            std::memcpy(out + size_t(x0) * 4, out - size_t(dstPitch) + size_t(x0) * 4, bytes);
            continue;
        }
        const auto* in = reinterpret_cast<const uint32_t*>(src + size_t(y / mTimes) * size_t(srcPitch));
        auto* to = reinterpret_cast<uint32_t*>(out);
        const int32_t k = mTimes;
        int32_t x = x0;
        for (; x < x1 && x % k != 0; ++x) to[x] = in[x / k];  // the end of a square cut by the part
        if (k == 2) {
#if defined(__SSE2__)
            for (; x + 8 <= x1; x += 8) {
                const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + x / 2));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm_unpacklo_epi32(four, four));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x + 4), _mm_unpackhi_epi32(four, four));
            }
#endif
            for (; x + 2 <= x1; x += 2) to[x] = to[x + 1] = in[x / 2];
        } else {
            for (; x + k <= x1; x += k)
                for (int32_t i = 0; i < k; ++i) to[x + i] = in[x / k];
        }
        for (; x < x1; ++x) to[x] = in[x / k];
    }
}

void DisplayScaler::Scale(const uint8_t* src, int32_t srcPitch, uint8_t* dst, int32_t dstPitch,
                          const PixelRect& part) {
    const int32_t x0 = std::max(part.x, 0), x1 = std::min(part.x + part.width, mDstW);
    const int32_t y0 = std::max(part.y, 0), y1 = std::min(part.y + part.height, mDstH);
    if (x1 <= x0 || y1 <= y0) return;
    if (!mSmooth) return Enlarge(src, srcPitch, dst, dstPitch, x0, x1, y0, y1);
    // The two latest source rows filtered across the part: each is filtered once for all the
    // output rows that sample it.
    int32_t held[2] = {-1, -1};
    // Gives the filtered row from the buffer that has it, or filters it into the one not holding
    // keep, so that the pair's other row survives while both are in use. Rows 0 and 1 fill the two
    // buffers; for the pair 1 and 2, row 1 is found and row 2 replaces row 0. The buffers cover
    // this part's columns only, which is why held starts empty on each call.
    auto filtered = [&](int32_t row, int32_t keep) -> const uint16_t* {
        for (int k = 0; k < 2; ++k)
            if (held[k] == row) return mFiltered[k].data();
        const int k = held[0] == keep ? 1 : 0;
        FilterRow(src + size_t(row) * size_t(srcPitch), x0, x1, mFiltered[k].data());
        held[k] = row;
        return mFiltered[k].data();
    };
    const size_t n = size_t(x1 - x0) * 4;
    for (int32_t y = y0; y < y1; ++y) {
        int32_t first = mRows[size_t(y)].first;
        uint32_t w = mRows[size_t(y)].weight;
        // At the bottom edge the second row has the full weight, which BlendRows does not take;
        // that row alone with weight 0 is the same picture. A weight of 0 also saves filtering a
        // row that would add nothing.
        if (w == 256) ++first, w = 0;
        const uint16_t* a = filtered(first, w ? first + 1 : -1);
        const uint16_t* b = w ? filtered(first + 1, first) : a;
        BlendRows(a, b, w, dst + size_t(y) * size_t(dstPitch) + size_t(x0) * 4, n);
    }
}

}  // namespace Tovi::Platform
