/*
 * Checks what display initialisation sets up for each pixel format, refresh rate and desktop
 * shape, then how failures are reported and what an image keeps once its display is deleted. Each
 * test puts a scoped display format in place first, because Init reads the current format and
 * desktop when it is called. The tests then inspect the masks, tables and rectangles that Init
 * left behind. PresentFrame is expected to fail before a successful Init and while the surface is
 * lost.
 */
#include <gtest/gtest.h>

#include "DisplayFixture.h"

namespace Tovi {
namespace {

using Platform::Display;
using ZuboTest::DisplayApp;
using ZuboTest::ScopedDisplayFormat;

TEST(DDInterfaceTest, PixelFormatAndTablesPerFormat) {
    for (const auto& f : ZuboTest::AllDisplayFormats()) {
        ScopedDisplayFormat scoped(f.format);
        DisplayApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK) << f.name;
        DDInterface& d = *app.mDisplay;
        EXPECT_EQ(d.mRGBBits, f.format.bits) << f.name;
        EXPECT_EQ(d.mGreenMask, f.format.greenMask) << f.name;
        // The index is the sum of two channel values, so the table must reach twice the channel
        // maximum. With 5 bits that is 2 * 31 = 62, hence 63 entries.
        EXPECT_EQ(d.mRedAddTable.size(), size_t(2 * ((1 << d.mRedBits) - 1) + 1)) << f.name;
        EXPECT_EQ(d.mRedConvertTable[255], int32_t(f.format.redMask)) << f.name;
        // The flag is static, so it is shared by all displays and has to follow the format of the
        // latest Init.
        EXPECT_EQ(DDInterface::sRGBOrder.load(), f.format.blueMask < f.format.redMask) << f.name;
        ASSERT_NE(d.GetBackBufferImage(), nullptr);
        EXPECT_EQ(d.GetBackBufferImage()->GetWidth(), 800);
        EXPECT_TRUE(d.PresentFrame());
        // A count of exactly 1 also shows that Init presents nothing by itself.
        EXPECT_EQ(d.GetLayer()->PresentCount(), 1);
    }
}

TEST(DDInterfaceTest, SaturationAndConvertTables) {
    ScopedDisplayFormat scoped(Display::FormatR5G6B5());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    const DDInterface& d = *app.mDisplay;
    ASSERT_EQ(d.mGreenAddTable.size(), 127u);
    // 70 could come from adding 30 and 40; it exceeds the 6-bit maximum and saturates at 63, while
    // sums up to 63 stay as they are.
    EXPECT_EQ(d.mGreenAddTable[70], 63);
    EXPECT_EQ(d.mGreenAddTable[40], 40);
    EXPECT_EQ(d.mRedAddTable.size(), 63u);
    EXPECT_EQ(d.mGreenConvertTable[255], 0x07E0);
    // The conversion scales and truncates: 128 * 63 / 255 gives 31, and 31 << 5 is 0x03E0. A plain
    // shift by 2 would give 32 and so 0x0400.
    EXPECT_EQ(d.mGreenConvertTable[128], 0x03E0);
    EXPECT_EQ(d.mBlueConvertTable[0], 0);
}

// The rate is held between 60 and 100, and the unreliable flag is set when the monitor's own rate
// had to be changed. The frame time is truncated: 1000 / 75 gives 13.
TEST(DDInterfaceTest, RefreshRateIsClamped) {
    struct Case {
        int32_t monitor, rate, ms;
        bool unreliable;
    } cases[] = {{0, 60, 16, true},   {50, 60, 16, true},    {60, 60, 16, false},
                 {75, 75, 13, false}, {100, 100, 10, false}, {120, 100, 10, true}};
    for (const Case& c : cases) {
        ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
        Display::SetDesktopForTesting(1024, 768, c.monitor);
        DisplayApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
        EXPECT_EQ(app.mDisplay->mRefreshRate, c.rate) << c.monitor;
        EXPECT_EQ(app.mDisplay->mMillisecondsPerFrame, c.ms) << c.monitor;
        EXPECT_EQ(app.mVSyncUnreliable, c.unreliable) << c.monitor;
    }
}

TEST(DDInterfaceTest, WidescreenCorrectionOnlyWith3D) {
    ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
    Display::SetDesktopForTesting(1280, 800, 60);
    {
        DisplayApp app;
        app.mDisplay->mIs3D = true;
        // There is no 3D device yet, so the 3D set-up fails after the screen is laid out.
        EXPECT_EQ(app.mDisplay->Init(nullptr, false), RESULT_UNKNOWN);
        // Only the prefix is compared, so the detail after it may vary.
        EXPECT_EQ(app.mDisplay->mErrorString.rfind("3D init error: ", 0), 0u);
        EXPECT_TRUE(app.mDisplay->mIsWidescreen);
        // A 4:3 picture 800 high is 800 * 4 / 3 = 1066 wide, and (1280 - 1066) / 2 leaves 107 on
        // the left.
        EXPECT_EQ(app.mDisplay->mPresentationRect, Rect(107, 0, 1066, 800));
        EXPECT_EQ(app.mDisplay->mDisplayWidth, 1280);
        EXPECT_FALSE(app.mDisplay->PresentFrame());
    }
    {
        DisplayApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, false), RESULT_OK);
        EXPECT_FALSE(app.mDisplay->mIsWidescreen);
        EXPECT_EQ(app.mDisplay->mPresentationRect, Rect(0, 0, 800, 600));
        // The layer fits the 800 x 600 mode into the 1280 x 800 desktop.
        EXPECT_EQ(app.mDisplay->GetWindowPresentationRect(), Rect(107, 0, 1066, 800));
    }
    Display::SetDesktopForTesting(1024, 768, 60);
    DisplayApp app;
    app.mDisplay->mIs3D = true;
    app.mDisplay->Init(nullptr, false);
    EXPECT_FALSE(app.mDisplay->mIsWidescreen);  // 4:3 desktop
}

TEST(DDInterfaceTest, FailuresAnswerWithResultsAndNames) {
    ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
    DisplayApp app;
    DDInterface& d = *app.mDisplay;
    EXPECT_FALSE(d.PresentFrame());  // before Init

    Display::SetFormat({24, 0xFF0000, 0xFF00, 0xFF});
    EXPECT_EQ(d.Init(nullptr, true), RESULT_INVALID_COLORDEPTH);
    EXPECT_EQ(d.mErrorString, "");  // windowed: no text
    EXPECT_FALSE(d.PresentFrame());
    EXPECT_EQ(d.Init(nullptr, false), RESULT_SURFACE_FAIL);
    EXPECT_EQ(d.mErrorString, "CreateSurface FullScreen Primary: DDERR_INVALIDPIXELFORMAT");

    Display::SetFormat(Display::FormatX8R8G8B8());
    ASSERT_EQ(d.Init(nullptr, true), RESULT_OK);
    Display::SetLostForTesting(true);
    EXPECT_FALSE(d.PresentFrame());
    EXPECT_EQ(d.mErrorString, "Redraw Windowed: DDERR_SURFACELOST");
    Display::SetLostForTesting(false);
    EXPECT_TRUE(d.PresentFrame());
    // Three Init calls were made but only the last succeeded, and recovery from the lost surface
    // needed no further one.
    EXPECT_EQ(d.mInitCount, 1);
}

TEST(DDInterfaceTest, ImagesOutliveTheDisplay) {
    ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
    DisplayApp app;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    uint32_t pixels[4] = {0xFF102030, 0xFF405060, 0x00000000, 0xFFFFFFFF};
    auto* image = new DDImage(app.mDisplay);
    image->SetPixels(pixels, 2, 2, true);
    ASSERT_NE(image->GetSurface(), nullptr);
    image->ReleasePixels();  // the surface alone holds the picture
    delete app.mDisplay;
    // The application must not keep a pointer to the display deleted here.
    app.mDisplay = nullptr;
    // The display detaches the images still alive when it goes.
    EXPECT_EQ(image->mDDInterface, nullptr);
    // Still readable, and its end does not reach the deleted display.
    EXPECT_EQ(image->GetPixels()[1], 0xFF405060u);
    EXPECT_EQ(image->GetPixels()[2] >> 24, 0u);
    delete image;
}

}  // namespace
}  // namespace Tovi
