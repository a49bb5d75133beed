#pragma once
#include <cstddef>
#include <string>
#include <cstdint>
#include <memory>
#include <string_view>

#include "tovi/graphics/ImageLib/Image.h"

// Reading and writing image files. Paths go through the platform resolver
// (player's folder first, then the content folder; "\" or "/"; any case).
// Image files are outside input: a reader gives null for anything it cannot
// read and never reports, reads or writes outside its buffers, and refuses a
// declared size beyond Image::kMaxSide / Image::kMaxPixels before allocating.
namespace Tovi::ImageLib {

// The colour of a picture made from an alpha image alone (0xRRGGBB).
constexpr uint32_t kDefaultAlphaImageColor = 0xFFFFFF;

// The one entry for reading. The reader is chosen by the extension (.tga,
// .jpg, .png, .gif, .j2k, .jp2, any case); a name without one tries them all
// in that order. With lookForAlpha, an alpha image "dir/_name" (else "name_")
// gives the picture its alpha channel, or is the picture itself when there is
// no colour image: then each pixel is alphaImageColor with the alpha image's
// lowest byte as alpha.
std::unique_ptr<Image> LoadImageFile(std::string_view path, bool lookForAlpha,
                                     uint32_t alphaImageColor = kDefaultAlphaImageColor);

std::unique_ptr<Image> LoadTGAImage(std::string_view path);
std::unique_ptr<Image> LoadJPEGImage(std::string_view path);
std::unique_ptr<Image> LoadPNGImage(std::string_view path);
std::unique_ptr<Image> LoadGIFImage(std::string_view path);
std::unique_ptr<Image> LoadJPEG2000Image(std::string_view path);

// The same readers on a file's bytes.
std::unique_ptr<Image> DecodeTGAImage(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodeJPEGImage(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodePNGImage(const uint8_t* data, size_t size);
std::unique_ptr<Image> DecodeGIFImage(const uint8_t* data, size_t size);
// A JP2 file or a bare J2K code stream, told apart by their signatures. This
// decodes whether or not the codec was loaded.
std::unique_ptr<Image> DecodeJPEG2000Image(const uint8_t* data, size_t size);

// Writers; true when the whole file was written (through the safe write of
// the platform layer, so a failed save leaves the old file as it was).
// JPEG: quality 80, the alpha byte is dropped. PNG: 8-bit RGBA.
bool SaveJPEGFile(std::string_view path, const Image& image);
bool SavePNGFile(std::string_view path, const Image& image);
// The encoded bytes alone; false on failure.
bool EncodeJPEG(const Image& image, std::string& out);
bool EncodePNG(const Image& image, std::string& out);

// The JPEG-2000 codec is optional: LoadJPEG2000Image reads nothing until the
// codec is loaded. Load returns true when the codec is there; Unload returns
// 1 when it released a loaded codec, else 0.
bool LoadJPEG2000Codec();
int UnloadJPEG2000Codec();
bool JPEG2000CodecLoaded();

}  // namespace Tovi::ImageLib
