#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tovi/graphics/Image.h"

namespace Tovi {
inline void PrintTo(const Rect& r, std::ostream* os) {
    *os << "(" << r.mX << ", " << r.mY << ", " << r.mWidth << ", " << r.mHeight << ")";
}
}  // namespace Tovi

namespace ZuboTest {

// A destination image that logs the blits it receives: which image, where, from which part, with
// which colour and stretch.
class DrawRecorder : public Tovi::Image {
public:
    struct Blit {
        std::string op;  // "blit", "float", "stretch", "rotated" or "fill"
        Tovi::Image* image;
        float x, y;       // blit and float: the position; rotated: the centre of the turn
        Tovi::Rect dest;  // stretch: the destination
        Tovi::Rect source;
        Tovi::Color color;
        bool quick;
        Tovi::DrawMode mode;
        double angle = 0;  // rotated
    };

    DrawRecorder(int w = 800, int h = 600) {
        mWidth = w;
        mHeight = h;
    }
    void BlitImage(Tovi::Image* image, int32_t x, int32_t y, const Tovi::Rect* src, const Tovi::Color* color,
                   Tovi::DrawMode mode) override {
        blits.push_back({"blit", image, float(x), float(y), {}, *src, *color, false, mode});
    }
    void BlitImageFloat(Tovi::Image* image, float x, float y, const Tovi::Rect* src, const Tovi::Rect*,
                        const Tovi::Color* color, Tovi::DrawMode mode) override {
        blits.push_back({"float", image, x, y, {}, *src, *color, false, mode});
    }
    void BlitImageStretched(Tovi::Image* image, const Tovi::Rect* dest, const Tovi::Rect* src,
                            const Tovi::Rect*, const Tovi::Color* color, Tovi::DrawMode mode,
                            bool quick) override {
        blits.push_back({"stretch", image, 0, 0, *dest, *src, *color, quick, mode});
    }

    void BlitImageRotated(Tovi::Image* image, float x, float y, const Tovi::Rect* src, const Tovi::Rect*,
                          const Tovi::Color* color, Tovi::DrawMode mode, double angle, float cx,
                          float cy) override {
        blits.push_back({"rotated", image, x + cx, y + cy, {}, *src, *color, false, mode, angle});
    }
    void FillRect(const Tovi::Rect* rect, const Tovi::Color* color, Tovi::DrawMode mode) override {
        blits.push_back({"fill", nullptr, 0, 0, *rect, {}, *color, false, mode});
    }

    std::vector<Blit> blits;
};

}  // namespace ZuboTest
