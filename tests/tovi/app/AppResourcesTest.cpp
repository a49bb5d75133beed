// The application's resource manager: the manifest at start-up, its error
// box, and the loading thread's use of the manager.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "TestApp.h"
#include "support/TempDir.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/widgets/ResourceManager.h"

using Tovi::ResourceManager;
using Tovi::Platform::ManualClock;
using ZuboTest::Eventually;
using ZuboTest::TestApp;

namespace {

// Builds an opaque PNG in memory whose pixels are numbered in order, so no two are alike in images
// this small. Callers vary the width to tell the images apart after loading.
std::string Png(int width, int height) {
    auto image = Tovi::ImageLib::Image::Create(width, height);
    for (size_t i = 0; i < image->PixelCount(); ++i) image->GetBits()[i] = 0xFF000000u | uint32_t(i);
    std::string bytes;
    Tovi::ImageLib::EncodePNG(*image, bytes);
    return bytes;
}

// Three groups of images; the loading thread loads two of them.
void WriteContent(const ZuboTest::ScopedRoots& roots) {
    // The manifest lists 1 + 6 + 6 = 13 images. Ids and file names are the group name plus an
    // index, and the width is 8 + index, so Game5 is 13 pixels wide; the tests below rely on these
    // numbers.
    std::string xml =
        "<ResourceManifest>\n<Resources id=\"Init\"><Image id=\"I0\" path=\"images/i0.png\"/>"
        "</Resources>\n";
    for (const char* group : {"Game", "Menu"}) {
        xml += std::string("<Resources id=\"") + group + "\">\n";
        for (int i = 0; i < 6; ++i) {
            const std::string name = std::string(group) + std::to_string(i);
            roots.content.Write("images/" + name + ".png", Png(8 + i, 4));
            xml += "<Image id=\"" + name + "\" path=\"images/" + name + ".png\" nopal=\"1\"/>\n";
        }
        xml += "</Resources>\n";
    }
    roots.content.Write("images/i0.png", Png(2, 2));
    roots.content.Write("properties/resources.xml", xml + "</ResourceManifest>\n");
}

// Loads the groups on the loading thread as the game does; the main thread
// looks the images up once loading has finished.
class LoadingApp : public TestApp {
public:
    // Marks the completion as still to be handled, so the main loop has something to do when the
    // thread ends and a test can wait for this flag to turn true.
    explicit LoadingApp(ManualClock& c) : TestApp(c) { mLoadingCompletionHandled = false; }
    // Counts both groups before loading either, so the total is complete before the first image is
    // done. LoadNextResource returns false both at the end of a group and on a failure, so
    // HasError is asked after the loop to tell them apart. A failure shows the error, requests
    // shutdown and leaves before the next group begins.
    void LoadingThreadBody() override {
        ResourceManager& manager = *mResourceManager;
        mLoadingTotal = 0;
        for (const char* group : {"Game", "Menu"}) mLoadingTotal += manager.CountGroupResources(group);
        for (const char* group : {"Game", "Menu"}) {
            manager.BeginGroupLoad(group);
            while (manager.LoadNextResource()) {
                ++mLoadingDone;
                // Gives the main thread a chance to run between two loads, so that its updates and
                // draws really mix with the loading.
                std::this_thread::yield();
            }
            if (manager.HasError()) {
                ShowResourceError(false);
                mShutdownRequested = true;
                return;
            }
        }
    }
    void OnLoadingFinished() override {
        for (const char* id : {"Game0", "Game5", "Menu3"})
            widths.push_back(mResourceManager->GetImageThrow(id).GetMemoryImage()->GetWidth());
    }
    // Records the text instead of ending the process, so the test can go on and inspect it. It is
    // called on the loading thread, so errors is read after that thread has been waited for.
    void FatalErrorNarrow(const std::string& text) override { errors.push_back(text); }

    std::vector<int> widths;
    std::vector<std::string> errors;
};

TEST(AppResources, TheManifestIsReadAtStartUp) {
    ZuboTest::ScopedRoots roots;
    WriteContent(roots);
    ManualClock clock(1000);
    TestApp app(clock);
    app.LoadResourceManifest();
    // 13 is the sum over the groups: one image in Init and six each in Game and Menu.
    EXPECT_EQ(app.mResourceManager->CountGroupResources(""), 13);
    EXPECT_TRUE(app.mResourceManager->LoadGroup("Init"));
}

TEST(AppResources, AManifestThatFailsEndsTheProgramWithItsText) {
    ZuboTest::ScopedRoots roots;
    roots.content.Write("properties/resources.xml", "<ResourceManifest>\n<Resources/>\n");
    ManualClock clock(1000);
    // The block runs in a child process, so the app is built inside it and its exit does not end
    // the test run. The text is a pattern matched against the error output; the dot after
    // "properties" also matches a path separator.
    EXPECT_EXIT(
        {
            TestApp app(clock);
            app.LoadResourceManifest();
        },
        ::testing::ExitedWithCode(Tovi::ToviAppBase::kExitFatal),
        "No id specified. on Line 2 in File 'properties.resources.xml'");
}

TEST(AppResources, TheLoadingThreadAloneUsesTheManagerWhileItLoads) {
    ZuboTest::ScopedRoots roots;
    WriteContent(roots);
    ManualClock clock(1000);
    LoadingApp app(clock);
    app.LoadResourceManifest();
    // Init is loaded on the main thread and is finished before the loading thread starts, so the
    // two uses do not overlap.
    ASSERT_TRUE(app.mResourceManager->LoadGroup("Init"));
    app.StartLoadingThread();
    // The main loop runs updates and draws meanwhile.
    ASSERT_TRUE(Eventually([&] {
        app.LoopStep(nullptr);
        return app.mLoadingCompletionHandled;
    }));
    // The thread has to be over before its counters and results are compared.
    app.WaitForLoadingThread();
    EXPECT_EQ(app.mLoadingTotal, 12);
    EXPECT_EQ(app.mLoadingDone, 12);
    // The widths follow from 8 + index for Game0, Game5 and Menu3: 8, 13 and 11.
    EXPECT_EQ(app.widths, (std::vector<int>{8, 13, 11}));
    EXPECT_TRUE(app.errors.empty());
    EXPECT_FALSE(app.mResourceManager->OverlappingUseSeen());
}

TEST(AppResources, AFailedGroupIsShownAndStopsTheLoading) {
    ZuboTest::ScopedRoots roots;
    WriteContent(roots);
    // The file goes but its manifest entry stays, so reading the manifest works and the failure
    // comes only when the image is loaded.
    std::filesystem::remove(roots.content / "images/Game2.png");
    ManualClock clock(1000);
    LoadingApp app(clock);
    app.LoadResourceManifest();
    app.StartLoadingThread();
    ASSERT_TRUE(Eventually([&] { return app.mLoadingFinished.load(); }));
    app.WaitForLoadingThread();
    EXPECT_EQ(app.errors, std::vector<std::string>{"Failed to load image: images/Game2.png"});
    EXPECT_TRUE(app.mShutdownRequested);
    // Game0 and Game1 were loaded before Game2 failed. The remaining Game images and the whole
    // Menu group were not counted.
    EXPECT_EQ(app.mLoadingDone, 2);
}

// The check itself: a lookup on the main thread while the loading thread is
// inside a load is noticed.
class PausingManager : public ResourceManager {
public:
    using ResourceManager::ResourceManager;
    // Holds the loading thread inside a load until release is set. After that, further resources
    // pass straight through.
    void ResourceLoaded(BaseRes*) override {
        inside = true;
        while (!release) std::this_thread::yield();
    }
    // Atomic because one thread writes each flag while another polls it.
    std::atomic<bool> inside{false}, release{false};
};

TEST(AppResources, OverlappingUseIsNoticed) {
    ZuboTest::ScopedRoots roots;
    WriteContent(roots);
    ManualClock clock(1000);
    TestApp app(clock);
    // The manager is swapped before the manifest is read, so the groups are registered with the
    // pausing one. The old one is deleted first, as its pointer is about to be overwritten.
    delete app.mResourceManager;
    auto* manager = new PausingManager(&app);
    app.mResourceManager = manager;
    app.LoadResourceManifest();
    std::thread loader([&] { manager->LoadGroup("Game"); });
    // Waits until the loader is known to be inside a load; otherwise the lookup below might run
    // before or after it and overlap nothing.
    ASSERT_TRUE(Eventually([&] { return manager->inside.load(); }));
    EXPECT_FALSE(manager->OverlappingUseSeen());
    // Called only for the overlap it causes; the count itself does not matter.
    manager->CountGroupResources("Menu");
    EXPECT_TRUE(manager->OverlappingUseSeen());
    // Has to come before the join, since the loader spins until it sees this flag and the join
    // would never return.
    manager->release = true;
    loader.join();
}

}  // namespace
