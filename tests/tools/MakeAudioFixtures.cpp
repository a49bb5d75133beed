// Writes the Ogg Vorbis and MP3 files that the audio tests decode. It links the
// reference Vorbis encoder (through the music builder's writer), whose names
// clash with Tremor's, so it is a program of its own and never linked with the
// framework.
#include <lame/lame.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/music/OggWriter.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Sample i of a sine at half of full scale: 440 Hz on channel 0 and 660 Hz on any other, so the
// two sides of a stereo file differ.
float Tone(int i, int rate, int channel) {
    const double hz = channel == 0 ? 440.0 : 660.0;
    return float(0.5 * std::sin(2.0 * kPi * hz * i / rate));
}

bool WriteOgg(const std::string& path, int channels, int rate, int frames) {
    std::vector<float> samples;
    // Frames are interleaved: two channels give channel 0, channel 1, channel 0 and so on, frames
    // * channels values in all.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples.push_back(Tone(i, rate, c));
    std::string error;
    return Tovi::Music::OggWriter::Write(path, channels, rate, samples, error);
}

bool WriteMp3(const std::string& path, int rate, int frames) {
    lame_global_flags* lame = lame_init();
    if (!lame) return false;
    // Every setting must come before lame_init_params, which puts them into effect. Equal input
    // and output rates keep LAME from resampling.
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) return false;
    std::vector<short> left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // The tone peaks at 0.5, so the largest value is about 16383, well within a short.
        left[size_t(i)] = short(Tone(i, rate, 0) * 32767);
        right[size_t(i)] = short(Tone(i, rate, 1) * 32767);
    }
    // LAME's worst case for encoding is 1.25 bytes a sample plus 7200, and the flush may need 7200
    // more: 22050 frames get 27562 + 14400 = 41962 bytes.
    std::vector<unsigned char> mp3(size_t(frames) * 5 / 4 + 7200 + 7200);
    int n = lame_encode_buffer(lame, left.data(), right.data(), frames, mp3.data(), int(mp3.size()));
    if (n < 0) return false;
    // The encoder holds samples back until it has whole frames, so the flush adds the end of the
    // tone right after the first n bytes.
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
    // The first failure stops the rest. The Ogg files last about a quarter of a second (11025 /
    // 44100 and 5513 / 22050), the MP3 half a second.
    bool ok = WriteOgg(dir + "/tone.ogg", 1, 44100, 11025) && WriteOgg(dir + "/tone22.ogg", 2, 22050, 5513) &&
              WriteMp3(dir + "/tone.mp3", 44100, 22050);
    if (!ok) std::fprintf(stderr, "make_audio_fixtures: unable to write the fixtures in %s\n", dir.c_str());
    return ok ? 0 : 1;
}
