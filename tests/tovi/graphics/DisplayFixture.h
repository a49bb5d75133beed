#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tovi/app/ToviAppBase.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Font.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/platform/sdl/Display.h"

namespace ZuboTest {

// Chooses the layer's display format (and desktop) for one test.
class ScopedDisplayFormat {
public:
    explicit ScopedDisplayFormat(const Tovi::Platform::PixelFormat& format) {
        Tovi::Platform::Display::SetFormat(format);
    }
    ~ScopedDisplayFormat() {
        Tovi::Platform::Display::SetFormat(Tovi::Platform::Display::FormatX8R8G8B8());
        Tovi::Platform::Display::SetDesktopForTesting(1024, 768, 60);
        Tovi::Platform::Display::SetLostForTesting(false);
    }
};

struct NamedFormat {
    const char* name;
    Tovi::Platform::PixelFormat format;
};

inline std::vector<NamedFormat> AllDisplayFormats() {
    using Tovi::Platform::Display;
    return {{"X8R8G8B8", Display::FormatX8R8G8B8()},
            {"R5G6B5", Display::FormatR5G6B5()},
            {"X1R5G5B5", Display::FormatX1R5G5B5()},
            {"X8B8G8R8", Display::FormatX8B8G8R8()}};
}

// An application of 800 x 600 with a display that has no window.
class DisplayApp : public Tovi::ToviAppBase {
public:
    DisplayApp() {
        mWidth = 800;
        mHeight = 600;
        mDisplay = new Tovi::DDInterface(this);
    }
    int fatalErrors = 0;
    void FatalErrorNarrow(const std::string& text) override {
        ++fatalErrors;
        lastFatal = text;
    }
    std::string lastFatal;
};

// A font of 6 x 8 cells cut from a glyph sheet, each glyph a pattern of the
// character's bits, drawn as tinted image cells.
class SheetFont : public Tovi::Font {
public:
    explicit SheetFont(Tovi::ToviAppBase* app) : mSheet(new Tovi::MemoryImage(app)) {
        mAscent = 7;
        mHeight = 8;
        std::vector<uint32_t> pixels(256 * 6 * 8, 0);
        for (int c = 0; c < 256; ++c)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 5; ++x)
                    if (((c * 37 + y * 11) >> x) & 1)
                        pixels[size_t(y) * 256 * 6 + size_t(c) * 6 + size_t(x)] =
                            y == 7 ? 0x80FFFFFF : 0xFFFFFFFF;
        mSheet->SetPixels(pixels.data(), 256 * 6, 8, true);
    }
    int32_t MeasureText(const std::string& text) override { return 6 * int32_t(text.size()); }
    void RenderText(Tovi::Graphics* g, int32_t x, int32_t y, const std::string& text,
                    const Tovi::Color& color, const Tovi::Rect&) override {
        Tovi::Graphics local(*g);
        local.SetColor(color);
        local.SetTintImages(true);
        for (size_t i = 0; i < text.size(); ++i)
            local.DrawImageRegion(mSheet.get(), x + 6 * int32_t(i), y - mAscent,
                                  Tovi::Rect(uint8_t(text[i]) * 6, 0, 6, 8));
    }
    Tovi::Font* Clone() override { return nullptr; }

private:
    std::shared_ptr<Tovi::MemoryImage> mSheet;
};

}  // namespace ZuboTest
