/*
 * Turns drawing requests made in a context's own coordinates into operations on a destination
 * image. A request adds the translation, is cut to the clip rectangle here or hands that rectangle
 * on, and ends in a call on mDestImage, or on the font for text. Whole-image forms build a full
 * source rectangle for the region forms, and transforms choose between the plain, mirrored,
 * stretched, rotated and matrix forms. The state is copied by value, so a copy can be altered and
 * dropped without touching its origin, while destination and font stay shared.
 */
#include "tovi/graphics/Graphics.h"

#include <algorithm>
#include <cmath>

#include "tovi/core/AllocationTracker.h"
#include "tovi/graphics/Font.h"

namespace Tovi {

namespace {

Image& EmptyImage() {
    static Image empty;
    return empty;
}

const Color& White() {
    static const Color white = Color::ColorRGBA(255, 255, 255, 255);
    return white;
}

// Cuts toward zero rather than down: 1.5 gives 1 and -1.5 gives -1. The value must fit an int32_t,
// or the conversion is undefined.
int32_t Trunc(float v) {
    return static_cast<int32_t>(v);
}

bool Inside(const Rect& r, const Rect& clip) {
    return r.mX >= clip.mX && r.mY >= clip.mY && int64_t{r.mX} + r.mWidth <= int64_t{clip.mX} + clip.mWidth &&
           int64_t{r.mY} + r.mHeight <= int64_t{clip.mY} + clip.mHeight;
}

}  // namespace

Graphics::Graphics(Image* destination) {
    mDestImage = destination ? destination : &EmptyImage();
    mIs3D = destination ? (IsDrawSurface3D(destination) ? 1 : 0) : 0;
    mClipRect = Rect(0, 0, mDestImage->GetWidth(), mDestImage->GetHeight());
}

// Copies the drawing state but not mStateStack: the copy starts with no saved states, so
// RestoreState on it cannot reach back to states saved on the original.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

Graphics* Graphics::Clone() const {
    return TOVI_NEW Graphics(*this);
}

void Graphics::SaveState() {
    mStateStack.push_back(static_cast<const GraphicsState&>(*this));
}

void Graphics::RestoreState() {
    if (mStateStack.empty()) return;
    CopyState(mStateStack.back());
    mStateStack.pop_back();
}

void Graphics::Translate(int32_t dx, int32_t dy) {
    mTransX += static_cast<float>(dx);
    mTransY += static_cast<float>(dy);
}

// The new clip is the overlap of the old one and the translated rectangle, so it never grows; to
// widen it, restore a saved state. With a translation of 10, x = 5 and w = 20 against a clip from
// 0 to 100 leave 15 to 35.
void Graphics::NarrowClip(int32_t x, int32_t y, int32_t w, int32_t h) {
    mClipRect = mClipRect.Intersection(Rect(Trunc(x + mTransX), Trunc(y + mTransY), w, h));
}

// With tinting off, mColor has no say in image drawing, its alpha included.
const Color& Graphics::ColorOrWhite() const {
    return mTintImages ? mColor : White();
}

// The image must not be null; callers test that first. An empty rectangle passes, and 64-bit sums
// keep a huge size from wrapping round into range.
bool Graphics::SourceInside(const Image* image, const Rect& s) {
    return s.mX >= 0 && s.mY >= 0 && s.mWidth >= 0 && s.mHeight >= 0 &&
           int64_t{s.mX} + s.mWidth <= image->GetWidth() && int64_t{s.mY} + s.mHeight <= image->GetHeight();
}

void Graphics::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (mColor.mAlpha == 0) return;
    Rect r = Rect(Trunc(x + mTransX), Trunc(y + mTransY), w, h).Intersection(mClipRect);
    mDestImage->FillRect(&r, &mColor, mDrawMode);
}

// The outline covers w + 1 by h + 1 pixels: w = 10 and h = 5 touch columns x to x + 10 and rows y
// to y + 5.
void Graphics::DrawRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (mColor.mAlpha == 0) return;
    int32_t X = Trunc(x + mTransX), Y = Trunc(y + mTransY);
    if (Inside(Rect(X, Y, w + 1, h + 1), mClipRect)) {
        Rect r(X, Y, w, h);
        mDestImage->DrawRect(&r, &mColor, mDrawMode);
        return;
    }
    // FillRect clips each strip and adds the translation itself, hence the untranslated x and y.
    // The sides leave out the top and bottom rows so that no corner is painted twice, which would
    // show with a translucent colour.
    FillRect(x, y, w + 1, 1);
    FillRect(x, y + h, w + 1, 1);
    FillRect(x, y + 1, 1, h - 1);
    FillRect(x + w, y + 1, 1, h - 1);
}

// Clips in doubles, first against left and right, then against top and bottom, moving an outside
// end along the slope to the first or last column or row.
void Graphics::DrawLine(double x1, double y1, double x2, double y2) {
    double X1 = x1 + mTransX, Y1 = y1 + mTransY, X2 = x2 + mTransX, Y2 = y2 + mTransY;
    const Rect& c = mClipRect;
    // With the ends ordered by x, only X1 needs the left test and only X2 the right one. A
    // vertical line never reaches the divisions by X2 - X1: if one end is outside, so is the
    // other.
    if (X1 > X2) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    if (X1 < c.mX) {
        if (X2 < c.mX) return;
        Y1 = Y1 + (Y2 - Y1) / (X2 - X1) * (c.mX - X1);
        X1 = c.mX;
    }
    double R = static_cast<double>(c.mX) + c.mWidth;
    if (X2 >= R) {
        if (X1 >= R) return;
        Y2 = Y2 + (Y2 - Y1) / (X2 - X1) * (R - 1 - X2);
        X2 = R - 1;
    }
    if (Y1 > Y2) {
        std::swap(X1, X2);
        std::swap(Y1, Y2);
    }
    if (Y1 < c.mY) {
        if (Y2 < c.mY) return;
        X1 = X1 + (X2 - X1) / (Y2 - Y1) * (c.mY - Y1);
        Y1 = c.mY;
    }
    double B = static_cast<double>(c.mY) + c.mHeight;
    if (Y2 >= B) {
        if (Y1 >= B) return;
        X2 = X2 + (X2 - X1) / (Y2 - Y1) * (B - 1 - Y2);
        Y2 = B - 1;
    }
    mDestImage->DrawLine(X1, Y1, X2, Y2, &mColor, mDrawMode);
}

// Answers true whenever in doubt, since false lets the caller skip the drawing altogether.
bool Graphics::Reaches(float x0, float y0, float x1, float y1) const {
    // A 3D device may transform what it draws, and a scale moves images: nothing is known then.
    if (mIs3D || mScaleX != 1 || mScaleY != 1) return true;
    const double left = double(x0) + mTransX, top = double(y0) + mTransY, right = double(x1) + mTransX,
                 bottom = double(y1) + mTransY;
    // Written as a negated test so that a NaN also answers true. The 1e8 bound keeps the
    // conversions to int32_t and the margins below in range.
    if (!(left <= right && top <= bottom) ||
        !(std::fabs(left) < 1e8 && std::fabs(right) < 1e8 && std::fabs(top) < 1e8 && std::fabs(bottom) < 1e8))
        return true;
    // Two pixels more on each side than the box, for any rounding.
    const int32_t l = int32_t(std::floor(left)) - 2, t = int32_t(std::floor(top)) - 2;
    const Rect box(l, t, int32_t(std::ceil(right)) + 3 - l, int32_t(std::ceil(bottom)) + 3 - t);
    if (box.Intersection(mClipRect).Empty()) return false;
    return mOccluder.Empty() || !mOccluder.Contains(box);
}

// Fills by scan line and the even-odd rule: a pixel is filled when its centre lies between a pair
// of crossed edges. The destination may take the whole job first, through FillConvexPolygon3D or
// RecordPolygon; a true result from either ends the call.
void Graphics::FillPolygon(const int32_t* points, int32_t count, bool convex) {
    if (convex && mDestImage->FillConvexPolygon3D(points, count, &mClipRect, &mColor, mDrawMode,
                                                  Trunc(mTransX), Trunc(mTransY), convex))
        return;
    if (count < 1) return;
    auto px = [&](int32_t i) { return static_cast<double>(points[2 * i]); };
    auto py = [&](int32_t i) { return static_cast<double>(points[2 * i + 1]); };
    // The fill lies within its corners' box.
    double top = py(0), bottom = py(0), left = px(0), right = px(0);
    for (int32_t i = 1; i < count; ++i) {
        top = std::min(top, py(i));
        bottom = std::max(bottom, py(i));
        left = std::min(left, px(i));
        right = std::max(right, px(i));
    }
    if (!Reaches(float(left), float(top), float(right), float(bottom))) return;
    const double tx = mTransX, ty = mTransY;
    if (mDestImage->RecordPolygon(points, count, &mClipRect, &mColor, mDrawMode, tx, ty)) return;
    // No row or no column within the clip: nothing to fill (the edges' x
    // stay between the corners' least and greatest; half a pixel more is
    // left for the rounding of their steps).
    if (std::max(mClipRect.mY, static_cast<int32_t>(std::ceil(top + ty - 0.5))) >
        std::min(mClipRect.mY + mClipRect.mHeight - 1, static_cast<int32_t>(std::floor(bottom + ty - 0.5))))
        return;
    if (right + tx < mClipRect.mX - 0.5 || left + tx > mClipRect.mX + mClipRect.mWidth + 0.5) return;
    // The working lists keep their room from one polygon to the next.
    thread_local std::vector<int32_t> order;
    order.resize(size_t(count));
    for (int32_t i = 0; i < count; ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return py(a) < py(b); });
    // Rows count by their centres: a polygon from y = 2 to y = 5 fills rows 2 to 4, whose centres
    // are 2.5 to 4.5.
    int32_t y0 = std::max(mClipRect.mY, static_cast<int32_t>(std::ceil(py(order.front()) + ty - 0.5)));
    int32_t y1 = std::min(mClipRect.mY + mClipRect.mHeight - 1,
                          static_cast<int32_t>(std::floor(py(order.back()) + ty - 0.5)));
    // Edge k joins point k to the next one, the last wrapping to point 0. x is the crossing at the
    // centre of the current row, and dx the step to the next row.
    struct Edge {
        int32_t k;
        double x, dx;
    };
    thread_local std::vector<Edge> active;
    thread_local std::vector<Span> spans;
    active.clear();
    spans.clear();
    int32_t next = 0;
    for (int32_t y = y0; y <= y1; ++y) {
        // Takes in the points at or above this row's centre. On the first row that includes those
        // above the clip, whose edges then enter the list already partway down.
        while (next < count && py(order[next]) + ty <= y + 0.5) {
            int32_t i = order[next++];
            int32_t edges[2][2] = {{(i - 1 + count) % count, (i - 1 + count) % count}, {i, (i + 1) % count}};
            for (auto& e : edges) {
                int32_t k = e[0], other = e[1];
                double oy = py(other) + ty;
                auto it = std::find_if(active.begin(), active.end(), [k](const Edge& a) { return a.k == k; });
                // A far end at or above the previous row's centre means that the edge is finished
                // and leaves the list; one below this centre starts it. One in between crosses no
                // centre and is left out. A horizontal edge is thus never added, so py(r) - py(q)
                // below is not 0.
                if (oy <= y - 0.5) {
                    if (it != active.end()) active.erase(it);
                } else if (oy > y + 0.5 && it == active.end()) {
                    int32_t a = k, b = (k + 1) % count;
                    int32_t q = py(a) < py(b) ? a : b, r = q == a ? b : a;
                    double dx = (px(r) - px(q)) / (py(r) - py(q));
                    // Taking x at the row's centre also suits an edge cut by the clip: from (0, 0)
                    // to (10, 5), dx is 2, and a scan beginning at row 3 gets x = 7.
                    active.push_back(Edge{k, dx * (y + 0.5 - py(q) - ty) + tx + px(q), dx});
                }
            }
        }
        // By x, equal ones kept in their order (a stable sort; the list is short and mostly in
        // order already, and an insertion sort asks for no memory).
        for (size_t i = 1; i < active.size(); ++i) {
            const Edge moved = active[i];
            size_t j = i;
            for (; j > 0 && moved.x < active[j - 1].x; --j) active[j] = active[j - 1];
            active[j] = moved;
        }
        for (size_t e = 0; e + 1 < active.size(); e += 2) {
            // Crossings at 1.0 and 4.0 give columns 1 to 3; a neighbour starting at 4.0 begins at
            // column 4, so the two neither overlap nor leave a gap.
            int32_t xl = std::max(mClipRect.mX, static_cast<int32_t>(std::ceil(active[e].x - 0.5)));
            int32_t xr = std::min(mClipRect.mX + mClipRect.mWidth - 1,
                                  static_cast<int32_t>(std::floor(active[e + 1].x - 0.5)));
            if (xr >= xl && static_cast<int32_t>(spans.size()) < MAX_POLYGON_SPANS)
                spans.push_back(Span{y, xl, xr - xl + 1});
        }
        for (Edge& e : active) e.x += e.dx;
    }
    // The spans live in a list that the next polygon on this thread reuses, so the pointer holds
    // only until then.
    mDestImage->FillSpans(spans.data(), static_cast<int32_t>(spans.size()), &mColor, mDrawMode);
}

void Graphics::DrawText(const std::string& text, int32_t x, int32_t y) {
    if (!mFont) return;
    mFont->RenderText(this, x, y, text, mColor, mClipRect);
}

void Graphics::DrawImage(Image* image, int32_t x, int32_t y) {
    if (!image) return;
    if (mScaleX != 1 || mScaleY != 1) {
        DrawImageRegion(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()));
        return;
    }
    int32_t X = Trunc(x + mTransX), Y = Trunc(y + mTransY);
    Rect r = Rect(X, Y, image->GetWidth(), image->GetHeight()).Intersection(mClipRect);
    if (r.mWidth < 1 || r.mHeight < 1) return;
    // What the clip cuts off the left or top is skipped in the source: at X = -5 with the clip at
    // 0, reading starts at column 5.
    Rect source(r.mX - X, r.mY - Y, r.mWidth, r.mHeight);
    mDestImage->BlitImage(image, r.mX, r.mY, &source, &ColorOrWhite(), mDrawMode);
}

void Graphics::DrawImageRegion(Image* image, int32_t x, int32_t y, const Rect& source) {
    if (!image || !SourceInside(image, source)) return;
    int32_t X = Trunc(x + mTransX), Y = Trunc(y + mTransY);
    if (mScaleX != 1 || mScaleY != 1) {
        // The scale origin is in destination coordinates, as X is already translated. With origin
        // 10 and scale 2, X = 30 goes to 50 and a width of 16 to 32. The clip is passed along,
        // because cutting dest here would change the stretch ratio.
        Rect dest(Trunc((X - mScaleOrigX) * mScaleX + mScaleOrigX),
                  Trunc((Y - mScaleOrigY) * mScaleY + mScaleOrigY), Trunc(source.mWidth * mScaleX),
                  Trunc(source.mHeight * mScaleY));
        mDestImage->BlitImageStretched(image, &dest, &source, &mClipRect, &ColorOrWhite(), mDrawMode,
                                       mQuickStretch != 0);
        return;
    }
    Rect r = Rect(X, Y, source.mWidth, source.mHeight).Intersection(mClipRect);
    if (r.mWidth < 1 || r.mHeight < 1) return;
    Rect s(source.mX + r.mX - X, source.mY + r.mY - Y, r.mWidth, r.mHeight);
    mDestImage->BlitImage(image, r.mX, r.mY, &s, &ColorOrWhite(), mDrawMode);
}

void Graphics::DrawImageFlipped(Image* image, int32_t x, int32_t y, bool mirror) {
    if (!image) return;
    DrawImageRegionFlipped(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()), mirror);
}

void Graphics::DrawImageRegionFlipped(Image* image, int32_t x, int32_t y, const Rect& source, bool mirror) {
    if (!mirror) {
        DrawImageRegion(image, x, y, source);
        return;
    }
    if (!image || !SourceInside(image, source)) return;
    int32_t X = Trunc(x + mTransX), Y = Trunc(y + mTransY);
    Rect r = Rect(X, Y, source.mWidth, source.mHeight).Intersection(mClipRect);
    if (r.mWidth < 1 || r.mHeight < 1) return;
    // Mirrored, the left of the destination shows the right of the source, so a cut on one side is
    // taken from the other. A source 10 wide at X = -3 with the clip at 0 keeps its columns 0 to
    // 6.
    Rect s(source.mX + source.mWidth + X - r.mX - r.mWidth, source.mY + r.mY - Y, r.mWidth, r.mHeight);
    mDestImage->BlitImageFlipped(image, r.mX, r.mY, &s, &ColorOrWhite(), mDrawMode);
}

void Graphics::DrawImageStretched(Image* image, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!image) return;
    Rect dest(Trunc(x + mTransX), Trunc(y + mTransY), w, h);
    Rect source(0, 0, image->GetWidth(), image->GetHeight());
    mDestImage->BlitImageStretched(image, &dest, &source, &mClipRect, &ColorOrWhite(), mDrawMode,
                                   mQuickStretch != 0);
}

void Graphics::DrawImageRegionStretched(Image* image, const Rect& dest, const Rect& source) {
    if (!image || !SourceInside(image, source)) return;
    Rect d(Trunc(dest.mX + mTransX), Trunc(dest.mY + mTransY), dest.mWidth, dest.mHeight);
    mDestImage->BlitImageStretched(image, &d, &source, &mClipRect, &ColorOrWhite(), mDrawMode,
                                   mQuickStretch != 0);
}

void Graphics::DrawImageRegionStretchedFlipped(Image* image, const Rect& dest, const Rect& source,
                                               bool mirror) {
    if (!mirror) {
        DrawImageRegionStretched(image, dest, source);
        return;
    }
    if (!image || !SourceInside(image, source)) return;
    Rect d(Trunc(dest.mX + mTransX), Trunc(dest.mY + mTransY), dest.mWidth, dest.mHeight);
    mDestImage->BlitImageStretchedFlipped(image, &d, &source, &mClipRect, &ColorOrWhite(), mDrawMode,
                                          mQuickStretch != 0);
}

void Graphics::DrawImageFloat(Image* image, float x, float y) {
    if (!image) return;
    DrawImageRegionFloat(image, x, y, Rect(0, 0, image->GetWidth(), image->GetHeight()));
}

void Graphics::DrawImageRegionFloat(Image* image, float x, float y, const Rect& source) {
    if (!image || !SourceInside(image, source)) return;
    // The fraction of the position is kept, so the clip is left to the destination instead of
    // being cut in whole pixels here.
    mDestImage->BlitImageFloat(image, x + mTransX, y + mTransY, &source, &mClipRect, &ColorOrWhite(),
                               mDrawMode);
}

void Graphics::DrawImageRotatedFloat(Image* image, float x, float y, double angle, float cx, float cy,
                                     const Rect* source) {
    if (!image) return;
    Rect s = source ? *source : Rect(0, 0, image->GetWidth(), image->GetHeight());
    if (!SourceInside(image, s)) return;
    mDestImage->BlitImageRotated(image, x + mTransX, y + mTransY, &s, &mClipRect, &ColorOrWhite(), mDrawMode,
                                 angle, cx, cy);
}

void Graphics::DrawImageRotatedCenteredFloat(Image* image, float x, float y, double angle,
                                             const Rect* source) {
    if (!image) return;
    float cx = source ? source->mWidth * 0.5f : image->GetWidth() * 0.5f;
    float cy = source ? source->mHeight * 0.5f : image->GetHeight() * 0.5f;
    DrawImageRotatedFloat(image, x, y, angle, cx, cy, source);
}

void Graphics::DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, int32_t cx, int32_t cy,
                                const Rect* source) {
    DrawImageRotatedFloat(image, static_cast<float>(x), static_cast<float>(y), angle, static_cast<float>(cx),
                          static_cast<float>(cy), source);
}

void Graphics::DrawImageMatrix(Image* image, const Matrix3x3& matrix, const Rect& source, float x, float y) {
    if (!image || !SourceInside(image, source)) return;
    mDestImage->BlitImageMatrix(image, x + mTransX, y + mTransY, &matrix, &mClipRect, &ColorOrWhite(),
                                mDrawMode, &source, mSmoothFilter != 0);
}

void Graphics::DrawTexturedTriangle(Image* image, const TexturedVertex vertices[3]) {
    if (!image) return;
    TexturedVertex triangle[1][3] = {{vertices[0], vertices[1], vertices[2]}};
    mDestImage->BlitTexturedTriangles(image, triangle, 1, &mClipRect, &ColorOrWhite(), mDrawMode, mTransX,
                                      mTransY, mSmoothFilter != 0);
}

void Graphics::DrawImageCell(Image* image, int32_t x, int32_t y, int32_t column, int32_t row) {
    // A cell outside the grid draws nothing; DrawImageCellIndex relies on this for indices below 0
    // or past the end.
    if (!image || column < 0 || row < 0 || row >= image->mRows || column >= image->mColumns) return;
    DrawImageRegion(image, x, y, image->GetCellRectAt(column, row));
}

void Graphics::DrawImageCellIndex(Image* image, int32_t x, int32_t y, int32_t cell) {
    // Cells count along the rows: with 4 columns, cell 6 is column 2 of row 1. Without columns the
    // division below would have a zero divisor.
    if (!image || image->mColumns <= 0) return;
    DrawImageCell(image, x, y, cell % image->mColumns, cell / image->mColumns);
}

void Graphics::DrawImageTransformed(Image* image, SpriteTransform& transform, float x, float y) {
    if (!image) return;
    DrawImageTransformedCore(image, transform, Rect(0, 0, image->GetWidth(), image->GetHeight()), x, y,
                             false);
}

void Graphics::DrawImageTransformedFloat(Image* image, SpriteTransform& transform, float x, float y) {
    if (!image) return;
    DrawImageTransformedCore(image, transform, Rect(0, 0, image->GetWidth(), image->GetHeight()), x, y, true);
}

void Graphics::DrawImageRegionTransformed(Image* image, SpriteTransform& transform, const Rect& source,
                                          float x, float y) {
    if (!image) return;
    DrawImageTransformedCore(image, transform, source, x, y, false);
}

// Places the image by its centre, moved by the transform's offsets. The order of the tests
// matters: matrix first, then rotation, then scale, and a later kind is not consulted once an
// earlier one applies.
void Graphics::DrawImageTransformedCore(Image* image, SpriteTransform& t, const Rect& s, float x, float y,
                                        bool subPixel) {
    if (t.mMatrixMode || (mIs3D && subPixel)) {
        DrawImageMatrix(image, t.GetMatrix(), s, x, y);
        return;
    }
    float halfX = s.mWidth * 0.5f, halfY = s.mHeight * 0.5f;
    if (t.mRotated) {
        // (dx, dy) is the turning point within the source, and px is set so that it lands on x +
        // mTransX2. For a width of 20, mTransX1 = 4, mTransX2 = 0 and x = 100, dx is 6 and px is
        // 94.5, cut to 94.
        float dx = halfX - t.mTransX1, dy = halfY - t.mTransY1;
        float px = x + t.mTransX2 - dx + 0.5f, py = y + t.mTransY2 - dy + 0.5f;
        if (subPixel)
            DrawImageRotatedFloat(image, px, py, t.mRot, dx, dy, &s);
        else
            DrawImageRotated(image, Trunc(px), Trunc(py), t.mRot, Trunc(dx), Trunc(dy), &s);
    } else if (t.mScaled) {
        if (t.mScaleX == -1 && t.mScaleY == 1) {
            DrawImageRegionFlipped(image, Trunc(x + t.mTransX1 + t.mTransX2 - halfX + 0.5f),
                                   Trunc(y + t.mTransY1 + t.mTransY2 - halfY + 0.5f), s, true);
        } else {
            // The sign of mScaleX is dropped, since mirroring is passed as a flag below. At scale
            // 2 and no offset, a width of 20 around x = 100 becomes 40 starting at 80.
            float hx = halfX * std::fabs(t.mScaleX), hy = halfY * t.mScaleY;
            Rect dest(Trunc(x + t.mTransX2 - hx), Trunc(y + t.mTransY2 - hy), Trunc(2 * hx), Trunc(2 * hy));
            DrawImageRegionStretchedFlipped(image, dest, s, t.mScaleX == -1);
        }
    } else {
        // The half added turns the later cut into rounding for positions from 0 up: a width of 15
        // centred on 100 starts at 93.
        float px = x + t.mTransX1 + t.mTransX2 - halfX + 0.5f,
              py = y + t.mTransY1 + t.mTransY2 - halfY + 0.5f;
        if (subPixel)
            DrawImageRegionFloat(image, px, py, s);
        else
            DrawImageRegion(image, Trunc(px), Trunc(py), s);
    }
}

void Graphics::DrawNinePartImage(const Rect& dest, Image* image) {
    if (!image) return;
    DrawNinePartImageRegion(Rect(0, 0, image->GetWidth(), image->GetHeight()), dest, image);
}

// Cuts the source into a 3 by 3 grid. The corners are drawn once at their own size; edges and
// middle are repeated, not stretched, to fill what remains.
void Graphics::DrawNinePartImageRegion(const Rect& S, const Rect& D, Image* image) {
    if (!image || S.mWidth <= 0 || S.mHeight <= 0) return;
    int32_t cw = S.mWidth / 3, ch = S.mHeight / 3;
    int32_t mw = std::max(S.mWidth - 2 * cw, 1), mh = std::max(S.mHeight - 2 * ch, 1);
    DrawImageRegion(image, D.mX, D.mY, Rect(S.mX, S.mY, cw, ch));
    DrawImageRegion(image, D.mX + D.mWidth - cw, D.mY, Rect(S.mX + cw + mw, S.mY, cw, ch));
    DrawImageRegion(image, D.mX, D.mY + D.mHeight - ch, Rect(S.mX, S.mY + ch + mh, cw, ch));
    DrawImageRegion(image, D.mX + D.mWidth - cw, D.mY + D.mHeight - ch,
                    Rect(S.mX + cw + mw, S.mY + ch + mh, cw, ch));
    // Rounded up, so the tiles cover the gap and the clip trims the last: 43 pixels with tiles of
    // 4 need 11. A destination too small for its corners gives 0 or less, and the loops do not
    // run.
    int32_t across = (D.mWidth - 2 * cw + mw - 1) / mw;
    int32_t down = (D.mHeight - 2 * ch + mh - 1) / mh;
    {
        // Each block narrows the clip of its own copy, so one block's clip does not limit the next
        // or the caller.
        Graphics g(*this);
        g.NarrowClip(D.mX + cw, D.mY, D.mWidth - 2 * cw, D.mHeight);
        for (int32_t i = 0; i < across; ++i) {
            g.DrawImageRegion(image, D.mX + cw + i * mw, D.mY, Rect(S.mX + cw, S.mY, mw, ch));
            g.DrawImageRegion(image, D.mX + cw + i * mw, D.mY + D.mHeight - ch,
                              Rect(S.mX + cw, S.mY + ch + mh, mw, ch));
        }
    }
    {
        Graphics g(*this);
        g.NarrowClip(D.mX, D.mY + ch, D.mWidth, D.mHeight - 2 * ch);
        for (int32_t j = 0; j < down; ++j) {
            g.DrawImageRegion(image, D.mX, D.mY + ch + j * mh, Rect(S.mX, S.mY + ch, cw, mh));
            g.DrawImageRegion(image, D.mX + D.mWidth - cw, D.mY + ch + j * mh,
                              Rect(S.mX + cw + mw, S.mY + ch, cw, mh));
        }
    }
    {
        Graphics g(*this);
        g.NarrowClip(D.mX + cw, D.mY + ch, D.mWidth - 2 * cw, D.mHeight - 2 * ch);
        for (int32_t i = 0; i < across; ++i)
            for (int32_t j = 0; j < down; ++j)
                g.DrawImageRegion(image, D.mX + cw + i * mw, D.mY + ch + j * mh,
                                  Rect(S.mX + cw, S.mY + ch, mw, mh));
    }
}

}  // namespace Tovi
