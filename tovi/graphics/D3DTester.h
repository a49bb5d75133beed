#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "tovi/graphics/D3DTestImage.h"
#include "tovi/platform/sdl/Device3D.h"

namespace Tovi {

namespace Platform {
class Display;
class Settings;
class Window;
}  // namespace Platform

class DemoSync;

// Decides once, at the display's first set-up, whether this machine's 3D
// device blends and clips correctly: it identifies the adapter, checks the
// video memory, consults the lists of refused and accepted cards, draws five
// test pictures on a small target of its own and compares what comes back.
// The outcome is a failure reason (3D must not be used) and a warning (3D
// works but is not recommended), cached in the settings per adapter and
// memory limits.
class D3DTester {
public:
    class TestException : public std::exception {
    public:
        explicit TestException(std::string text) : mText(std::move(text)) {}
        const char* what() const noexcept override { return mText.c_str(); }

    private:
        std::string mText;
    };

    // The outcome passes through the demo given; the results are kept under
    // "SOFTWARE\<settingsKey>\Test3D" (not kept without a key).
    D3DTester(DemoSync* demo, std::string settingsKey);
    virtual ~D3DTester();
    D3DTester(const D3DTester&) = delete;
    D3DTester& operator=(const D3DTester&) = delete;

    void SetVidMemoryConstraints(int32_t minimum, int32_t recommended);
    void TestHardware(Platform::Window* window, Platform::Display* display);
    bool Init(Platform::Window* window, Platform::Display* display);
    bool RunTests();
    bool TestAlphaBlend();
    bool TestAdditiveBlend();
    bool TestAlphaAddBlend();
    bool TestAlphaModulatedBlend();
    bool TestClipping();
    void CopyPrimary();
    bool ReadFromRegistry();
    void WriteToRegistry();
    bool IsSupportedCard(const std::string& description);
    // Some entry of the list (one per line) occurs in the description.
    static bool FileContains(const std::string& contents, const std::string& description);
    bool Fail(const std::string& text);
    bool Warn(const std::string& text);
    void Cleanup();

    // The texture format of the test textures: true A8R8G8B8, false A4R4G4B4.
    static std::atomic<bool> sTestFormatA8R8G8B8;

    DemoSync* mDemo;
    std::string mSettingsKey;
    Platform::Display* mDD7 = nullptr;
    std::unique_ptr<Platform::Display> mOwnDisplay;
    std::shared_ptr<Platform::Texture3D> mTextureSurface1;
    std::shared_ptr<Platform::Texture3D> mTextureSurface2;
    bool mD3D7 = false;
    std::unique_ptr<Platform::Device3D> mD3DDevice;
    std::optional<std::string> mRegKey;
    // The store the results are kept in (the machine's settings).
    std::unique_ptr<Platform::Settings> mSettings;
    uint8_t mDisplayGUID[16] = {};
    std::string mDriver;
    std::string mDescription;
    D3DTestImage mResultImage;
    std::string mFailureReason;
    std::string mWarning;
    int32_t mMinVidMemory = 0;
    int32_t mRecVidMemory = 0;
    bool mWriteResults = false;
    bool mResultsAreNew = false;
    int32_t mDriverYear = 0;

private:
    struct BlendTest {
        uint32_t source, dest;
        const char* sourceStep;
        const char* destStep;
        bool modulate;
        uint32_t firstPicture, firstColor, secondPicture, secondColor, expected;
        const char* failure;
        const char* warning;
    };
    bool RunBlendTest(const BlendTest& test);
    void SetBlendStates(uint32_t source, uint32_t dest, const char* sourceStep, const char* destStep);
    bool GetD3D8AdapterIdentifier();
};

// Nothing for a code that is not negative; else throws the test's exception
// with "DXError - ", the step, ": " and the name of the code.
void TestDXResult(int32_t code, const char* step);

}  // namespace Tovi
