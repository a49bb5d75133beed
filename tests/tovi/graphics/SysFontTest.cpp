#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "Device3DFixture.h"
#include "DisplayFixture.h"
#include "DisplayFixture.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/platform/sdl/Window.h"
#include "../platform/sdl/ScopedVideo.h"

using Tovi::Color;
using Tovi::Graphics;
using Tovi::MemoryImage;
using Tovi::Rect;
using Tovi::SysFont;

namespace {

// A font at a resolution of the test's choosing.
class FontAtDpi : public SysFont {
public:
    FontAtDpi(const std::string& face, int32_t points, int32_t dpi)
        : SysFont(nullptr, face, points, dpi, 0, false, false, false) {}
};

constexpr uint32_t kGround = 0xFF404040;

// A grey 120 x 40 image with the text drawn at (x, baseline y).
struct Canvas {
    explicit Canvas(Tovi::ImageRegistry* app) : image(app) {
        std::vector<uint32_t> pixels(120 * 40, kGround);
        image.SetPixels(pixels.data(), 120, 40, false);
    }
    // The box around the pixels that differ from the ground; empty when none.
    Rect Changed() {
        const uint32_t* p = image.GetPixels();
        int32_t left = 120, top = 40, right = -1, bottom = -1;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 120; ++x)
                if (p[y * 120 + x] != kGround) {
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        return right < 0 ? Rect() : Rect(left, top, right - left + 1, bottom - top + 1);
    }
    bool Has(uint32_t pixel) {
        const uint32_t* p = image.GetPixels();
        return std::find(p, p + 120 * 40, pixel) != p + 120 * 40;
    }
    MemoryImage image;
};

TEST(SysFontTest, SizesAndMetrics) {
    EXPECT_EQ(SysFont::PixelSizeFor(12, 96), 16);
    EXPECT_EQ(SysFont::PixelSizeFor(12, 120), 20);
    EXPECT_EQ(SysFont::PixelSizeFor(10, 96), 13);  // 13.33 rounds down
    EXPECT_EQ(SysFont::PixelSizeFor(11, 96), 15);  // 14.67 rounds up

    SysFont font("DejaVu Sans", 12);
    EXPECT_EQ(font.GetPixelSize(), 16);
    EXPECT_EQ(font.GetChosenFace(), "DejaVu Sans");
    FontAtDpi large("DejaVu Sans", 12, 120);
    EXPECT_EQ(large.GetPixelSize(), 20);
    EXPECT_GT(large.GetHeight(), font.GetHeight());
    // DejaVu Sans: a line is a little taller than the em, the ascent most of it.
    EXPECT_GE(font.GetHeight(), 16);
    EXPECT_LE(font.GetHeight(), 22);
    EXPECT_GT(font.GetAscent(), font.GetHeight() / 2);
    EXPECT_LT(font.GetAscent(), font.GetHeight());
    EXPECT_EQ(font.GetDescent(), font.GetHeight());  // the full height
    EXPECT_EQ(font.GetAscentPadding(), 0);
    EXPECT_EQ(font.GetLineSpacing(), font.GetHeight());
}

TEST(SysFontTest, FacesByNameWithFallback) {
    EXPECT_EQ(SysFont("Arial", 12).GetChosenFace(), "Liberation Sans");
    EXPECT_EQ(SysFont("Times New Roman", 12).GetChosenFace(), "Liberation Serif");
    SysFont unknown("No Such Face 123", 12);
    EXPECT_EQ(unknown.GetChosenFace(), "DejaVu Sans");
    EXPECT_GT(unknown.MeasureText("abc"), 0);
    // Bold and italic faces are wider or slanted: at least never narrower.
    EXPECT_GE(SysFont("DejaVu Sans", 12, true).MeasureText("Hello"),
              SysFont("DejaVu Sans", 12).MeasureText("Hello"));
}

TEST(SysFontTest, Measuring) {
    SysFont font("DejaVu Sans", 12);
    EXPECT_EQ(font.MeasureText(""), 0);
    const int32_t ab = font.MeasureText("ab");
    // The ampersand is a character of its own, not a prefix mark.
    EXPECT_GT(font.MeasureText("a&b"), ab);
    EXPECT_GT(font.MeasureText("a&&b"), font.MeasureText("a&b"));
    EXPECT_EQ(font.MeasureCharAfter('V', 'A'), font.MeasureChar('V'));
    EXPECT_EQ(font.MeasureChar('V'), font.MeasureText("V"));
    EXPECT_NEAR(font.MeasureText("abcabc"), 2 * font.MeasureText("abc"), 1);
    // Windows-1252 bytes: e acute is as wide as e; the euro sign and an
    // unassigned byte draw something.
    EXPECT_EQ(font.MeasureText("\xE9"), font.MeasureText("e"));
    EXPECT_GT(font.MeasureText("\x80"), 0);
    EXPECT_GT(font.MeasureText("\x81"), 0);
}

TEST(SysFontTest, DrawsIntoMemoryImageAtTheBaseline) {
    ZuboTest::TestRegistry app;
    SysFont font("DejaVu Sans", 12);
    Canvas canvas(&app);
    Graphics g(&canvas.image);
    g.SetFont(&font);
    g.SetColor(Color::ColorRGBA(255, 255, 255, 0));  // the alpha is not used
    g.DrawText("Hello", 10, 25);
    const Rect box = canvas.Changed();
    // H and l reach from the top of the capitals to the baseline, one pixel under y.
    EXPECT_GE(box.mY, 25 - font.GetAscent() + 1);
    EXPECT_LE(box.mY, 25 - font.GetAscent() + 6);
    EXPECT_EQ(box.mY + box.mHeight - 1, 25);
    EXPECT_GE(box.mX, 10);
    EXPECT_LE(box.mX, 12);
    EXPECT_LE(box.mX + box.mWidth, 10 + font.MeasureText("Hello"));
    EXPECT_GE(box.mX + box.mWidth, 10 + font.MeasureText("Hello") - 3);
    EXPECT_TRUE(canvas.Has(0xFFFFFFFF));  // the stems are fully covered

    // A translated context moves the text; a narrow clip keeps it inside.
    Canvas moved(&app);
    Graphics g2(&moved.image);
    g2.Translate(5, 3);
    g2.NarrowClip(0, 0, 30, 40);
    font.RenderText(&g2, 10, 25, "Hello", Color::ColorRGB(255, 255, 255), g2.mClipRect);
    const Rect clipped = moved.Changed();
    EXPECT_EQ(clipped.mX, box.mX + 5);
    EXPECT_EQ(clipped.mY, box.mY + 3);
    EXPECT_EQ(clipped.mX + clipped.mWidth, 35);
}

TEST(SysFontTest, ShadowDoubleDrawAndClone) {
    ZuboTest::TestRegistry app;
    SysFont font("DejaVu Sans", 12);
    Canvas plain(&app);
    Graphics g(&plain.image);
    font.RenderText(&g, 10, 25, "Il", Color::ColorRGB(255, 0, 0), g.mClipRect);
    const Rect box = plain.Changed();
    EXPECT_FALSE(plain.Has(0xFF000000));

    font.mDropShadow = true;
    font.mDoubleDraw = true;
    Canvas shadowed(&app);
    Graphics g2(&shadowed.image);
    font.RenderText(&g2, 10, 25, "Il", Color::ColorRGB(255, 0, 0), g2.mClipRect);
    const Rect both = shadowed.Changed();
    EXPECT_TRUE(shadowed.Has(0xFF000000));                      // the shadow is black
    EXPECT_TRUE(shadowed.Has(0xFFFF0000));                      // the face is red
    EXPECT_EQ(both.mX, box.mX);                                 // the face starts where it did
    EXPECT_EQ(both.mX + both.mWidth, box.mX + box.mWidth + 2);  // shadow and double draw reach 2 further
    EXPECT_EQ(both.mY + both.mHeight, box.mY + box.mHeight + 1);

    std::unique_ptr<Tovi::Font> clone(font.Clone());
    auto* sys = static_cast<SysFont*>(clone.get());
    EXPECT_FALSE(sys->mDropShadow);
    EXPECT_FALSE(sys->mDoubleDraw);
    EXPECT_EQ(sys->GetHeight(), font.GetHeight());
    EXPECT_EQ(sys->GetAscent(), font.GetAscent());
    EXPECT_EQ(sys->MeasureText("Hello"), font.MeasureText("Hello"));

    // Nothing is drawn without a memory image to draw into.
    Graphics none;
    font.RenderText(&none, 10, 25, "Il", Color::ColorRGB(255, 0, 0), none.mClipRect);
}

// On the display's back buffer the text looks as in a memory image, and only
// its pixels are written: the rest of the surface keeps its bits, even those
// outside the colour channels.
TEST(SysFontTest, OnTheBackBufferOnlyTheTextIsWritten) {
    ZuboTest::ScopedDisplayFormat scoped(Tovi::Platform::Display::FormatX8R8G8B8());
    ZuboTest::DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), Tovi::RESULT_OK);
    Tovi::DDImage* back = app.mDisplay->GetBackBufferImage();
    Tovi::Platform::Surface* surface = back->GetSurface();
    ASSERT_NE(surface, nullptr);
    constexpr uint32_t kRawGround = 0xAB404040;  // kGround with bits the display does not use
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) surface->SetPixelAt(x, y, kRawGround);

    SysFont font("DejaVu Sans", 12);
    font.mDropShadow = true;
    font.mDoubleDraw = true;
    Canvas canvas(&app);
    for (Tovi::Image* target : {static_cast<Tovi::Image*>(back), static_cast<Tovi::Image*>(&canvas.image)}) {
        Graphics g(target);
        g.NarrowClip(0, 0, 30, 40);
        g.SetFont(&font);
        g.SetColor(Color::ColorRGB(255, 200, 0));
        g.DrawText("Hello", 10, 25);
    }
    ASSERT_FALSE(canvas.Changed() == Rect());
    const uint32_t* want = canvas.image.GetPixels();
    int32_t differing = 0;
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) {
            uint32_t expected = kRawGround;
            if (x < 120 && y < 40 && want[y * 120 + x] != kGround) expected = want[y * 120 + x] & 0xFFFFFF;
            if (surface->PixelAt(x, y) != expected) ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// On a frame that a 3D device draws, the text reaches the device as a
// texture of its coverage in the colour, placed and clipped as in memory.
TEST(SysFontTest, OnA3DFrameTheTextIsATextureOfTheDevice) {
    ZuboTest::ScopedRecordingDevices devices;
    devices.adjust = [](Tovi::Platform::RecordingDevice3D& d) { d.keepTexels = true; };
    ZuboTest::DisplayApp app;
    app.mDisplay->mIs3D = true;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), Tovi::RESULT_OK);
    Tovi::DDImage* screen = app.mDisplay->GetBackBufferImage();
    ASSERT_TRUE(screen->Is3DDrawSurface());
    SysFont font("DejaVu Sans", 12);
    struct Case {
        int32_t clipRight;
        float maxRight;
    } cases[] = {{800, float(100 + font.MeasureText("Hello world") + 1)}, {130, 130}};
    for (const Case& c : cases) {
        devices.device->draws.clear();
        Graphics g(screen);
        g.NarrowClip(0, 0, c.clipRight, 600);
        g.SetFont(&font);
        g.SetColor(Color::ColorRGB(255, 0, 0));
        g.DrawText("Hello world", 100, 50);
        auto& draws = devices.device->draws;
        ASSERT_FALSE(draws.empty()) << c.clipRight;
        float left = 1e9f, top = 1e9f, right = -1e9f;
        bool solid = false, onlyRed = true;
        for (const auto& d : draws) {
            ASSERT_NE(d.texture, nullptr);
            for (const auto& v : d.vertices) {
                left = std::min(left, v.x), top = std::min(top, v.y), right = std::max(right, v.x);
            }
            for (size_t i = 0; i + 3 < d.texels.size(); i += 4) {
                uint32_t t = uint32_t(d.texels[i]) | uint32_t(d.texels[i + 1]) << 8 |
                             uint32_t(d.texels[i + 2]) << 16 | uint32_t(d.texels[i + 3]) << 24;
                solid = solid || t == 0xFFFF0000u;
                onlyRed = onlyRed && (t >> 24 == 0 || (t & 0xFFFFFF) == 0xFF0000);
            }
        }
        EXPECT_TRUE(solid) << c.clipRight;
        EXPECT_TRUE(onlyRed) << c.clipRight;
        // Pixel centres at whole numbers: the cell's corner lies half a pixel up and left.
        EXPECT_FLOAT_EQ(left, 99.5f);
        EXPECT_FLOAT_EQ(top, float(50 - font.GetAscent() + 1) - 0.5f);
        EXPECT_LE(right, c.maxRight - 0.5f) << c.clipRight;
        EXPECT_GT(right, 120.0f) << c.clipRight;
    }
}

// On SDL's own renderer the text that a 3D frame shows, read back from the
// device, is the text drawn into memory.
TEST(SysFontTest, OnTheRenderersFrameTheTextLooksAsInMemory) {
    ZuboTest::ScopedVideo video;
    if (!video.Started()) GTEST_SKIP() << "no video: " << video.Error();
    std::string error;
    ZuboTest::DisplayApp app;
    Tovi::Platform::Window window;
    ASSERT_TRUE(window.Create("Text test", {0, 0, 800, 600}, {}, &error)) << error;
    app.mDisplay->mIs3D = true;
    ASSERT_EQ(app.mDisplay->Init(&window, true), Tovi::RESULT_OK) << app.mDisplay->mErrorString;
    Tovi::DDImage* screen = app.mDisplay->GetBackBufferImage();
    ASSERT_TRUE(screen->Is3DDrawSurface());

    SysFont font("DejaVu Sans", 12);
    font.mDropShadow = true;
    Canvas canvas(&app);
    for (Tovi::Image* target :
         {static_cast<Tovi::Image*>(screen), static_cast<Tovi::Image*>(&canvas.image)}) {
        Graphics g(target);
        g.SetColor(Color::ColorFromARGB(kGround));
        g.FillRect(0, 0, 120, 40);
        g.NarrowClip(0, 0, 60, 40);
        g.SetFont(&font);
        g.SetColor(Color::ColorRGB(255, 200, 0));
        g.DrawText("Hello world", 10, 25);
    }
    const uint32_t* shown = screen->GetPixels();
    ASSERT_NE(shown, nullptr);
    const uint32_t* want = canvas.image.GetPixels();
    int32_t differing = 0, text = 0;
    for (int32_t y = 0; y < 40; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            uint32_t a = shown[y * 800 + x], b = want[y * 120 + x];
            text += b != kGround;
            for (int shift = 0; shift < 24; shift += 8)
                if (std::abs(int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF)) > 2) {
                    ++differing;
                    break;
                }
        }
    EXPECT_GT(text, 50);
    EXPECT_EQ(differing, 0);
}

}  // namespace
