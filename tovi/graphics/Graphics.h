#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tovi/graphics/GraphicsState.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/Matrix3x3.h"
#include "tovi/graphics/SpriteTransform.h"
#include "tovi/graphics/TexturedVertex.h"

namespace Tovi {

class Font;

// The drawing context: a destination image and a drawing state. Every
// operation translates, clips and hands the result to one drawing operation of
// the destination image. Copies are cheap; narrowing the clip of a copy is the
// way to draw into a region.
class Graphics : public GraphicsState {
public:
    // With no destination, drawing goes to an empty image and nothing changes anywhere.
    explicit Graphics(Image* destination = nullptr);
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    Graphics* Clone() const;
    void SaveState();
    void RestoreState();

    void Translate(int32_t dx, int32_t dy);
    void SetFont(Font* font) { mFont = font; }
    Font* GetFont() const { return mFont; }
    void SetColor(const Color& color) { mColor = color; }
    const Color& GetColor() const { return mColor; }
    void SetDrawMode(DrawMode mode) { mDrawMode = mode; }
    DrawMode GetDrawMode() const { return mDrawMode; }
    void SetTintImages(bool on) { mTintImages = on ? 1 : 0; }
    bool GetTintImages() const { return mTintImages != 0; }
    void SetQuickStretch(bool on) { mQuickStretch = on ? 1 : 0; }
    void SetSmoothFilter(bool on) { mSmoothFilter = on ? 1 : 0; }
    void NarrowClip(int32_t x, int32_t y, int32_t w, int32_t h);
    void NarrowClipFromRect(const Rect& r) { NarrowClip(r.mX, r.mY, r.mWidth, r.mHeight); }
    // The occluding rectangle, in the destination's coordinates.
    void SetOccluder(const Rect& r) { mOccluder = r; }
    // False when nothing drawn within the box (this context's coordinates, before its image scale)
    // can change a pixel that shows: the box misses the clip or lies under the occluder. Drawing
    // whose every pixel lies in the box may then be skipped.
    bool Reaches(float x0, float y0, float x1, float y1) const;

    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void FillRectFromRect(const Rect& r) { FillRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawRectFromRect(const Rect& r) { DrawRect(r.mX, r.mY, r.mWidth, r.mHeight); }
    void DrawLine(double x1, double y1, double x2, double y2);
    // points holds count (x, y) pairs.
    void FillPolygon(const int32_t* points, int32_t count, bool convex);
    void DrawText(const std::string& text, int32_t x, int32_t y);

    void DrawImage(Image* image, int32_t x, int32_t y);
    void DrawImageRegion(Image* image, int32_t x, int32_t y, const Rect& source);
    void DrawImageFlipped(Image* image, int32_t x, int32_t y, bool mirror);
    void DrawImageRegionFlipped(Image* image, int32_t x, int32_t y, const Rect& source, bool mirror);
    void DrawImageStretched(Image* image, int32_t x, int32_t y, int32_t w, int32_t h);
    void DrawImageRegionStretched(Image* image, const Rect& dest, const Rect& source);
    void DrawImageRegionStretchedFlipped(Image* image, const Rect& dest, const Rect& source, bool mirror);
    void DrawImageFloat(Image* image, float x, float y);
    void DrawImageRegionFloat(Image* image, float x, float y, const Rect& source);
    // The centre (cx, cy) is measured from the source's top-left corner.
    void DrawImageRotatedFloat(Image* image, float x, float y, double angle, float cx, float cy,
                               const Rect* source = nullptr);
    void DrawImageRotatedCenteredFloat(Image* image, float x, float y, double angle,
                                       const Rect* source = nullptr);
    void DrawImageRotated(Image* image, int32_t x, int32_t y, double angle, int32_t cx, int32_t cy,
                          const Rect* source = nullptr);
    void DrawImageMatrix(Image* image, const Matrix3x3& matrix, const Rect& source, float x, float y);
    void DrawTexturedTriangle(Image* image, const TexturedVertex vertices[3]);
    void DrawImageCell(Image* image, int32_t x, int32_t y, int32_t column, int32_t row);
    void DrawImageCellIndex(Image* image, int32_t x, int32_t y, int32_t cell);
    void DrawImageTransformed(Image* image, SpriteTransform& transform, float x, float y);
    void DrawImageTransformedFloat(Image* image, SpriteTransform& transform, float x, float y);
    void DrawImageRegionTransformed(Image* image, SpriteTransform& transform, const Rect& source, float x,
                                    float y);
    void DrawNinePartImage(const Rect& dest, Image* image);
    void DrawNinePartImageRegion(const Rect& source, const Rect& dest, Image* image);

    // Text with colour markup and word wrap.
    int32_t WriteMarkupText(const std::string& text, int32_t x, int32_t y, int32_t width,
                            int32_t justification, bool draw, int32_t start, int32_t count, int32_t oldColor);
    int32_t WriteText(const std::string& text, int32_t x, int32_t y, int32_t oldColor = -1);
    int32_t WriteWrappedText(const Rect& rect, const std::string& text, int32_t lineSpacing,
                             int32_t justification, int32_t* maxWidth = nullptr, int32_t limit = -1);
    int32_t WriteTextRange(const std::string& text, int32_t start, int32_t count, int32_t x, int32_t y,
                           int32_t width, int32_t justification, bool draw, int32_t oldColor, int32_t limit);
    int32_t MeasureWrappedTextHeight(int32_t width, const std::string& text, int32_t lineSpacing,
                                     int32_t* maxWidth = nullptr);

    // The most spans one polygon produces.
    static constexpr int32_t MAX_POLYGON_SPANS = 8192;

private:
    const Color& ColorOrWhite() const;
    // A source rectangle must lie inside its image.
    static bool SourceInside(const Image* image, const Rect& source);
    void DrawImageTransformedCore(Image* image, SpriteTransform& transform, const Rect& source, float x,
                                  float y, bool subPixel);

    std::vector<GraphicsState> mStateStack;
};

}  // namespace Tovi
