// The software renderer sends only the changed part of a frame to the X
// window: what the X server shows is read back from the window itself.
// Compiled alone: X11's headers define names (None, Status) that clash with others.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "DisplayFixture.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/Window.h"

// Last: their macros would rename what the headers above declare.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace Tovi {
namespace {

using ZuboTest::DisplayApp;
using ZuboTest::NamedFormat;
using ZuboTest::ScopedDisplayFormat;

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

// Everything the X server shows in the window, as 0xRRGGBB, once the display
// has had its parts put in.
std::vector<uint32_t> WindowPixels(Platform::Display& display, SDL_Window* window, int width, int height) {
    display.Finish();
    std::vector<uint32_t> pixels;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return pixels;
    XSync(info.info.x11.display, False);
    XImage* image =
        XGetImage(info.info.x11.display, info.info.x11.window, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image) return pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

// Paints the area in stripes of changing colours, so that a part shifted or
// cut short by a pixel shows; seed carries the colours on from call to call.
void PaintStripes(DDImage* back, const Rect& area, uint32_t& seed) {
    Graphics graphics(back);
    for (int y = area.mY; y < area.mY + area.mHeight; ++y) {
        seed = seed * 1103515245u + 12345u;
        graphics.SetColor(Color::ColorRGBA(int(seed >> 24), int(seed >> 16 & 0xFF), int(seed >> 8 & 0xFF), 255));
        graphics.FillRect(area.mX, y, area.mWidth, 1);
        graphics.SetColor(Color::ColorRGBA(int(seed & 0xFF), 30, 200, 255));
        graphics.FillRect(area.mX + (y * 7) % std::max(1, area.mWidth), y, 1, 1);
    }
}

// Each part painted and presented alone, one after another: the window then
// shows exactly what presenting the whole frame shows.
template <size_t N>
void PartsThenTheWhole(DDInterface& display, SDL_Window* window, int width, int height,
                       const std::function<void(const Rect&)>& paint, const Rect (&parts)[N]) {
    for (const Rect& part : parts) {
        paint(part);
        display.SetChangedArea(part);
        ASSERT_TRUE(display.PresentFrame());
    }
    const std::vector<uint32_t> shown = WindowPixels(*display.GetLayer(), window, width, height);
    ASSERT_TRUE(display.PresentFrame());  // the whole frame, unchanged
    const std::vector<uint32_t> whole = WindowPixels(*display.GetLayer(), window, width, height);
    ASSERT_EQ(shown.size(), size_t(width) * size_t(height));
    ASSERT_EQ(whole.size(), shown.size());
    int mismatches = 0;
    for (size_t i = 0; i < whole.size(); ++i)
        if (shown[i] != whole[i] && mismatches++ < 5)
            ADD_FAILURE() << "pixel " << i % size_t(width) << "," << i / size_t(width) << " after parts " << std::hex
                          << shown[i] << ", whole " << whole[i];
    EXPECT_EQ(mismatches, 0);
}

// A window of the given size shown, and the display of an 800 x 600 frame
// made in it, scaling as chosen.
void ShowScaled(DisplayApp& app, Platform::Window& window, int width, int height, bool smooth) {
    std::string error;
    ASSERT_TRUE(Platform::Window::StartVideo(&error)) << error;
    ASSERT_TRUE(window.Create("Scaled window test", {0, 0, width, height}, {}, &error)) << error;
    window.Show();
    DisplayConfig config;
    config.width = 800;
    config.height = 600;
    config.smoothScaling = smooth;
    config.scalingChosen = true;
    ASSERT_EQ(app.mDisplay->Init(&window, true, config), RESULT_OK) << app.mDisplay->mErrorString;
}

// A large area said to change in which only a few pixels far apart do, in
// other rows and columns: scaled, only the parts that differ are shown again.
const Rect kDotted(50, 40, 600, 500);

// Paints the area in stripes, or kDotted with three dots.
void PaintStripesOrDots(DDImage* back, const Rect& area, uint32_t& seed) {
    if (!(area == kDotted)) return PaintStripes(back, area, seed);
    for (const Rect& dot : {Rect(60, 45, 1, 1), Rect(640, 535, 1, 1), Rect(300, 300, 2, 1)})
        PaintStripes(back, dot, seed);
}

bool ServerSharesMemory(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11 &&
           XShmQueryExtension(info.info.x11.display);
}

// Parts presented one after another, some overlapping, one empty, at the
// edges and one pixel small, with a whole present between two runs of them:
// the window then shows exactly what presenting the whole frame shows. Parts
// of a frame in the server's own pixel layout go past the renderer (when the
// server shares memory); the others through it.
TEST(DisplayEndToEnd, PartsShowExactlyWhatTheWholeFrameShows) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const NamedFormat kFormats[] = {{"X8R8G8B8", Platform::Display::FormatX8R8G8B8()},
                                    {"R5G6B5", Platform::Display::FormatR5G6B5()},
                                    {"X8B8G8R8", Platform::Display::FormatX8B8G8R8()}};
    for (const NamedFormat& format : kFormats) {
        SCOPED_TRACE(format.name);
        ScopedDisplayFormat scoped(format.format);
        DisplayApp app;
        Platform::Window window;
        std::string error;
        ASSERT_TRUE(Platform::Window::StartVideo(&error)) << error;
        ASSERT_TRUE(window.Create("Window parts test", {0, 0, 800, 600}, {}, &error)) << error;
        window.Show();
        ASSERT_EQ(app.mDisplay->Init(&window, true), RESULT_OK) << app.mDisplay->mErrorString;
        Platform::Display& layer = *app.mDisplay->GetLayer();
        DDImage* back = app.mDisplay->GetBackBufferImage();
        uint32_t seed = 12345;
        auto paint = [&](const Rect& area) { PaintStripes(back, area, seed); };
        paint(Rect(0, 0, 800, 600));
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        const Rect kParts[] = {Rect(100, 80, 40, 30), Rect(0, 0, 1, 1),     Rect(760, 570, 40, 30),
                               Rect(120, 90, 300, 7), Rect(0, 0, 0, 0),     Rect(0, 599, 800, 1),
                               Rect(799, 0, 1, 600),  Rect(333, 222, 111, 99)};
        SDL_Window* native = window.Native();
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            PartsThenTheWhole(*app.mDisplay, native, 800, 600, paint, kParts);
        }
        const bool past = format.format == Platform::Display::FormatX8R8G8B8() && ServerSharesMemory(native);
        // Seven parts in each round are not empty.
        EXPECT_EQ(layer.PartsSent(), past ? 14 : 0);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
}

// Scaled smoothly, parts presented one after another (as in the test above)
// show exactly what presenting the whole frame shows, at a whole multiple and
// at other sizes, with bars beside or above the picture: each part is filtered
// again as far as the filter reaches around it, and only that goes to the
// window.
TEST(DisplayEndToEnd, SmoothPartsShowExactlyWhatTheWholeSmoothFrameShows) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const struct {
        int width, height;
    } kWindows[] = {{1600, 1200}, {1000, 750}, {1280, 800}, {900, 1000}};
    for (const auto& w : kWindows) {
        SCOPED_TRACE(testing::Message() << w.width << "x" << w.height);
        DisplayApp app;
        Platform::Window window;
        ASSERT_NO_FATAL_FAILURE(ShowScaled(app, window, w.width, w.height, true));
        Platform::Display& layer = *app.mDisplay->GetLayer();
        DDImage* back = app.mDisplay->GetBackBufferImage();
        uint32_t seed = 4242;
        auto paint = [&](const Rect& area) { PaintStripesOrDots(back, area, seed); };
        paint(Rect(0, 0, 800, 600));
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        const Rect kParts[] = {Rect(100, 80, 40, 30), Rect(0, 0, 1, 1),   Rect(760, 570, 40, 30),
                               Rect(120, 90, 300, 7), Rect(0, 0, 0, 0),   Rect(0, 599, 800, 1),
                               Rect(799, 0, 1, 600),  Rect(333, 222, 1, 1), Rect(334, 223, 111, 99),
                               kDotted};
        PartsThenTheWhole(*app.mDisplay, window.Native(), w.width, w.height, paint, kParts);
        // Every part was shown alone, the empty one too.
        EXPECT_EQ(layer.PartsScaled(), int32_t(std::size(kParts)));
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
}

// A window of another size than the frame shows it fitted, with its shape
// kept and black bars where the window's shape differs: sharp at a whole
// multiple, every window pixel is the frame pixel under it, also after parts
// of the frame were presented alone; smooth, the bars stay black and a large
// patch of one colour keeps it. A point of the window maps back onto the
// frame pixel shown there.
TEST(DisplayEndToEnd, AWindowOfAnotherSizeShowsTheFrameFittedWithBars) {
    if (!std::getenv("ZUBO_E2E_DISPLAY")) GTEST_SKIP() << "runs under xvfb-run (ZUBO_E2E_DISPLAY)";
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    const struct {
        int width, height;
        bool smooth;
        Rect shown;
    } kWindows[] = {
        {1600, 1200, false, Rect(0, 0, 1600, 1200)},   // twice the frame
        {1000, 600, false, Rect(100, 0, 800, 600)},    // bars left and right
        {1600, 1300, false, Rect(0, 50, 1600, 1200)},  // bars above and below, twice the frame
        {1280, 800, true, Rect(107, 0, 1066, 800)},    // smooth, bars left and right
    };
    for (const auto& w : kWindows) {
        SCOPED_TRACE(testing::Message() << w.width << "x" << w.height << (w.smooth ? " smooth" : " sharp"));
        DisplayApp app;
        Platform::Window window;
        ASSERT_NO_FATAL_FAILURE(ShowScaled(app, window, w.width, w.height, w.smooth));
        EXPECT_EQ(app.mDisplay->GetWindowPresentationRect(), w.shown);
        // The middle of frame pixel (400, 150) as the window shows it.
        int x = w.shown.mX + (400 * w.shown.mWidth + w.shown.mWidth / 2) / 800;
        int y = w.shown.mY + (150 * w.shown.mHeight + w.shown.mHeight / 2) / 600;
        app.mDisplay->WindowToDisplayPoint(x, y);
        EXPECT_EQ(x, 400);
        EXPECT_EQ(y, 150);

        DDImage* back = app.mDisplay->GetBackBufferImage();
        uint32_t seed = 777;
        auto paint = [&](const Rect& area) { PaintStripesOrDots(back, area, seed); };
        paint(Rect(0, 0, 800, 600));
        Graphics(back).FillRect(300, 200, 200, 200);  // one colour, for the smooth picture
        ASSERT_TRUE(app.mDisplay->PresentFrame());
        if (!w.smooth) {
            for (const Rect& part : {kDotted, Rect(100, 80, 40, 30), Rect(0, 0, 1, 1), Rect(760, 570, 40, 30),
                                     Rect(0, 599, 800, 1), Rect(799, 0, 1, 600)}) {
                paint(part);
                app.mDisplay->SetChangedArea(part);
                ASSERT_TRUE(app.mDisplay->PresentFrame());
            }
        }
        const std::vector<uint32_t> shown =
            WindowPixels(*app.mDisplay->GetLayer(), window.Native(), w.width, w.height);
        ASSERT_EQ(shown.size(), size_t(w.width) * size_t(w.height));
        const Platform::Surface& frame = *app.mDisplay->mDrawSurface;
        auto framePixel = [&](int fx, int fy) {
            const uint8_t* row = frame.Bits() + size_t(fy) * size_t(frame.Pitch());
            return reinterpret_cast<const uint32_t*>(row)[fx] & 0xFFFFFF;
        };
        const Rect& v = w.shown;
        int mismatches = 0;
        for (int wy = 0; wy < w.height; ++wy) {
            for (int wx = 0; wx < w.width; ++wx) {
                const bool inside = wx >= v.mX && wx < v.mX + v.mWidth && wy >= v.mY && wy < v.mY + v.mHeight;
                uint32_t expected;
                if (!inside)
                    expected = 0;
                else if (!w.smooth)
                    expected = framePixel((wx - v.mX) * 800 / v.mWidth, (wy - v.mY) * 600 / v.mHeight);
                else if (wx >= v.mX + v.mWidth * 3 / 8 + 2 && wx < v.mX + v.mWidth * 5 / 8 - 2 &&
                         wy >= v.mY + v.mHeight / 3 + 2 && wy < v.mY + v.mHeight * 2 / 3 - 2)
                    expected = framePixel(400, 300);  // inside the patch of one colour
                else
                    continue;
                const uint32_t got = shown[size_t(wy) * size_t(w.width) + size_t(wx)];
                if (got != expected && mismatches++ < 5)
                    ADD_FAILURE() << "window pixel " << wx << "," << wy << " shows " << std::hex << got
                                  << ", not " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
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
