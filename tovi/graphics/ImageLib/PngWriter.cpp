// PNG files through libpng: 8-bit RGBA, no interlacing. libpng reports errors
// by longjmp back to the setjmp in WriteRows, so nothing with a destructor
// lives in that frame.
#include <png.h>

#include <csetjmp>
#include <new>
#include <string>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/ImageLib/PngMessages.h"
#include "tovi/platform/Files.h"

namespace Tovi::ImageLib {

namespace {

// Appends what libpng hands over to the string. An exception must not unwind through libpng's C
// frames, so a failed allocation is turned into a libpng error.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        out->append(reinterpret_cast<const char*>(data), length);
    } catch (const std::bad_alloc&) {
        failed = true;
    }
    // Raised only after the handler has ended, because a jump out of a catch block would skip the
    // clean-up of the caught exception.
    if (failed) png_error(png, "Out of memory");
}

// A string needs no flushing, but a null function here would make libpng use its own flush, which
// takes the io pointer for a stdio FILE.
void FlushNothing(png_structp) {}

bool WriteRows(const Image* image, std::string* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Both pointers are set before this point and not changed until the final destroy, so they
    // still hold good values after a jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, WriteToString, FlushNothing);
    png_color_8 significant = {8, 8, 8, 8, 8};
    png_set_sBIT(png, info, &significant);
    png_set_bgr(png);
    png_uint_32 width = png_uint_32(image->GetWidth()), height = png_uint_32(image->GetHeight());
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const uint32_t* bits = image->GetBits();
    for (png_uint_32 y = 0; y < height; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(bits + size_t(y) * width));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

// After a failure the string may hold the first part of a file, so its contents count only when
// true is returned.
bool EncodePNG(const Image& image, std::string& out) {
    out.clear();
    if (!image.GetBits() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
    return WriteRows(&image, &out);
}

// The picture is encoded whole in memory first, so an encoding failure leaves the file at the path
// untouched.
bool SavePNGFile(std::string_view path, const Image& image) {
    std::string bytes;
    return EncodePNG(image, bytes) && Platform::Files::WriteFile(path, bytes);
}

}  // namespace Tovi::ImageLib
