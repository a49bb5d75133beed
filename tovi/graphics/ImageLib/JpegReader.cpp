// JPEG files through libjpeg-turbo (interface 62), decoded straight into the
// image's pixel layout (bytes blue, green, red, alpha: JCS_EXT_BGRA) from grey,
// YCbCr or RGB data. CMYK and YCCK files are refused: the library has no
// conversion of them to BGRA. The library's error exit jumps back to the
// setjmp in DecodeScanlines, so nothing with a destructor lives in that frame.
//
// A file whose data ends before its picture does is refused as truncated.
// With Huffman coding every 8x8 block costs at least two bits (one in a
// progressive file's first scan), so a file too short for its declared size
// is refused before anything of the picture's size is allocated; any other
// is refused when the decoder needs data after the end of the file. A file
// that lacks only its end-of-image marker is whole and is read.
#include <cstdio>
#include <csetjmp>

#include <jpeglib.h>
#include <jerror.h>

#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/ImageLib/JpegErrors.h"

#ifndef JCS_EXTENSIONS
#error "The JPEG reader needs libjpeg-turbo's extended colour spaces"
#endif

namespace Tovi::ImageLib {

namespace {

struct ReaderErrors {
    JpegErrorManager manager;  // first, so that the library's err is its base
    void (*emitMessage)(j_common_ptr, int) = nullptr;
    bool dataEnded = false;
    bool pictureRead = false;
};

// When the data runs out the library warns and makes up an end-of-image
// marker; a Huffman decoder that then needs more bits than it has warns
// again, and that is a truncated picture. An arithmetic decoder does not say,
// so for it the end of the data before the last row is enough.
void EmitMessage(j_common_ptr cinfo, int level) {
    auto* errors = reinterpret_cast<ReaderErrors*>(cinfo->err);
    if (level < 0 && !errors->pictureRead) {
        const int code = cinfo->err->msg_code;
        if (code == JWRN_JPEG_EOF) errors->dataEnded = true;
        const bool arithmetic = reinterpret_cast<j_decompress_ptr>(cinfo)->arith_code;
        if (errors->dataEnded && (code == JWRN_HIT_MARKER || arithmetic)) ERREXIT(cinfo, JERR_INPUT_EOF);
    }
    errors->emitMessage(cinfo, level);
}

// False when the entropy-coded data left after the header cannot hold every
// block of the picture.
bool EnoughDataForBlocks(const jpeg_decompress_struct& cinfo) {
    // Arithmetic coding can code a plain picture in next to nothing.
    if (cinfo.arith_code) return true;
    uint64_t blocks = 0;
    for (int i = 0; i < cinfo.num_components; ++i)
        blocks += uint64_t(cinfo.comp_info[i].width_in_blocks) * cinfo.comp_info[i].height_in_blocks;
    const uint64_t bitsPerBlock = cinfo.progressive_mode ? 1 : 2;
    return uint64_t(cinfo.src->bytes_in_buffer) * 8 >= blocks * bitsPerBlock;
}

Image* DecodeScanlines(const uint8_t* data, size_t size) {
    jpeg_decompress_struct cinfo;
    ReaderErrors errors;
    cinfo.err = InstallJpegErrorManager(&errors.manager);
    errors.emitMessage = cinfo.err->emit_message;
    cinfo.err->emit_message = EmitMessage;
    Image* volatile result = nullptr;
    if (setjmp(errors.manager.jump)) {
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
    if (!EnoughDataForBlocks(cinfo)) ERREXIT(&cinfo, JERR_INPUT_EOF);
    // Three components of no stated colour space are taken as RGB.
    if (cinfo.num_components == 3 && cinfo.jpeg_color_space == JCS_UNKNOWN) cinfo.jpeg_color_space = JCS_RGB;
    if (cinfo.jpeg_color_space != JCS_GRAYSCALE && cinfo.jpeg_color_space != JCS_YCbCr &&
        cinfo.jpeg_color_space != JCS_RGB)
        ERREXIT(&cinfo, JERR_CONVERSION_NOTIMPL);
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    const int width = int(cinfo.output_width);
    const int height = int(cinfo.output_height);
    result = Image::CreateToOverwrite(width, height).release();
    if (!result) ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
    uint32_t* bits = result->GetBits();
    while (cinfo.output_scanline < cinfo.output_height) {
        // The rows go straight into the picture, a few at a time.
        JSAMPROW rows[8];
        const int first = int(cinfo.output_scanline);
        const int count = height - first < 8 ? height - first : 8;
        for (int i = 0; i < count; ++i)
            rows[i] = reinterpret_cast<JSAMPROW>(bits + size_t(first + i) * size_t(width));
        if (jpeg_read_scanlines(&cinfo, rows, JDIMENSION(count)) == 0) ERREXIT(&cinfo, JERR_INPUT_EOF);
    }
    errors.pictureRead = true;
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
