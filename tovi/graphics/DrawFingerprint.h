#pragma once

#include <cstdint>
#include <vector>

#include "tovi/graphics/Image.h"

namespace Tovi {

// A picture that keeps no pixels: each drawing operation on it is noted as
// one item, the area it may change (within its clip) and a hash of everything
// that decides those pixels (the operation, its arguments, the source image
// and how often that image has changed). Painting a widget into one gives the
// list of what it draws; two lists tell where two paintings differ.
class DrawFingerprint : public Image {
public:
    struct Item {
        Rect area;
        uint64_t hash;
        // The pixels an operation gives depend on its clip (resampled and
        // rotated pictures, lines): such an item is repainted whole or not at all.
        bool clipSensitive;
    };

    DrawFingerprint(int32_t width, int32_t height);

    const std::vector<Item>& Items() const { return mItems; }
    std::vector<Item> TakeItems() { return std::move(mItems); }
    // Records into items (emptied first), keeping its room.
    void RecordInto(std::vector<Item>&& items) {
        mItems = std::move(items);
        mItems.clear();
        mGrouping = false;
    }
    // Room for as many items as a painting is expected to give.
    void Reserve(size_t count) { mItems.reserve(count); }
    // What is drawn wholly inside the rectangle is covered later by opaque pixels: it gives no
    // item (empty: nothing is covered).
    void SetOccluder(const Rect& occluder) { mOccluder = occluder; }
    // For drawing that writes pixels without the operations below (system fonts).
    void Note(const Rect& area, uint64_t hash, bool clipSensitive);
    // While a group is open the drawings make one item: the bounds of their areas, a hash of
    // theirs in order, clip-sensitive when any of them is (a text's glyphs, drawn one by one, are
    // compared as one). Groups do not nest: opening one ends the last.
    void OpenGroup();
    void CloseGroup();

    // The bounds of what differs between two lists (empty when nothing does):
    // the items of either list that the other lacks. False when the items both
    // have are drawn in another order, so that anything may differ.
    static bool Difference(const std::vector<Item>& before, const std::vector<Item>& after, Rect& out);
    // The bounds of the items' areas (of the clip-sensitive ones only when asked).
    static Rect Bounds(const std::vector<Item>& items, bool clipSensitiveOnly);
    // Grows area until each clip-sensitive item of the list lies inside it or
    // outside it; true when it grew.
    static bool CoverClipSensitive(Rect& area, const std::vector<Item>& items);

    bool FillConvexPolygon3D(const int32_t* points, int32_t count, const Rect* clip, const Color* color,
                             DrawMode mode, int32_t tx, int32_t ty, bool convex) override;
    void FillRect(const Rect* rect, const Color* color, DrawMode mode) override;
    void DrawRect(const Rect* rect, const Color* color, DrawMode mode) override;
    void ClearRect(const Rect* rect) override;
    void DrawLine(double x1, double y1, double x2, double y2, const Color* color, DrawMode mode) override;
    void FillSpans(const Span* spans, int32_t count, const Color* color, DrawMode mode) override;
    void BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                   DrawMode mode) override;
    void BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                        const Color* color, DrawMode mode) override;
    void BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                          const Color* color, DrawMode mode, double angle, float cx, float cy) override;
    void BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                            const Color* color, DrawMode mode, bool quick) override;
    void BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix, const Rect* clip,
                         const Color* color, DrawMode mode, const Rect* src, bool smooth) override;
    void BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3], int32_t count,
                               const Rect* clip, const Color* color, DrawMode mode, float tx, float ty,
                               bool smooth) override;
    void BlitImageFlipped(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                          DrawMode mode) override;
    void BlitImageStretchedFlipped(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                   const Color* color, DrawMode mode, bool quick) override;
    bool RecordPolygon(const int32_t* points, int32_t count, const Rect* clip, const Color* color,
                       DrawMode mode, double tx, double ty) override;
    DrawFingerprint* AsFingerprint() override { return this; }

private:
    class Hash;
    struct Source {
        uintptr_t image = 0;
        int32_t width = 0, height = 0;
        uint64_t pixels = 0;
    };
    static Source Of(const Image* image);
    void Add(const Rect& area, const Hash& hash, bool clipSensitive);
    // The part of the area on the picture; false when none of it shows (off the picture or
    // under the occluder).
    bool Shown(const Rect& area, Rect& shown) const;
    // Adds an area Shown gave.
    void AddShown(const Rect& shown, const Hash& hash, bool clipSensitive);

    std::vector<Item> mItems;
    bool mGrouping = false;
    Rect mOccluder;
    Item mGroup{};
};

}  // namespace Tovi
