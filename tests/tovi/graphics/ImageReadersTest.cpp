/*
 * Feeds small TGA, PNG, JPEG and JPEG 2000 files to the image decoders and checks either the exact
 * pixels or that no image comes back. The bytes come from the ImageSamples builders or from local
 * helpers that add headers, packets or chunks, and many refusal cases start from such a file that
 * is then cut or patched. Pixels are compared as 32-bit values with alpha in the top byte, then
 * red, green and blue, so one pattern serves both as the encoder's input and as the expected
 * result. One PNG test also forks, to repeat a decode under a memory limit without limiting the
 * test process itself.
 */
#include <gtest/gtest.h>

#include <png.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ImageSamples.h"
#include "support/SanitizerShare.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Log.h"

using namespace Tovi::ImageLib;
namespace S = ImageSamples;

namespace {

// The pointer is borrowed from the string, so the string has to outlive the decode call that uses
// it.
const uint8_t* Data(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

// Copies the pixels out in row order, so that a whole picture is compared at once and a mismatch
// prints the values.
std::vector<uint32_t> Pixels(const Image& image) {
    return std::vector<uint32_t>(image.GetBits(), image.GetBits() + image.PixelCount());
}

// A small RGBA test pattern and its samples in file order.
std::vector<uint32_t> Pattern(int width, int height) {
    // Alpha, red, green and blue each depend on x and y differently, so swapped channels, rows or
    // columns change the result. At x = 2, y = 1 the pixel is 0x55281E02: alpha 2 * 37 + 11 = 85,
    // red 40, green 30, blue 2.
    std::vector<uint32_t> p;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.push_back(uint32_t((x * 37 + y * 11) & 0xFF) << 24 | uint32_t(x * 20) << 16 |
                        uint32_t(y * 30) << 8 | uint32_t((x * y) & 0xFF));
    return p;
}

// Turns each pixel into the bytes red, green, blue, alpha, the order the PNG and JPEG 2000
// builders take: 0x04010203 becomes 1, 2, 3, 4.
std::vector<uint8_t> RgbaSamples(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> s;
    for (uint32_t p : pixels)
        s.insert(s.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24)});
    return s;
}

}  // namespace

TEST(TgaReader, ReadsTopDown32BitFilesOnly) {
    auto pixels = Pattern(3, 2);
    auto image = DecodeTGAImage(Data(S::Tga(3, 2, pixels)), S::Tga(3, 2, pixels).size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    EXPECT_EQ(Pixels(*image), pixels);

    // Each pair changes the depth or the descriptor of the file accepted above. Bit 0x20 of the
    // descriptor means top-down and the low four bits count alpha bits, so 0x08 is bottom-up and
    // 0x20 declares no alpha. The builder writes four bytes a pixel whatever the depth says, so
    // none of these files is short of data.
    for (auto [depth, descriptor] :
         {std::pair<uint8_t, uint8_t>{24, 0x28}, {32, 0x08}, {32, 0x20}, {16, 0x28}}) {
        std::string bytes = S::Tga(3, 2, pixels, depth, descriptor);
        EXPECT_FALSE(DecodeTGAImage(Data(bytes), bytes.size())) << int(depth) << " " << int(descriptor);
    }
}

// A 32-bit top-down TGA header of the given image type with an image ID and,
// with mapEntries, a colour map of that many 3-byte entries, then data.
std::string TgaWith(int width, int height, uint8_t type, const std::string& id, const std::string& data,
                    int mapEntries = 0) {
    // An empty pixel list gives the bare 18-byte header, which is then patched in place. The ID
    // length and the low byte of the map length are one byte each, so both values must stay below
    // 256.
    std::string s = S::Tga(width, height, {});
    s[0] = char(id.size());
    s[2] = char(type);
    if (mapEntries) {
        s[1] = 1;
        s[5] = char(mapEntries);
        s[7] = 24;
    }
    // The order is fixed by the format: ID, colour map, then pixels. A reader that skipped only
    // one of the first two would take filler bytes for pixels.
    return s + id + std::string(size_t(mapEntries) * 3, '\x7F') + data;
}

// Lowest byte first, as TGA stores pixels: 0xFFFF0000 becomes 00 00 FF FF.
std::string Bgra(std::initializer_list<uint32_t> pixels) {
    std::string s;
    for (uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8) s += char((p >> shift) & 0xFF);
    return s;
}

TEST(TgaReader, RunLengthFilesIdFieldsAndColourMapsAreRead) {
    const uint32_t R = 0xFFFF0000, G = 0x8000FF00, B = 0xFF0000FF, W = 0xFFFFFFFF;
    // In type 10 files a packet byte holds the pixel count less one in its low seven bits, and its
    // high bit marks a run. So \x83 repeats one pixel four times, \x01 is followed by two separate
    // pixels and \x80 is a run of one. In the second case 3 + 2 + 1 pixels fill two rows of three,
    // and \x85 asks for six pixels where only two are left.
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> pixels;
    } cases[] = {
        {"one run", TgaWith(4, 1, 10, "", "\x83" + Bgra({R})), {R, R, R, R}},
        {"runs and raw packets across rows",
         TgaWith(3, 2, 10, "", "\x82" + Bgra({R}) + "\x01" + Bgra({G, B}) + "\x80" + Bgra({W})),
         {R, R, R, G, B, W}},
        {"a run past the last pixel ends it", TgaWith(2, 1, 10, "", "\x85" + Bgra({B})), {B, B}},
        {"run-length with an ID", TgaWith(2, 1, 10, "made by a test", "\x81" + Bgra({G})), {G, G}},
        {"raw with an ID", TgaWith(2, 1, 2, "id", Bgra({R, G})), {R, G}},
        {"raw with a colour map", TgaWith(2, 1, 2, "", Bgra({B, W}), 2), {B, W}},
    };
    for (const Case& c : cases) {
        auto image = DecodeTGAImage(Data(c.bytes), c.bytes.size());
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(Pixels(*image), c.pixels) << c.name;
    }
}

TEST(TgaReader, OtherTypesTruncatedFilesAndHugeOnesAreRefused) {
    const std::string red = Bgra({0xFFFF0000});
    std::string raw = S::Tga(4, 4, Pattern(4, 4));
    // The header is 18 bytes, so 17 is one short, and 18 + 5 * 4 + 2 ends halfway through the
    // sixth pixel. The ID declares 40 bytes but only 12 follow the header. Among the packets, \x03
    // promises four pixels and gets three, \x82 fills three of four, and two \xFF runs cover just
    // 256 pixels of 8192 x 8192.
    std::vector<std::pair<const char*, std::string>> cases = {
        {"header cut short", raw.substr(0, 17)},
        {"raw pixels cut short", raw.substr(0, 18 + 5 * 4 + 2)},
        {"ID longer than the file", TgaWith(1, 1, 2, std::string(40, 'i'), "").substr(0, 30)},
        {"run-length packet cut short", TgaWith(4, 1, 10, "", "\x83" + red.substr(0, 3))},
        {"raw packet cut short", TgaWith(4, 1, 10, "", "\x03" + red + red + red)},
        {"too few packets", TgaWith(4, 1, 10, "", "\x82" + red)},
        {"8192 square from a few runs", TgaWith(8192, 8192, 10, "", "\xFF" + red + "\xFF" + red)},
        {"65535 square", S::Tga(65535, 65535, {})},
        {"empty", S::Tga(0, 5, {})},
    };
    // The single pixel is present in full, so the type byte is what these files are refused for.
    for (uint8_t type : {0, 1, 3, 9, 11}) cases.push_back({"other image type", TgaWith(1, 1, type, "", red)});
    for (const auto& [name, bytes] : cases) EXPECT_FALSE(DecodeTGAImage(Data(bytes), bytes.size())) << name;
}

TEST(PngReader, EveryColourTypeArrivesAsArgb) {
    // The samples are in the file's own layout. In 2-bit grey, 0xC0 holds 3 then 0 in its top four
    // bits, hence white and black. The palette file gives one transparency value, so index 0 gets
    // alpha 0x33 and index 1 stays opaque. For 16-bit samples the high byte is expected: 0x12,
    // 0x34 gives 0x12.
    struct Case {
        const char* name;
        S::PngOptions options;
        std::vector<uint8_t> samples;  // one row of two pixels
        std::vector<uint32_t> expected;
    } cases[] = {
        {"rgba", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {0x04010203, 0x08050607}},
        {"rgb without alpha", {PNG_COLOR_TYPE_RGB, 8}, {1, 2, 3, 4, 5, 6}, {0xFF010203, 0xFF040506}},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, {0x80, 0x11}, {0xFF808080, 0xFF111111}},
        {"grey 2-bit", {PNG_COLOR_TYPE_GRAY, 2}, {0xC0}, {0xFFFFFFFF, 0xFF000000}},
        {"grey alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, {0x80, 0x40, 0x20, 0x10}, {0x40808080, 0x10202020}},
        {"palette with transparency",
         {PNG_COLOR_TYPE_PALETTE, 8, false, {10, 20, 30, 40, 50, 60}, {0x33}},
         {0, 1},
         {0x330A141E, 0xFF28323C}},
        {"rgba 16-bit",
         {PNG_COLOR_TYPE_RGB_ALPHA, 16},
         {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0, 1, 2, 3, 4, 5, 6, 7, 8},
         {0xDE12569A, 0x07010305}},
        {"grey 16-bit", {PNG_COLOR_TYPE_GRAY, 16}, {0xAB, 0xCD, 0x01, 0x02}, {0xFFABABAB, 0xFF010101}},
    };
    for (const Case& c : cases) {
        std::string bytes = S::Png(2, 1, c.samples, c.options);
        auto image = DecodePNGImage(Data(bytes), bytes.size());
        ASSERT_TRUE(image) << c.name;
        EXPECT_EQ(Pixels(*image), c.expected) << c.name;
    }
}

TEST(PngReader, InterlacedFilesOfEveryDepthFillEveryRow) {
    const int w = 13, h = 11;  // odd sizes leave some passes partly empty
    auto pixels = Pattern(w, h);
    std::vector<uint8_t> samples8 = RgbaSamples(pixels), samples16;
    // The low byte is the complement of the high one, so the expected pixels match only if the low
    // byte is dropped. 0x14 becomes 0x14EB, which scaled to 8 bits with rounding would give 0x15.
    for (uint8_t v : samples8) samples16.insert(samples16.end(), {v, uint8_t(~v)});
    for (auto [depth, samples] : {std::pair{8, samples8}, std::pair{16, samples16}}) {
        std::string bytes = S::Png(w, h, samples, {PNG_COLOR_TYPE_RGB_ALPHA, depth, true});
        auto image = DecodePNGImage(Data(bytes), bytes.size());
        ASSERT_TRUE(image) << depth;
        EXPECT_EQ(Pixels(*image), pixels) << depth;
    }
}

// A chunk as it stands in the file: its length, type, data and CRC.
std::string PngChunk(const std::string& type, const std::string& data, uint32_t declaredLength) {
    // PNG integers are big-endian.
    auto word = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    // The usual CRC-32, bit by bit, over type and data but not the length. A false declaredLength
    // therefore leaves the CRC right for the bytes really written.
    uint32_t crc = 0xFFFFFFFF;
    for (char c : type + data) {
        crc ^= uint8_t(c);
        // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, so
        // the polynomial is applied without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = crc >> 1 ^ (0xEDB88320 & (0u - (crc & 1)));
    }
    return word(declaredLength) + type + data + word(~crc);
}

// The chunks beside the picture (text, palette suggestions, colour profiles)
// are passed over: one of an ordinary size changes nothing, and one whose
// declared length runs far past the file is refused without libpng allocating
// what it declares (the fuzzer's file declared 1.7 GB in 43 bytes). Each is
// decoded again in a child with 1 GB of address space, where libpng would say
// it ran out of memory for a text it allocated (for a palette suggestion it
// says nothing: there the refusal is what is seen).
TEST(PngReader, ChunksBesideThePictureArePassedOverUnallocated) {
    const std::string picture = S::Png(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, {PNG_COLOR_TYPE_RGB_ALPHA, 8});
    // IHDR takes 25 bytes: 4 for the length, 4 for the type, 13 of data and 4 for the CRC. The
    // extra chunk goes right behind it, ahead of the picture data.
    const size_t afterHeader = 8 + 25;  // the signature and IHDR
    auto withChunk = [&](const std::string& chunk) {
        return picture.substr(0, afterHeader) + chunk + picture.substr(afterHeader);
    };
    // A keyword, a zero byte and the text. The zero is added as a one-character string because
    // appending the literal "\0" would add nothing.
    const std::string text = "Comment" + std::string(1, '\0') + std::string(64 * 1024, 'z');
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    const std::string found("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x08\0\0\0\x08\x02\x03\0\0\0\xb9\x61\x56"
                            "\x18\x6a\0\0\x0csPLTE\x18",
                            43);
    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
    } cases[] = {
        {"a 64 KB text", withChunk(PngChunk("tEXt", text, uint32_t(text.size()))), true},
        {"a palette suggestion", withChunk(PngChunk("sPLT", std::string("p\0\x08", 3) + "abcdef", 9)), true},
        {"a text declaring 1.9 GB", withChunk(PngChunk("tEXt", text, 1'900'000'000)), false},
        {"a palette suggestion declaring 2 GB", withChunk(PngChunk("sPLT", "", 0x7FFFFFF0)), false},
        {"the fuzzer's file", found, false},
    };
    for (const Case& c : cases) {
        std::string log;
        Tovi::Platform::Log::SetSink([&](std::string_view t) { log += t; });
        auto image = DecodePNGImage(Data(c.bytes), c.bytes.size());
        // The sink refers to the local log, so it is replaced before that string goes out of
        // scope.
        Tovi::Platform::Log::SetSink({});
        EXPECT_EQ(bool(image), c.decodes) << c.what << ": " << log;
        if (image) {
            EXPECT_EQ(Pixels(*image), (std::vector<uint32_t>{0x04010203, 0x08050607})) << c.what;
        }
        // The sanitizers keep their own reserve of address space.
        if (ZuboTest::kUnderSanitizers) continue;
        // The limit applies to a whole process and must not stay on the test runner, so a child
        // takes it and reports through its exit status.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Reading the limits first keeps the hard limit as it was; only the soft one is
            // lowered.
            rlimit room{};
            getrlimit(RLIMIT_AS, &room);
            room.rlim_cur = rlim_t(1) << 30;
            setrlimit(RLIMIT_AS, &room);
            std::string childLog;
            Tovi::Platform::Log::SetSink([&](std::string_view t) { childLog += t; });
            const bool decoded = bool(DecodePNGImage(Data(c.bytes), c.bytes.size()));
            // _exit skips the test framework's and the runtime's cleanup, which belongs to the
            // parent. A wrong decode result (2) takes precedence over the memory message (3).
            _exit(decoded != c.decodes ? 2 : childLog.find("out of memory") != std::string::npos ? 3 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The exit status means something only if the child ended by itself and was not killed by
        // a signal.
        EXPECT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what << " (2: decoded otherwise in 1 GB; 3: libpng ran out of memory)";
    }
}

TEST(JpegReader, ColourAndGreyFilesAreOpaque) {
    // 0x80 is the middle of the sample range, which JPEG codes as zero coefficients, so it
    // survives exactly and needs no tolerance.
    std::vector<uint8_t> grey(16 * 8, 0x80);
    std::string bytes = S::Jpeg(16, 8, 1, grey);
    auto image = DecodeJPEGImage(Data(bytes), bytes.size());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 16);
    EXPECT_EQ(image->GetHeight(), 8);
    EXPECT_EQ(Pixels(*image), std::vector<uint32_t>(16 * 8, 0xFF808080));

    std::vector<uint8_t> rgb;
    for (int i = 0; i < 8 * 8; ++i) rgb.insert(rgb.end(), {200, 100, 50});
    bytes = S::Jpeg(8, 8, 3, rgb);
    image = DecodeJPEGImage(Data(bytes), bytes.size());
    ASSERT_TRUE(image);
    // Colour conversion and quantisation round, so each colour channel may be off by 3, while
    // alpha must be exact.
    for (uint32_t p : Pixels(*image)) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int((p >> 16) & 0xFF), 200, 3);
        EXPECT_NEAR(int((p >> 8) & 0xFF), 100, 3);
        EXPECT_NEAR(int(p & 0xFF), 50, 3);
    }
}

TEST(JpegReader, FourComponentFilesAreRefused) {
    std::string bytes = S::Jpeg(8, 8, 4, std::vector<uint8_t>(8 * 8 * 4, 9));
    EXPECT_FALSE(DecodeJPEGImage(Data(bytes), bytes.size()));
}

TEST(JpegReader, FilesThatEndBeforeTheirPictureAreRefused) {
    // Noise, so that the scan data is most of the file.
    std::vector<uint8_t> rgb;
    // A fixed seed gives the same noise on every run, and the top byte is taken because the low
    // bits of such a generator repeat quickly.
    uint32_t seed = 7;
    for (int i = 0; i < 64 * 64 * 3; ++i)
        rgb.push_back(uint8_t((seed = seed * 1664525u + 1013904223u) >> 24));
    for (bool progressive : {false, true}) {
        std::string whole = S::Jpeg(64, 64, 3, rgb, 95, progressive);
        auto reference = DecodeJPEGImage(Data(whole), whole.size());
        ASSERT_TRUE(reference);
        // Without its end-of-image marker the picture is whole.
        std::string noEnd = whole.substr(0, whole.size() - 2);
        auto image = DecodeJPEGImage(Data(noEnd), noEnd.size());
        ASSERT_TRUE(image) << progressive;
        EXPECT_EQ(Pixels(*image), Pixels(*reference));
        // Cut in the middle of its longest scan.
        std::vector<size_t> scans;
        // FF DA starts a scan. Inside coded data an FF byte is followed by a stuffed zero, so the
        // search does not stop there. A progressive file has several scans, and the file size is
        // added as the end of the last.
        for (size_t p = whole.find("\xFF\xDA"); p != std::string::npos; p = whole.find("\xFF\xDA", p + 2))
            scans.push_back(p);
        scans.push_back(whole.size());
        size_t cut = 0, longest = 0;
        // With scans at 600 and 1600 in a file of 5600 bytes, the lengths are 1000 and 4000, so
        // the cut falls at 1600 + 2000 = 3600.
        for (size_t i = 0; i + 1 < scans.size(); ++i)
            if (scans[i + 1] - scans[i] > longest) {
                longest = scans[i + 1] - scans[i];
                cut = scans[i] + longest / 2;
            }
        EXPECT_FALSE(DecodeJPEGImage(Data(whole), cut)) << progressive;
    }
}

TEST(JpegReader, AHugeDeclaredSizeWithAlmostNoDataIsRefused) {
    // A valid header whose frame declares 8192 x 8192, then a few bytes of
    // scan data: refused as truncated before the picture is made.
    for (bool progressive : {false, true}) {
        std::string bytes = S::Jpeg(8, 8, 1, std::vector<uint8_t>(64, 0x40), 90, progressive);
        size_t frame = bytes.find(progressive ? "\xFF\xC2" : "\xFF\xC0");
        ASSERT_NE(frame, std::string::npos);
        // After the two marker bytes come a two-byte length and one byte of precision, so height
        // is at offset 5 and width at 7. Both become 0x2000, which is 8192.
        for (size_t offset : {frame + 5, frame + 7}) bytes.replace(offset, 2, std::string("\x20\x00", 2));
        size_t scan = bytes.find("\xFF\xDA");
        ASSERT_NE(scan, std::string::npos);
        // The header length is big-endian and counts its own two bytes, so scan + 2 + scanHeader
        // is the first byte of coded data. Four such bytes are kept, then an end marker.
        size_t scanHeader = size_t(uint8_t(bytes[scan + 2])) << 8 | uint8_t(bytes[scan + 3]);
        std::string cut = bytes.substr(0, scan + 2 + scanHeader + 4) + "\xFF\xD9";
        EXPECT_FALSE(DecodeJPEGImage(Data(cut), cut.size())) << progressive;
    }
}

TEST(Jpeg2000Reader, CodeStreamsAndJp2FilesDecodeLosslessly) {
    const int w = 5, h = 3;
    auto pixels = Pattern(w, h);
    // The three- and one-component inputs come from the same pattern: rgb drops alpha and grey
    // takes the green channel.
    std::vector<uint8_t> rgba = RgbaSamples(pixels), rgb, grey;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgb.insert(rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
        grey.push_back(rgba[i + 1]);
    }
    for (bool jp2 : {false, true}) {
        std::string bytes = S::Jpeg2000(w, h, 4, rgba, jp2);
        auto image = DecodeJPEG2000Image(Data(bytes), bytes.size());
        ASSERT_TRUE(image) << jp2;
        EXPECT_EQ(Pixels(*image), pixels);

        bytes = S::Jpeg2000(w, h, 3, rgb, jp2);
        image = DecodeJPEG2000Image(Data(bytes), bytes.size());
        ASSERT_TRUE(image) << jp2;
        for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(image->GetBits()[i], pixels[i] | 0xFF000000u);

        bytes = S::Jpeg2000(w, h, 1, grey, jp2);
        image = DecodeJPEG2000Image(Data(bytes), bytes.size());
        ASSERT_TRUE(image) << jp2;
        // The multiplication copies the grey value into all three colours: 30, or 0x1E, becomes
        // 0xFF1E1E1E.
        for (size_t i = 0; i < pixels.size(); ++i)
            EXPECT_EQ(image->GetBits()[i], 0xFF000000u | grey[i] * 0x010101u);
    }
}

TEST(Jpeg2000Reader, DeclaredSizesAreCheckedBeforeDecoding) {
    // A bare code stream, since a JP2 file's boxes would shift the offsets patched below. The
    // unpatched file must decode, or the refusals would prove nothing.
    std::string bytes = S::Jpeg2000(4, 4, 1, std::vector<uint8_t>(16, 7), false);
    ASSERT_TRUE(DecodeJPEG2000Image(Data(bytes), bytes.size()));
    // SIZ: Xsiz at offset 8, Ysiz at 12, XTsiz at 24.
    auto patch = [&](std::vector<std::pair<size_t, uint32_t>> changes) {
        // Each call patches a fresh copy, writing big-endian 32-bit values, so the cases do not
        // build on each other.
        std::string b = bytes;
        for (auto [offset, v] : changes)
            for (int i = 0; i < 4; ++i) b[offset + size_t(i)] = char(v >> (24 - 8 * i));
        return b;
    };
    // The last case also sets the tile height at offset 28: 4096 / 16 is 256 tiles each way, 65536
    // in all.
    const std::string cases[] = {
        patch({{8, 100000}}),                                // too wide
        patch({{12, 0xFFFFFFFF}}),                           // too high
        patch({{8, 0}}),                                     // empty
        patch({{8, 8192}, {24, 1}}),                         // 8192 tiles across
        patch({{8, 4096}, {12, 4096}, {24, 16}, {28, 16}}),  // 65536 tiles
    };
    for (const std::string& b : cases) EXPECT_FALSE(DecodeJPEG2000Image(Data(b), b.size()));
}
