#pragma once

#include <string>
#include <vector>

#include "support/TempDir.h"
#include "DisplayFixture.h"
#include "tovi/graphics/Image.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"

namespace FontTest {

// A registry whose fatal-error boxes are only recorded (in `errors`).
using RecordingApp = ZuboTest::TestRegistry;

// A glyph strip: glyph i covers x from 10 i to 10 i + 9, all rows, in an
// opaque colour of its own (red 0x10 (i + 1), blue 0xFF).
inline uint32_t StripColor(int glyph) {
    return 0xFF000000u | uint32_t(0x10 * (glyph + 1)) << 16 | 0x0000FF;
}

inline std::string StripPng(int glyphs, int height) {
    auto image = Tovi::ImageLib::Image::Create(10 * glyphs, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 10 * glyphs; ++x) image->GetBits()[y * 10 * glyphs + x] = StripColor(x / 10);
    std::string bytes;
    Tovi::ImageLib::EncodePNG(*image, bytes);
    return bytes;
}

// An image that records the glyph blits it receives.
class BlitRecorder : public Tovi::Image {
public:
    struct Blit {
        Tovi::Image* source;
        int32_t x, y;
        Tovi::Rect src;
        uint32_t color;
        Tovi::DrawMode mode;
    };
    BlitRecorder() {
        mWidth = 4000;
        mHeight = 400;
    }
    void BlitImage(Tovi::Image* source, int32_t x, int32_t y, const Tovi::Rect* src, const Tovi::Color* color,
                   Tovi::DrawMode mode) override {
        blits.push_back({source, x, y, *src, color->ToARGB(), mode});
    }
    std::vector<Blit> blits;
};

}  // namespace FontTest
