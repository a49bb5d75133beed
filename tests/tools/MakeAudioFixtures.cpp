// Writes the Ogg Vorbis and MP3 files that the audio tests decode. It links the
// reference Vorbis encoder, whose names clash with Tremor's, so it is a program
// of its own and never linked with the framework.
#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

float Tone(int i, int rate, int channel) {
    const double hz = channel == 0 ? 440.0 : 660.0;
    return float(0.5 * std::sin(2.0 * kPi * hz * i / rate));
}

bool WriteOgg(const std::string& path, int channels, int rate, int frames) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, 0.3f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1234);
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);
    ogg_page page;
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), out);
        std::fwrite(page.body, 1, size_t(page.body_len), out);
    }
    int written = 0;
    bool done = false;
    while (!done) {
        const int n = std::min(1024, frames - written);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, n);
            for (int i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = Tone(written + i, rate, c);
            vorbis_analysis_wrote(&vd, n);
            written += n;
        } else {
            vorbis_analysis_wrote(&vd, 0);
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, size_t(page.header_len), out);
                    std::fwrite(page.body, 1, size_t(page.body_len), out);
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
    return std::fclose(out) == 0;
}

bool WriteMp3(const std::string& path, int rate, int frames) {
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) return false;
    std::vector<short> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        left[size_t(i)] = short(Tone(i, rate, 0) * 32767);
        right[size_t(i)] = short(Tone(i, rate, 1) * 32767);
    }
    std::vector<unsigned char> mp3(size_t(frames) * 5 / 4 + 7200 + 7200);
    int n = lame_encode_buffer(lame, left.data(), right.data(), frames, mp3.data(), int(mp3.size()));
    if (n < 0) return false;
    int m = lame_encode_flush(lame, mp3.data() + n, int(mp3.size()) - n);
    lame_close(lame);
    if (m < 0) return false;
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fwrite(mp3.data(), 1, size_t(n + m), out);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_audio_fixtures <folder>\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = WriteOgg(dir + "/tone.ogg", 1, 44100, 11025) && WriteOgg(dir + "/tone22.ogg", 2, 22050, 5513) &&
              WriteMp3(dir + "/tone.mp3", 44100, 22050);
    if (!ok) std::fprintf(stderr, "make_audio_fixtures: unable to write the fixtures in %s\n", dir.c_str());
    return ok ? 0 : 1;
}
