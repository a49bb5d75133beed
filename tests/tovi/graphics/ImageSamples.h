#pragma once
// Small image files made by the tests themselves, written with libpng,
// libjpeg and OpenJPEG directly or built byte by byte.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ImageSamples {

struct PngOptions {
    PngOptions(int colourType_ = 6 /* RGB with alpha */, int bitDepth_ = 8, bool interlaced_ = false,
               std::vector<uint8_t> palette_ = {}, std::vector<uint8_t> transparency_ = {})
        : colourType(colourType_),
          bitDepth(bitDepth_),
          interlaced(interlaced_),
          palette(std::move(palette_)),
          transparency(std::move(transparency_)) {}
    int colourType;
    int bitDepth;
    bool interlaced;
    std::vector<uint8_t> palette;  // r, g, b triples
    std::vector<uint8_t> transparency;
};
// samples: rows of raw samples in the file's own layout (big-endian for 16 bits).
std::string Png(int width, int height, const std::vector<uint8_t>& samples, const PngOptions& options = {});

// components 1 (grey), 3 (RGB) or 4 (CMYK); samples interleaved.
std::string Jpeg(int width, int height, int components, const std::vector<uint8_t>& samples,
                 int quality = 100, bool progressive = false);

// A code stream (.j2k) or a JP2 file, lossless; samples interleaved 8-bit.
std::string Jpeg2000(int width, int height, int components, const std::vector<uint8_t>& samples, bool jp2);

// A 32-bit TGA with the given depth and descriptor bytes and BGRA pixels.
std::string Tga(int width, int height, const std::vector<uint32_t>& pixels, uint8_t depth = 32,
                uint8_t descriptor = 0x28);

// GIF files built piece by piece.
class Gif {
public:
    // Header and logical screen; a global table when colours is not empty
    // (its size must be a power of two from 2 to 256).
    explicit Gif(const std::vector<uint32_t>& globalColours = {}, const char* version = "GIF89a");
    Gif& GraphicControl(int transparentIndex);  // -1: the flag bit clear
    Gif& Comment(const std::string& text);
    // An image descriptor (and local table when given) and its data: the
    // indices coded as LZW literals with minimum code size m. The table is
    // cleared before it fills, or, with codesOnFullTable >= 0, only after
    // that many codes have been read with the full table.
    Gif& Image(int width, int height, const std::vector<int>& indices, int m = 8, bool interlaced = false,
               const std::vector<uint32_t>& localColours = {}, int codesOnFullTable = -1);
    // An image descriptor followed by hand-made codes of the given widths.
    Gif& ImageWithCodes(int width, int height, int m, const std::vector<std::pair<int, int>>& codeAndWidth);
    Gif& Trailer();
    std::string bytes;

private:
    void Descriptor(int width, int height, bool interlaced, const std::vector<uint32_t>& localColours);
    void Blocks(const std::vector<uint8_t>& data);
};

}  // namespace ImageSamples
