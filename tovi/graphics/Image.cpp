/*
 * Supplies the base picture's copying, its default drawing operations and the arithmetic of its
 * cell grid. Outlines and spans are broken into rectangles and handed to the virtual FillRect, so
 * a derived picture that overrides only FillRect gets both. Cell sizes are worked out from the
 * size, rows and columns on each call, so a change to those fields takes effect at once.
 */
#include "tovi/graphics/Image.h"

namespace Tovi {

// The copy owns a separate timing object. mDrawn and mFileName are not carried over and start at
// their defaults.
Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mRows(other.mRows), mColumns(other.mColumns) {
    if (other.mCellTiming) mCellTiming = std::make_unique<CellTiming>(*other.mCellTiming);
}

Image::~Image() = default;

bool IsDrawSurface3D(const Image* image) {
    return image && image->Is3DDrawSurface();
}

bool Image::FillConvexPolygon3D(const int32_t*, int32_t, const Rect*, const Color*, DrawMode, int32_t,
                                int32_t, bool) {
    return false;
}

bool Image::RecordPolygon(const int32_t*, int32_t, const Rect*, const Color*, DrawMode, double, double) {
    return false;
}

void Image::FillRect(const Rect*, const Color*, DrawMode) {}

void Image::DrawRect(const Rect* rect, const Color* color, DrawMode mode) {
    const Rect& r = *rect;
    // The outline covers mWidth + 1 by mHeight + 1 pixels. For (10, 20, 4, 3) the rows are y 20
    // and 23 over x 10 to 14, and the sides fill only y 21 and 22, so a translucent colour does
    // not blend twice at the corners.
    Rect top(r.mX, r.mY, r.mWidth + 1, 1);
    Rect bottom(r.mX, r.mY + r.mHeight, r.mWidth + 1, 1);
    Rect left(r.mX, r.mY + 1, 1, r.mHeight - 1);
    Rect right(r.mX + r.mWidth, r.mY + 1, 1, r.mHeight - 1);
    FillRect(&top, color, mode);
    FillRect(&bottom, color, mode);
    FillRect(&left, color, mode);
    FillRect(&right, color, mode);
}

void Image::ClearRect(const Rect*) {}

void Image::DrawLine(double, double, double, double, const Color*, DrawMode) {}

void Image::FillSpans(const Span* spans, int32_t count, const Color* color, DrawMode mode) {
    for (int32_t i = 0; i < count; ++i) {
        Rect r(spans[i].mX, spans[i].mY, spans[i].mWidth, 1);
        FillRect(&r, color, mode);
    }
}

void Image::BlitImage(Image*, int32_t, int32_t, const Rect*, const Color*, DrawMode) {}
void Image::BlitImageFloat(Image*, float, float, const Rect*, const Rect*, const Color*, DrawMode) {}
void Image::BlitImageRotated(Image*, float, float, const Rect*, const Rect*, const Color*, DrawMode, double,
                             float, float) {}
void Image::BlitImageStretched(Image*, const Rect*, const Rect*, const Rect*, const Color*, DrawMode, bool) {}
void Image::BlitImageMatrix(Image*, float, float, const Matrix3x3*, const Rect*, const Color*, DrawMode,
                            const Rect*, bool) {}
void Image::BlitTexturedTriangles(Image*, const TexturedVertex (*)[3], int32_t, const Rect*, const Color*,
                                  DrawMode, float, float, bool) {}
void Image::BlitImageFlipped(Image*, int32_t, int32_t, const Rect*, const Color*, DrawMode) {}
void Image::BlitImageStretchedFlipped(Image*, const Rect*, const Rect*, const Rect*, const Color*, DrawMode,
                                      bool) {}

// The division drops the remainder: 100 pixels in 3 columns give cells of 33, and the last pixel
// column belongs to no cell.
int32_t Image::GetCellWidth() const {
    return mColumns > 0 ? mWidth / mColumns : 0;
}
int32_t Image::GetCellHeight() const {
    return mRows > 0 ? mHeight / mRows : 0;
}

Rect Image::GetCellRect(int32_t cell) const {
    // Cells count row by row. With 128 by 64 pixels, 4 columns and 2 rows, cell 5 is column 1 of
    // row 1, at (32, 32). The fallback to 1 avoids a division by zero.
    int32_t columns = mColumns > 0 ? mColumns : 1;
    int32_t cw = GetCellWidth();
    int32_t ch = GetCellHeight();
    return Rect(cw * (cell % columns), ch * (cell / columns), cw, ch);
}

Rect Image::GetCellRectAt(int32_t column, int32_t row) const {
    int32_t cw = GetCellWidth();
    int32_t ch = GetCellHeight();
    return Rect(column * cw, row * ch, cw, ch);
}

int32_t Image::GetAnimCellForTime(int32_t time) const {
    return mCellTiming ? mCellTiming->GetCellForTime(time) : 0;
}

void Image::CopyCellLayout(const Image& other) {
    mRows = other.mRows;
    mColumns = other.mColumns;
    // An image without timing clears the timing held here.
    mCellTiming = other.mCellTiming ? std::make_unique<CellTiming>(*other.mCellTiming) : nullptr;
}

}  // namespace Tovi
