#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "support/Eventually.h"
#include "tovi/graphics/BlitBlockMaker.h"

namespace Tovi {
namespace {

// The next blocks once the maker's thread has made them (it is not timed: a busy machine only
// makes the wait longer).
MemoryImage::BlitBlocks Next(BlitBlockMaker& maker) {
    MemoryImage::BlitBlocks blocks;
    ZuboTest::Eventually([&] { return maker.TakeNext(blocks); });
    return blocks;
}

TEST(BlitBlockMakerTest, BlocksComeInTheOrderAskedWithTheSizesAskedAndTheThreadStartsAgain) {
    BlitBlockMaker maker;
    MemoryImage::BlitBlocks blocks;
    EXPECT_FALSE(maker.TakeNext(blocks));
    const std::vector<std::pair<size_t, size_t>> sizes = {{3, 5}, {256, 300000}, {1, 1}, {200000, 200000}};
    for (int round = 0; round < 2; ++round) {
        for (auto [native, runs] : sizes) maker.Ask(native, runs);
        EXPECT_EQ(maker.Waiting(), sizes.size());
        for (auto [native, runs] : sizes) {
            blocks = Next(maker);
            ASSERT_TRUE(blocks.native && blocks.runs);
            EXPECT_EQ(blocks.nativeCount, native);
            EXPECT_EQ(blocks.runCount, runs);
            // Written whole on the maker's thread.
            EXPECT_EQ(blocks.native[native - 1], 0u);
            EXPECT_EQ(blocks.runs[runs - 1], 0u);
        }
        EXPECT_FALSE(maker.TakeNext(blocks));
        EXPECT_EQ(maker.Waiting(), 0u);
        // The thread has ended or ends with nothing left; the next round starts it again.
    }
    for (auto [native, runs] : sizes) maker.Ask(native, runs);
    maker.Clear();
    EXPECT_EQ(maker.Waiting(), 0u);
    EXPECT_FALSE(maker.TakeNext(blocks));
    maker.Ask(7, 9);
    EXPECT_EQ(Next(maker).nativeCount, 7u);
    // Left asked for: the maker's end waits for the thread and frees them.
    maker.Ask(100000, 100000);
}

// Tables built in blocks made ahead are those built alone, for a picture of pixels and of a
// palette; blocks of another size are left unused.
TEST(BlitBlockMakerTest, TablesBuiltInBlocksMadeAheadAreThoseBuiltAlone) {
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 37 * 11; ++i) pixels.push_back((i % 7 == 0 ? 0u : i % 5 == 0 ? 128u : 255u) << 24 | i * 2654435761u >> 8);
    MemoryImage alone(nullptr), ahead(nullptr), misfit(nullptr);
    for (MemoryImage* image : {&alone, &ahead, &misfit}) image->SetPixels(pixels.data(), 37, 11, true);
    EXPECT_EQ(alone.NativeAlphaCount(), 37u * 11u);
    EXPECT_TRUE(alone.PrepareSoftwareBlits());
    EXPECT_FALSE(alone.PrepareSoftwareBlits());  // built already

    MemoryImage::BlitBlocks blocks = MemoryImage::BlitBlocks::Make(ahead.NativeAlphaCount(), ahead.RunCount());
    const uint32_t* nativeBlock = blocks.native.get();
    const uint8_t* runBlock = blocks.runs.get();
    EXPECT_TRUE(ahead.PrepareSoftwareBlits(std::move(blocks)));
    EXPECT_EQ(ahead.mNativeAlpha.get(), nativeBlock);
    EXPECT_EQ(ahead.mRLAlpha.get(), runBlock);

    // One too small to hold the copy (the sanitizer build would see it written past its end).
    EXPECT_TRUE(misfit.PrepareSoftwareBlits(
        MemoryImage::BlitBlocks::Make(misfit.NativeAlphaCount() - 1, misfit.RunCount() - 1)));

    for (MemoryImage* image : {&ahead, &misfit}) {
        EXPECT_TRUE(std::equal(alone.mNativeAlpha.get(), alone.mNativeAlpha.get() + alone.NativeAlphaCount(),
                               image->mNativeAlpha.get()));
        EXPECT_TRUE(std::equal(alone.mRLAlpha.get(), alone.mRLAlpha.get() + alone.RunCount(), image->mRLAlpha.get()));
    }
    // A palette picture's copy in the display's layout is its palette's.
    MemoryImage few(nullptr), fewAhead(nullptr);
    const uint32_t two[4] = {0xFF102030, 0x00000000, 0xFF102030, 0x80FFFFFF};
    for (MemoryImage* image : {&few, &fewAhead}) {
        image->SetPixels(two, 2, 2, true);
        ASSERT_TRUE(image->ConvertToPalette());
    }
    EXPECT_EQ(fewAhead.NativeAlphaCount(), 256u);
    few.PrepareSoftwareBlits();
    EXPECT_TRUE(fewAhead.PrepareSoftwareBlits(MemoryImage::BlitBlocks::Make(256, 4)));
    EXPECT_TRUE(std::equal(few.mNativeAlpha.get(), few.mNativeAlpha.get() + 256, fewAhead.mNativeAlpha.get()));
    EXPECT_TRUE(std::equal(few.mRLAlpha.get(), few.mRLAlpha.get() + 4, fewAhead.mRLAlpha.get()));
}

}  // namespace
}  // namespace Tovi
