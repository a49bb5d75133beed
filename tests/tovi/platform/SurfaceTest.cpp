/*
 * Checks that copying one surface to another is skipped while both sides still hold what the last
 * identical copy left, and happens again after each change in a table of cases. The destination's
 * version shows a skip, since it stays as it was. All cases share one pair of surfaces and run in
 * order, each starting from the pixels the one before left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "tovi/platform/Surface.h"

using Tovi::Platform::PixelFormat;
using Tovi::Platform::PixelRect;
using Tovi::Platform::Surface;

namespace {

std::shared_ptr<Surface> Make(uint32_t fill) {
    int32_t result = 0;
    auto s = Surface::Create(4, 3, PixelFormat{}, false, true, result);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) s->SetPixelAt(x, y, fill);
    return s;
}

}  // namespace

TEST(SurfaceTest, CopyOfUnchangedPixelsIsSkippedAndAnyChangeCopiesAgain) {
    auto source = Make(0x112233);
    auto dest = Make(0);
    const PixelRect all{0, 0, 4, 3}, part{1, 1, 2, 2};
    ASSERT_EQ(dest->Blt(all, *source, all, false), 0);
    EXPECT_EQ(dest->PixelAt(3, 2), 0x112233u);
    const uint64_t copied = dest->Version();
    ASSERT_EQ(dest->Blt(all, *source, all, false), 0);
    EXPECT_TRUE(dest->UnchangedSince(copied)) << "the same pixels again";

    // Each change below must reach the destination on the next copy.
    struct Case {
        const char* what;
        std::function<void()> change;
        PixelRect dst, src;
        bool useKey;
        uint32_t expected;  // at (1, 1)
    } cases[] = {
        {"source drawn into", [&] { source->SetPixelAt(1, 1, 0x445566); }, all, all, false, 0x445566},
        {"source locked",
         [&] {
             Surface::LockInfo lock;
             source->Lock(lock);
             // Index 5 is pixel (1, 1), 1 * 4 + 1, as long as locked rows are 4 pixels wide
             // without padding.
             reinterpret_cast<uint32_t*>(lock.bits)[5] = 0x778899;
             source->Unlock();
         },
         all, all, false, 0x778899},
        {"destination drawn into", [&] { dest->SetPixelAt(1, 1, 0xABCDEF); }, all, all, false, 0x778899},
        {"destination cleared", [&] { dest->Clear(); }, all, all, false, 0x778899},
        {"another colour key",
         [&] {
             source->SetColorKey(0x778899);
             dest->SetPixelAt(1, 1, 0x010203);
             ASSERT_EQ(dest->Blt(part, *source, part, true), 0);
             ASSERT_EQ(dest->PixelAt(1, 1), 0x010203u) << "the keyed pixel is left out";
             // No source pixel has this colour, so the copy after this change must write (1, 1).
             // The rectangles and pixels are those of the copy just made; only the key differs.
             source->SetColorKey(0x000001);
         },
         part, part, true, 0x778899},
    };
    for (const Case& c : cases) {
        c.change();
        ASSERT_EQ(dest->Blt(c.dst, *source, c.src, c.useKey), 0);
        EXPECT_EQ(dest->PixelAt(1, 1), c.expected) << c.what;
    }
}
