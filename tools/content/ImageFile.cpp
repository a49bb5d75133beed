/*
 * Copies cairo surfaces into packed RGBA buffers and writes such buffers, or plain bytes, to disk.
 * ConvertPixels walks the surface and a per-pixel function decides the result: straight colour or
 * an opaque grey mask. The resulting RgbaPixels owns its bytes, so the writers need neither cairo
 * nor the surface. The writers open their files through OpenForWrite, which makes the folders and
 * throws if the file cannot be created.
 */
#include "tools/content/ImageFile.h"

#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace Content {

namespace {

// unique_ptr calls this only for a non-null pointer. The result of fclose is dropped here, so
// WriteBytes closes its file by hand to see it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenForWrite(const std::string& path) {
    std::filesystem::path p(path);
    // A bare file name has an empty parent path, which create_directories would reject.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    FilePtr f(std::fopen(path.c_str(), "wb"));
    if (!f) throw std::runtime_error("cannot create " + path);
    return f;
}

// The size test comes first because the subtraction would wrap for a string shorter than the tail.
// Case counts: "a.JPG" does not end with ".jpg".
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

bool RgbaPixels::HasAlpha() const {
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        if (rgba[i] != 255) return true;
    return false;
}

namespace {

// Straight RGBA from each premultiplied ARGB32 pixel of the surface, through `convert`.
template <typename Convert>
RgbaPixels ConvertPixels(cairo_surface_t* surface, Convert convert) {
    // Cairo must finish pending drawing before the pixels are read directly.
    cairo_surface_flush(surface);
    RgbaPixels out;
    out.width = cairo_image_surface_get_width(surface);
    out.height = cairo_image_surface_get_height(surface);
    out.rgba.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::uint8_t* dst = out.rgba.data();
    for (int y = 0; y < out.height; ++y) {
        // Stride is in bytes and may exceed width * 4, so each row is found through it, while dst
        // runs on without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < out.width; ++x, dst += 4) convert(row[x], dst);
    }
    return out;
}

}  // namespace

// Divides each colour by alpha, rounding to nearest: 0x80400000 has a = 128 and r = 64, giving (64
// * 255 + 64) / 128 = 128. Alpha 0 is handled apart to avoid dividing by zero, and min caps a
// colour larger than its alpha, which would not fit a byte.
void Unpremultiply(std::uint32_t p, std::uint8_t* rgba) {
    unsigned a = p >> 24, r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
    if (a == 0) {
        r = g = b = 0;
    } else if (a != 255) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
    }
    rgba[0] = static_cast<std::uint8_t>(r);
    rgba[1] = static_cast<std::uint8_t>(g);
    rgba[2] = static_cast<std::uint8_t>(b);
    rgba[3] = static_cast<std::uint8_t>(a);
}

RgbaPixels UnpremultipliedPixels(cairo_surface_t* surface) {
    return ConvertPixels(surface, Unpremultiply);
}

// White at alpha 128 is stored as 0x80808080 and becomes 128, 128, 128, 255. As every alpha is
// 255, WritePng stores a mask as RGB.
RgbaPixels MaskPixels(cairo_surface_t* surface) {
    return ConvertPixels(surface, [](std::uint32_t p, std::uint8_t* rgba) {
        // Premultiplied blue is the blue of the pixel drawn over black.
        auto v = static_cast<std::uint8_t>(p & 255);
        rgba[0] = rgba[1] = rgba[2] = v;
        rgba[3] = 255;
    });
}

void WritePng(const std::string& path, const RgbaPixels& pixels) {
    bool alpha = pixels.HasAlpha();
    std::vector<std::uint8_t> rgb;
    if (!alpha) {
        rgb.reserve(pixels.rgba.size() / 4 * 3);
        for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
            rgb.insert(rgb.end(), pixels.rgba.begin() + i, pixels.rgba.begin() + i + 3);
    }
    FilePtr f = OpenForWrite(path);
    png_image image{};
    // libpng's simplified API needs the version set and the other fields zeroed before the call.
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(pixels.width);
    image.height = static_cast<png_uint_32>(pixels.height);
    image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    const void* data =
        alpha ? static_cast<const void*>(pixels.rgba.data()) : static_cast<const void*>(rgb.data());
    // Row stride 0 tells libpng that the rows are packed, as both buffers are.
    if (!png_image_write_to_stdio(&image, f.get(), 0, data, 0, nullptr)) {
        std::string why = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot write " + path + ": " + why);
    }
}

// Alpha is dropped without blending, so a half-transparent colour is written at full strength.
void WriteJpeg(const std::string& path, const RgbaPixels& pixels) {
    FilePtr f = OpenForWrite(path);
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error handler must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f.get());
    cinfo.image_width = static_cast<JDIMENSION>(pixels.width);
    cinfo.image_height = static_cast<JDIMENSION>(pixels.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, and they reset the quality, so this call stays
    // between the two.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(pixels.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which both ends the loop and picks the source
    // row.
    while (cinfo.next_scanline < cinfo.image_height) {
        const std::uint8_t* src =
            pixels.rgba.data() + static_cast<std::size_t>(cinfo.next_scanline) * pixels.width * 4;
        for (int x = 0; x < pixels.width; ++x) {
            row[x * 3] = src[x * 4];
            row[x * 3 + 1] = src[x * 4 + 1];
            row[x * 3 + 2] = src[x * 4 + 2];
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes out the remaining data, so it must run while f is still open.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    FilePtr f = OpenForWrite(path);
    // Buffered data may fail to reach the disk only at fclose, so its result counts too. release()
    // keeps the deleter from closing the file twice; after a short write f still owns it and
    // closes it during the throw.
    if (std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size() || std::fclose(f.release()) != 0)
        throw std::runtime_error("cannot write " + path);
}

// Any other ending, or none, gives PNG.
void WriteImageFile(const std::string& path, const RgbaPixels& pixels) {
    if (EndsWith(path, ".jpg") || EndsWith(path, ".jpeg"))
        WriteJpeg(path, pixels);
    else
        WritePng(path, pixels);
}

}  // namespace Content
