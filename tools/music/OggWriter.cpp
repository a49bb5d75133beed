/*
 * Encodes interleaved float samples to an Ogg Vorbis file: three header packets first, then blocks
 * of up to 4096 frames pass through analysis, the bitrate stage and the Ogg pager to disk. A
 * failed page write does not stop the encoding; it stays recorded in ok and is reported after the
 * clean-up.
 */
#include "tools/music/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace Tovi::Music {

bool OggWriter::Write(const std::string& path, int channels, int rate, const std::vector<float>& samples,
                      std::string& error) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    // The channel check also keeps the later division by width from dividing by zero.
    if (channels < 1 || vorbis_encode_init_vbr(&vi, channels, rate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        return error = "the Vorbis encoder refused the settings", false;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        vorbis_info_clear(&vi);
        return error = "cannot write " + path, false;
    }
    bool ok = true;
    auto put = [&](const ogg_page& page) {
        ok = ok && std::fwrite(page.header, 1, size_t(page.header_len), out) == size_t(page.header_len);
        ok = ok && std::fwrite(page.body, 1, size_t(page.body_len), out) == size_t(page.body_len);
    };

    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x5A55424F);
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    // A flush, unlike pageout, forces out part-filled pages, so the audio starts on a fresh page,
    // as Vorbis in Ogg requires.
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) put(page);

    const size_t width = size_t(channels);
    // A trailing partial frame is dropped: 7 stereo samples give 3 frames.
    const size_t frames = samples.size() / width;
    size_t written = 0;
    bool done = false;
    while (!done) {
        const size_t n = std::min<size_t>(4096, frames - written);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i)
                for (size_t c = 0; c < width; ++c) buffer[c][i] = samples[width * (written + i) + c];
            vorbis_analysis_wrote(&vd, int(n));
            written += n;
        } else {
            // Zero frames marks the end of the input; the encoder then drains its last blocks, and
            // the page flagged end-of-stream ends the outer loop.
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    put(page);
                    if (ogg_page_eos(&page)) done = true;
                }
            }
        }
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // fclose comes first so that the file is closed even after a failed write; it can itself fail
    // while writing out buffered data.
    if (std::fclose(out) != 0 || !ok) return error = "cannot write " + path, false;
    return true;
}

}  // namespace Tovi::Music
