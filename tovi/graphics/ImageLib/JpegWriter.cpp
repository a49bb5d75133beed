// JPEG files through libjpeg (interface 62): quality 80, baseline tables,
// optimised coding, RGB (the alpha byte is dropped). libjpeg's error exit
// jumps back to the setjmp in CompressRows, so nothing with a destructor lives
// in that frame.
#include <cstdlib>
#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/ImageLib/JpegErrors.h"
#include "tovi/platform/Files.h"

namespace Tovi::ImageLib {

namespace {

// The encoded file in a buffer from malloc (the caller frees it), or false.
bool CompressRows(const Image* image, unsigned char** buffer, unsigned long* length) {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = InstallJpegErrorManager(&errors);
    *buffer = nullptr;
    *length = 0;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(*buffer);
        *buffer = nullptr;
        return false;
    }
    jpeg_create_compress(&cinfo);
    int width = image->GetWidth();
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(image->GetHeight());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 80, TRUE);
    cinfo.optimize_coding = TRUE;
    jpeg_mem_dest(&cinfo, buffer, length);
    jpeg_start_compress(&cinfo, TRUE);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                JDIMENSION(width) * 3, 1);
    const uint32_t* bits = image->GetBits();
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* in = bits + size_t(cinfo.next_scanline) * size_t(width);
        JSAMPLE* out = row[0];
        for (int x = 0; x < width; ++x) {
            *out++ = JSAMPLE(in[x] >> 16);
            *out++ = JSAMPLE(in[x] >> 8);
            *out++ = JSAMPLE(in[x]);
        }
        jpeg_write_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

bool EncodeJPEG(const Image& image, std::string& out) {
    out.clear();
    if (!image.GetBits() || image.GetWidth() <= 0 || image.GetHeight() <= 0) return false;
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    if (!CompressRows(&image, &buffer, &length)) return false;
    out.assign(reinterpret_cast<const char*>(buffer), length);
    std::free(buffer);
    return true;
}

bool SaveJPEGFile(std::string_view path, const Image& image) {
    std::string bytes;
    return EncodeJPEG(image, bytes) && Platform::Files::WriteFile(path, bytes);
}

}  // namespace Tovi::ImageLib
