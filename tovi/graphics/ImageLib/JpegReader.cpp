// JPEG files through libjpeg (interface 62). The library's error exit jumps
// back to the setjmp in DecodeScanlines, so nothing with a destructor lives in
// that frame.
#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>
#include <jerror.h>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/ImageLib/JpegErrors.h"

namespace Tovi::ImageLib {

namespace {

Image* DecodeScanlines(const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    cinfo.err = InstallJpegErrorManager(&errors);
    Image* volatile result = nullptr;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        delete result;
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Refused before libjpeg allocates anything of the picture's size.
    if (!Image::SizeAllowed(cinfo.image_width, cinfo.image_height))
        ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, Image::kMaxSide);
    jpeg_start_decompress(&cinfo);
    int components = cinfo.output_components;
    if (components != 1 && components != 3) ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    int width = int(cinfo.output_width);
    result = Image::Create(width, int(cinfo.output_height)).release();
    if (!result) ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                JDIMENSION(width * components), 1);
    uint32_t* out = result->GetBits();
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1) break;
        const JSAMPLE* p = row[0];
        if (components == 1) {
            for (int x = 0; x < width; ++x) *out++ = 0xFF000000u | uint32_t(p[x]) * 0x010101u;
        } else {
            for (int x = 0; x < width; ++x, p += 3)
                *out++ = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return result;
}

}  // namespace

std::unique_ptr<Image> DecodeJPEGImage(const uint8_t* data, size_t size) {
    if (size == 0) return nullptr;
    return std::unique_ptr<Image>(DecodeScanlines(data, size));
}

}  // namespace Tovi::ImageLib
