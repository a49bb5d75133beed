// PNG files through libpng. libpng reports errors by longjmp back to the
// setjmp in DecodeRows, so nothing with a destructor lives in that frame.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/ImageLib/PngMessages.h"

namespace Tovi::ImageLib {

namespace {

struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->position) png_error(png, "Read past the end of the file");
    std::memcpy(out, reader->data + reader->position, length);
    reader->position += length;
}

// The whole decoding, in C style: on any libpng error control comes back to
// the setjmp, which frees what was made and gives null.
Image* DecodeRows(MemoryReader* reader) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    Image* volatile result = nullptr;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        delete result;
        return nullptr;
    }
    // Sizes beyond what Image accepts are refused by libpng before any row
    // memory is allocated.
    png_set_user_limits(png, Image::kMaxSide, Image::kMaxSide);
    // Only the picture is read: IHDR, PLTE, tRNS, IDAT and IEND. Every other
    // chunk (text, palette suggestions, colour profiles) is skipped unread.
    // libpng would allocate what such a chunk declares before reading it, and
    // it only warns about a length past its bound, so a file of a few bytes
    // could have gigabytes allocated.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_read_fn(png, reader, ReadFromMemory);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, &interlace, nullptr, nullptr);
    if (!Image::SizeAllowed(width, height)) png_error(png, "Image too large");

    // Every row arrives as 8-bit blue, green, red, alpha.
    png_set_expand(png);
    if (!(colourType & PNG_COLOR_MASK_ALPHA)) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != png_size_t(width) * 4) png_error(png, "Unexpected row layout");

    result = Image::CreateToOverwrite(int(width), int(height)).release();
    if (!result) png_error(png, "Out of memory");
    uint32_t* bits = result->GetBits();
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(bits + size_t(y) * width), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

}  // namespace

std::unique_ptr<Image> DecodePNGImage(const uint8_t* data, size_t size) {
    MemoryReader reader{data, size, 0};
    return std::unique_ptr<Image>(DecodeRows(&reader));
}

}  // namespace Tovi::ImageLib
