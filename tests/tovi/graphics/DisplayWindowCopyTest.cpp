// The software renderer sends only the changed part of a frame to the X
// window: what the X server shows is read back from the window itself.
// Compiled alone: X11's headers define names (None, Status) that clash with others.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DisplayFixture.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/Window.h"

// Last: their macros would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace Tovi {
namespace {

using ZuboTest::DisplayApp;

// The colour the X server shows at (x, y) of the window, as 0xRRGGBB.
uint32_t WindowPixel(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0xFFFFFFFFu;
    ::Display* display = info.info.x11.display;
    XSync(display, False);
    XImage* image = XGetImage(display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xFFFFFFFFu;
    const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

TEST(DisplayEndToEnd, SoftwareRendererSendsTheChangedPartToTheWindow) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    {
        DisplayApp app;
        Platform::Window window;
        std::string error;
        ASSERT_TRUE(Platform::Window::StartVideo(&error)) << error;
        ASSERT_TRUE(window.Create("Window copy test", {0, 0, 800, 600}, {}, &error)) << error;
        window.Show();
        ASSERT_EQ(app.mDisplay->Init(&window, true), RESULT_OK) << app.mDisplay->mErrorString;
        DDImage* back = app.mDisplay->GetBackBufferImage();
        auto fill = [&](const Rect& area, uint32_t rgb) {
            Graphics graphics(back);
            graphics.SetColor(Color::ColorRGBA(int(rgb >> 16), int(rgb >> 8 & 0xFF), int(rgb & 0xFF), 255));
            graphics.FillRect(area.mX, area.mY, area.mWidth, area.mHeight);
        };
        fill(Rect(0, 0, 800, 600), 0xC81E1E);
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        // Parts changed one after another, each presented alone: every one
        // reaches the window, and what lies outside them stays.
        const struct {
            Rect area;
            uint32_t rgb;
        } kParts[] = {{Rect(100, 80, 40, 30), 0x0A14F0}, {Rect(0, 0, 1, 1), 0x10E020}, {Rect(760, 570, 40, 30), 0xF0F0A0}};
        for (const auto& part : kParts) {
            fill(part.area, part.rgb);
            app.mDisplay->SetChangedArea(part.area);
            ASSERT_TRUE(app.mDisplay->PresentFrame());
        }
        SDL_Window* native = window.Native();
        for (const auto& part : kParts) {
            EXPECT_EQ(WindowPixel(native, part.area.mX, part.area.mY), part.rgb);
            EXPECT_EQ(WindowPixel(native, part.area.mX + part.area.mWidth - 1, part.area.mY + part.area.mHeight - 1),
                      part.rgb);
        }
        EXPECT_EQ(WindowPixel(native, 400, 300), 0xC81E1Eu);
        EXPECT_EQ(WindowPixel(native, 99, 80), 0xC81E1Eu);
        EXPECT_EQ(WindowPixel(native, 140, 110), 0xC81E1Eu);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
}

}  // namespace
}  // namespace Tovi
