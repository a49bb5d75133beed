/*
 * Drives the application's display code against recording devices or with a null window, then
 * checks what comes back through pixels, saved files, dialog text and settings. A test usually
 * sets up an app, changes one thing (the device's paint callback, an injected failure, a released
 * handle, a cursor move) and looks at the effect through the same calls the application uses.
 * Callbacks and options have to be in place before the step that reads them, so device adjustments
 * and 3D options come before the display is initialised. The message box handler and the settings
 * outlive a single app object, so the tests that touch them clean up at their end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../graphics/Device3DFixture.h"
#include "../graphics/DisplayFixture.h"
#include "DisplayTestApp.h"
#include "support/TempDir.h"
#include "tovi/core/TextUtil.h"
#include "tovi/graphics/D3DTester.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/SharedImageHandle.h"
#include "tovi/graphics/TextureGrid.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/widgets/WidgetManager.h"

// The display, the images and the 3D test as the application drives them:
// screenshots, image dumps and statistics, the 3D decision, clean-up of
// shared images at updates, the main loop showing the cursor.
namespace Tovi {
namespace {

using Platform::RecordingDevice3D;
using ZuboTest::App3DOf;
using ZuboTest::DisplayTestApp;
using ZuboTest::PaintLikeTheDevice;
using ZuboTest::ScopedRecordingDevices;
using ZuboTest::SolidImage;

const Color kWhite = Color::ColorRGBA(255, 255, 255, 255);

// The frame of a 3D display is the device's target: its pixels, a
// screenshot (F11) and the image dump (Shift+F11) read it back.
TEST(DDImageTest, The3DFrameIsReadBackFromTheDevice) {
    ZuboTest::ScopedRoots roots;
    App3DOf<DisplayTestApp> a;
    ASSERT_EQ(a.result, RESULT_OK);
    // Captured by reference in the paint callback, so changing it later changes what the next read
    // of the target returns.
    uint32_t tone = 0x5A;
    a.Device().paint = [&tone](Platform::RecordingDevice3D&, Platform::TargetPixels& out) {
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                // Each pixel encodes its own position: x in red, y in green, tone in blue. At
                // (799, 599), 799 % 256 = 31 = 0x1F and 599 % 256 = 87 = 0x57. The top byte is
                // left at zero, yet the checks below expect 0xFF, so the read-back has to deliver
                // opaque pixels.
                uint32_t v = uint32_t(x % 256) << 16 | uint32_t(y % 256) << 8 | tone;
                // Rows are stepped by the target's pitch, which may be larger than width * 4.
                std::memcpy(out.bits.data() + size_t(y) * size_t(out.pitch) + size_t(x) * 4, &v, 4);
            }
    };
    DDImage* screen = a.app.mDisplay->GetBackBufferImage();
    ASSERT_TRUE(screen->Is3DDrawSurface());
    const uint32_t* pixels = screen->GetPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0], 0xFF00005Au);
    // The last pixel of the 800 x 600 frame catches a wrong pitch or a shortened copy that pixel 0
    // would not show.
    EXPECT_EQ(pixels[599 * 800 + 799], 0xFF1F575Au);
    tone = 0x33;  // the next frame is read anew
    EXPECT_EQ(screen->GetPixels()[0], 0xFF000033u);

    // The back buffer is put in place as the widget manager's screen image by hand before the
    // screenshot is requested.
    a.app.mWidgetManager->mScreenImage = screen;
    a.app.TakeScreenshot();
    auto shot = ImageLib::LoadPNGImage("_screenshots/image1.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->GetWidth(), 800);
    // Blue is 0x33 here, so the saved file holds the current frame and not the pixels read first
    // with 0x5A.
    EXPECT_EQ(shot->GetBits()[599 * 800 + 799], 0xFF1F5733u);
    a.app.DumpImages();
    std::string html = ZuboTest::ReadBytes(roots.user / "_dump/imagelist.html");
    EXPECT_NE(html.find("800 x 600"), std::string::npos);
    auto dumped = ImageLib::LoadPNGImage("_dump/img0000.png");
    ASSERT_TRUE(dumped);
    EXPECT_EQ(dumped->GetBits()[599 * 800 + 799], 0xFF1F5733u);

    // A device that can't give its target: no pixels, no copy through
    // nothing, no screenshot.
    a.Device().failures["ReadTarget"] = Platform::Device3DCode::kInvalidDevice;
    // Earlier reads succeeded, so null here also means that the old pixels are not handed out
    // again once the device fails.
    EXPECT_EQ(screen->GetPixels(), nullptr);
    MemoryImage copy(*screen);
    EXPECT_FALSE(copy.HasPixels());
    a.app.TakeScreenshot();
    // image1.png is already taken by the first screenshot, so a second one would have appeared as
    // image2.png.
    EXPECT_FALSE(std::filesystem::exists(roots.user / "_screenshots/image2.png"));
    a.app.DumpImages();
    EXPECT_TRUE(std::filesystem::exists(roots.user / "_dump/imagelist.html"));
}

// The image dump and the video statistics count what images hold on the
// display: surfaces and textures.
TEST(D3DInterfaceTest, ImageFiguresCountSurfacesAndTextures) {
    // Collects each box as "caption|text" and answers OK at once, so the statistics can be checked
    // without a dialog waiting for a user.
    std::vector<std::string> boxes;
    Platform::MessageBox::SetHandler([&](const std::string& text, const std::string& caption,
                                         Platform::MessageBox::Icon, Platform::MessageBox::Buttons) {
        boxes.push_back(caption + "|" + text);
        return Platform::MessageBox::kOk;
    });
    {
        App3DOf<DisplayTestApp> a;
        ASSERT_EQ(a.result, RESULT_OK);
        // The colour has alpha 0x80, so the texture needs a format with real alpha bits; the test
        // expects A8R8G8B8 once the blit has run.
        auto image = SolidImage(&a.app, 64, 32, 0x80102030);
        a.d3d->Blit(image.get(), 0, 0, Rect(0, 0, 64, 32), kWhite, DRAW_NORMAL, false);
        ASSERT_NE(image->mTextureGrid, nullptr);
        ASSERT_EQ(image->mTextureGrid->mFormat, TEXFMT_A8R8G8B8);
        int32_t bytes = image->mTextureGrid->mTextureMemory;
        // 64 * 32 * 4 = 8192 bytes is the least that 32-bit texels can take; the texture may be
        // larger, so the later figures use the measured value.
        ASSERT_GE(bytes, 64 * 32 * 4);
        ToviAppBase::ImageMemory m = ToviAppBase::MemoryOfImage(image.get());
        EXPECT_EQ(m.texture, bytes);
        // The total adds the image's own 32-bit pixels to the texture. With a texture of 8192
        // bytes that gives 16384.
        EXPECT_EQ(m.Total(), 64 * 32 * 4 + bytes);
        std::string html = ToviAppBase::ImageListHtml({image.get()}, "now");
        EXPECT_NE(html.find("<TD>Texture<BR>A8R8G8B8<BR>" + FormatWithCommas(bytes) + "</TD>"),
                  std::string::npos);
        a.app.ShowVideoStats();
        ASSERT_EQ(boxes.size(), 1u);
        // The statistics are in whole kilobytes, with the division rounding down, while the image
        // list above gives bytes: 8192 bytes reads as 8 KB here and as 8,192 there.
        EXPECT_NE(boxes[0].find("Texture Memory: " + FormatWithCommas(bytes / 1024) + " KB"),
                  std::string::npos);
        EXPECT_NE(boxes[0].find("A8R8G8B8: 1 - " + FormatWithCommas(bytes / 1024) + " KB"),
                  std::string::npos);
        EXPECT_NE(boxes[0].find("R5G6B5: 0 - 0 KB"), std::string::npos);
        EXPECT_NE(boxes[0].find("Video Memory: " + FormatWithCommas(bytes / 1024) + "/262,144 KB"),
                  std::string::npos)
            << boxes[0];
    }
    {
        // The second case uses a display without the recording 3D device, where the image holds a
        // surface instead of a texture: 20 * 10 * 4 = 800 bytes.
        DisplayTestApp app;
        ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
        DDImage image(app.mDisplay);
        std::vector<uint32_t> pixels(20 * 10, 0xFF808080);
        image.SetPixels(pixels.data(), 20, 10, true);
        ASSERT_NE(image.GetSurface(), nullptr);
        EXPECT_EQ(ToviAppBase::MemoryOfImage(&image).surface, 20 * 10 * 4);
        std::string html = ToviAppBase::ImageListHtml({&image}, "now");
        EXPECT_NE(html.find("<TD>DDSurface<BR>800</TD>"), std::string::npos);
    }
    // The handler refers to the local boxes, so it has to be removed before that vector goes away.
    Platform::MessageBox::SetHandler(nullptr);
}

TEST(D3DTesterTest, TheDisplayDecidesFromTheTest) {
    ZuboTest::ScopedRoots roots;
    ScopedRecordingDevices devices;
    // Runs on the recording device that the display creates during Init, so it has to be set
    // before then. The device keeps its texels and paints from them, which gives the 3D test a
    // picture to judge.
    devices.adjust = [](RecordingDevice3D& d) {
        d.keepTexels = true;
        d.paint = [](RecordingDevice3D& dev, Platform::TargetPixels& out) {
            PaintLikeTheDevice(dev, out, 0);
        };
    };
    DisplayTestApp app;
    app.mRegistryKey = "Ombrix\\DecideTest";
    // The registry key and the automatic choice are set before Init, since the decision is made
    // inside that call.
    app.mAuto3D = true;
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    ASSERT_NE(app.mDisplay->mD3DTester, nullptr);
    EXPECT_TRUE(app.mDisplay->mIs3D);
    EXPECT_TRUE(app.Is3DSupported());
    EXPECT_TRUE(app.Is3DRecommended());
    // A second set-up keeps the decision and does not test again.
    D3DTester* tester = app.mDisplay->mD3DTester;
    // The same tester pointer after the second Init shows that no new tester replaced the first.
    ASSERT_EQ(app.mDisplay->Init(nullptr, true), RESULT_OK);
    EXPECT_EQ(app.mDisplay->mD3DTester, tester);
    // Removes the version value stored under this test's own key, so it does not stay in the
    // settings for a later run.
    Platform::Settings().Erase("SOFTWARE\\Ombrix\\DecideTest\\Test3D", "Version");
}

TEST(SharedImageTest, UpdatesDeleteImagesNobodyHolds) {
    ToviAppBase app;
    SharedImageHandle kept, dropped;
    app.GetSharedImage(kept, "!kept", "");
    app.GetSharedImage(dropped, "!dropped", "");
    // Raw pointers do not hold the images. After the release, droppedImage serves only as an
    // address to look up and must not be dereferenced.
    MemoryImage* keptImage = kept.GetMemoryImage();
    MemoryImage* droppedImage = dropped.GetMemoryImage();
    ASSERT_TRUE(app.ContainsMemoryImage(droppedImage));

    app.UpdateApp();  // both held: nothing goes
    EXPECT_TRUE(app.ContainsMemoryImage(droppedImage));
    dropped.Release();
    // Releasing the handle does not itself have to delete the image; the check comes after the
    // next update, which does the clean-up.
    app.UpdateApp();
    EXPECT_FALSE(app.ContainsMemoryImage(droppedImage));
    EXPECT_TRUE(app.ContainsMemoryImage(keptImage));
    // The update has also reset the clean-up request, so no request is left pending.
    EXPECT_FALSE(app.mCleanSharedImages.load());

    // Asked for again, the released one is made anew.
    bool isNew = false;
    // The flag is checked and not the address, because a new image may be allocated where the
    // deleted one was.
    app.GetSharedImage(dropped, "!dropped", "", &isNew);
    EXPECT_TRUE(isNew);
}

// A cursor move marks the primary; the main loop's next step shows it.
TEST(SoftCursor, TheMainLoopShowsAPrimaryTheCursorMarked) {
    DisplayTestApp app;
    DDInterface& d = *app.mDisplay;
    ASSERT_EQ(d.Init(nullptr, true), RESULT_OK);
    MemoryImage cursor(&app);
    std::vector<uint32_t> pixels(32 * 32, 0xFFC08040);
    cursor.SetPixels(pixels.data(), 32, 32, true);
    d.ChangeCursorImage(&cursor);
    // Presents once first, so the count taken next is a baseline that does not include showing the
    // new cursor.
    ASSERT_TRUE(d.PresentFrame());
    int shown = d.GetLayer()->PresentCount();
    d.MoveSoftCursor(70, 60);
    // The move only marks the primary as dirty; the present is left to the loop step, which must
    // add exactly one and clear the mark.
    ASSERT_TRUE(d.mPrimaryDirty);
    app.LoopStep(nullptr);
    EXPECT_EQ(d.GetLayer()->PresentCount(), shown + 1);
    EXPECT_FALSE(d.mPrimaryDirty);
}

}  // namespace
}  // namespace Tovi
