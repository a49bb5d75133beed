/*
 * Stands in for a drawing target and logs calls instead of drawing. Each overridden operation
 * appends one Call to a public list, in the order received, so a test can draw and then compare
 * operation names and geometry. Colours, draw modes, source images, clip rectangles and rotation
 * angles are not recorded.
 */
#pragma once

#include <string>
#include <vector>

#include "tovi/graphics/Image.h"

namespace Tovi {

// An image that logs the drawing operations it receives.
class RecordingImage : public Image {
public:
    struct Call {
        Call(std::string o, Rect r, Rect s) : op(std::move(o)), rect(r), src(s) {}
        std::string op;
        Rect rect;  // fill, draw rect: the rectangle; blits: the destination
        Rect src;   // blits: the source rectangle
        double line[4] = {0, 0, 0, 0};
        std::vector<Span> spans;
    };

    // Sets just the size; no pixel storage is set up here.
    RecordingImage(int32_t w, int32_t h) {
        mWidth = w;
        mHeight = h;
    }
    // The rectangle is dereferenced at once, so callers must not pass null.
    void FillRect(const Rect* rect, const Color*, DrawMode) override { calls.push_back({"fill", *rect, {}}); }
    void DrawRect(const Rect* rect, const Color*, DrawMode) override { calls.push_back({"rect", *rect, {}}); }
    void DrawLine(double x1, double y1, double x2, double y2, const Color*, DrawMode) override {
        Call c{"line", {}, {}};
        c.line[0] = x1, c.line[1] = y1, c.line[2] = x2, c.line[3] = y2;
        calls.push_back(c);
    }
    void FillSpans(const Span* spans, int32_t count, const Color*, DrawMode) override {
        Call c{"spans", {}, {}};
        // Copies the spans, so the log stays valid after the caller's array is gone.
        c.spans.assign(spans, spans + count);
        calls.push_back(c);
    }
    void BlitImage(Image*, int32_t x, int32_t y, const Rect* src, const Color*, DrawMode) override {
        // Nothing is scaled in this operation, so the destination takes its size from the source
        // rectangle.
        calls.push_back({"blit", Rect(x, y, src->mWidth, src->mHeight), *src});
    }
    void BlitImageStretched(Image*, const Rect* dest, const Rect* src, const Rect*, const Color*, DrawMode,
                            bool) override {
        calls.push_back({"stretch", *dest, *src});
    }
    void BlitImageFloat(Image*, float x, float y, const Rect* src, const Rect*, const Color*,
                        DrawMode) override {
        // Positions are kept as tenths, cut toward zero, so that they fit an integer Rect: 2.5 is
        // logged as 25. Width and height stay 0.
        calls.push_back(
            {"float", Rect(static_cast<int32_t>(x * 10), static_cast<int32_t>(y * 10), 0, 0), *src});
    }
    void BlitImageRotated(Image*, float x, float y, const Rect* src, const Rect*, const Color*, DrawMode,
                          double, float cx, float cy) override {
        // Here the rectangle's width and height carry the rotation centre in tenths, not a size.
        calls.push_back({"rotated",
                         Rect(static_cast<int32_t>(x * 10), static_cast<int32_t>(y * 10),
                              static_cast<int32_t>(cx * 10), static_cast<int32_t>(cy * 10)),
                         *src});
    }
    void BlitImageFlipped(Image*, int32_t x, int32_t y, const Rect* src, const Color*, DrawMode) override {
        calls.push_back({"flipped", Rect(x, y, src->mWidth, src->mHeight), *src});
    }

    std::vector<Call> calls;
};

}  // namespace Tovi
