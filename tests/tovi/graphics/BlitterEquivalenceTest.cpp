// The vector and table-driven blitters against plain per-pixel versions of the
// blending formulas, on random images, colours, positions and clips. The
// generator has a fixed seed, so every run draws the same cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tovi/graphics/MemoryImage.h"

namespace Tovi {
namespace {

// A small deterministic generator (xorshift), the same on every platform.
struct Random {
    // Must not start at 0: every shift and xor of 0 gives 0 again, so each draw would then be the
    // same.
    uint64_t state;
    explicit Random(uint64_t seed) : state(seed) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state >> 16);
    }
    // Both ends can be drawn, and hi must not be below lo: hi = lo - 1 would make the divisor 0.
    int32_t Range(int32_t lo, int32_t hi) {
        return lo + static_cast<int32_t>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    // Takes one draw whatever percent is; 0 is never true and 100 is always true.
    bool Chance(int32_t percent) { return Range(0, 99) < percent; }
};

// Pixels in runs of clear, opaque and partly transparent pixels, as sprites have.
std::vector<uint32_t> RandomPixels(Random& rng, int32_t w, int32_t h, int32_t alphaKinds) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < p.size();) {
        int32_t run = rng.Range(1, 24);
        // With alphaKinds 1 every run is opaque, with 2 runs are opaque or clear, and only 3 adds
        // partly transparent ones.
        int32_t kind = rng.Range(0, alphaKinds - 1);
        for (; run > 0 && i < p.size(); --run, ++i) {
            uint32_t a = kind == 0 ? 255u : kind == 1 ? 0u : static_cast<uint32_t>(rng.Range(1, 254));
            // One partly transparent pixel in ten is moved to alpha 1 or 254, next to clear and
            // opaque, where a rounding slip or a wrong shortcut shows first.
            if (kind == 2 && rng.Chance(10)) a = rng.Chance(50) ? 1u : 254u;
            // Clear pixels get random colour bits too, so a blitter that lets the colour of a
            // clear pixel through differs from the reference.
            p[i] = a << 24 | (rng.Next() & 0xFFFFFF);
        }
    }
    return p;
}

// Up to 200 colours, so that a source can also be palettized.
std::vector<uint32_t> FewColours(Random& rng, std::vector<uint32_t> p) {
    std::vector<uint32_t> table(200);
    // The table takes whole pixels of p, alpha included, so no alpha appears that p did not have.
    // p must not be empty, or the remainder divides by 0.
    for (uint32_t& c : table) c = p[rng.Next() % p.size()];
    for (uint32_t& c : p) c = table[rng.Next() % table.size()];
    return p;
}

// Four channels drawn red, green, blue, alpha, each from lo to its own top.
Color RandomChannels(Random& rng, int32_t lo, int32_t top, int32_t alphaLo, int32_t alphaTop) {
    // Each channel is drawn in a statement of its own because C++ leaves the order of evaluating
    // call arguments open. Drawn inside the call, the same seed could give other colours with
    // another compiler.
    int32_t red = rng.Range(lo, top);
    int32_t green = rng.Range(lo, top);
    int32_t blue = rng.Range(lo, top);
    int32_t alpha = rng.Range(alphaLo, alphaTop);
    return Color::ColorRGBA(red, green, blue, alpha);
}

// Weighted towards the colours that take branches of their own: white at full alpha, greys, and
// white with a lower alpha. Two of the six draws fall to the default, any colour in range.
Color RandomColor(Random& rng) {
    switch (rng.Range(0, 5)) {
        case 0:
            return Color::ColorRGBA(255, 255, 255, 255);
        case 1: {
            int32_t k = rng.Range(0, 255);
            return Color::ColorRGBA(k, k, k, rng.Range(0, 255));
        }
        case 2:
            return Color::ColorRGBA(255, 255, 255, rng.Range(0, 254));
        case 3:  // out of range channels are taken as they are
            return RandomChannels(rng, 0, 300, 1, 300);
        default:
            return RandomChannels(rng, 0, 255, 0, 255);
    }
}

// A range of values, lo to hi.
struct Span {
    int32_t lo, hi;
};

// A rectangle drawn x, y, width, height, each from its range.
Rect RandomRect(Random& rng, Span x, Span y, Span width, Span height) {
    // Drawn one by one for the same reason as the channels above: the order must not hang on how a
    // compiler evaluates arguments.
    int32_t left = rng.Range(x.lo, x.hi);
    int32_t top = rng.Range(y.lo, y.hi);
    int32_t w = rng.Range(width.lo, width.hi);
    int32_t h = rng.Range(height.lo, height.hi);
    return Rect(left, top, w, h);
}

// For example, 0xFF102030 gives 0x30 for c = 0 and 0x10 for c = 2.
uint32_t Channel(uint32_t p, int c) {
    return (p >> (8 * c)) & 0xFF;
}  // c: 0 blue, 1 green, 2 red, 3 alpha

// outA = dA + (255 - dA) a / 255, w = 255 a / outA, channel = (src w + d (256 - w)) >> 8.
uint32_t RefComposite(uint32_t d, int32_t a, const int32_t src[3]) {
    // Needs a of at least 1: over a clear pixel a = 0 would make outA 0 and the division below
    // fail. outA is never less than a, so w stays within 255. Over a clear pixel with a = 128,
    // outA is 128 and w is 255, so a channel of 255 comes out as 255 * 255 >> 8 = 254.
    int32_t dA = static_cast<int32_t>(d >> 24);
    int32_t outA = dA + (255 - dA) * a / 255;
    int32_t w = 255 * a / outA;
    uint32_t out = static_cast<uint32_t>(outA) << 24;
    for (int c = 0; c < 3; ++c)
        out |= (static_cast<uint32_t>((src[c] * w + static_cast<int32_t>(Channel(d, c)) * (256 - w)) >> 8) &
                0xFF)
               << (8 * c);
    return out;
}

// One random source and destination, each held twice: as an image for the blitter and as a plain
// vector for the reference. A test draws into dstImage with the blitter and into dst with a Ref
// function, then compares the two, so both must hold the same pixels before each blit.
struct Pictures {
    int32_t dw, dh, sw, sh;
    std::vector<uint32_t> dst, src;
    MemoryImage dstImage{nullptr}, srcImage{nullptr};
    bool dstFlagsClear = false;  // neither HasTrans nor HasAlpha on the destination

    // Sizes start at 1, so no picture is empty and the remainders and ranges built on them stay
    // valid.
    Pictures(Random& rng, int32_t maxSize) {
        dw = rng.Range(1, maxSize);
        dh = rng.Range(1, maxSize);
        sw = rng.Range(1, maxSize);
        sh = rng.Range(1, maxSize);
        // With two kinds the source has only opaque and clear pixels, which RefBlit treats as a
        // source without alpha.
        int32_t srcAlphaKinds = rng.Chance(20) ? 2 : 3;
        src = RandomPixels(rng, sw, sh, srcAlphaKinds);
        bool palettize = rng.Chance(20);
        // The colours are cut down before SetPixels, so that the conversion below finds at most
        // 200 of them and the vector still matches the image.
        if (palettize) src = FewColours(rng, src);
        srcImage.SetPixels(src.data(), sw, sh, true);
        if (palettize) {
            EXPECT_TRUE(srcImage.ConvertToPalette());
        }
        int32_t kind = rng.Range(0, 2);
        dst = RandomPixels(rng, dw, dh, kind == 0 ? 1 : 3);
        dstImage.SetPixels(dst.data(), dw, dh, true);
        // Worked out from the pixels given to SetPixels and not again after the swap below, since
        // RefBlit must choose its formula by the image's flags and not by the alphas it now holds.
        dstFlagsClear = std::all_of(dst.begin(), dst.end(), [](uint32_t v) { return v >> 24 == 255; });
        if (dstFlagsClear && rng.Chance(30)) {
            // Flags as they stand: an opaque-flagged image whose pixels changed behind them.
            dst = RandomPixels(rng, dw, dh, 3);
            std::copy(dst.begin(), dst.end(), dstImage.GetPixels());
        }
    }
    uint32_t* Dst() { return dstImage.GetPixels(); }
};

// The straightforward blit: every source pixel of the rectangle that lies in its
// image lands at (x, y) plus its offset in the rectangle when inside the destination.
void RefBlit(Pictures& p, int32_t x, int32_t y, const Rect& r, const Color& color, DrawMode mode) {
    bool white = color.mRed == 255 && color.mGreen == 255 && color.mBlue == 255 && color.mAlpha == 255;
    // The remainder is 0 for alpha 0 and 255 alone, so only values between count as alpha. The
    // whole source is looked at, not just the rectangle. Without such a value an additive blit
    // ignores alpha and adds the colour of clear pixels as well.
    bool srcHasAlpha =
        std::any_of(p.src.begin(), p.src.end(), [](uint32_t v) { return (v >> 24) % 255 != 0; });
    // In the order of Channel's index, blue first, so that k[c], sc[c] and Channel(d, c) speak of
    // the same channel.
    const int32_t k[3] = {color.mBlue, color.mGreen, color.mRed};
    for (int32_t sy = std::max(r.mY, 0); sy < std::min(r.mY + r.mHeight, p.sh); ++sy)
        for (int32_t sx = std::max(r.mX, 0); sx < std::min(r.mX + r.mWidth, p.sw); ++sx) {
            // Taken from the unclipped corner of the rectangle: with r.mX = -4 and x = 0, source
            // column 0 lands at column 4, not at 0.
            int32_t dx = x + sx - r.mX, dy = y + sy - r.mY;
            if (dx < 0 || dy < 0 || dx >= p.dw || dy >= p.dh) continue;
            uint32_t s = p.src[sy * p.sw + sx];
            uint32_t& d = p.dst[dy * p.dw + dx];
            int32_t sA = static_cast<int32_t>(s >> 24);
            int32_t sc[3] = {static_cast<int32_t>(Channel(s, 0)), static_cast<int32_t>(Channel(s, 1)),
                             static_cast<int32_t>(Channel(s, 2))};
            if (mode == DRAW_ADDITIVE) {
                uint32_t out = d & 0xFF000000;
                for (int c = 0; c < 3; ++c) {
                    // The colour and its alpha are joined and cut to a whole number before the
                    // source comes in; another order of divisions would round differently. With k
                    // = 255, alpha 128 and a source of 100, km is 128 and 128 * 100 / 256 = 50 is
                    // added.
                    int32_t km = k[c] * color.mAlpha / 255;
                    int32_t added = white ? (srcHasAlpha ? sc[c] * sA / 256 : sc[c])
                                          : (srcHasAlpha ? km * sc[c] * sA / 65536 : km * sc[c] / 256);
                    out |= static_cast<uint32_t>(std::min(static_cast<int32_t>(Channel(d, c)) + added, 255))
                           << (8 * c);
                }
                d = out;
            } else if (white && p.dstFlagsClear) {
                // An opaque pixel is copied as it is. The blend below would weigh it 255 of 256
                // and could change a channel by one.
                if (sA == 255) {
                    d = s;
                } else if (sA != 0) {
                    // The result is opaque whatever alpha d has, which matters when the
                    // destination's pixels were changed behind its flags.
                    uint32_t out = 0xFF000000;
                    for (int c = 0; c < 3; ++c)
                        out |= ((sc[c] * sA + Channel(d, c) * (256 - sA)) >> 8) << (8 * c);
                    d = out;
                }
            } else if (white) {
                // Skipping alpha 0 is needed and not just quicker: RefComposite may divide by 0
                // with it.
                if (sA != 0) d = RefComposite(d, sA, sc);
            } else {
                // Can pass 255, as color.mAlpha is drawn up to 300; it is cut to 255 only when
                // handed to RefComposite. It can also round down to 0 for a visible pixel, 128 * 1
                // / 255 for one, and then nothing is drawn.
                int32_t m = color.mAlpha * sA / 255;
                if (m <= 0) continue;
                int32_t tinted[3];
                // Dividing by 256 makes even a full channel lose one: 255 * 255 / 256 = 254. A
                // colour channel of 300 gives 298, which is not cut here; the mask in RefComposite
                // keeps the low 8 bits, so it wraps within its own channel and does not spill into
                // the next.
                for (int c = 0; c < 3; ++c) tinted[c] = sc[c] * k[c] / 256;
                d = RefComposite(d, std::min(m, 255), tinted);
            }
        }
}

// Five hundred rounds use pictures up to 40 pixels a side, where edges and clips dominate, and the
// last hundred go up to 300 for long rows.
TEST(BlitterEquivalenceTest, NormalAndAdditiveBlitsMatchTheFormulas) {
    Random rng(0x5EED1234);
    for (int round = 0; round < 600; ++round) {
        Pictures p(rng, round < 500 ? 40 : 300);
        // May start up to 4 pixels before the source, reach past its end or be empty, so the
        // blitter's clipping to the source is tried as well.
        Rect r = RandomRect(rng, {-4, p.sw}, {-4, p.sh}, {0, p.sw + 6}, {0, p.sh + 6});
        // From wholly off the left or top to wholly off the right or bottom.
        int32_t x = rng.Range(-p.sw, p.dw), y = rng.Range(-p.sh, p.dh);
        Color color = RandomColor(rng);
        DrawMode mode = rng.Chance(35) ? DRAW_ADDITIVE : DRAW_NORMAL;
        p.dstImage.BlitImage(&p.srcImage, x, y, &r, &color, mode);
        RefBlit(p, x, y, r, color, mode);
        // Compares the whole destination, so a pixel written outside the rectangle fails as surely
        // as a wrong blend.
        ASSERT_TRUE(std::equal(p.dst.begin(), p.dst.end(), p.Dst()))
            << "round " << round << " mode " << mode << " colour " << color.mRed << "," << color.mGreen << ","
            << color.mBlue << "," << color.mAlpha;
    }
}

TEST(BlitterEquivalenceTest, AdditiveBlitsFollowChangesOfTheSource) {
    // What an additive blit keeps of its source must not outlive the source's pixels.
    Random rng(77);
    // The smallest random pictures, made only to have the object; sizes, pixels and the flag are
    // all replaced below and must be kept in step by hand.
    Pictures p(rng, 1);
    const int32_t w = 37, h = 5;
    p.sw = p.dw = w;
    p.sh = p.dh = h;
    p.src = RandomPixels(rng, w, h, 3);
    p.src[0] = 0x80FFFFFF;  // has alpha
    p.srcImage.SetPixels(p.src.data(), w, h, true);
    p.dst = std::vector<uint32_t>(static_cast<size_t>(w) * h, 0xFF102030);
    p.dstImage.SetPixels(p.dst.data(), w, h, true);
    p.dstFlagsClear = true;
    const Color white = Color::ColorRGBA(255, 255, 255, 255);
    Rect all(0, 0, w, h);
    // Step 0 draws the source unchanged, so that anything kept of it exists before the later steps
    // change the pixels. The destination is not reset: sums build up over the steps, alike in the
    // image and the vector.
    for (int step = 0; step < 4; ++step) {
        if (step == 1) {  // drawn into
            Color c = Color::ColorRGBA(200, 10, 90, 128);
            Rect r(3, 1, 20, 3);
            p.srcImage.FillRect(&r, &c, DRAW_NORMAL);
        } else if (step == 2) {  // replaced
            p.srcImage.SetPixels(RandomPixels(rng, w, h, 3).data(), w, h, true);
        } else if (step == 3) {  // blitted onto itself, one row down
            // Leaves out the last row, so that the copy moved one row down still fits. Source and
            // destination are the same pixels here.
            Rect top(0, 0, w, h - 1);
            p.srcImage.BlitImage(&p.srcImage, 0, 1, &top, &white, DRAW_ADDITIVE);
        }
        // The reference takes the source as the image now holds it. So this test judges only the
        // blit that follows, not the fill or the blit onto itself.
        std::copy(p.srcImage.GetPixels(), p.srcImage.GetPixels() + w * h, p.src.begin());
        p.dstImage.BlitImage(&p.srcImage, 0, 0, &all, &white, DRAW_ADDITIVE);
        RefBlit(p, 0, 0, all, white, DRAW_ADDITIVE);
        ASSERT_TRUE(std::equal(p.dst.begin(), p.dst.end(), p.Dst())) << "step " << step;
    }
}

TEST(BlitterEquivalenceTest, AdditiveBlitsOverClearGapsAndCutSpans) {
    // White additive blits of a picture with alpha skip the columns that add
    // nothing in whole groups: gaps on either side of a group's width, rows
    // with nothing, and source rectangles that start and end inside spans.
    Random rng(0xADD5);
    const Color white = Color::ColorRGBA(255, 255, 255, 255);
    const struct {
        int32_t gap, run;  // clear columns, then drawn columns, repeated
    } kPatterns[] = {{15, 9}, {16, 16}, {17, 3}, {31, 40}, {33, 1}, {48, 20}, {0, 70}};
    const struct {
        int32_t x, width;
    } kCuts[] = {{0, 150}, {3, 120}, {15, 2}, {16, 17}, {17, 133}, {40, 1}, {100, 50}};
    for (const auto& pattern : kPatterns) {
        Pictures p(rng, 1);
        p.sw = p.dw = 150;
        p.sh = p.dh = 6;
        p.src.assign(static_cast<size_t>(p.sw) * p.sh, 0);
        for (int32_t row = 0; row < p.sh; ++row) {
            if (row == 2) continue;  // a row that adds nothing
            // Each row starts one column further on, so one pattern puts its edges at several
            // offsets. With gap 15 and run 9, row 0 is first drawn at columns 15 to 23 and row 1
            // at 16 to 24.
            for (int32_t column = row; column < p.sw; column += pattern.gap + pattern.run)
                for (int32_t i = pattern.gap; i < pattern.gap + pattern.run && column + i < p.sw; ++i) {
                    uint32_t alpha = static_cast<uint32_t>(rng.Range(1, 255));
                    p.src[static_cast<size_t>(row) * p.sw + column + i] = alpha << 24 | (rng.Next() & 0xFFFFFF);
                }
        }
        p.srcImage.SetPixels(p.src.data(), p.sw, p.sh, true);
        for (const auto& cut : kCuts) {
            // A fresh opaque destination for each cut, while the source image is set once for a
            // pattern and drawn through all the cuts.
            p.dst = RandomPixels(rng, p.dw, p.dh, 1);
            p.dstImage.SetPixels(p.dst.data(), p.dw, p.dh, true);
            const Rect r(cut.x, 0, cut.width, p.sh);
            // Cuts that reach the right edge of the source run up to 5 columns past the
            // destination, so the end of a span is also cut there.
            const int32_t x = rng.Range(0, 5);
            p.dstImage.BlitImage(&p.srcImage, x, 0, &r, &white, DRAW_ADDITIVE);
            RefBlit(p, x, 0, r, white, DRAW_ADDITIVE);
            ASSERT_TRUE(std::equal(p.dst.begin(), p.dst.end(), p.Dst()))
                << "gap " << pattern.gap << " run " << pattern.run << " cut " << cut.x << "+" << cut.width;
        }
    }
}

// The smooth stretch as two plain passes into full accumulators.
void RefStretchSmooth(Pictures& p, const Rect& dest, const Rect& src, const Rect& clip) {
    // Only the part of dest that is inside both the clip and the picture is drawn, and the source
    // rectangle is shrunk to match below.
    Rect cd = dest.Intersection(clip.Intersection(Rect(0, 0, p.dw, p.dh)));
    if (dest.mWidth <= 0 || dest.mHeight <= 0 || cd.mWidth <= 0 || cd.mHeight <= 0) return;
    // Clipping moves the source start in proportion. With dest 10 wide at -5 and a source 2 wide
    // at 0, drawing begins at column 0 and sx is 5 * 2 / 10 = 1.
    double sx = src.mX + static_cast<double>(cd.mX - dest.mX) * src.mWidth / dest.mWidth;
    double sy = src.mY + static_cast<double>(cd.mY - dest.mY) * src.mHeight / dest.mHeight;
    // The source width left after clipping, which may be below 1: 10 columns drawn from 2 and
    // clipped to 1 leave 2 - 9 * 2 / 10 = 0.2.
    double sw = src.mWidth + static_cast<double>(cd.mWidth - dest.mWidth) * src.mWidth / dest.mWidth;
    double sh = src.mHeight + static_cast<double>(cd.mHeight - dest.mHeight) * src.mHeight / dest.mHeight;
    if (!(sw > 0 && sh > 0)) return;
    auto frac = [](double v) { return v - std::floor(v); };
    int32_t c0 = std::max(0, static_cast<int32_t>(std::floor(sx)));
    int32_t r0 = std::max(0, static_cast<int32_t>(std::floor(sy)));
    // Counts every source column touched, even in part: sx = 1.5 and sw = 2 touch columns 1, 2 and
    // 3, as ceil(0.5 + 2) = 3. The picture's right edge limits it.
    int32_t ncols = std::min(static_cast<int32_t>(std::ceil(sx - std::floor(sx) + sw)), p.sw - c0);
    int32_t nrows = std::min(static_cast<int32_t>(std::ceil(sy - std::floor(sy) + sh)), p.sh - r0);
    if (ncols < 1 || nrows < 1) return;
    // Output column j is kept in cell j + 1. The spare cells at both ends take the shares that
    // fall just outside, so that they are dropped and not added to an edge pixel.
    const int32_t cells = cd.mWidth + 4;
    // [row][cell][channel: blue, green, red, alpha]
    std::vector<int64_t> horiz(static_cast<size_t>(nrows) * cells * 4, 0);
    auto add = [&](int64_t* cell, uint32_t px, int64_t weight) {
        for (int c = 0; c < 4; ++c) cell[c] += weight * Channel(px, c);
    };
    auto cellAt = [&](int64_t* row, int64_t k) { return row + 4 * std::clamp<int64_t>(k, 0, cells - 1); };
    for (int32_t r = 0; r < nrows; ++r) {
        int64_t* acc = horiz.data() + static_cast<size_t>(r) * cells * 4;
        const uint32_t* line = p.src.data() + static_cast<size_t>(r0 + r) * p.sw;
        // Shrinking or equal size shares each source column out over the cells it covers; growing,
        // in the other branch, mixes two neighbouring columns for each output column.
        if (cd.mWidth <= sw) {
            double o = cd.mWidth / sw;
            for (int32_t col = c0; col < c0 + ncols; ++col) {
                // The left edge of the column in cells, plus 1 for the spare cell. Shrinking 4 to
                // 2, o is 0.5: column 0 has t = 1 and gives int(0.5 * 257) = 128 to cell 1; column
                // 1 has t = 1.5 and n = 2 and gives 128 to cell 1 and 0 to cell 2.
                double t = o * (col - sx) + 1;
                int32_t n = static_cast<int32_t>(t + o);
                if (static_cast<int32_t>(t) == n) {
                    add(cellAt(acc, static_cast<int32_t>(t)), line[col], static_cast<int32_t>(o * 257));
                } else {
                    add(cellAt(acc, static_cast<int32_t>(t)), line[col], static_cast<int32_t>((n - t) * 257));
                    add(cellAt(acc, n), line[col], static_cast<int32_t>((t + o - n) * 257));
                }
            }
        } else {
            for (int32_t j = 0; j < cd.mWidth; ++j) {
                // Spreads the samples so that the first falls on sx and the last on sx + sw - 1. A
                // single output column is handled apart, as the divisor would be 0.
                double l = cd.mWidth > 1 ? sx + j * (sw - 1) / (cd.mWidth - 1) : sx;
                int32_t col = std::clamp(static_cast<int32_t>(l), c0, c0 + ncols - 1);
                // The two weights always add up to 257: a fraction of 0.25 gives 192 and 65. At
                // the last column both go to the same pixel.
                int32_t q = static_cast<int32_t>((1 - frac(l)) * 257);
                add(acc + 4 * (j + 1), line[col], q);
                add(acc + 4 * (j + 1), line[std::min(col + 1, c0 + ncols - 1)], 257 - q);
            }
        }
    }
    std::vector<int64_t> vert(static_cast<size_t>(cd.mHeight + 4) * cells * 4, 0);
    auto addRow = [&](int32_t target, int32_t r, int64_t weight) {
        int64_t* out = vert.data() + static_cast<size_t>(std::clamp(target, 0, cd.mHeight + 3)) * cells * 4;
        const int64_t* in = horiz.data() + static_cast<size_t>(r) * cells * 4;
        for (int32_t k = 0; k < cells * 4; ++k) out[k] += in[k] * weight;
    };
    if (cd.mHeight <= sh) {
        double t = cd.mHeight / sh;
        for (int32_t i = 0; i < nrows; ++i) {
            // The vertical pass works as the horizontal one does, with row 0 as the spare row, but
            // its weights are out of 256.
            double v = (r0 - sy) * t + 1 + i * t;
            int32_t fv = static_cast<int32_t>(std::floor(v)), o = static_cast<int32_t>(std::floor(v + t));
            if (fv == o) {
                addRow(fv, i, static_cast<int32_t>(t * 256));
            } else {
                addRow(fv, i, static_cast<int32_t>((o - v) * 256));
                addRow(o, i, static_cast<int32_t>((t + v - o) * 256));
            }
        }
    } else {
        for (int32_t i = 0; i < cd.mHeight; ++i) {
            // Counted from row r0, since addRow indexes the rows of horiz, which begin there;
            // hence frac(sy) where the horizontal pass uses sx itself.
            double n = cd.mHeight > 1 ? frac(sy) + i * (sh - 1) / (cd.mHeight - 1) : frac(sy);
            int32_t r = std::clamp(static_cast<int32_t>(n), 0, nrows - 1);
            int32_t q = static_cast<int32_t>((1 - frac(n)) * 256);
            addRow(i + 1, r, q);
            addRow(i + 1, std::min(r + 1, nrows - 1), 256 - q);
        }
    }
    for (int32_t i = 0; i < cd.mHeight; ++i)
        for (int32_t j = 0; j < cd.mWidth; ++j) {
            const int64_t* cell = vert.data() + (static_cast<size_t>(i + 1) * cells + j + 1) * 4;
            // The weights of the two passes come to at most 257 * 256, so an opaque area gives 255
            // * 257 * 256 / 65536, which is cut to 255. Colours are summed without regard to
            // alpha, so a clear neighbour's colour counts too.
            int64_t u = std::clamp<int64_t>(cell[3] / 65536, 0, 255);
            if (u == 0) continue;
            uint32_t& d = p.dst[static_cast<size_t>(cd.mY + i) * p.dw + cd.mX + j];
            int64_t dA = d >> 24;
            uint32_t out = static_cast<uint32_t>(dA + (255 - dA) * u / 255) << 24;
            for (int c = 0; c < 3; ++c) {
                int64_t value = std::clamp<int64_t>(cell[c] / 65536, 0, 255);
                // Each product is shifted down on its own before the sum, so both lose their
                // fraction. With u = 255, a value of 150 gives 149 and the pixel beneath gives 0.
                out |= static_cast<uint32_t>(((value * u) >> 8) + ((Channel(d, c) * (256 - u)) >> 8))
                       << (8 * c);
            }
            d = out;
        }
}

TEST(BlitterEquivalenceTest, SmoothStretchMatchesTheTwoPasses) {
    Random rng(0xC0FFEE);
    for (int round = 0; round < 400; ++round) {
        Pictures p(rng, round < 350 ? 30 : 120);
        int32_t srcX = rng.Range(0, p.sw - 1);
        int32_t srcY = rng.Range(0, p.sh - 1);
        Rect src(srcX, srcY, 0, 0);
        // Kept inside the source, unlike the rectangles of the plain blits. Width and height are
        // set in two statements so that their draws keep their order.
        src.mWidth = rng.Range(1, p.sw - src.mX);
        src.mHeight = rng.Range(1, p.sh - src.mY);
        int32_t most = round < 350 ? 70 : 250;
        Rect dest = RandomRect(rng, {-10, p.dw}, {-10, p.dh}, {1, most}, {1, most});
        Rect clip = RandomRect(rng, {-5, p.dw}, {-5, p.dh}, {0, p.dw + 5}, {0, p.dh + 5});
        // The random clip can be empty or miss dest altogether; two times in five it is replaced
        // by the whole picture so that enough rounds draw fully.
        if (rng.Chance(40)) clip = Rect(0, 0, p.dw, p.dh);
        Color color = RandomColor(rng);  // not consulted
        p.dstImage.BlitImageStretched(&p.srcImage, &dest, &src, &clip, &color, DRAW_NORMAL, false);
        RefStretchSmooth(p, dest, src, clip);
        ASSERT_TRUE(std::equal(p.dst.begin(), p.dst.end(), p.Dst()))
            << "round " << round << " src " << src.mX << "," << src.mY << " " << src.mWidth << "x"
            << src.mHeight << " dest " << dest.mX << "," << dest.mY << " " << dest.mWidth << "x"
            << dest.mHeight;
    }
}

// The rotated blit draws its rows in bands of tiles: drawn whole or clipped into
// strips of rows (whose bands and tiles fall elsewhere), every pixel must come
// out the same, each drawn once, additive ones too.
TEST(BlitterEquivalenceTest, RotatedBlitIsTheSameWholeOrInClippedStrips) {
    struct Case {
        double angle;
        DrawMode mode;
        Color color;
    };
    const Case cases[] = {{M_PI / 6, DRAW_NORMAL, Color::ColorRGBA(255, 255, 255, 255)},
                          {-2.0, DRAW_NORMAL, Color::ColorRGBA(200, 90, 40, 180)},
                          {1.1, DRAW_ADDITIVE, Color::ColorRGBA(255, 255, 255, 255)},
                          {M_PI, DRAW_ADDITIVE, Color::ColorRGBA(60, 255, 120, 255)}};
    Random rng(2468);
    // All four are prime, so no tile or band of more than one pixel divides them evenly and the
    // last ones are always cut short.
    const int32_t sw = 157, sh = 101, dw = 211, dh = 173;
    std::vector<uint32_t> src = RandomPixels(rng, sw, sh, 3), dst = RandomPixels(rng, dw, dh, 1);
    MemoryImage source(nullptr);
    source.SetPixels(src.data(), sw, sh, true);
    // The second rectangle lies inside the source with pixels around it, so sampling past its edge
    // would bring in real colours.
    const Rect all(0, 0, sw, sh), part(9, 4, 131, 90);
    for (const Case& c : cases)
        for (const Rect& from : {all, part}) {
            MemoryImage whole(nullptr), pieces(nullptr);
            whole.SetPixels(dst.data(), dw, dh, true);
            pieces.SetPixels(dst.data(), dw, dh, true);
            const Rect everywhere(0, 0, dw, dh);
            whole.BlitImageRotated(&source, 30.5f, 20.25f, &from, &everywhere, &c.color, c.mode, c.angle,
                                   70.0f, 45.0f);
            // The strips cover rows 0 to 36, 37 to 89 and 90 to 172, with no gap and no overlap. A
            // row in two strips would have its additive pixels added twice.
            for (const Rect& strip : {Rect(0, 0, dw, 37), Rect(0, 37, dw, 53), Rect(0, 90, dw, dh - 90)})
                pieces.BlitImageRotated(&source, 30.5f, 20.25f, &from, &strip, &c.color, c.mode, c.angle,
                                        70.0f, 45.0f);
            EXPECT_TRUE(std::equal(whole.GetPixels(), whole.GetPixels() + dw * dh, pieces.GetPixels()))
                << "angle " << c.angle << " mode " << c.mode;
            // Without this, a blit that draws nothing at all would pass the comparison above.
            EXPECT_FALSE(std::equal(whole.GetPixels(), whole.GetPixels() + dw * dh, dst.begin()))
                << "angle " << c.angle << ": nothing drawn";
        }
}

}  // namespace
}  // namespace Tovi
