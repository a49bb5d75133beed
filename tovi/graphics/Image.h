#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tovi/graphics/CellTiming.h"
#include "tovi/graphics/Color.h"
#include "tovi/graphics/DrawMode.h"
#include "tovi/graphics/Matrix3x3.h"
#include "tovi/graphics/Rect.h"
#include "tovi/graphics/TexturedVertex.h"

namespace Tovi {

class Image;
class DrawFingerprint;

// True when the image is the display's 3D drawing surface. Only the 3D
// display makes such a surface; until one exists no image is one.
bool IsDrawSurface3D(const Image* image);

// One span of FillSpans: a run of width pixels starting at (x, y).
struct Span {
    int32_t mY;
    int32_t mX;
    int32_t mWidth;
};

// The abstract base of every picture that can be drawn or drawn into: a size,
// a file name, a grid of equal cells and an optional timing of the cells.
// The virtual drawing operations are called by the drawing context on its
// destination; the base versions draw nothing except DrawRect and FillSpans,
// which are built from FillRect. The order of the virtual operations is the
// order of the whole image family: Image, then MemoryImage, then the surface image.
class Image {
public:
    Image() = default;
    Image(const Image& other);
    Image& operator=(const Image&) = delete;
    virtual ~Image();

    // The display draws this image through its 3D device; no image but the
    // display's own is drawn so.
    virtual bool Is3DDrawSurface() const { return false; }

    // Returns false: only the 3D drawing surface fills polygons itself.
    virtual bool FillConvexPolygon3D(const int32_t* points, int32_t count, const Rect* clip,
                                     const Color* color, DrawMode mode, int32_t tx, int32_t ty, bool convex);
    virtual void FillRect(const Rect* rect, const Color* color, DrawMode mode);
    virtual void DrawRect(const Rect* rect, const Color* color, DrawMode mode);
    virtual void ClearRect(const Rect* rect);
    virtual void DrawLine(double x1, double y1, double x2, double y2, const Color* color, DrawMode mode);
    virtual void FillSpans(const Span* spans, int32_t count, const Color* color, DrawMode mode);
    virtual void BlitImage(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                           DrawMode mode);
    virtual void BlitImageFloat(Image* source, float x, float y, const Rect* src, const Rect* clip,
                                const Color* color, DrawMode mode);
    virtual void BlitImageRotated(Image* source, float x, float y, const Rect* src, const Rect* clip,
                                  const Color* color, DrawMode mode, double angle, float cx, float cy);
    virtual void BlitImageStretched(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                    const Color* color, DrawMode mode, bool quick);
    virtual void BlitImageMatrix(Image* source, float x, float y, const Matrix3x3* matrix, const Rect* clip,
                                 const Color* color, DrawMode mode, const Rect* src, bool smooth);
    virtual void BlitTexturedTriangles(Image* source, const TexturedVertex (*triangles)[3], int32_t count,
                                       const Rect* clip, const Color* color, DrawMode mode, float tx,
                                       float ty, bool smooth);
    virtual void BlitImageFlipped(Image* source, int32_t x, int32_t y, const Rect* src, const Color* color,
                                  DrawMode mode);
    virtual void BlitImageStretchedFlipped(Image* source, const Rect* dest, const Rect* src, const Rect* clip,
                                           const Color* color, DrawMode mode, bool quick);
    // A picture that records drawing calls instead of pixels takes a polygon
    // whole (its corners, moved by tx, ty, filled within clip) and returns
    // true; the others return false and get the polygon's spans.
    virtual bool RecordPolygon(const int32_t* points, int32_t count, const Rect* clip, const Color* color,
                               DrawMode mode, double tx, double ty);
    // The picture that records drawing calls is itself here; the others are null.
    virtual DrawFingerprint* AsFingerprint() { return nullptr; }
    // An identity of the pixels, new whenever they change; 0 for a picture that keeps no such count.
    virtual uint64_t PixelsId() const { return 0; }

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    int32_t GetCellWidth() const;
    int32_t GetCellHeight() const;
    // No range check: a cell past the grid lies outside the image.
    Rect GetCellRect(int32_t cell) const;
    Rect GetCellRectAt(int32_t column, int32_t row) const;
    int32_t GetAnimCellForTime(int32_t time) const;
    // Takes rows, columns and a deep copy of the timing of the other image.
    void CopyCellLayout(const Image& other);

    uint8_t mDrawn = 0;
    std::string mFileName;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mRows = 1;
    int32_t mColumns = 1;
    std::unique_ptr<CellTiming> mCellTiming;
};

}  // namespace Tovi
