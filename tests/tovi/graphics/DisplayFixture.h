#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tovi/core/DemoSync.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/DisplayHost.h"
#include "tovi/graphics/DisplayImageRegistry.h"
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

// The image registry of a test in place of the application's: the run's
// registry (gImageRegistry) while it lives, its fatal errors only recorded.
// At its end the shared images go, then the display, as the application's do.
class TestRegistry : public Tovi::DisplayImageRegistry {
public:
    TestRegistry() : mPrevious(Tovi::gImageRegistry) { Tovi::gImageRegistry = this; }
    ~TestRegistry() override {
        DeleteSharedImages();
        Tovi::DDInterface* display = mDisplay;
        mDisplay = nullptr;
        delete display;
        Tovi::gImageRegistry = mPrevious;
    }
    void FatalErrorNarrow(const std::string& text) override {
        ++fatalErrors;
        lastFatal = text;
        errors.push_back(text);
    }
    int fatalErrors = 0;
    std::string lastFatal;
    std::vector<std::string> errors;

private:
    Tovi::ImageRegistry* mPrevious;
};

// A display host in place of the application: the display's size and choices
// are its fields, the settings the display keeps and the notices it gives are
// recorded, and no demo plays.
class TestDisplayHost : public TestRegistry, public Tovi::DisplayHost, public Tovi::DemoSync {
public:
    Tovi::ImageRegistry* GetImageRegistry() override { return this; }
    Tovi::DisplayConfig GetDisplayConfig() const override {
        Tovi::DisplayConfig config;
        config.width = mWidth;
        config.height = mHeight;
        config.fullScreenBits = mFullScreenBits;
        config.auto3D = mAuto3D;
        config.run3DTest = mRun3DTest;
        config.settingsKey = mRegistryKey;
        // The tests choose the display's format (ScopedDisplayFormat).
        config.formatFromWindow = false;
        return config;
    }
    Tovi::DemoSync* GetDemoSync() override { return this; }
    bool CanFlipPages() const override { return mAllowPageFlip; }
    bool IsWindowMinimized() const override { return mMinimized; }
    void On3DTestFinished() override {}
    void OnVSyncUnreliable() override { mVSyncUnreliable = true; }
    void On3DFrameFailed() override { mD3DFrameFailed = true; }
    void WriteDisplaySetting(const std::string& name, const std::string& text) override {
        settings[name] = text;
    }
    bool IsPlayingDemo() const override { return false; }
    void SyncDemoBool(bool&) override {}
    void SyncDemoString(std::string&) override {}

    int32_t mWidth = 640;
    int32_t mHeight = 480;
    int32_t mFullScreenBits = 16;
    bool mAllowPageFlip = true;
    bool mAuto3D = false;
    bool mRun3DTest = false;
    std::string mRegistryKey;
    bool mMinimized = false;
    bool mVSyncUnreliable = false;
    bool mD3DFrameFailed = false;
    std::map<std::string, std::string> settings;
};

// A host of 800 x 600 with a display that has no window.
class DisplayApp : public TestDisplayHost {
public:
    DisplayApp() {
        mWidth = 800;
        mHeight = 600;
        mDisplay = new Tovi::DDInterface(this);
    }
};

// A font of 6 x 8 cells cut from a glyph sheet, each glyph a pattern of the
// character's bits, drawn as tinted image cells.
class SheetFont : public Tovi::Font {
public:
    explicit SheetFont(Tovi::ImageRegistry* app) : mSheet(new Tovi::MemoryImage(app)) {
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
