#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "Device3DFixture.h"
#include "DisplayFixture.h"

namespace Tovi {
namespace {

using Platform::Display;
using Platform::Surface;
using ZuboTest::DisplayApp;
using ZuboTest::ScopedDisplayFormat;

// A cursor with every kind of pixel: transparent corners, a translucent ring
// and an opaque core.
std::vector<uint32_t> CursorPixels(int32_t w, int32_t h) {
    std::vector<uint32_t> pixels(size_t(w) * size_t(h));
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            int32_t edge = std::min(std::min(x, y), std::min(w - 1 - x, h - 1 - y));
            uint32_t rgb = uint32_t(x * 7 + 40) << 16 | uint32_t(y * 5 + 20) << 8 | 0xC0;
            uint32_t alpha = edge == 0 ? 0 : edge < 3 ? 0x80 : 0xFF;
            pixels[size_t(y) * size_t(w) + size_t(x)] = alpha << 24 | rgb;
        }
    return pixels;
}

// Fills the draw buffer with a frame that differs from pixel to pixel.
void DrawPattern(DDInterface& d, uint32_t seed) {
    Surface* s = d.mDrawSurface.get();
    for (int32_t y = 0; y < s->Height(); ++y)
        for (int32_t x = 0; x < s->Width(); ++x)
            s->SetPixelAt(x, y, (uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u ^ seed) & 0xFFFFFFu);
}

std::shared_ptr<Surface> CopyOf(const Surface& s) {
    int32_t result = 0;
    auto copy = Surface::Create(s.Width(), s.Height(), s.Format(), false, true, result);
    Platform::PixelRect all{0, 0, s.Width(), s.Height()};
    copy->Blt(all, s, all, false);
    return copy;
}

// The frame with the cursor drawn at (x, y), cut to the presented picture.
std::shared_ptr<Surface> FrameWithCursor(DDInterface& d, const Surface& frame, int x, int y) {
    auto expected = CopyOf(frame);
    DDImage image(&d);
    image.AttachSurface(expected);
    image.ForceAlphaFlags(false, false);
    Graphics g(&image);
    g.NarrowClipFromRect(d.mPresentationRect);
    Rect r = d.CursorImageRect(x, y);
    g.DrawImage(d.mCursorDrawImage.get(), r.mX, r.mY);
    return expected;
}

// The first differing pixel, or "" when the two surfaces are equal.
std::string Difference(const Surface& a, const Surface& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return "sizes differ";
    for (int32_t y = 0; y < a.Height(); ++y)
        for (int32_t x = 0; x < a.Width(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + ": " +
                       std::to_string(a.PixelAt(x, y)) + " vs " + std::to_string(b.PixelAt(x, y));
    return "";
}

struct CursorDisplay {
    explicit CursorDisplay(bool windowed, int32_t w = 800, int32_t h = 600, int32_t cw = 32,
                           int32_t ch = 32) {
        app.mWidth = w;
        app.mHeight = h;
        EXPECT_EQ(d.Init(nullptr, windowed), RESULT_OK);
        std::vector<uint32_t> pixels = CursorPixels(cw, ch);
        cursor.SetPixels(pixels.data(), cw, ch, true);
        d.ChangeCursorImage(&cursor);
    }
    DisplayApp app;
    DDInterface& d = *app.mDisplay;
    MemoryImage cursor{&app};
};

TEST(SoftCursor, PlacesAndSaveAreas) {
    CursorDisplay c(true);
    DDInterface& d = c.d;
    EXPECT_EQ(d.CursorImageRect(100, 100), Rect(84, 84, 32, 32));
    EXPECT_EQ(d.CursorSaveArea(100, 100), Rect(68, 68, 64, 64));
    EXPECT_FALSE(d.ChangeCursorImage(&c.cursor));

    // At (0, 0) only the quarter on the screen is saved, at (32, 32) of the area.
    DrawPattern(d, 1);
    d.mCursorX = -500;  // off the picture: the frame is shown without a cursor
    ASSERT_TRUE(d.PresentFrame());
    EXPECT_FALSE(d.mHasOldCursorArea);
    auto frame = CopyOf(*d.mDrawSurface);
    EXPECT_EQ(Difference(*d.mPrimarySurface, *frame), "");
    d.MoveSoftCursor(0, 0);
    EXPECT_TRUE(d.mHasOldCursorArea);
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
            ASSERT_EQ(d.mOldCursorArea->PixelAt(32 + x, 32 + y), frame->PixelAt(x, y)) << x << "," << y;
    EXPECT_EQ(Difference(*d.mPrimarySurface, *FrameWithCursor(d, *frame, 0, 0)), "");

    // Erasing puts every pixel back.
    d.EraseSoftCursor(d.mPrimarySurface.get(), true);
    EXPECT_FALSE(d.mHasOldCursorArea);
    EXPECT_EQ(Difference(*d.mPrimarySurface, *frame), "");

    // A cursor wholly off the picture saves nothing and draws nothing.
    d.mCursorDrawnX = -200;
    d.mCursorDrawnY = 50;
    d.DrawSoftCursor(d.mPrimarySurface.get(), true);
    EXPECT_FALSE(d.mHasOldCursorArea);
    EXPECT_EQ(Difference(*d.mPrimarySurface, *frame), "");
}

// Any sequence of moves leaves the picture shown equal to the frame with the
// cursor at the last place, in every format, framed and full screen, and each
// presentation leaves the draw buffer without a cursor.
TEST(SoftCursor, MovesLeaveNoResidue) {
    const int moves[][2] = {{400, 300}, {401, 300}, {410, 305}, {395, 290}, {430, 330}, {600, 100},
                            {10, 10},   {0, 0},     {-20, 5},   {-70, -70}, {5, -20},   {799, 599},
                            {790, 560}, {820, 610}, {400, 599}, {463, 599}, {464, 300}, {300, 300}};
    struct Case {
        const char* name;
        Platform::PixelFormat format;
        bool windowed;
        int32_t cw, ch;
    } cases[] = {{"X8R8G8B8 framed", Display::FormatX8R8G8B8(), true, 32, 32},
                 {"R5G6B5 framed", Display::FormatR5G6B5(), true, 17, 23},
                 {"X1R5G5B5 full screen", Display::FormatX1R5G5B5(), false, 32, 32},
                 {"X8B8G8R8 full screen, large", Display::FormatX8B8G8R8(), false, 64, 64}};
    for (const Case& k : cases) {
        ScopedDisplayFormat scoped(k.format);
        CursorDisplay c(k.windowed, 800, 600, k.cw, k.ch);
        DDInterface& d = c.d;
        d.mCursorX = 400;
        d.mCursorY = 300;
        DrawPattern(d, 7);
        ASSERT_TRUE(d.PresentFrame()) << k.name;
        auto frame = CopyOf(*d.mDrawSurface);
        ASSERT_EQ(Difference(*d.mPrimarySurface, *FrameWithCursor(d, *frame, 400, 300)), "") << k.name;

        for (const auto& m : moves) {
            d.MoveSoftCursor(m[0], m[1]);
            ASSERT_EQ(d.mCursorDrawnX, m[0]);
            ASSERT_EQ(Difference(*d.mPrimarySurface, *FrameWithCursor(d, *frame, m[0], m[1])), "")
                << k.name << " after the move to " << m[0] << "," << m[1];
        }

        // The next frame: the cursor is drawn at the current place, and the
        // draw buffer keeps the frame alone.
        DrawPattern(d, 99);
        auto next = CopyOf(*d.mDrawSurface);
        ASSERT_TRUE(d.PresentFrame()) << k.name;
        EXPECT_EQ(Difference(*d.mDrawSurface, *next), "") << k.name;
        EXPECT_EQ(Difference(*d.mPrimarySurface, *FrameWithCursor(d, *next, 300, 300)), "") << k.name;
        d.MoveSoftCursor(320, 310);
        EXPECT_EQ(Difference(*d.mPrimarySurface, *FrameWithCursor(d, *next, 320, 310)), "") << k.name;
    }
}

TEST(SoftCursor, MovesMarkThePrimaryForTheMainLoop) {
    CursorDisplay c(true);
    DDInterface& d = c.d;
    ASSERT_TRUE(d.PresentFrame());
    int shown = d.GetLayer()->PresentCount();
    EXPECT_FALSE(d.PresentDirtyPrimary());

    d.MoveSoftCursor(50, 60);
    EXPECT_TRUE(d.PresentDirtyPrimary());
    EXPECT_EQ(d.GetLayer()->PresentCount(), shown + 1);
    EXPECT_FALSE(d.PresentDirtyPrimary());

    // The main loop shows it on its next step (the application's test shows
    // the loop doing so).
    d.MoveSoftCursor(70, 60);
    EXPECT_TRUE(d.PresentDirtyPrimary());
    EXPECT_EQ(d.GetLayer()->PresentCount(), shown + 2);
    EXPECT_FALSE(d.mPrimaryDirty);

    // Without a cursor image a move has nothing to show.
    d.ChangeCursorImage(nullptr);
    d.MoveSoftCursor(90, 60);
    EXPECT_FALSE(d.mPrimaryDirty);
}

// Frames of the 3D device are shown from its target: the cursor thread leaves
// the primary alone and the main loop never shows it over such a frame.
TEST(SoftCursor, ThreeDFramesAreNotCoveredByThePrimary) {
    ZuboTest::App3D a;
    ASSERT_EQ(a.result, RESULT_OK);
    DDInterface& d = *a.app.mDisplay;
    MemoryImage cursor(&a.app);
    std::vector<uint32_t> pixels = CursorPixels(16, 16);
    cursor.SetPixels(pixels.data(), 16, 16, true);
    d.ChangeCursorImage(&cursor);
    ASSERT_TRUE(d.PresentFrame());
    int shown = d.GetLayer()->PresentCount();
    d.MoveSoftCursor(100, 100);
    EXPECT_EQ(d.mCursorX, 100);
    EXPECT_FALSE(d.mHasOldCursorArea);
    EXPECT_FALSE(d.PresentDirtyPrimary());
    EXPECT_EQ(d.GetLayer()->PresentCount(), shown);
}

// The cursor thread moves the cursor while the main thread draws, presents
// and shows the marked primary. Whenever the display lock is held, the
// picture shown is the last presented frame with the cursor where it was
// last drawn.
TEST(SoftCursor, CursorThreadMovesAgainstPresents) {
    CursorDisplay c(true, 160, 120, 24, 24);
    DDInterface& d = c.d;
    std::atomic<bool> stop{false};
    std::atomic<int> lastX{60}, lastY{60};
    d.mCursorX = 60;
    d.mCursorY = 60;
    std::thread cursorThread([&] {
        uint32_t r = 12345;
        int x = 60, y = 60;
        while (!stop) {
            r = r * 1103515245u + 12345u;
            bool jump = (r >> 20) % 8 == 0;
            x = jump ? int((r >> 8) % 200) - 20 : std::clamp(x + int((r >> 4) % 7) - 3, -40, 200);
            y = jump ? int((r >> 12) % 160) - 20 : std::clamp(y + int((r >> 14) % 7) - 3, -40, 160);
            lastX = x;
            lastY = y;
            d.MoveSoftCursor(x, y);
            std::this_thread::yield();
        }
    });

    std::shared_ptr<Surface> presented;
    for (int i = 0; i < 150; ++i) {
        DrawPattern(d, uint32_t(i));
        ASSERT_TRUE(d.PresentFrame());
        d.PresentDirtyPrimary();
        std::lock_guard<std::recursive_mutex> lock(d.mCritSect);
        presented = CopyOf(*d.mDrawSurface);
        auto expected = FrameWithCursor(d, *presented, d.mCursorDrawnX, d.mCursorDrawnY);
        ASSERT_EQ(Difference(*d.mPrimarySurface, *expected), "") << "pass " << i;
    }
    stop = true;
    cursorThread.join();

    // A move skipped during a presentation is drawn by the next one.
    ASSERT_TRUE(d.PresentFrame());
    EXPECT_EQ(d.mCursorDrawnX, lastX.load());
    EXPECT_EQ(d.mCursorDrawnY, lastY.load());
    EXPECT_EQ(Difference(*d.mPrimarySurface, *FrameWithCursor(d, *presented, lastX, lastY)), "");
}

}  // namespace
}  // namespace Tovi
