#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Device3DFixture.h"
#include "DisplayFixture.h"
#include "support/TempDir.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"

namespace Tovi {
namespace {

using Platform::Display;
using ZuboTest::DisplayApp;
using ZuboTest::ScopedDisplayFormat;

// The surface value of an opaque colour, by the display's conversion.
uint32_t ToSurface(const Platform::PixelFormat& f, uint32_t argb) {
    NativeDisplay n;
    n.SetPixelFormat(f.bits, f.redMask, f.greenMask, f.blueMask);
    return ((argb >> (8 - n.mBlueBits)) << n.mBlueShift & n.mBlueMask) |
           ((argb >> (16 - n.mGreenBits)) << n.mGreenShift & n.mGreenMask) |
           ((argb >> (24 - n.mRedBits)) << n.mRedShift & n.mRedMask);
}

// A surface image that records which route each drawing took.
class RoutedImage : public DDImage {
public:
    using DDImage::DDImage;
    void SurfaceFillRect(const Rect& r, const Color& c) override {
        log.push_back("fill " + std::to_string(r.mX) + "," + std::to_string(r.mY) + "," +
                      std::to_string(r.mWidth) + "," + std::to_string(r.mHeight));
        DDImage::SurfaceFillRect(r, c);
    }
    void SurfaceFillRectAdditive(const Rect& r, const Color& c) override {
        log.push_back("fill+");
        DDImage::SurfaceFillRectAdditive(r, c);
    }
    void SurfaceDrawLine(double x1, double y1, double x2, double y2, const Color& c) override {
        log.push_back("line");
        DDImage::SurfaceDrawLine(x1, y1, x2, y2, c);
    }
    void SurfaceBlit(Image* s, int32_t x, int32_t y, const Rect& r, const Color& c) override {
        log.push_back("blit");
        DDImage::SurfaceBlit(s, x, y, r, c);
    }
    void SurfaceBlitAdditive(Image* s, int32_t x, int32_t y, const Rect& r, const Color& c) override {
        log.push_back("blit+");
        DDImage::SurfaceBlitAdditive(s, x, y, r, c);
    }
    void SurfaceBlitFlipped(Image* s, int32_t x, int32_t y, const Rect& r, const Color& c) override {
        log.push_back("flipped");
        DDImage::SurfaceBlitFlipped(s, x, y, r, c);
    }
    std::string Log() const {
        std::string s;
        for (const auto& l : log) s += l + ";";
        return s;
    }
    std::vector<std::string> log;
};

std::vector<uint32_t> Pixels(MemoryImage& image) {
    const uint32_t* p = image.GetPixels();
    return p ? std::vector<uint32_t>(p, p + size_t(image.GetWidth()) * size_t(image.GetHeight()))
             : std::vector<uint32_t>();
}

TEST(DDImageTest, SurfaceFromPixelsKeyAndReadBackInEveryFormat) {
    // Colours exact in every format (channel values with zero low bits).
    const uint32_t kRed = 0xFFF80000, kGreen = 0xFF00F800, kBlue = 0xFF0000F8, kGrey = 0xFF808080;
    const uint32_t pixels[6] = {kRed, 0x00123456, kGreen, kBlue, 0x00000000, kGrey};
    for (const auto& f : ZuboTest::AllDisplayFormats()) {
        ScopedDisplayFormat scoped(f.format);
        DisplayApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
        DDImage image(app.mDisplay);
        image.SetPixels(pixels, 3, 2, true);
        Platform::Surface* surface = image.GetSurface();
        ASSERT_NE(surface, nullptr) << f.name;
        EXPECT_EQ(surface->Format(), f.format);
        // The key is the first transparent pixel's value; nothing opaque has it.
        ASSERT_TRUE(surface->HasColorKey());
        EXPECT_EQ(surface->ColorKey(), ToSurface(f.format, 0x00123456)) << f.name;
        EXPECT_EQ(surface->PixelAt(0, 0), ToSurface(f.format, kRed)) << f.name;
        EXPECT_EQ(surface->PixelAt(1, 1), surface->ColorKey()) << f.name;
        EXPECT_EQ(surface->PixelAt(2, 1), ToSurface(f.format, kGrey)) << f.name;

        // With the pixels released the surface alone holds the picture; it reads
        // back opaque, and the keyed pixels transparent.
        image.ReleasePixels();
        EXPECT_FALSE(image.HasPixels());
        std::vector<uint32_t> back = Pixels(image);
        EXPECT_EQ(back, (std::vector<uint32_t>{kRed, 0, kGreen, kBlue, 0, kGrey})) << f.name;
        EXPECT_TRUE(image.mHasTrans);

        // Nested locks lock once; the last unlock unlocks.
        EXPECT_TRUE(image.LockSurface());
        EXPECT_TRUE(image.LockSurface());
        EXPECT_EQ(image.mLockCount, 2);
        EXPECT_TRUE(image.UnlockSurface());
        EXPECT_TRUE(surface->IsLocked());
        EXPECT_TRUE(image.UnlockSurface());
        EXPECT_FALSE(surface->IsLocked());
        EXPECT_FALSE(image.UnlockSurface());
    }
}

TEST(DDImageTest, KeyCollisionTakesTheLowestUnusedValue) {
    struct Case {
        Platform::PixelFormat format;
        std::vector<uint32_t> pixels;
        uint32_t key;
    } cases[] = {
        // The first transparent pixel is black, opaque black and white are used: key 1.
        {Display::FormatR5G6B5(), {0xFFFFFFFF, 0x00000000, 0xFF000000}, 1},
        {Display::FormatX8R8G8B8(), {0xFFFFFFFF, 0x00000000, 0xFF000000}, 1},
        // Values 0 to 33 used (in 5-6-5: blue 0..31, then green 1 with blue 0, 1): key 34.
        {Display::FormatR5G6B5(), {}, 34},
        // No collision: the candidate itself.
        {Display::FormatX1R5G5B5(), {0xFFFFFFFF, 0x00FF0000, 0xFF000000}, 0x7C00},
    };
    for (int b = 0; b < 32; ++b) cases[2].pixels.push_back(0xFF000000u | uint32_t(b << 3));
    cases[2].pixels.push_back(0xFF000400);
    cases[2].pixels.push_back(0xFF000408);
    cases[2].pixels.push_back(0x00000000);
    for (const auto& c : cases) {
        ScopedDisplayFormat scoped(c.format);
        DisplayApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
        DDImage image(app.mDisplay);
        image.SetPixels(c.pixels.data(), int32_t(c.pixels.size()), 1, true);
        ASSERT_NE(image.GetSurface(), nullptr);
        EXPECT_EQ(image.GetSurface()->ColorKey(), c.key);
        // The transparent pixels carry the key; read back, they are transparent again.
        EXPECT_EQ(Pixels(image), c.pixels);
    }
}

TEST(DDImageTest, PaletteOrCacheOnlyImagesStillFillTheirSurface) {
    ScopedDisplayFormat scoped(Display::FormatR5G6B5());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    DDImage image(app.mDisplay);
    const uint32_t pixels[4] = {0xFFF80000, 0xFFF80000, 0xFF0000F8, 0xFFF80000};
    image.SetPixels(pixels, 2, 2, true);
    ASSERT_TRUE(image.ConvertToPalette());
    EXPECT_FALSE(image.HasPixels());
    ASSERT_NE(image.GetSurface(), nullptr);
    EXPECT_EQ(image.GetSurface()->PixelAt(0, 1), 0x001Fu);
    EXPECT_EQ(image.GetSurface()->PixelAt(1, 1), 0xF800u);
}

TEST(DDImageTest, RoutingOfTheDrawingOperations) {
    ScopedDisplayFormat scoped(Display::FormatR5G6B5());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    const Color red = Color::ColorRGBA(255, 0, 0, 255);
    std::vector<uint32_t> opaque(16 * 16, 0xFF000000);

    // An opaque image: fills, lines and blits go to the surface.
    RoutedImage image(app.mDisplay);
    image.SetPixels(opaque.data(), 16, 16, true);
    DDImage sprite(app.mDisplay);
    uint32_t spritePixels[4] = {0xFFF80000, 0x00000000, 0x00000000, 0xFF00F800};
    sprite.SetPixels(spritePixels, 2, 2, true);
    Rect r(1, 1, 2, 2), all(0, 0, 2, 2);
    image.FillRect(&r, &red, DRAW_NORMAL);
    image.FillRect(&r, &red, DRAW_ADDITIVE);
    image.DrawLine(3.7, 5.2, 10.9, 5.2, &red, DRAW_NORMAL);
    image.DrawLine(2.0, 9.9, 2.0, 4.1, &red, DRAW_NORMAL);
    image.DrawLine(0.0, 0.0, 5.0, 3.0, &red, DRAW_NORMAL);
    const Color white = Color::ColorRGBA(255, 255, 255, 255);
    image.BlitImage(&sprite, 10, 10, &all, &white, DRAW_NORMAL);
    image.BlitImage(&sprite, 12, 12, &all, &red, DRAW_ADDITIVE);
    EXPECT_EQ(image.Log(), "fill 1,1,2,2;fill+;fill 3,5,8,1;fill 2,4,1,6;line;blit;blit+;");
    EXPECT_TRUE(image.HasSurface());
    EXPECT_FALSE(image.HasPixels());  // the memory copies are stale and gone
    EXPECT_EQ(image.GetSurface()->PixelAt(5, 5), 0xF800u);
    EXPECT_EQ(image.GetSurface()->PixelAt(10, 10), 0xF800u);  // the sprite's red
    EXPECT_EQ(image.GetSurface()->PixelAt(11, 10), 0x0000u);  // its transparent pixel left the black
    EXPECT_TRUE(sprite.mDrawn);

    // One pixel of alpha 128: never a surface; drawing goes to memory.
    RoutedImage translucent(app.mDisplay);
    std::vector<uint32_t> half = opaque;
    half[5] = 0x80FFFFFF;
    translucent.SetPixels(half.data(), 16, 16, true);
    EXPECT_EQ(translucent.GetSurface(), nullptr);
    translucent.FillRect(&r, &red, DRAW_NORMAL);
    translucent.BlitImage(&sprite, 0, 0, &all, &red, DRAW_NORMAL);
    EXPECT_EQ(translucent.Log(), "");
    EXPECT_EQ(translucent.GetPixels()[18], 0xFFFF0000u);
    EXPECT_FALSE(translucent.HasSurface());

    // Transparent pixels: memory route, except the mirrored blit.
    RoutedImage keyed(app.mDisplay);
    keyed.SetPixels(spritePixels, 2, 2, true);
    ASSERT_NE(keyed.GetSurface(), nullptr);
    keyed.FillRect(&all, &red, DRAW_NORMAL);
    keyed.BlitImageFlipped(&sprite, 0, 0, &all, &red, DRAW_NORMAL);
    EXPECT_EQ(keyed.Log(), "flipped;");

    // A translucent destination has no surface: the polygon fill is left to the caller.
    EXPECT_FALSE(image.FillConvexPolygon3D(nullptr, 0, &r, &red, DRAW_NORMAL, 0, 0, true));
}

TEST(DDImageTest, BackBufferKeepsItsSurfaceThroughMemoryDrawing) {
    ScopedDisplayFormat scoped(Display::FormatX1R5G5B5());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    DDImage* back = app.mDisplay->GetBackBufferImage();
    Platform::Surface* surface = app.mDisplay->mDrawSurface.get();
    ASSERT_EQ(back->GetSurface(), surface);
    Rect r(10, 20, 4, 4);
    back->ClearRect(&r);  // a memory-route operation on the display's own surface
    const Color blue = Color::ColorRGBA(0, 0, 255, 255);
    Graphics g(back);
    g.SetColor(blue);
    g.FillRect(0, 0, 3, 3);
    EXPECT_EQ(back->GetSurface(), surface);
    EXPECT_EQ(surface->PixelAt(2, 2), 0x001Fu);
    back->DeleteAllCaches();
    back->ReleasePixels();
    EXPECT_EQ(back->GetSurface(), surface);
}

}  // namespace
}  // namespace Tovi
