#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Tovi {

// Draws the rows of a turned or resampled picture in bands of `band` rows, each
// band in tiles of `tile` columns, so that the part of the source that a tile
// reads stays in the caches. makeSpan(n, span) fills the span of row n (its
// first and last column among others) and answers false for a row that draws
// nothing; draw(span, from, to) draws columns from to to of a span. Every
// pixel is drawn once, whatever the order.
template <class Span, class MakeSpan, class Draw>
void DrawInTiles(int64_t rowCount, int32_t band, int64_t tile, MakeSpan makeSpan, Draw draw) {
    std::vector<Span> spans;
    spans.reserve(static_cast<size_t>(band));
    for (int64_t n0 = 0; n0 < rowCount; n0 += band) {
        spans.clear();
        for (int64_t n = n0; n < n0 + band && n < rowCount; ++n) {
            Span span;
            if (makeSpan(n, span)) spans.push_back(span);
        }
        if (spans.empty()) continue;
        int64_t lo = spans[0].first, hi = spans[0].last;
        for (const Span& s : spans) {
            lo = std::min(lo, s.first);
            hi = std::max(hi, s.last);
        }
        for (int64_t from = lo;;) {
            const int64_t to = hi - from < tile ? hi : from + tile - 1;
            for (const Span& s : spans) {
                const int64_t a = std::max(s.first, from), b = std::min(s.last, to);
                if (a <= b) draw(s, a, b);
            }
            if (to == hi) break;
            from = to + 1;
        }
    }
}

}  // namespace Tovi
