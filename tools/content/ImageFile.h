// Writing the builder's images: PNG (with or without alpha) and JPEG, with the same bytes on every
// run.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Content {

// Straight (not premultiplied) 8-bit RGBA pixels, row by row.
struct RgbaPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool HasAlpha() const;
};

// cairo keeps ARGB32 pixels premultiplied in native byte order; this gives straight RGBA.
RgbaPixels UnpremultipliedPixels(cairo_surface_t* surface);
// One pixel of it: a premultiplied ARGB32 value to four bytes R, G, B, A.
void Unpremultiply(std::uint32_t argb, std::uint8_t* rgba);

// A mask for an "alphaimage"/"alphagrid" file: the surface as drawn over black, as an opaque grey
// image whose every channel (the blue one is what the loader reads) holds the alpha.
RgbaPixels MaskPixels(cairo_surface_t* surface);

// Writes PNG: RGBA when some pixel is not opaque, else RGB. Throws std::runtime_error on failure.
void WritePng(const std::string& path, const RgbaPixels& pixels);
// Writes baseline JPEG of the colour channels (quality 92). Throws std::runtime_error on failure.
void WriteJpeg(const std::string& path, const RgbaPixels& pixels);
// Any file, creating the folders on the way. Throws std::runtime_error on failure.
void WriteBytes(const std::string& path, const std::string& bytes);
// PNG or JPEG by the extension (".jpg"/".jpeg" give JPEG). Creates the folders on the way.
void WriteImageFile(const std::string& path, const RgbaPixels& pixels);

}  // namespace Content
