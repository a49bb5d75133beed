/*
 * Decodes a JPEG-2000 picture held in memory into 32-bit pixels. Data flows one way: the leading
 * bytes choose between the JP2 container and a bare code stream, the size marker is checked by
 * hand, OpenJPEG decodes through callbacks over the caller's bytes, and the planar components are
 * then packed into the caller's buffer. The cheap checks come first, so a header that declares too
 * much is refused before a codec exists. No state outlives a call.
 */
#include "tovi/platform/ImageCodecs.h"

#include <openjpeg.h>

#include <cstring>

namespace Tovi::Platform {

namespace {

constexpr uint8_t kJp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodeStreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
// Limits on what the decoder is handed: no picture of ours has more tiles or
// components than this.
constexpr uint64_t kMaxTiles = 4096;
constexpr uint32_t kMaxComponents = 4;

uint32_t Big32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Big16(const uint8_t* p) {
    return uint32_t(p[0]) << 8 | p[1];
}

// The code stream inside a JP2 file: the content of its top-level "jp2c" box.
bool FindCodeStream(const uint8_t* data, size_t size, size_t& offset) {
    // Invariant: position never exceeds size, so size - position cannot wrap. Each box begins with
    // a 32-bit big-endian length, which counts the header itself, and a four-byte type.
    size_t position = 0;
    while (size - position >= 8) {
        uint64_t length = Big32(data + position);
        size_t header = 8;
        // Length 1 means that the real length is a 64-bit number after the type, making the header
        // 16 bytes; length 0 means that the box runs to the end of the data.
        if (length == 1) {
            if (size - position < 16) return false;
            length = uint64_t(Big32(data + position + 8)) << 32 | Big32(data + position + 12);
            header = 16;
        } else if (length == 0) {
            length = size - position;
        }
        // A length below the header size would stall or misplace the walk, and one above the
        // remaining bytes would carry position past the end. A box of 12 bytes at position 0 moves
        // the walk on to 12.
        if (length < header || length > size - position) return false;
        if (std::memcmp(data + position + 4, "jp2c", 4) == 0) {
            offset = position + header;
            return true;
        }
        position += size_t(length);
    }
    return false;
}

// Checks the SIZ marker segment at the start of a code stream.
bool CheckCodeStream(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels) {
    // SOC, SIZ, Lsiz, Rsiz, eight 32-bit sizes and offsets, Csiz.
    if (size < 42 || std::memcmp(data, kCodeStreamStart, 4) != 0) return false;
    // siz points at Rsiz, so the sizes start at siz + 2 and Csiz is at siz + 34. Its last byte is
    // data[41], hence the minimum of 42 bytes above.
    const uint8_t* siz = data + 6;  // after SOC, SIZ marker and Lsiz
    uint64_t xsiz = Big32(siz + 2), ysiz = Big32(siz + 6), xo = Big32(siz + 10), yo = Big32(siz + 14);
    uint64_t xt = Big32(siz + 18), yt = Big32(siz + 22), xto = Big32(siz + 26), yto = Big32(siz + 30);
    uint32_t components = Big16(siz + 34);
    // Must come before the arithmetic below: it keeps the unsigned subtractions from wrapping (xto
    // <= xo < xsiz) and the tile divisions from dividing by zero.
    if (xo >= xsiz || yo >= ysiz || xt == 0 || yt == 0 || xto > xo || yto > yo) return false;
    uint64_t width = xsiz - xo, height = ysiz - yo;
    if (width > uint64_t(maxSide) || height > uint64_t(maxSide) || width * height > uint64_t(maxPixels))
        return false;
    // Rounds up, so a partly filled last tile counts: xsiz 1000, xto 0 and xt 256 give 1255 / 256
    // = 4 tiles across. The 64-bit type matters, as the sum can pass 32 bits. Each direction is
    // limited before the product is.
    uint64_t across = (xsiz - xto + xt - 1) / xt, down = (ysiz - yto + yt - 1) / yt;
    return components >= 1 && components <= kMaxComponents && across <= kMaxTiles && down <= kMaxTiles &&
           across * down <= kMaxTiles;
}

// A read cursor over bytes owned by the caller. The three callbacks below keep position <= size,
// which their "bytes left" subtraction relies on.
struct MemoryStream {
    const uint8_t* data;
    size_t size;
    size_t position;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* stream = static_cast<MemoryStream*>(user);
    size_t left = stream->size - stream->position;
    // OpenJPEG takes -1, not 0, as the end of the stream. A request larger than what is left is
    // answered with a short read.
    if (left == 0) return OPJ_SIZE_T(-1);
    size_t n = count < left ? count : left;
    std::memcpy(buffer, stream->data + stream->position, n);
    stream->position += n;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user) {
    auto* stream = static_cast<MemoryStream*>(user);
    // A negative count moves backwards and fails, leaving the position alone, if it would pass the
    // start. A forward skip is cut to the bytes left and returns the distance really moved.
    if (count < 0) {
        if (uint64_t(-count) > stream->position) return -1;
        stream->position -= size_t(-count);
        return count;
    }
    size_t left = stream->size - stream->position;
    size_t n = uint64_t(count) < left ? size_t(count) : left;
    stream->position += n;
    return OPJ_OFF_T(n);
}

OPJ_BOOL StreamSeek(OPJ_OFF_T position, void* user) {
    auto* stream = static_cast<MemoryStream*>(user);
    if (position < 0 || uint64_t(position) > stream->size) return OPJ_FALSE;
    stream->position = size_t(position);
    return OPJ_TRUE;
}

void Quiet(const char*, void*) {}

// One component's sample as 8 bits.
inline uint32_t Sample(const opj_image_comp_t& c, size_t i) {
    // Signed samples are shifted up to start at 0, so -128 at 8 bits becomes 0. Deeper samples
    // lose their low bits (12 bits: 4095 >> 4 = 255), while shallower ones are scaled to the full
    // range (4 bits: 7 * 255 / 15 = 119). The shifts need prec between 1 and 31, which ToPixels
    // has checked.
    int64_t v = c.data[i];
    if (c.sgnd) v += int64_t(1) << (c.prec - 1);
    if (c.prec > 8)
        v >>= (c.prec - 8);
    else if (c.prec < 8)
        v = v * 255 / ((int64_t(1) << c.prec) - 1);
    // Decoded samples can lie outside their nominal range, so they are clamped before being
    // packed; otherwise they would spill into the neighbouring channel.
    return v < 0 ? 0u : v > 255 ? 255u : uint32_t(v);
}

bool ToPixels(const opj_image_t& image, int width, int height, uint32_t* out) {
    uint32_t count = image.numcomps;
    if (count < 1 || count > kMaxComponents) return false;
    // Every component must cover the whole picture: a subsampled one (even
    // the only one of a grey picture) is refused here, not stretched.
    for (uint32_t c = 0; c < count; ++c) {
        const opj_image_comp_t& comp = image.comps[c];
        if (!comp.data || comp.w != uint32_t(width) || comp.h != uint32_t(height) || comp.prec < 1 ||
            comp.prec > 31)
            return false;
    }
    const opj_image_comp_t* comps = image.comps;
    size_t n = size_t(width) * size_t(height);
    bool colour = count >= 3;
    // Roles go by position: 1 component is grey, 2 grey and alpha, 3 colour, 4 colour and alpha.
    int alpha = count == 2 ? 1 : count == 4 ? 3 : -1;
    for (size_t i = 0; i < n; ++i) {
        uint32_t r = Sample(comps[0], i);
        uint32_t g = colour ? Sample(comps[1], i) : r;
        uint32_t b = colour ? Sample(comps[2], i) : r;
        uint32_t a = alpha >= 0 ? Sample(comps[alpha], i) : 255;
        out[i] = a << 24 | r << 16 | g << 8 | b;
    }
    return true;
}

}  // namespace

bool ImageCodecs::HasJpeg2000() {
    return true;
}

bool ImageCodecs::DecodeJpeg2000(const uint8_t* data, size_t size, int maxSide, int64_t maxPixels,
                                 const PixelBuffer& allocate) {
    OPJ_CODEC_FORMAT format;
    size_t codeStream = 0;
    if (size >= sizeof kJp2Signature && std::memcmp(data, kJp2Signature, sizeof kJp2Signature) == 0) {
        format = OPJ_CODEC_JP2;
        if (!FindCodeStream(data, size, codeStream)) return false;
    } else {
        format = OPJ_CODEC_J2K;
    }
    // Only the check starts at the code stream. The decoder below gets the whole data, because the
    // JP2 codec reads the boxes itself.
    if (!CheckCodeStream(data + codeStream, size - codeStream, maxSide, maxPixels)) return false;

    opj_codec_t* codec = opj_create_decompress(format);
    if (!codec) return false;
    opj_set_info_handler(codec, Quiet, nullptr);
    opj_set_warning_handler(codec, Quiet, nullptr);
    opj_set_error_handler(codec, Quiet, nullptr);
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
    if (!stream) {
        opj_destroy_codec(codec);
        return false;
    }
    // Lives on this stack frame and is registered without a free function, so the stream must be
    // destroyed before the function returns.
    MemoryStream memory{data, size, 0};
    opj_stream_set_user_data(stream, &memory, nullptr);
    opj_stream_set_user_data_length(stream, size);
    opj_stream_set_read_function(stream, StreamRead);
    opj_stream_set_skip_function(stream, StreamSkip);
    opj_stream_set_seek_function(stream, StreamSeek);

    opj_image_t* image = nullptr;
    bool ok = opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &image);
    int width = 0, height = 0;
    if (ok) {
        // The limits are applied again to the size the decoder itself parsed, since this is the
        // size handed to allocate. The comparisons keep the unsigned differences from wrapping.
        // The int values are used only when ok holds, so they fit.
        uint64_t w = image->x1 > image->x0 ? image->x1 - image->x0 : 0;
        uint64_t h = image->y1 > image->y0 ? image->y1 - image->y0 : 0;
        ok = w > 0 && h > 0 && w <= uint64_t(maxSide) && h <= uint64_t(maxSide) &&
             w * h <= uint64_t(maxPixels) && image->numcomps >= 1 && image->numcomps <= kMaxComponents;
        width = int(w);
        height = int(h);
    }
    ok = ok && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
    // The buffer is requested only after the whole picture has decoded, so a damaged picture never
    // reaches allocate. A null buffer ends in false like any other failure.
    uint32_t* pixels = ok ? allocate(width, height) : nullptr;
    ok = pixels && ToPixels(*image, width, height, pixels);
    // Success and failure both come through here, and image is still null if the header could not
    // be read.
    if (image) opj_image_destroy(image);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    return ok;
}

}  // namespace Tovi::Platform
