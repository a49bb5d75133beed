/*
 * Turns drawing calls into a list of areas with hashes, and compares two such lists to find what
 * has to be repainted. A drawing call builds a hash from its operation number and arguments, works
 * out the area it may touch, and passes both through Shown and AddShown, which cut the area to the
 * picture, drop hidden drawing and append an item or extend the open group. Difference then works
 * on the hashes alone and uses the areas just to build its result. CoverClipSensitive can
 * afterwards widen a repaint area so that it does not cut through items whose pixels depend on
 * their clip.
 */
#include "tovi/graphics/DrawFingerprint.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <type_traits>

namespace Tovi {

namespace {

bool Meet(const Rect& a, const Rect& b) {
    return !a.Empty() && !b.Empty() && !a.Intersection(b).Empty();
}

// The whole pixels a box of doubles touches, one pixel more on each side.
Rect Around(double x0, double y0, double x1, double y1) {
    // The comparison is negated so that NaN, which fails every comparison, also takes this branch.
    // The 1e8 limit keeps the int32_t conversions below in range; beyond it the answer is a
    // rectangle large enough to stand for everywhere, which callers then cut to their clip or the
    // picture.
    if (!(x0 <= x1 && y0 <= y1) || std::fabs(x0) > 1e8 || std::fabs(y0) > 1e8 || std::fabs(x1) > 1e8 ||
        std::fabs(y1) > 1e8)
        return Rect(-100000000, -100000000, 200000000, 200000000);
    // From x0 = 2.3 to x1 = 5.1, left is 1 and the right edge is 6 + 2 = 8, so the width is 7 and
    // pixels 1 to 7 are covered.
    const int32_t left = int32_t(std::floor(x0)) - 1, top = int32_t(std::floor(y0)) - 1;
    return Rect(left, top, int32_t(std::ceil(x1)) + 2 - left, int32_t(std::ceil(y1)) + 2 - top);
}

}  // namespace

// A 64-bit hash of every value given, eight bytes at a time.
class DrawFingerprint::Hash {
public:
    // The operation number goes in first, so two operations with equal arguments still hash
    // differently.
    explicit Hash(int op) { Add(op); }
    // Values only: a pointer would hash an address, which differs from run to run (and from one
    // stack depth to another) while the drawing is the same.
    template <class T>
    Hash& Add(const T& value) {
        static_assert(!std::is_pointer_v<T>, "hash what the pointer points at");
        // Padding bytes have no fixed value and would make equal values hash differently, so types
        // with padding are refused. Floating-point types need their own allowance because 0.0 and
        // -0.0 are equal with different bytes; here those two hash differently, which can at most
        // report a change that is none.
        static_assert((std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>) ||
                          std::is_floating_point_v<T>,
                      "every byte of the value is part of it");
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t at = 0; at < sizeof(T); at += 8) {
            uint64_t word = 0;
            // The last piece may be shorter than eight bytes: a 12-byte value gives a word of 8
            // bytes and one of 4, with the rest of that word left zero.
            std::memcpy(&word, bytes + at, std::min<size_t>(8, sizeof(T) - at));
            Mix(word);
        }
        return *this;
    }
    // A null rectangle still adds a word, so leaving the argument out is told apart from passing
    // an ordinary one.
    Hash& Add(const Rect* r) { return r ? Add(*r) : Add(-1); }
    Hash& Add(const Rect& r) {
        // Going through uint32_t stops a negative coordinate from spreading its sign into the
        // upper half: mX = 1 and mY = -1 pack to 0x00000001FFFFFFFF.
        return Add((uint64_t(uint32_t(r.mX)) << 32) | uint32_t(r.mY))
            .Add((uint64_t(uint32_t(r.mWidth)) << 32) | uint32_t(r.mHeight));
    }
    Hash& Add(const Color* c) {
        return c ? Add((uint64_t(uint32_t(c->mRed)) << 32) | uint32_t(c->mGreen))
                       .Add((uint64_t(uint32_t(c->mBlue)) << 32) | uint32_t(c->mAlpha))
                 : Add(-1);
    }
    Hash& Add(const Source& source) {
        // The image's address is part of the hash on purpose, as its identity, so items are
        // comparable just within one run of the program.
        return Add(source.image).Add((uint64_t(uint32_t(source.width)) << 32) | uint32_t(source.height))
            .Add(source.pixels);
    }
    uint64_t Value() const { return mValue; }

private:
    void Mix(uint64_t word) {
        // Each word is mixed into the result of the previous ones, so the order of Add calls
        // matters. Multiplication carries changes only towards higher bits; the shift that follows
        // brings them back down to the lower ones.
        mValue = (mValue ^ word) * 0x9E3779B97F4A7C15ull;
        mValue ^= mValue >> 32;
    }

    uint64_t mValue = 0xCBF29CE484222325ull;
};

DrawFingerprint::Source DrawFingerprint::Of(const Image* image) {
    // No image gives a Source of zeros, which hashes like any other value.
    if (!image) return {};
    // An image by its identity, its size and its pixels' own identity.
    return {reinterpret_cast<uintptr_t>(image), image->GetWidth(), image->GetHeight(), image->PixelsId()};
}

DrawFingerprint::DrawFingerprint(int32_t width, int32_t height) {
    mWidth = width;
    mHeight = height;
}

void DrawFingerprint::Note(const Rect& area, uint64_t hash, bool clipSensitive) {
    // The caller's hash is wrapped under operation 0, a number the drawing operations below do not
    // use.
    Hash h(0);
    Add(area, h.Add(hash), clipSensitive);
}

bool DrawFingerprint::Shown(const Rect& area, Rect& shown) const {
    // The occluder is tested against the visible part only. On a picture 100 wide and high, an
    // area at (-10, 0) of size 20 by 10 shows as (0, 0, 10, 10), and an occluder containing just
    // that is enough to drop it.
    shown = area.Intersection(Rect(0, 0, mWidth, mHeight));
    return !shown.Empty() && (mOccluder.Empty() || !mOccluder.Contains(shown));
}

void DrawFingerprint::Add(const Rect& area, const Hash& hash, bool clipSensitive) {
    Rect shown;
    if (Shown(area, shown)) AddShown(shown, hash, clipSensitive);
}

void DrawFingerprint::AddShown(const Rect& a, const Hash& hash, bool clipSensitive) {
    Hash h = hash;
    // The visible area joins the hash, so the same call showing a different part of itself counts
    // as a change, and Difference need not compare areas separately.
    h.Add(a);
    if (mGrouping) {
        mGroup.area = mGroup.area.Union(a);
        // Chaining the previous group hash with the new one makes the result depend on the order
        // of the drawings in the group.
        mGroup.hash = (Hash(0).Add(mGroup.hash).Add(h.Value())).Value();
        mGroup.clipSensitive = mGroup.clipSensitive || clipSensitive;
        return;
    }
    mItems.push_back({a, h.Value(), clipSensitive});
}

void DrawFingerprint::OpenGroup() {
    // An open group is finished first so that its drawings are kept as their own item.
    CloseGroup();
    mGrouping = true;
    mGroup = Item{Rect(), 0, false};
}

void DrawFingerprint::CloseGroup() {
    if (!mGrouping) return;
    mGrouping = false;
    // A group in which nothing was visible still has the empty area it began with and leaves no
    // item.
    if (!mGroup.area.Empty()) mItems.push_back(mGroup);
}

bool DrawFingerprint::FillConvexPolygon3D(const int32_t*, int32_t, const Rect*, const Color*, DrawMode,
                                          int32_t, int32_t, bool) {
    // Notes nothing and returns false; polygons enter the list through RecordPolygon.
    return false;
}

void DrawFingerprint::FillRect(const Rect* rect, const Color* color, DrawMode mode) {
    Add(*rect, Hash(1).Add(rect).Add(color).Add(mode), false);
}

void DrawFingerprint::DrawRect(const Rect* rect, const Color* color, DrawMode mode) {
    // The outline reaches one pixel past the rectangle's width and height: a 10 by 5 rectangle
    // touches 11 by 6 pixels.
    Add(Rect(rect->mX, rect->mY, rect->mWidth + 1, rect->mHeight + 1), Hash(2).Add(rect).Add(color).Add(mode),
        false);
}

void DrawFingerprint::ClearRect(const Rect* rect) {
    Add(*rect, Hash(3).Add(rect), false);
}

void DrawFingerprint::DrawLine(double x1, double y1, double x2, double y2, const Color* color,
                               DrawMode mode) {
    // The ends are sorted for the area, since Around takes an unordered box as everywhere, but
    // hashed as given, so a line drawn from its other end is a different item.
    Add(Around(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)),
        Hash(4).Add(x1).Add(y1).Add(x2).Add(y2).Add(color).Add(mode), true);
}

void DrawFingerprint::FillSpans(const Span* spans, int32_t count, const Color* color, DrawMode mode) {
    Hash h(5);
    h.Add(color).Add(mode);
    Rect area;
    for (int32_t i = 0; i < count; ++i) {
        h.Add(spans[i].mX).Add(spans[i].mY).Add(spans[i].mWidth);
        // Each span is one pixel high. With no spans the area stays empty and Add drops the item.
        area = area.Union(Rect(spans[i].mX, spans[i].mY, spans[i].mWidth, 1));
    }
    Add(area, h, false);
}

void DrawFingerprint::BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                                DrawMode mode) {
    Rect shown;
    // Visibility is checked before hashing, which spares the work for pictures that are off the
    // picture or covered.
    if (!Shown(Rect(x, y, src->mWidth, src->mHeight), shown)) return;
    AddShown(shown, Hash(6).Add(Of(source)).Add(x).Add(y).Add(src).Add(color).Add(mode), false);
}

void DrawFingerprint::BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                                     const Color* color, DrawMode mode) {
    // The clip both limits the area and enters the hash, because resampled pixels may change with
    // it even where the visible area is the same.
    Add(Around(x, y, double(x) + src->mWidth, double(y) + src->mHeight).Intersection(*clip),
        Hash(7).Add(Of(source)).Add(x).Add(y).Add(src).Add(clip).Add(color).Add(mode), true);
}

void DrawFingerprint::BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                                       const Color* color, DrawMode mode, double angle, float cx, float cy) {
    // The turned rectangle's box, as the blitters find it.
    const double c = std::cos(angle), s = std::sin(angle), w = src->mWidth, h = src->mHeight;
    // The corners are taken relative to the turning centre (cx, cy), which is added back after the
    // rotation.
    const double corners[4][2] = {{-cx, -cy}, {w - cx, -cy}, {w - cx, h - cy}, {-cx, h - cy}};
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const auto& k : corners) {
        // With y pointing down, a positive angle turns counter-clockwise: for a quarter turn about
        // (0, 0), where c is 0 and s is 1, the corner (4, 0) goes to (0, -4). A 4 by 2 picture
        // then spans x from 0 to 2 and y from -4 to 0.
        const double X = cx + k[0] * c + k[1] * s + x, Y = cy - k[0] * s + k[1] * c + y;
        x0 = std::min(x0, X);
        x1 = std::max(x1, X);
        y0 = std::min(y0, Y);
        y1 = std::max(y1, Y);
    }
    Add(Around(x0, y0, x1, y1).Intersection(*clip),
        Hash(8).Add(Of(source)).Add(x).Add(y).Add(src).Add(clip).Add(color).Add(mode).Add(angle).Add(cx).Add(cy),
        true);
}

void DrawFingerprint::BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                         const Color* color, DrawMode mode, bool quick) {
    Add(dest->Intersection(*clip),
        Hash(9).Add(Of(source)).Add(dest).Add(src).Add(clip).Add(color).Add(mode).Add(quick), true);
}

void DrawFingerprint::BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix,
                                      const Rect* clip, const Color* color, DrawMode mode, const Rect* src,
                                      bool smooth) {
    Hash h(10);
    h.Add(Of(source)).Add(x).Add(y).Add(clip).Add(color).Add(mode).Add(src).Add(smooth);
    for (const auto& row : matrix->m)
        for (float v : row) h.Add(v);
    // The transformed outline is not worked out; the whole clip serves as the area, which may be
    // larger than what is drawn but cannot miss a pixel within the clip.
    Add(*clip, h, true);
}

void DrawFingerprint::BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3],
                                            int32_t count, const Rect* clip, const Color* color,
                                            DrawMode mode, float tx, float ty, bool smooth) {
    Hash h(11);
    h.Add(Of(source)).Add(clip).Add(color).Add(mode).Add(tx).Add(ty).Add(smooth);
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (int32_t t = 0; t < count; ++t)
        for (const TexturedVertex& v : triangles[t]) {
            // The vertices are hashed without the offset, which went in once above, while the box
            // below includes it.
            h.Add(v.mX).Add(v.mY).Add(v.mU).Add(v.mV).Add(v.mColor);
            x0 = std::min(x0, double(v.mX) + tx);
            x1 = std::max(x1, double(v.mX) + tx);
            y0 = std::min(y0, double(v.mY) + ty);
            y1 = std::max(y1, double(v.mY) + ty);
        }
    // Without triangles the box is still inside out, and Around would answer with everywhere; the
    // empty rectangle makes Add drop the item instead.
    Add(count > 0 ? Around(x0, y0, x1, y1).Intersection(*clip) : Rect(), h, true);
}

void DrawFingerprint::BlitImageFlipped(Image* source, int32_t x, int32_t y, const Rect* src,
                                       const Color* color, DrawMode mode) {
    // The arguments match those of BlitImage; the operation number alone keeps a mirrored picture
    // from hashing like a plain one.
    Add(Rect(x, y, src->mWidth, src->mHeight),
        Hash(12).Add(Of(source)).Add(x).Add(y).Add(src).Add(color).Add(mode), false);
}

bool DrawFingerprint::RecordPolygon(const int32_t* points, int32_t count, const Rect* clip, const Color* color,
                                    DrawMode mode, double tx, double ty) {
    // The first point is read before the loop, so count must be at least 1. Points are stored as
    // x, y pairs.
    int32_t x0 = points[0], y0 = points[1], x1 = x0, y1 = y0;
    for (int32_t i = 1; i < count; ++i) {
        x0 = std::min(x0, points[2 * i]);
        x1 = std::max(x1, points[2 * i]);
        y0 = std::min(y0, points[2 * i + 1]);
        y1 = std::max(y1, points[2 * i + 1]);
    }
    Rect shown;
    // A polygon of which nothing shows also returns true: it has been dealt with, though it leaves
    // no item.
    if (!Shown(Around(x0 + tx, y0 + ty, x1 + tx, y1 + ty).Intersection(*clip), shown)) return true;
    // Its spans are the same whatever the clip cuts off them.
    Hash h(14);
    h.Add(count).Add(color).Add(mode).Add(tx).Add(ty);
    for (int32_t i = 0; i < count; ++i)
        h.Add((uint64_t(uint32_t(points[2 * i])) << 32) | uint32_t(points[2 * i + 1]));
    // The clip itself is not hashed, but AddShown adds the visible area, so a clip that changes
    // what shows still changes the item.
    AddShown(shown, h, false);
    return true;
}

void DrawFingerprint::BlitImageStretchedFlipped(Image* source, const Rect* dest, const Rect* src,
                                                const Rect* clip, const Color* color, DrawMode mode,
                                                bool quick) {
    Add(dest->Intersection(*clip),
        Hash(13).Add(Of(source)).Add(dest).Add(src).Add(clip).Add(color).Add(mode).Add(quick), true);
}

bool DrawFingerprint::Difference(const std::vector<Item>& before, const std::vector<Item>& after, Rect& out) {
    out = Rect();
    // The same items at the start and at the end of both lists are matched
    // pair by pair (an item's hash holds its area); what lies between is
    // matched as a whole. A still picture with one small change keeps that
    // part a few items long.
    size_t first = 0, lastBefore = before.size(), lastAfter = after.size();
    while (first < lastBefore && first < lastAfter && before[first].hash == after[first].hash) ++first;
    // Stopping at first keeps the end match from reusing items of the start match. For A, A before
    // and A after, the start takes one A from each, and the second A of the older list is left
    // over as a difference.
    while (lastBefore > first && lastAfter > first && before[lastBefore - 1].hash == after[lastAfter - 1].hash) {
        --lastBefore;
        --lastAfter;
    }
    // Between them, as many items in each: those equal at the same place
    // are kept (they are in the same order in both) and the others differ.
    // Taken when most are kept; otherwise the matching below may keep more.
    if (lastBefore - first == lastAfter - first) {
        Rect changed;
        size_t differing = 0;
        for (size_t i = first; i < lastBefore; ++i)
            if (before[i].hash != after[i].hash) {
                ++differing;
                changed = changed.Union(before[i].area).Union(after[i].area);
            }
        // With 4 items between, up to 2 may differ; with 1, that one may. Identical lists also end
        // here, with nothing between them and an empty result.
        if (2 * differing <= lastBefore - first + 1) {
            out = changed;
            return true;
        }
    }
    // The items both lists have (sorted hashes, as often as the list with
    // fewer holds each), taken in each list's order: the same order, or
    // anything may have moved in front of anything.
    auto hashes = [first](const std::vector<Item>& items, size_t last) {
        std::vector<uint64_t> sorted;
        sorted.reserve(last - first);
        for (size_t i = first; i < last; ++i) sorted.push_back(items[i].hash);
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    };
    const std::vector<uint64_t> sortedBefore = hashes(before, lastBefore), sortedAfter = hashes(after, lastAfter);
    std::vector<uint64_t> common;
    // Repeated hashes are kept as often as the list with fewer has them: A, A, B and A, B, B share
    // A, B.
    std::set_intersection(sortedBefore.begin(), sortedBefore.end(), sortedAfter.begin(), sortedAfter.end(),
                          std::back_inserter(common));
    auto walk = [&](const std::vector<Item>& items, size_t last, std::vector<uint64_t>& kept) {
        // taken[p]: how many of the common hashes equal to common[p] (p the first of them) are used.
        std::vector<uint32_t> taken(common.size(), 0);
        for (size_t i = first; i < last; ++i) {
            const uint64_t hash = items[i].hash;
            const size_t p = size_t(std::lower_bound(common.begin(), common.end(), hash) - common.begin());
            const size_t next = p < taken.size() ? p + taken[p] : p;
            // With common holding 5, 5, 9, the first two items hashing to 5 use places 0 and 1. A
            // third looks at place 2, finds 9, and is counted as a difference.
            if (next < common.size() && common[next] == hash) {
                ++taken[p];
                kept.push_back(hash);
            } else {
                out = out.Union(items[i].area);
            }
        }
    };
    std::vector<uint64_t> keptBefore, keptAfter;
    walk(before, lastBefore, keptBefore);
    walk(after, lastAfter, keptAfter);
    // X, Y before and Y, X after share both items, so out stays empty although the overlap may
    // look different. The kept sequences differ and the result is false; out must then not be used
    // as the bounds of the change.
    return keptBefore == keptAfter;
}

Rect DrawFingerprint::Bounds(const std::vector<Item>& items, bool clipSensitiveOnly) {
    Rect bounds;
    for (const Item& item : items)
        if (item.clipSensitive || !clipSensitiveOnly) bounds = bounds.Union(item.area);
    // An empty list, or one without clip-sensitive items when only those are asked for, gives the
    // empty rectangle.
    return bounds;
}

bool DrawFingerprint::CoverClipSensitive(Rect& area, const std::vector<Item>& items) {
    bool grew = false;
    // Growing can make the area reach an item already passed, so the list is walked until a pass
    // changes nothing. Take an area spanning x 0 to 10 and, in the same rows, items spanning 15 to
    // 25 and then 5 to 17: the first pass grows it to 17, the second reaches the first item and
    // grows it to 25, and the third ends the loop.
    for (bool again = true; again;) {
        again = false;
        // Items already contained are skipped, which is what lets the loop end; items that only
        // touch the edge do not meet the area and leave it as it is.
        for (const Item& item : items)
            if (item.clipSensitive && Meet(item.area, area) && !area.Contains(item.area)) {
                area = area.Union(item.area);
                again = grew = true;
            }
    }
    return grew;
}

}  // namespace Tovi
