/*
 * Feeds GIF files built in memory to DecodeGIFImage and compares the pixels that come back. The
 * Gif helper chains blocks into a byte string, either from colour indices or, where a test depends
 * on exact codes, from pairs of code and bit width. The cases fall into two kinds of trouble: a
 * file whose structure or size is unacceptable gives no image at all, while code data that stops
 * making sense gives an image whose remaining pixels are clear.
 */
#include <gtest/gtest.h>

#include "ImageSamples.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"

using ImageSamples::Gif;
using namespace Tovi::ImageLib;

namespace {

// The eight colours differ from one another, so a wrong index shows as a wrong pixel; index 7 is
// the highest in the table.
const std::vector<uint32_t> kColours = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                        0xFF111111, 0xFF222222, 0xFF333333, 0xFF444444};

std::unique_ptr<Image> Decode(const std::string& bytes) {
    return DecodeGIFImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

std::vector<uint32_t> Pixels(const Image& image) {
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + image.PixelCount());
}

}  // namespace

TEST(GifReader, DecodesIndicesThroughTheTableInUse) {
    // Index 4 gives 0xFF111111 and 7 gives 0xFF444444, the fifth and last entries.
    auto image = Decode(Gif(kColours, "GIF87a").Image(3, 2, {0, 1, 2, 3, 4, 7}, 3).Trailer().bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                                     0xFF111111, 0xFF444444}));

    // A local table wins over the global one; minimum code size 2 with a
    // four-entry table.
    auto local =
        Decode(Gif(kColours).Image(2, 1, {1, 3}, 2, false, {0xFF0A0B0C, 0xFF010203, 0, 0xFFFFFFFF}).bytes);
    ASSERT_TRUE(local);
    // Through the global table indices 1 and 3 would give 0xFFFF0000 and 0xFF0000FF instead. This
    // file also has no trailer, which does not keep its image from being read.
    EXPECT_EQ(Pixels(*local), (std::vector<uint32_t>{0xFF010203, 0xFFFFFFFF}));
}

TEST(GifReader, LongImagesWidenCodesAndClearTheTable) {
    // 5000 pixels: codes grow from 9 to 12 bits and the table is cleared.
    std::vector<int> indices;
    for (int i = 0; i < 5000; ++i) indices.push_back((i * 7) % 8);
    auto image = Decode(Gif(kColours).Image(100, 50, indices, 8).bytes);
    ASSERT_TRUE(image);
    for (size_t i = 0; i < indices.size(); ++i)
        ASSERT_EQ(image->GetBits()[i], kColours[size_t(indices[i])]) << i;
}

TEST(GifReader, AFullTableIsUsedAsItStandsUntilTheNextClear) {
    // m = 8: the table fills after 3839 codes; the rest are read with it as
    // it stands, 12 bits each, up to a late clear or to the end.
    std::vector<int> indices;
    // Adding i / 64 shifts the pattern by one index from row to row, so the rows are not mere
    // repeats.
    for (int i = 0; i < 64 * 80; ++i) indices.push_back((i * 5 + i / 64) % 8);
    // The first count puts a clear 100 codes after the table is full. The second is far more than
    // 64 * 80 = 5120 pixels can need, so that clear never comes.
    for (int codesOnFullTable : {100, 1000000}) {
        auto image = Decode(Gif(kColours).Image(64, 80, indices, 8, false, {}, codesOnFullTable).bytes);
        ASSERT_TRUE(image);
        for (size_t i = 0; i < indices.size(); ++i)
            ASSERT_EQ(image->GetBits()[i], kColours[size_t(indices[i])]) << codesOnFullTable << " " << i;
    }
}

TEST(GifReader, TransparentIndexGivesClearPixelsAndOnlyTheFirstFrameIsRead) {
    Gif gif(kColours);
    gif.Comment("made by the test").GraphicControl(5).Image(3, 1, {5, 1, 5}, 3);
    gif.GraphicControl(-1).Image(3, 1, {2, 2, 2}, 3).Trailer();
    auto image = Decode(gif.bytes);
    ASSERT_TRUE(image);
    // Index 5 would be 0xFF222222 but is the transparent one and gives 0. Had the second frame
    // been read, index 2 would have left green pixels.
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0, 0xFFFF0000, 0}));

    // A control block without the flag leaves the index as it was.
    auto kept = Decode(Gif(kColours).GraphicControl(5).GraphicControl(-1).Image(1, 1, {5}, 3).bytes);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetBits()[0], 0u);
}

TEST(GifReader, InterlacedRowsFollowTheFourPasses) {
    struct Case {
        int height;
        // The passes take rows 0, 8, ..., then 4, 12, ..., then 2, 6, ..., then the odd rows. With
        // three rows the second pass has none, as it starts at row 4, which leaves 0, 2, 1.
        std::vector<int> rowOrder;
    } cases[] = {{10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}}, {3, {0, 2, 1}}, {1, {0}}};
    std::vector<uint32_t> colours;
    // The low byte of a colour is its own index, so a pixel tells which decoded row it came from.
    for (uint32_t i = 0; i < 16; ++i) colours.push_back(0xFF000000 | i);
    for (const Case& c : cases) {
        std::vector<int> indices;
        for (int i = 0; i < c.height; ++i) indices.push_back(i);
        auto image = Decode(Gif(colours).Image(1, c.height, indices, 4, true).bytes);
        ASSERT_TRUE(image);
        // The k-th decoded row carries index k.
        for (int k = 0; k < c.height; ++k)
            EXPECT_EQ(image->GetBits()[c.rowOrder[size_t(k)]], 0xFF000000u | uint32_t(k))
                << c.height << " " << k;
    }
}

TEST(GifReader, StringCodesIncludingTheNextFreeCode) {
    // m = 2: clear 4, end 5. Codes 0, 6 (= next free: "00"), 7 ("000"); the
    // width grows to 4 bits when the next free code reaches 8.
    auto image =
        Decode(Gif(kColours).ImageWithCodes(3, 2, 2, {{4, 3}, {1, 3}, {6, 3}, {7, 3}, {5, 4}}).bytes);
    ASSERT_TRUE(image);
    // Code 1 gives one pixel, 6 the last string plus its own first index, two pixels, and 7
    // likewise three: 1 + 2 + 3 = 6, all of index 1. Code 7 fills entry 7, the next free code
    // becomes 8, and so the end code is written with 4 bits.
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(6, 0xFFFF0000));
}

TEST(GifReader, StopRulesLeaveTheRestOfTheImageClear) {
    // m = 2 with a two-entry table: clear 4, end 5, first free code 6.
    const uint32_t R = 0xFFFF0000, K = 0xFF000000;
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> codes;
        // In "data runs out" the repeated 1s add entries 6 and 7, which is why the last code is 4
        // bits wide. In "a clear forgets the table" codes 1 and 0 make entry 6, and the clear
        // removes it, so the 6 after it has no string to stand for.
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"end code", {{4, 3}, {1, 3}, {5, 3}, {1, 3}}, {R, 0, 0, 0, 0}},
        {"code beyond the next free code", {{4, 3}, {1, 3}, {7, 3}, {1, 3}}, {R, 0, 0, 0, 0}},
        {"next free code right after a clear", {{4, 3}, {6, 3}, {1, 3}}, {0, 0, 0, 0, 0}},
        {"index beyond the table", {{4, 3}, {1, 3}, {3, 3}, {1, 3}}, {R, 0, 0, 0, 0}},
        {"data runs out", {{4, 3}, {1, 3}, {1, 3}, {1, 3}, {1, 4}}, {R, R, R, R, 0}},
        {"a clear forgets the table", {{4, 3}, {1, 3}, {0, 3}, {4, 3}, {6, 3}}, {R, K, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto image = Decode(Gif({K, R}).ImageWithCodes(5, 1, 2, c.codes).bytes);
        // Bad codes are no reason to refuse the file: the image still comes back with what was
        // decoded before the stop.
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(Pixels(*image), c.pixels) << c.name;
    }
}

TEST(GifReader, RefusesWhatItCannotRead) {
    Gif good(kColours);
    good.Image(2, 2, {1, 1, 1, 1}, 3);
    std::string noImage = Gif(kColours).Comment("x").Trailer().bytes;
    std::string badSignature = good.bytes;
    // Bytes 3 and 4 are the version digits, which now read 90.
    badSignature[3] = '9';
    badSignature[4] = '0';
    // The size is merely claimed, as the data holds a single index. The decoder has to refuse on
    // the numbers in the header.
    auto withSize = [](int width, int height, int m = 8) {
        return Gif(kColours).Image(width, height, {1}, m).bytes;
    };
    struct Case {
        // The cuts count from the layout: 13 bytes of signature and screen descriptor, then 8 * 3
        // = 24 bytes of global table. Cutting at 20 ends inside the table, at 13 + 24 right before
        // the first block, and 5 bytes later inside the image descriptor.
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"signature", badSignature},
        {"trailer before any image", noImage},
        {"file ends before any image", good.bytes.substr(0, 13 + 24)},
        {"global table cut short", good.bytes.substr(0, 20)},
        {"descriptor cut short", good.bytes.substr(0, 13 + 24 + 5)},
        {"zero width", withSize(0, 4)},
        {"zero height", withSize(4, 0)},
        {"wider than any image", withSize(16385, 1)},
        {"more pixels than any image", withSize(16384, 16384)},
        {"65535 square", withSize(65535, 65535)},
        {"more pixels than its data could ever give", withSize(12548, 4160)},
        {"code size 12", withSize(1, 1, 12)},
        {"code size 0", withSize(1, 1, 0)},
    };
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes)) << c.name;
    // The uncut file decodes, so the shortened copies above fail because of the cut and not
    // because of the file.
    EXPECT_TRUE(Decode(good.bytes));
}

TEST(GifReader, AnImageWithoutAnyColourTableDecodesNothing) {
    // With neither a global nor a local table, index 0 has no colour. It is treated like an index
    // beyond the table: an image is returned, with its pixels clear.
    auto image = Decode(Gif().Image(2, 1, {0, 0}, 2).bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0, 0}));
}
