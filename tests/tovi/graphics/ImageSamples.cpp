/*
 * Builds small image files in memory and returns them as byte strings. PNG, JPEG and JPEG 2000 go
 * through their libraries, with callbacks or a memory destination collecting the output; TGA and
 * GIF are put together byte by byte. The GIF class appends each piece to one string in the order
 * of the calls, so the caller decides the file's structure, including whether it gets a trailer.
 * Its LZW codes pass through a bit packer and are then cut into length-prefixed blocks.
 */
#include "ImageSamples.h"

#include <png.h>
#include <cstdio>
#include <jpeglib.h>
#include <openjpeg.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace ImageSamples {

namespace {

// libpng hands over output in pieces; the pointer it returns is the string registered by
// png_set_write_fn.
void Append(png_structp png, png_bytep data, png_size_t length) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
void Flush(png_structp) {}

// GIF stores a colour table's size as n, meaning 2 to the power n + 1: 2 entries give 0, 4 give 1
// and 256 give 7.
int TableBits(size_t entries) {
    int bits = 0;
    while ((size_t(2) << bits) < entries) ++bits;
    return bits;
}

// Low byte first, as TGA and GIF store numbers. Bits above the sixteenth are dropped, so 65535 is
// the largest value that survives.
void Put16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}

// Writes codes least significant bit first.
struct BitWriter {
    std::vector<uint8_t> out;
    // Bits not yet written, the oldest lowest. Fewer than 8 remain between calls, so a 12-bit code
    // always fits.
    uint32_t bits = 0;
    int count = 0;
    // A code must fit its width, as nothing masks it and spare bits would run into the next code.
    // Codes 4, 1 and 5 of three bits each make 0x14C: the byte 0x4C goes out and one bit waits.
    void Put(int code, int width) {
        bits |= uint32_t(code) << count;
        count += width;
        while (count >= 8) {
            out.push_back(uint8_t(bits));
            bits >>= 8;
            count -= 8;
        }
    }
    void Finish() {
        // The last byte is padded with zero bits at the top.
        if (count > 0) out.push_back(uint8_t(bits));
        count = 0;
        bits = 0;
    }
};

}  // namespace

std::string Png(int width, int height, const std::vector<uint8_t>& samples, const PngOptions& options) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("libpng failed");
    png_set_write_fn(png, &out, Append, Flush);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), options.bitDepth, options.colourType,
                 options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    // Takes whole triples only; one or two bytes left over are ignored. Palette and transparency
    // must both be set before png_write_info, which writes them out.
    for (size_t i = 0; i + 2 < options.palette.size(); i += 3)
        palette.push_back({options.palette[i], options.palette[i + 1], options.palette[i + 2]});
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!options.transparency.empty())
        png_set_tRNS(png, info, options.transparency.data(), int(options.transparency.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // The row size follows from depth and colour type: two 2-bit grey pixels take 1 byte, two
    // 16-bit RGBA pixels take 16. samples must hold height times this many bytes.
    size_t rowBytes = png_get_rowbytes(png, info);
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(samples.data()) + size_t(y) * rowBytes;
    // Given whole rows, this call makes all the passes of an interlaced file itself.
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string Jpeg(int width, int height, int components, const std::vector<uint8_t>& samples, int quality,
                 bool progressive) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr errors;
    // The standard handler prints the message and exits, so a libjpeg error ends the process
    // instead of throwing.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    jpeg_mem_dest(&cinfo, &buffer, &length);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = components;
    // Must be set before jpeg_set_defaults, which derives the file's colour space from it. Quality
    // and progression come after, since the defaults would overwrite them.
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<JSAMPROW>(samples.data()) + size_t(cinfo.next_scanline) * width * components;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // libjpeg allocated the buffer but the caller owns it, so it is copied and then freed here.
    std::string out(reinterpret_cast<char*>(buffer), length);
    std::free(buffer);
    return out;
}

namespace {

// A growing file in memory. The position is kept apart from the size because the encoder may go
// back and fill in earlier fields.
struct J2kSink {
    std::string data;
    size_t position = 0;
};

OPJ_SIZE_T J2kWrite(void* buffer, OPJ_SIZE_T count, void* user) {
    auto* sink = static_cast<J2kSink*>(user);
    // Overwrites what is there and grows only past the end: 8 bytes at position 96 of 100 extend
    // the data to 104.
    if (sink->data.size() < sink->position + count) sink->data.resize(sink->position + count);
    sink->data.replace(sink->position, count, static_cast<const char*>(buffer), count);
    sink->position += count;
    return count;
}
OPJ_OFF_T J2kSkip(OPJ_OFF_T count, void* user) {
    auto* sink = static_cast<J2kSink*>(user);
    sink->position += size_t(count);
    // Skipped space is filled with zero bytes, so the data always reaches the position.
    if (sink->data.size() < sink->position) sink->data.resize(sink->position);
    return count;
}
OPJ_BOOL J2kSeek(OPJ_OFF_T position, void* user) {
    auto* sink = static_cast<J2kSink*>(user);
    sink->position = size_t(position);
    if (sink->data.size() < sink->position) sink->data.resize(sink->position);
    return OPJ_TRUE;
}
void J2kMessage(const char* text, void*) {
    std::fprintf(stderr, "OpenJPEG: %s", text);
}

}  // namespace

std::string Jpeg2000(int width, int height, int components, const std::vector<uint8_t>& samples, bool jp2) {
    std::vector<opj_image_cmptparm_t> parms(static_cast<size_t>(components));
    for (auto& p : parms) {
        std::memset(&p, 0, sizeof p);
        // Every component has full resolution, with no subsampling.
        p.dx = p.dy = 1;
        p.w = OPJ_UINT32(width);
        p.h = OPJ_UINT32(height);
        p.prec = 8;
        p.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(OPJ_UINT32(components), parms.data(),
                                          components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    // The picture's area runs from the zero origin to these corners; the encoder takes its size
    // from them, not just from the components.
    image->x1 = OPJ_UINT32(width);
    image->y1 = OPJ_UINT32(height);
    // OpenJPEG wants one plane per component. With three components, pixel 2 of plane 1 is sample
    // 2 * 3 + 1 = 7.
    for (int c = 0; c < components; ++c)
        for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
            image->comps[c].data[i] = samples[i * size_t(components) + size_t(c)];
    // With two or four components the last one is alpha.
    if (components == 2 || components == 4) image->comps[components - 1].alpha = 1;
    opj_cparameters_t parameters;
    opj_set_default_encoder_parameters(&parameters);
    parameters.tcp_numlayers = 1;
    parameters.tcp_rates[0] = 0;  // lossless
    parameters.cp_disto_alloc = 1;
    // A single resolution means no wavelet reduction, so pictures of a few pixels need not be
    // halved.
    parameters.numresolution = 1;
    opj_codec_t* codec = opj_create_compress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_setup_encoder(codec, &parameters, image);
    opj_set_error_handler(codec, J2kMessage, nullptr);
    J2kSink out;
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    // No release function is given because the sink lives on this function's stack.
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, J2kWrite);
    opj_stream_set_skip_function(stream, J2kSkip);
    opj_stream_set_seek_function(stream, J2kSeek);
    // Stops at the first failing step, but the result is kept until everything is released, and
    // only then is the exception thrown.
    bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
              opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(image);
    if (!ok) throw std::runtime_error("OpenJPEG failed");
    return out.data;
}

std::string Tga(int width, int height, const std::vector<uint32_t>& pixels, uint8_t depth,
                uint8_t descriptor) {
    // These 12 zero bytes cover the ID length, the colour map fields and the origin; size, depth
    // and descriptor complete the 18-byte header. The pixel count is not compared with the size,
    // so an empty list gives a header alone.
    std::string s(12, '\0');
    s[2] = 2;  // uncompressed true colour
    Put16(s, width);
    Put16(s, height);
    s += char(depth);
    s += char(descriptor);
    for (uint32_t p : pixels)
        for (int shift = 0; shift < 32; shift += 8) s += char((p >> shift) & 0xFF);
    return s;
}

Gif::Gif(const std::vector<uint32_t>& globalColours, const char* version) {
    bytes = version;
    Put16(bytes, 1);
    Put16(bytes, 1);
    // The high bit announces a global table and the low three bits give its size, so 256 colours
    // make 0x87. The logical screen is 1 x 1 whatever size the images have.
    bytes += char(globalColours.empty() ? 0 : 0x80 | TableBits(globalColours.size()));
    bytes += '\0';
    bytes += '\0';
    for (uint32_t c : globalColours) {
        bytes += char((c >> 16) & 0xFF);
        bytes += char((c >> 8) & 0xFF);
        bytes += char(c & 0xFF);
    }
}

Gif& Gif::GraphicControl(int transparentIndex) {
    bytes += "\x21\xF9\x04";
    bytes += char(transparentIndex >= 0 ? 1 : 0);
    // Two zero bytes of delay, added as a counted string because a literal would end at its first
    // zero.
    bytes += std::string(2, '\0');
    bytes += char(transparentIndex >= 0 ? transparentIndex : 0);
    bytes += '\0';
    return *this;
}

Gif& Gif::Comment(const std::string& text) {
    bytes += "\x21\xFE";
    Blocks(std::vector<uint8_t>(text.begin(), text.end()));
    return *this;
}

void Gif::Descriptor(int width, int height, bool interlaced, const std::vector<uint32_t>& localColours) {
    bytes += ',';
    Put16(bytes, 0);
    Put16(bytes, 0);
    Put16(bytes, width);
    Put16(bytes, height);
    // 0x40 marks interlacing and 0x80 a local table, with its size in the low bits.
    bytes +=
        char((interlaced ? 0x40 : 0) | (localColours.empty() ? 0 : 0x80 | TableBits(localColours.size())));
    for (uint32_t c : localColours) {
        bytes += char((c >> 16) & 0xFF);
        bytes += char((c >> 8) & 0xFF);
        bytes += char(c & 0xFF);
    }
}

// A block holds at most 255 bytes and a zero length ends the list: 600 bytes become blocks of 255,
// 255 and 90. Empty data leaves just the zero.
void Gif::Blocks(const std::vector<uint8_t>& data) {
    for (size_t i = 0; i < data.size(); i += 255) {
        size_t n = std::min<size_t>(255, data.size() - i);
        bytes += char(n);
        bytes.append(reinterpret_cast<const char*>(data.data()) + i, n);
    }
    bytes += '\0';
}

// Indices are written in the order given: interlaced only sets the flag, so the caller must supply
// the rows in file order. Each index must be below 1 << m, because the next two codes mean clear
// and end.
Gif& Gif::Image(int width, int height, const std::vector<int>& indices, int m, bool interlaced,
                const std::vector<uint32_t>& localColours, int codesOnFullTable) {
    Descriptor(width, height, interlaced, localColours);
    bytes += char(m);
    // Literals only, tracking the table the decoder builds so that the code
    // width follows it.
    BitWriter w;
    const int clear = 1 << m;
    // next is the decoder's first free table entry. With m = 2, clear is 4, end is 5, next starts
    // at 6 and codes are 3 bits wide.
    int width_ = m + 1, next = clear + 2, onFullTable = 0;
    bool first = true;
    w.Put(clear, width_);
    for (int index : indices) {
        // By default the table is cleared one entry before it is full, with m = 8 after 3838
        // literals. With codesOnFullTable at 0 or more, it first fills to 4096 and then that many
        // literals follow.
        bool full = codesOnFullTable < 0 ? next >= 4095 : next == 4096 && onFullTable == codesOnFullTable;
        if (full) {
            // The clear code still has the old width; the reset applies from the code after it.
            w.Put(clear, width_);
            width_ = m + 1;
            next = clear + 2;
            onFullTable = 0;
            first = true;
        }
        w.Put(index, width_);
        // The first code after a clear adds no entry, having no predecessor. With m = 2 the second
        // and third literals raise next to 7 and 8, and at 8 the width grows to 4 bits. It stops
        // at 12, the widest code GIF allows.
        if (!first) {
            if (next < 4096) {
                ++next;
                if (next == (1 << width_) && width_ < 12) ++width_;
            } else {
                ++onFullTable;
            }
        }
        first = false;
    }
    w.Put(clear + 1, width_);
    w.Finish();
    Blocks(w.out);
    return *this;
}

Gif& Gif::ImageWithCodes(int width, int height, int m, const std::vector<std::pair<int, int>>& codes) {
    Descriptor(width, height, false, {});
    bytes += char(m);
    BitWriter w;
    // Nothing is added around these codes, so a clear or end code is there only if the caller
    // lists it.
    for (auto [code, codeWidth] : codes) w.Put(code, codeWidth);
    w.Finish();
    Blocks(w.out);
    return *this;
}

Gif& Gif::Trailer() {
    bytes += ';';
    return *this;
}

}  // namespace ImageSamples
