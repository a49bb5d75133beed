/*
 * Checks who keeps an image alive when it is reached through SharedImageHandle. A handle either
 * points straight at an unshared image, which it deletes if marked as owner, or counts itself as a
 * user of a SharedImageEntry. When the last user goes, the registry's cleanup flag is raised.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DisplayFixture.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SharedImageHandle.h"

namespace Tovi {
namespace {

TEST(SharedImageTest, OwningAndCopies) {
    ZuboTest::TestRegistry app;
    auto* image = new MemoryImage(&app);
    SharedImageHandle owner;
    owner.AssignUnshared(image);
    // Ownership is a separate flag set by hand, and copies do not inherit it; otherwise the image
    // would be deleted twice.
    owner.mOwnsUnshared = 1;
    {
        SharedImageHandle copy(owner);
        EXPECT_EQ(copy.mOwnsUnshared, 0);
        EXPECT_EQ(copy.GetMemoryImage(), image);
    }
    EXPECT_TRUE(app.ContainsMemoryImage(image));  // the copy's end left it alive

    SharedImageHandle other;
    other.AssignHandle(owner);
    EXPECT_EQ(other.GetImage(), nullptr);  // the unshared image is not taken
    other.Release();                       // an empty handle: nothing
    owner.Release();
    EXPECT_FALSE(app.ContainsMemoryImage(image));
}

TEST(SharedImageTest, UseCountsAndCleanupFlag) {
    ZuboTest::TestRegistry app;
    MemoryImage image(&app);
    SharedImageEntry entry;
    entry.mImage = &image;
    {
        SharedImageHandle a(&entry);
        SharedImageHandle b;
        b.AssignEntry(&entry);
        EXPECT_EQ(entry.mUseCount.load(), 2);
        EXPECT_EQ(b.GetSharedImage(), &image);
        // Both handles already use this entry, so the assignment must leave the count at 2.
        b = a;
        EXPECT_EQ(entry.mUseCount.load(), 2);
        EXPECT_FALSE(app.mCleanSharedImages.load());
    }
    // The image lives on the stack, so reaching zero must not delete it, only raise the flag.
    EXPECT_EQ(entry.mUseCount.load(), 0);
    EXPECT_TRUE(app.mCleanSharedImages.load());

    // Two threads copying and releasing handles of one entry.
    app.mCleanSharedImages = false;
    // This handle keeps the count at 1 or more while the threads run. A final count of 1 shows no
    // update was lost, and the clear flag that zero was never reached.
    SharedImageHandle held(&entry);
    auto work = [&entry] {
        for (int i = 0; i < 20000; ++i) {
            SharedImageHandle h(&entry);
            SharedImageHandle copy(h);
            copy.AssignEntry(&entry);
        }
    };
    std::thread t1(work), t2(work);
    t1.join();
    t2.join();
    EXPECT_EQ(entry.mUseCount.load(), 1);
    EXPECT_FALSE(app.mCleanSharedImages.load());
    held.Release();
    EXPECT_EQ(entry.mUseCount.load(), 0);
    EXPECT_TRUE(app.mCleanSharedImages.load());
}

TEST(ImageRegistryTest, HSLToRGB) {
    // Hue, saturation and lightness run from 0 to 255, so hue 128 is about half a turn, cyan.
    struct Case {
        int h, s, l;
        uint32_t rgb;
    } cases[] = {{0, 255, 127, 0xFFFE0000},   {0, 255, 128, 0xFFFF0101},   {0, 0, 128, 0xFF808080},
                 {128, 255, 127, 0xFF00FEFE}, {255, 255, 255, 0xFFFFFFFF}, {0, 0, 0, 0xFF000000}};
    for (const Case& c : cases) EXPECT_EQ(ImageRegistry::HSLToRGB(c.h, c.s, c.l), c.rgb) << c.h << " " << c.l;
}

}  // namespace
}  // namespace Tovi
