#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "DisplayFixture.h"
#include "tovi/platform/sdl/Device3D.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/VideoMemory.h"
#include "tovi/platform/sdl/Window.h"

namespace Tovi {
namespace {

using ZuboTest::DisplayApp;
using ZuboTest::SheetFont;

// Draws the same frame into any destination: a background, an opaque image,
// a keyed image, a translucent one (kept in memory), lines and text.
void DrawFrame(Image* destination, DDImage& opaque, DDImage& keyed, MemoryImage& translucent, Font& font) {
    Graphics g(destination);
    g.SetColor(Color::ColorRGBA(20, 40, 60, 255));
    g.FillRect(0, 0, 800, 600);
    g.SetColor(Color::ColorRGBA(200, 30, 30, 255));
    g.FillRect(50, 60, 300, 120);
    g.DrawImage(&opaque, 100, 300);
    g.DrawImage(&keyed, 420, 310);
    g.DrawImage(&translucent, 400, 80);
    g.SetColor(Color::ColorRGBA(250, 250, 0, 255));
    g.DrawLine(10, 590, 790, 590);
    g.DrawLine(10, 10, 300, 250);
    g.SetFont(&font);
    g.SetColor(Color::ColorRGBA(255, 255, 255, 255));
    g.WriteText("Zubo frame: 1234567890 !?", 60, 520);
    g.SetColor(Color::ColorRGBA(0, 255, 128, 200));
    g.WriteText("translucent green text", 60, 540);
}

// Video started and an 800 x 600 window shown on the virtual server.
void ShowWindow(Platform::Window& window) {
    std::string error;
    ASSERT_TRUE(Platform::Window::StartVideo(&error)) << error;
    ASSERT_TRUE(window.Create("Display test", {0, 0, 800, 600}, {}, &error)) << error;
    window.Show();
}

// The real SDL path under a virtual X server: the frame presented through the
// streaming texture, read back from the renderer, equals the same frame
// drawn into a memory image. Registered to run under xvfb-run.
TEST(DisplayEndToEnd, PresentedFrameMatchesMemoryDrawing) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    {
        DisplayApp app;
        Platform::Window window;
        ASSERT_NO_FATAL_FAILURE(ShowWindow(window));
        ASSERT_EQ(app.mDisplay->Init(&window, true), RESULT_OK) << app.mDisplay->mErrorString;

        std::vector<uint32_t> pixels(64 * 48);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
        DDImage opaque(app.mDisplay);
        opaque.SetPixels(pixels.data(), 64, 48, true);
        for (size_t i = 0; i < pixels.size(); i += 3) pixels[i] = 0;
        DDImage keyed(app.mDisplay);
        keyed.SetPixels(pixels.data(), 64, 48, true);
        keyed.ReleasePixels();  // drawn from its surface
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = (pixels[i] & 0xFFFFFF) | 0x80000000u;
        MemoryImage translucent(&app);
        translucent.SetPixels(pixels.data(), 64, 48, true);
        SheetFont font(&app);

        DDImage* back = app.mDisplay->GetBackBufferImage();
        DrawFrame(back, opaque, keyed, translucent, font);
        app.mDisplay->GetLayer()->SetCapture(true);
        ASSERT_TRUE(app.mDisplay->PresentFrame());

        MemoryImage reference(&app);
        std::vector<uint32_t> black(800 * 600, 0xFF000000);
        reference.SetPixels(black.data(), 800, 600, true);
        DrawFrame(&reference, opaque, keyed, translucent, font);

        int32_t w = 0, h = 0;
        const std::vector<uint32_t>& shown = app.mDisplay->GetLayer()->Captured(w, h);
        ASSERT_EQ(w, 800);
        ASSERT_EQ(h, 600);
        const uint32_t* expected = reference.GetPixels();
        int mismatches = 0;
        // The surface blends translucent pixels from their premultiplied
        // display values: a channel may differ by one.
        auto near = [](uint32_t a, uint32_t b) {
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > 1) return false;
            return true;
        };
        for (size_t i = 0; i < shown.size(); ++i)
            if (!near(shown[i], expected[i]) && mismatches++ < 5)
                ADD_FAILURE() << "pixel " << i % 800 << "," << i / 800 << " shown " << std::hex << shown[i]
                              << " drawn " << expected[i];
        EXPECT_EQ(mismatches, 0);
        EXPECT_NE(shown[size_t(100) * 800 + 100], shown[0]);  // something was drawn
    }
    // Video stays up until the process ends: stopping it unloads the X
    // libraries, whose kept allocations the leak checker could then no longer name.
}

// A software renderer keeps the window's picture between presents, so a frame
// shown again unchanged is not drawn again; a changed frame must still show.
TEST(DisplayEndToEnd, SoftwareRendererShowsFramesAgainAndChanged) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    {
        DisplayApp app;
        Platform::Window window;
        ASSERT_NO_FATAL_FAILURE(ShowWindow(window));
        ASSERT_EQ(app.mDisplay->Init(&window, true), RESULT_OK) << app.mDisplay->mErrorString;
        SDL_Renderer* renderer = app.mDisplay->GetLayer()->Renderer();
        SDL_RendererInfo info;
        ASSERT_EQ(SDL_GetRendererInfo(renderer, &info), 0);
        ASSERT_TRUE(info.flags & SDL_RENDERER_SOFTWARE);

        DDImage* back = app.mDisplay->GetBackBufferImage();
        auto fill = [&](int r, int g, int b) {
            Graphics graphics(back);
            graphics.SetColor(Color::ColorRGBA(r, g, b, 255));
            graphics.FillRect(0, 0, 800, 600);
        };
        auto shown = [&] {
            SDL_Rect at{400, 300, 1, 1};
            uint32_t pixel = 0;
            EXPECT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
            return pixel & 0xFFFFFF;
        };
        fill(200, 30, 30);
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        EXPECT_EQ(shown(), 0xC81E1Eu);
        ASSERT_TRUE(app.mDisplay->PresentFrame());  // unchanged
        EXPECT_EQ(shown(), 0xC81E1Eu);
        fill(10, 20, 240);
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        EXPECT_EQ(shown(), 0x0A14F0u);
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        EXPECT_EQ(shown(), 0x0A14F0u);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
}

// The process has loaded a GL driver (GLVND's GLX or EGL, Mesa's LLVM).
bool GLDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libGLX") != std::string::npos || line.find("libEGL") != std::string::npos ||
            line.find("libLLVM") != std::string::npos)
            return true;
    return false;
}

bool SoftwareRenderer(DDInterface* display) {
    SDL_RendererInfo info;
    SDL_Renderer* renderer = display->GetLayer()->Renderer();
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

// Without 3D nothing loads a GL driver, neither the display nor the hardware
// test (the virtual server offers no direct rendering, so the test keeps to
// the software renderer); switched to 3D the display draws with SDL's
// accelerated renderer and back without. Last in the file: GL stays loaded.
TEST(DisplayEndToEnd, DrawingWithout3DLoadsNoGLDriver) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    DisplayApp app;
    Platform::Window window;
    ASSERT_NO_FATAL_FAILURE(ShowWindow(window));
    DisplayConfig config;
    config.width = 800;
    config.height = 600;
    config.auto3D = true;
    ASSERT_EQ(app.mDisplay->Init(&window, true, config), RESULT_OK) << app.mDisplay->mErrorString;
    Platform::Device3D::AdapterInfo adapter;
    ASSERT_EQ(Platform::Device3D::Identify(app.mDisplay->GetLayer(), adapter), 0);
    EXPECT_FALSE(adapter.accelerated) << adapter.description;
    EXPECT_FALSE(app.mDisplay->mIs3D);
    EXPECT_TRUE(SoftwareRenderer(app.mDisplay));
    for (int i = 0; i < 3; ++i) {
        Graphics(app.mDisplay->GetBackBufferImage()).FillRect(i * 10, 0, 10, 10);
        ASSERT_TRUE(app.mDisplay->PresentFrame());
    }
    EXPECT_FALSE(GLDriverLoaded());
    uint64_t memory = 0;
    EXPECT_FALSE(Platform::VideoMemory::FromDriver(memory));  // no GL driver to ask

    app.mDisplay->mIs3D = true;
    ASSERT_EQ(app.mDisplay->Init(&window, true, config), RESULT_OK) << app.mDisplay->mErrorString;
    EXPECT_TRUE(app.mDisplay->mIs3D);
    EXPECT_FALSE(SoftwareRenderer(app.mDisplay));
    ASSERT_TRUE(app.mDisplay->PresentFrame());
    // The GL driver of the renderer (here Mesa's software rasteriser) tells its memory, in whole
    // megabytes.
    ASSERT_TRUE(Platform::VideoMemory::FromDriver(memory));
    EXPECT_GT(memory, 0u);
    EXPECT_EQ(memory % (uint64_t(1) << 20), 0u);
    Platform::Device3D::AdapterInfo again;
    ASSERT_EQ(Platform::Device3D::Identify(app.mDisplay->GetLayer(), again), 0);
    EXPECT_EQ(again.description, adapter.description);  // the stored test results still hold

    app.mDisplay->mIs3D = false;
    ASSERT_EQ(app.mDisplay->Init(&window, true, config), RESULT_OK) << app.mDisplay->mErrorString;
    EXPECT_TRUE(SoftwareRenderer(app.mDisplay));
    ASSERT_TRUE(app.mDisplay->PresentFrame());
}

}  // namespace
}  // namespace Tovi
