/*
 * Tests the reading and writing of PNG, JPEG, GIF, TGA and JPEG 2000 pictures, through files and
 * on bytes in memory. The fixture tests write encoded samples under the content or user root, load
 * them by relative path and compare 32-bit pixels with the alpha in the top byte. They cover how a
 * separate alpha image is found and merged and how the name picks a decoder. The last test hands
 * cut and altered bytes straight to the decoders. The JPEG 2000 codec, the fault hook and the
 * log's quiet setting outlive a single test, so the tests set or restore them.
 */
#include <gtest/gtest.h>

#include <png.h>

#include "ImageSamples.h"
#include "support/TempDir.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"

using namespace Tovi::ImageLib;
namespace S = ImageSamples;

namespace {

// Copies the pixels out, so the result stays valid when the image is a temporary, as in
// Pixels(*LoadImageFile(...)).
std::vector<uint32_t> Pixels(const Image& image) {
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + image.PixelCount());
}

// Adds the index to each pixel so that no two are alike and a swapped or shifted pixel shows up: a
// 2x2 image from 0xFF102030 ends with 0xFF102033.
std::unique_ptr<Image> MakeImage(int width, int height, uint32_t pixel) {
    auto image = Image::Create(width, height);
    for (size_t i = 0; i < image->PixelCount(); ++i) image->GetBits()[i] = pixel + uint32_t(i);
    return image;
}

// Uses EXPECT because gtest's ASSERT macros only work in functions returning void; after a failed
// encoding the test goes on with whatever bytes there are.
std::string PngOf(const Image& image) {
    std::string bytes;
    EXPECT_TRUE(EncodePNG(image, bytes));
    return bytes;
}

// A 2x2 GIF whose blue channel (the alpha source) is 0x10, 0x20, 0x30, 0x40.
std::string AlphaGif() {
    return S::Gif({0xFF000010, 0xFF000020, 0xFF000030, 0xFF000040}).Image(2, 2, {0, 1, 2, 3}, 2).bytes;
}

class ImageFilesTest : public ::testing::Test {
protected:
    // The hook is set through a static call, so one left in place would also make the writes of
    // later tests fail.
    void TearDown() override { Tovi::Platform::Files::SetFaultHook(nullptr); }
    ZuboTest::ScopedRoots roots;
};

}  // namespace

TEST_F(ImageFilesTest, AlphaImageBesideTheColourImage) {
    auto colour = MakeImage(2, 2, 0xFF102030);
    roots.content.Write("images/ball.png", PngOf(*colour));
    roots.content.Write("images/_ball.jpg", S::Jpeg(2, 2, 1, {0x80, 0x80, 0x80, 0x80}));
    auto image = LoadImageFile("images\\ball", true);
    ASSERT_TRUE(image);
    // The alpha JPEG is a flat 0x80, so its lossy coding does not blur the expected value: the low
    // 24 bits come from the PNG and the top byte from the grey.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(image->GetBits()[i], (colour->GetBits()[i] & 0xFFFFFF) | 0x80000000);

    // Without the lookup the colour image comes as it is.
    EXPECT_EQ(Pixels(*LoadImageFile("images/ball", false)), Pixels(*colour));

    // The second form "name_" for a name without an extension.
    roots.content.Write("images/disc.png", PngOf(*colour));
    roots.content.Write("images/disc_.gif", AlphaGif());
    image = LoadImageFile("images/disc", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetBits()[3], (colour->GetBits()[3] & 0xFFFFFF) | 0x40000000);
}

TEST_F(ImageFilesTest, AlphaImageOfAnotherSizeLeavesTheColourImage) {
    auto colour = MakeImage(2, 2, 0x11223344);
    roots.user.Write("images/ball.png", PngOf(*colour));
    // The blue values here run from 0 to 5, so merging even a part of this image would change the
    // 0x11 alpha of the colour image.
    roots.user.Write("images/_ball.png", PngOf(*MakeImage(3, 2, 0)));
    auto image = LoadImageFile("images/ball.png", true);
    ASSERT_TRUE(image);
    EXPECT_EQ(Pixels(*image), Pixels(*colour));
}

TEST_F(ImageFilesTest, AlphaImageAloneTakesTheColourOfTheLoad) {
    roots.content.Write("images/_glow.gif", AlphaGif());
    auto white = LoadImageFile("images/glow", true);
    ASSERT_TRUE(white);
    EXPECT_EQ(Pixels(*white), (std::vector<uint32_t>{0x10FFFFFF, 0x20FFFFFF, 0x30FFFFFF, 0x40FFFFFF}));
    auto black = LoadImageFile("images/glow", true, 0);
    ASSERT_TRUE(black);
    EXPECT_EQ(Pixels(*black), (std::vector<uint32_t>{0x10000000, 0x20000000, 0x30000000, 0x40000000}));
    // Only the low 24 bits of the colour count: the 0xFF on top gives way to the first alpha
    // value, 0x10.
    auto tinted = LoadImageFile("images/glow", true, 0xFF123456);
    EXPECT_EQ(tinted->GetBits()[0], 0x10123456u);
    // Only _glow.gif exists, so without the alpha lookup there is nothing to load.
    EXPECT_FALSE(LoadImageFile("images/glow", false));
}

TEST_F(ImageFilesTest, ExtensionsPickTheReader) {
    auto colour = MakeImage(1, 1, 0xFF0000FF);
    std::string png = PngOf(*colour);
    roots.content.Write("pics/a.b/photo.PNG", png);
    roots.content.Write("pics/shot.jpeg", S::Jpeg(1, 1, 1, {0}));
    // GIF bytes under a PNG name: the extension, not the content, decides which decoder runs.
    roots.content.Write("pics/wrong.png", AlphaGif());
    // This pixel differs from the one in first.png, so the value loaded tells which of the two
    // files was read.
    roots.content.Write("pics/first.tga", S::Tga(1, 1, {0x12345678}));
    roots.content.Write("pics/first.png", png);
    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"pics/a.b/photo", true},                                   // the dot in the folder is no extension
        {"pics/a.b/photo.png", true},                               // any case on disk
        {"pics\\a.b\\photo.Png", true}, {"pics/shot.jpeg", false},  // not one of the six suffixes
        {"pics/shot", false},           {"pics/wrong.png", false},  // a known extension tries nothing else
        {"pics/missing", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bool(LoadImageFile(c.path, true)), c.found) << c.path;
    // Without an extension TGA comes first.
    EXPECT_EQ(LoadImageFile("pics/first", true)->GetBits()[0], 0x12345678u);
}

TEST_F(ImageFilesTest, Jpeg2000FilesNeedTheCodec) {
    roots.content.Write("art/sky.jp2", S::Jpeg2000(2, 1, 1, {10, 20}, true));
    roots.content.Write("art/sea.j2k", S::Jpeg2000(2, 1, 1, {30, 40}, false));
    // Starts from a known state, since the codec may still be loaded from earlier code in the same
    // process.
    UnloadJPEG2000Codec();
    EXPECT_FALSE(LoadImageFile("art/sky.jp2", true));
    ASSERT_TRUE(LoadJPEG2000Codec());
    auto sky = LoadImageFile("art/sky", true);
    ASSERT_TRUE(sky);
    // A grey sample is repeated in the three colour channels under full alpha: 20 is 0x14, giving
    // 0xFF141414.
    EXPECT_EQ(sky->GetBits()[1], 0xFF141414u);
    auto sea = LoadJPEG2000Image("art/sea.j2k");
    ASSERT_TRUE(sea);
    EXPECT_EQ(sea->GetBits()[0], 0xFF1E1E1Eu);
    // The result tells whether there was a codec to unload, so the second call gives 0.
    EXPECT_EQ(UnloadJPEG2000Codec(), 1);
    EXPECT_EQ(UnloadJPEG2000Codec(), 0);
    EXPECT_FALSE(LoadJPEG2000Image("art/sea.j2k"));
}

TEST_F(ImageFilesTest, PngFilesRoundTripWithAlpha) {
    auto image = MakeImage(7, 5, 0x00FF8000);
    // The other pixels have alpha 0 and still carry colour, so the comparison also proves that
    // transparent pixels keep their colour through the file.
    image->GetBits()[3] = 0x80123456;
    ASSERT_TRUE(SavePNGFile("a.png", *image));
    auto back = LoadPNGImage("a.png");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetWidth(), 7);
    EXPECT_EQ(Pixels(*back), Pixels(*image));
    EXPECT_TRUE(std::filesystem::exists(roots.user / "a.png"));
}

TEST_F(ImageFilesTest, JpegFilesDropTheAlpha) {
    auto image = MakeImage(8, 8, 0);
    // The colour is the same everywhere and only the alpha alternates, so the coding loss stays
    // within the tolerance of 4 and any trace of the alpha would stand out.
    for (size_t i = 0; i < 64; ++i) image->GetBits()[i] = i % 2 ? 0x00C86432 : 0x80C86432;
    ASSERT_TRUE(SaveJPEGFile("a.jpg", *image));
    auto back = LoadJPEGImage("a.jpg");
    ASSERT_TRUE(back);
    for (uint32_t p : Pixels(*back)) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int((p >> 16) & 0xFF), 0xC8, 4);
        EXPECT_NEAR(int(p & 0xFF), 0x32, 4);
    }
}

TEST_F(ImageFilesTest, FailedWritesAreReportedAndKeepTheOldFile) {
    auto image = MakeImage(2, 2, 0xFF000000);
    roots.user.Write("shots/keep.png", "old");
    // Fails only the step named "rename", so both saves must return false while the old bytes stay
    // under their name.
    Tovi::Platform::Files::SetFaultHook([](std::string_view step) { return step == "rename"; });
    EXPECT_FALSE(SavePNGFile("shots/keep.png", *image));
    EXPECT_FALSE(SaveJPEGFile("shots/keep.png", *image));
    EXPECT_EQ(ZuboTest::ReadBytes(roots.user / "shots/keep.png"), "old");
    // A default image has no pixels, and both encoders must refuse it.
    Image empty;
    std::string bytes;
    EXPECT_FALSE(EncodePNG(empty, bytes));
    EXPECT_FALSE(EncodeJPEG(empty, bytes));
}

// Every reader on cut and damaged copies of a good file: no crash, no read
// outside the data (the sanitizer build checks), and null where the file
// cannot be read.
TEST(DamagedImageFiles, GiveNullOrAPictureOfTheDeclaredSize) {
    Tovi::Platform::Log::SetQuiet(true);  // hundreds of library messages
    auto sample = MakeImage(16, 16, 0x80402010);
    std::string png = PngOf(*sample), jpg, gif, tga, j2k, jp2;
    ASSERT_TRUE(EncodeJPEG(*sample, jpg));
    std::vector<int> indices(256);
    for (int i = 0; i < 256; ++i) indices[size_t(i)] = i % 4;
    gif = S::Gif({1, 2, 3, 4}).Image(16, 16, indices, 2).bytes;
    tga = S::Tga(16, 16, std::vector<uint32_t>(256, 7));
    std::vector<uint8_t> greys(256);
    for (int i = 0; i < 256; ++i) greys[size_t(i)] = uint8_t(i);
    j2k = S::Jpeg2000(16, 16, 1, greys, false);
    jp2 = S::Jpeg2000(16, 16, 1, greys, true);

    using Decoder = std::unique_ptr<Image> (*)(const uint8_t*, size_t);
    // The bytes are held by reference, so the strings above must be filled before the table is
    // built and must stay unchanged while it is used.
    struct Format {
        const char* name;
        Decoder decode;
        const std::string& bytes;
        size_t headerSize;  // cuts inside this always give null
        // True where any shortened copy must give null; the other formats may give null or a
        // picture of the full size once the header is whole.
        bool cutBodyIsNull;
    } formats[] = {
        {"png", DecodePNGImage, png, 33, true},
        {"jpg", DecodeJPEGImage, jpg, 20, false},
        {"gif", DecodeGIFImage, gif, 13 + 12 + 11, false},
        {"tga", DecodeTGAImage, tga, 18, false},
        {"j2k", DecodeJPEG2000Image, j2k, 42, false},
        {"jp2", DecodeJPEG2000Image, jp2, 40, false},
    };
    for (const Format& f : formats) {
        const auto* data = reinterpret_cast<const uint8_t*>(f.bytes.data());
        // The undamaged bytes must decode first, otherwise a decoder that returns null for
        // everything would pass the loops below.
        ASSERT_TRUE(f.decode(data, f.bytes.size())) << f.name;
        // Starts at 0, so empty input is covered, and stops one byte short of the whole file.
        for (size_t cut = 0; cut < f.bytes.size(); ++cut) {
            auto image = f.decode(data, cut);
            if (cut < f.headerSize || f.cutBodyIsNull) {
                EXPECT_FALSE(image) << f.name << " cut at " << cut;
            } else if (image) {
                EXPECT_EQ(image->GetWidth(), 16) << f.name << " cut at " << cut;
                EXPECT_EQ(image->GetHeight(), 16) << f.name << " cut at " << cut;
            }
        }
        // Each byte in turn flipped: any outcome but a crash; a picture has the
        // size the header declares (at most the limits).
        for (size_t i = 0; i < f.bytes.size(); ++i) {
            // A fresh copy each time keeps the damage to one byte; XOR with a nonzero value always
            // changes that byte.
            std::string damaged = f.bytes;
            damaged[i] = char(damaged[i] ^ 0xA5);
            auto image = f.decode(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
            if (image) {
                // The damaged byte may belong to the stored size, so 16x16 cannot be expected
                // here, only a size within the limits.
                EXPECT_TRUE(Image::SizeAllowed(image->GetWidth(), image->GetHeight()));
            }
        }
    }
    // A damaged CRC of the PNG header is an error.
    std::string badCrc = png;
    // The CRC follows the 8-byte signature, 4 bytes of length, 4 of type and 13 of header data, so
    // it starts at byte 29.
    badCrc[29] = char(badCrc[29] ^ 1);
    EXPECT_FALSE(DecodePNGImage(reinterpret_cast<const uint8_t*>(badCrc.data()), badCrc.size()));
    // A PNG header declaring more rows than any picture.
    std::string tall = S::Png(1, 20000, std::vector<uint8_t>(20000 * 4, 1), {PNG_COLOR_TYPE_RGB_ALPHA, 8});
    // The sample supplies all 20000 rows of 4 bytes, so the height and not a lack of data is what
    // must be refused.
    EXPECT_FALSE(DecodePNGImage(reinterpret_cast<const uint8_t*>(tall.data()), tall.size()));
    // Turns the messages back on for the tests that run after this one.
    Tovi::Platform::Log::SetQuiet(false);
}
