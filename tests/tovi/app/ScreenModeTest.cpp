#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../graphics/Device3DFixture.h"
#include "../graphics/DisplayFixture.h"
#include "../platform/sdl/ScopedVideo.h"
#include "DisplayTestApp.h"
#include "tovi/platform/Settings.h"
#include "tovi/graphics/SharedImageHandle.h"
#include "tovi/widgets/WidgetManager.h"

namespace Tovi {
namespace {

using Platform::Display;
using ZuboTest::DisplayTestApp;
using ZuboTest::ScopedDisplayFormat;

TEST(ScreenModeTest, ThreeDFailureFallsBackToPlainDrawing) {
    ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
    DisplayTestApp app;
    ASSERT_EQ(app.ReinitDisplay(), 0);
    app.Set3DAcceleration(true, true);
    EXPECT_FALSE(app.Is3DAccelerated());
    EXPECT_TRUE(app.m3DSwitched);
    EXPECT_EQ(app.fatalErrors, 0);
    EXPECT_TRUE(app.mDisplay->IsInitialized());
    EXPECT_EQ(app.mWidgetManager->mScreenImage, app.mDisplay->GetBackBufferImage());
    // Switching to the current mode windowed only touches 3D, here nothing.
    app.SetWindowed(true);
    EXPECT_TRUE(app.mDisplay->IsInitialized());
}

TEST(ScreenModeDeathTest, PlainFailureIsFatal) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Display::SetFormat({24, 0xFF0000, 0xFF00, 0xFF});
            DisplayTestApp app;
            app.mDisplay->mIs3D = true;
            app.Set3DAcceleration(false, true);
        },
        testing::ExitedWithCode(1), "");
}

TEST(ScreenModeTest, SharedImages) {
    ScopedDisplayFormat scoped(Display::FormatX8R8G8B8());
    DisplayTestApp app;
    ASSERT_EQ(app.ReinitDisplay(), 0);
    // The decoding of the first image waits until the second thread has asked for it, so that the
    // question comes while the image is loading (and the decoder is this thread's).
    static std::atomic<int> decodes{0};
    static std::atomic<bool> decoding{false}, asked{false};
    ToviAppBase::sImageFileDecoder = [](const std::string& name, std::vector<uint32_t>& pixels, int& w,
                                        int& h) {
        ++decodes;
        if (name.find("missing") != std::string::npos) return false;
        decoding = true;
        while (!asked) std::this_thread::yield();
        // The question reaches the registry meanwhile, mostly: either way it gets the loaded image.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        w = 2;
        h = 1;
        pixels = {0xFF112233, 0x00000000};
        return true;
    };
    decodes = 0;
    decoding = asked = false;
    {
        SharedImageHandle a, b, c, bad;
        bool isNew = false;
        // A second thread asks for the same new name while it loads: it gets the image only once it
        // has loaded.
        std::thread other([&] {
            while (!decoding) std::this_thread::yield();
            asked = true;
            bool otherNew = true;
            app.GetSharedImage(b, "images\\Ball.png", "", &otherNew);
            EXPECT_FALSE(otherNew);
            ASSERT_NE(b.GetImage(), nullptr);
            EXPECT_EQ(b.GetImage()->GetWidth(), 2);
        });
        app.GetSharedImage(a, "IMAGES\\ball.PNG", "", &isNew);
        other.join();
        EXPECT_TRUE(isNew);
        EXPECT_EQ(a.GetSharedImage(), b.GetSharedImage());
        EXPECT_EQ(decodes.load(), 1);
        EXPECT_EQ(a.GetImage()->mFileName, "IMAGES\\ball.PNG");

        app.GetSharedImage(c, "!painted", "x", &isNew);
        EXPECT_TRUE(isNew);
        ASSERT_NE(c.GetImage(), nullptr);
        EXPECT_EQ(c.GetImage()->GetWidth(), 0);
        app.GetSharedImage(bad, "missing.png", "");
        EXPECT_EQ(bad.GetImage(), nullptr);
    }
    size_t images = app.GetMemoryImageCount();
    app.mCleanSharedImages = false;
    app.CleanSharedImages();  // no request: nothing goes
    EXPECT_EQ(app.GetMemoryImageCount(), images);
    app.mCleanSharedImages = true;
    app.CleanSharedImages();
    EXPECT_EQ(app.GetMemoryImageCount(), images - 2);
    EXPECT_FALSE(app.mCleanSharedImages);
    ToviAppBase::sImageFileDecoder = nullptr;
}

TEST(ScreenModeTest, CopyImageRect) {
    ScopedDisplayFormat scoped(Display::FormatR5G6B5());
    DisplayTestApp app;
    ASSERT_EQ(app.ReinitDisplay(), 0);
    MemoryImage source(&app);
    const uint32_t pixels[6] = {0xFF000000, 0xFFF80000, 0xFF00F800, 0xFF0000F8, 0x00000000, 0xFFFFFFFF};
    source.SetPixels(pixels, 3, 2, true);
    source.mColumns = 3;
    DDImage* copy = app.CopyImageRect(&source, Rect(1, 0, 2, 2));
    EXPECT_EQ(copy->GetWidth(), 2);
    EXPECT_EQ(copy->GetHeight(), 2);
    EXPECT_EQ(copy->mColumns, 3);
    // The same as drawing the source at (-1, 0) into a memory image of that size.
    MemoryImage reference(&app);
    reference.SetSize(2, 2);
    Graphics g(&reference);
    g.DrawImage(&source, -1, 0);
    EXPECT_EQ(std::vector<uint32_t>(copy->GetPixels(), copy->GetPixels() + 4),
              std::vector<uint32_t>(reference.GetPixels(), reference.GetPixels() + 4));
    EXPECT_EQ(copy->GetPixels()[2] >> 24, 0u);
    delete copy;
}

// One thread makes, draws and deletes surface images while the main thread
// rebuilds the display over and over: through mode switches and through the
// recovery after a lost display. Images held across the rebuilds keep their
// pictures.
TEST(ScreenModeTest, ModeSwitchAndLostDisplayWithImagesFromTwoThreads) {
    for (const auto& f : ZuboTest::AllDisplayFormats()) {
        ScopedDisplayFormat scoped(f.format);
        DisplayTestApp app;
        ASSERT_EQ(app.ReinitDisplay(), 0);
        const uint32_t pixels[4] = {0xFFF80000, 0x00000000, 0xFF0000F8, 0xFFF8F8F8};
        DDImage held(app.mDisplay);
        held.SetPixels(pixels, 2, 2, true);
        ASSERT_NE(held.GetSurface(), nullptr);
        held.ReleasePixels();  // the surface alone holds it

        std::atomic<bool> stop{false};
        std::atomic<int> made{0};
        std::thread loader([&] {
            while (!stop) {
                // Making and deleting the image races the walks over the set;
                // drawing it is done under the display lock, as image fonts do.
                DDImage image(app.mDisplay);
                {
                    std::lock_guard<std::recursive_mutex> lock(app.GetDisplayLock());
                    image.SetPixels(pixels, 2, 2, true);
                    image.GetSurface();
                    image.ReleasePixels();
                    EXPECT_EQ(image.GetPixels()[2], 0xFF0000F8u);
                }
                ++made;
            }
        });
        for (int i = 0; i < 30 || made < 30; ++i) {
            if (i % 2) {
                app.ReapplyScreenMode();
                ASSERT_EQ(app.ReinitDisplay(), 0);
                app.ReinitAllImages();
            } else {
                Display::SetLostForTesting(true);
                app.PresentScreen(0);
                EXPECT_TRUE(app.mDisplayLost);
                Display::SetLostForTesting(false);
                app.PresentScreen(0);
                EXPECT_FALSE(app.mDisplayLost);
            }
        }
        stop = true;
        loader.join();
        EXPECT_TRUE(held.HasSurface()) << f.name;
        EXPECT_FALSE(held.HasPixels());
        EXPECT_EQ(std::vector<uint32_t>(held.GetPixels(), held.GetPixels() + 4),
                  std::vector<uint32_t>({0xFFF80000, 0, 0xFF0000F8, 0xFFF8F8F8}))
            << f.name;
        EXPECT_EQ(app.mDisplay->GetImageCount(), 4u);  // back buffer, two cursor areas, held
    }
}

// A 3D test run afresh (no stored result for this hardware) calls the
// application's hook and erases the stored 3D choice when the window is made;
// a test answered from the stored results does neither.
TEST(ScreenModeTest, AFresh3DTestCallsItsHookAndVoidsTheStoredChoice) {
    class HookApp : public DisplayTestApp {
    public:
        void On3DTestFinished() override { ++finished; }
        int finished = 0;
    };
    // The main window needs video, which the test stops again after the windows have gone.
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    ZuboTest::ScopedRecordingDevices devices;
    for (int run = 0; run < 2; ++run) {
        HookApp app;
        app.mRegistryKey = "Ombrix\\FreshTestRun";
        ASSERT_TRUE(app.RegistryWriteBoolean("Is3D", true));
        app.mRun3DTest = true;
        app.CreateMainWindow();
        ASSERT_NE(app.mDisplay->mD3DTester, nullptr);
        EXPECT_EQ(app.finished, run == 0 ? 1 : 0) << run;
        bool stored = false;
        EXPECT_EQ(app.RegistryReadBoolean("Is3D", stored), run == 1) << run;
        // Later windows keep the tester and do not test again.
        app.CreateMainWindow();
        EXPECT_EQ(app.finished, run == 0 ? 1 : 0) << run;
    }
    Platform::Settings().Erase("SOFTWARE\\Ombrix\\FreshTestRun\\Test3D", "Version");
    Platform::Settings().Erase("SOFTWARE\\Ombrix\\FreshTestRun", "Is3D");
}

// The framed window takes the size kept from the last run; resized, it shows
// the picture fitted with bars, the mouse maps onto the picture where it now
// is, and the new size and the scaling are kept for the next run.
TEST(ScreenModeTest, TheWindowKeepsItsSizeAndTheMouseFollowsThePicture) {
    class WindowApp : public DisplayTestApp {
    public:
        using DisplayTestApp::DrainWindowMessages;
    };
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    const std::string key = "Ombrix\\WindowSizeTest";
    {
        WindowApp app;
        app.mRegistryKey = key;
        app.LoadSettings();
        app.CreateMainWindow();
        // SDL's window-less driver: a work area of 1024 x 768 takes the frame's own size.
        EXPECT_EQ(app.mMainWindow->ClientRect().width, 800);
        EXPECT_EQ(app.mMainWindow->ClientRect().height, 600);
        SDL_SetWindowSize(app.mMainWindow->Native(), 1000, 500);
        app.DrainWindowMessages();
        EXPECT_EQ(app.mWindowWidth, 1000);
        EXPECT_EQ(app.mWindowHeight, 500);
        // The picture is 666 x 500 in the middle of the window.
        int x = 167 + 333, y = 250;
        app.mWidgetManager->MapMousePoint(x, y);
        EXPECT_EQ(x, 400);
        EXPECT_EQ(y, 300);
        app.SetSmoothScaling(true);
        EXPECT_TRUE(app.mDisplay->SmoothScaling());
        app.SaveSettings();
    }
    {
        DisplayTestApp app;
        app.mRegistryKey = key;
        app.LoadSettings();
        EXPECT_TRUE(app.mSmoothScaling);
        app.CreateMainWindow();
        EXPECT_EQ(app.mMainWindow->ClientRect().width, 1000);
        EXPECT_EQ(app.mMainWindow->ClientRect().height, 500);
        EXPECT_TRUE(app.mDisplay->SmoothScaling());
    }
    Platform::Settings().Erase("SOFTWARE\\" + key, "WindowWidth");
    Platform::Settings().Erase("SOFTWARE\\" + key, "WindowHeight");
    Platform::Settings().Erase("SOFTWARE\\" + key, "Scaling");
}

}  // namespace
}  // namespace Tovi
