/*
 * Turns a path into a picture by reading the whole file into memory and handing the bytes to a
 * decoder. LoadImageFile gets the colour picture by walking the format table, then may fetch a
 * second file for the alpha by calling itself with that search turned off. The two are merged in
 * place, in whichever picture is returned. A null result does not tell a missing file from one
 * that could not be decoded.
 */
#include "tovi/graphics/ImageLib/ImageFiles.h"

#include <string>

#include "tovi/platform/Files.h"

namespace Tovi::ImageLib {

namespace {

using Decoder = std::unique_ptr<Image> (*)(const uint8_t*, size_t);

std::unique_ptr<Image> ReadAndDecode(std::string_view path, Decoder decode) {
    std::string bytes;
    if (!Platform::Files::ReadFile(path, bytes)) return nullptr;
    // The bytes are freed on return, so a decoder must not leave pointers into them in its
    // picture.
    return decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

struct Format {
    const char* suffix;
    std::unique_ptr<Image> (*load)(std::string_view path);
};

// The order in which a name without an extension tries the formats.
const Format kFormats[] = {
    {".tga", LoadTGAImage}, {".jpg", LoadJPEGImage},     {".png", LoadPNGImage},
    {".gif", LoadGIFImage}, {".j2k", LoadJPEG2000Image}, {".jp2", LoadJPEG2000Image},
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::unique_ptr<Image> LoadColourImage(std::string_view path) {
    size_t dot = path.rfind('.');
    size_t sep = path.find_last_of("/\\");
    // A dot inside a folder name does not count: "maps.v2/icon" has no extension.
    bool hasExtension = dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
    std::string_view base = hasExtension ? path.substr(0, dot) : path;
    std::string_view extension = hasExtension ? path.substr(dot) : std::string_view();
    for (const Format& format : kFormats) {
        if (hasExtension && !EqualsIgnoreCase(extension, format.suffix)) continue;
        std::string name(base);
        // The table's spelling replaces the caller's, so "a/Cat.JPG" is requested as "a/Cat.jpg".
        // An extension outside the table, such as ".bmp", never gets here and gives null.
        name += format.suffix;
        if (std::unique_ptr<Image> image = format.load(name)) return image;
        if (hasExtension) break;
    }
    return nullptr;
}

std::unique_ptr<Image> LoadAlphaImage(std::string_view path) {
    size_t sep = path.find_last_of("/\\");
    size_t split = sep == std::string_view::npos ? 0 : sep + 1;
    // The underscore goes after the last separator: "gui/cat" tries "gui/_cat", then "gui/cat_".
    std::string first(path.substr(0, split));
    first += '_';
    first += path.substr(split);
    // Passing false ends the recursion: an alpha image is not searched for an alpha image of its
    // own.
    if (std::unique_ptr<Image> alpha = LoadImageFile(first, false)) return alpha;
    std::string second(path);
    second += '_';
    return LoadImageFile(second, false);
}

}  // namespace

std::unique_ptr<Image> LoadTGAImage(std::string_view path) {
    return ReadAndDecode(path, DecodeTGAImage);
}
std::unique_ptr<Image> LoadJPEGImage(std::string_view path) {
    return ReadAndDecode(path, DecodeJPEGImage);
}
std::unique_ptr<Image> LoadPNGImage(std::string_view path) {
    return ReadAndDecode(path, DecodePNGImage);
}
std::unique_ptr<Image> LoadGIFImage(std::string_view path) {
    return ReadAndDecode(path, DecodeGIFImage);
}
std::unique_ptr<Image> LoadJPEG2000Image(std::string_view path) {
    // Without the codec the file is not even opened.
    if (!JPEG2000CodecLoaded()) return nullptr;
    return ReadAndDecode(path, DecodeJPEG2000Image);
}

std::unique_ptr<Image> LoadImageFile(std::string_view path, bool lookForAlpha, uint32_t alphaImageColor) {
    std::unique_ptr<Image> image = LoadColourImage(path);
    if (!lookForAlpha) return image;
    std::unique_ptr<Image> alpha = LoadAlphaImage(path);
    if (!alpha) return image;
    if (image) {
        // When the sizes differ, the alpha image is dropped and the colour picture keeps the alpha
        // it was decoded with.
        if (image->GetWidth() == alpha->GetWidth() && image->GetHeight() == alpha->GetHeight()) {
            uint32_t* bits = image->GetBits();
            const uint32_t* alphaBits = alpha->GetBits();
            // The shift keeps only the lowest byte: colour 0xFF102030 with alpha pixel 0xFF404040
            // gives 0x40102030.
            for (size_t i = 0, n = image->PixelCount(); i < n; ++i)
                bits[i] = (bits[i] & 0x00FFFFFF) | (alphaBits[i] << 24);
        }
        return image;
    }
    uint32_t colour = alphaImageColor & 0x00FFFFFF;
    uint32_t* bits = alpha->GetBits();
    for (size_t i = 0, n = alpha->PixelCount(); i < n; ++i) bits[i] = colour | (bits[i] << 24);
    return alpha;
}

}  // namespace Tovi::ImageLib
