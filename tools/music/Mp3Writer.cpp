/*
 * Encodes a track to MP3 in memory, patches LAME's info frame, and only then writes the file. A
 * loop is encoded with its own end in front and its own start behind, so the encoder meets the
 * seam as it will be played. Those extra samples are declared as encoder delay and padding, for
 * players that honour these fields to cut away.
 */
#include "tools/music/Mp3Writer.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace Tovi::Music {

namespace {

// Context around a loop: whole MP3 frames (1152 samples each).
constexpr size_t kBefore = 2304;
constexpr size_t kAfter = 1152;

// Lets the early returns below close the encoder.
struct LameDeleter {
    void operator()(lame_global_flags* l) const { lame_close(l); }
};

}  // namespace

// Bitwise CRC-16, low bit first, starting from zero. It serves both to check the frame LAME made
// and to sign the changed one.
uint16_t Mp3Writer::InfoCrc(const unsigned char* bytes, size_t size) {
    uint16_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

bool Mp3Writer::Write(const std::string& path, const std::vector<int16_t>& samples, bool loops,
                      std::string& error) {
    const size_t frames = samples.size() / 2;
    // A loop shorter than the context lends only the frames it has.
    const size_t before = loops ? std::min(kBefore, frames) : 0, after = loops ? std::min(kAfter, frames) : 0;
    std::vector<int16_t> input;
    input.reserve(2 * (frames + before + after));
    input.insert(input.end(), samples.end() - long(2 * before), samples.end());
    input.insert(input.end(), samples.begin(), samples.end());
    input.insert(input.end(), samples.begin(), samples.begin() + long(2 * after));

    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) return error = "LAME did not start", false;
    lame_set_in_samplerate(lame.get(), 44100);
    lame_set_out_samplerate(lame.get(), 44100);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), 128);
    lame_set_quality(lame.get(), 7);
    // Makes LAME reserve the first frame for the info tag that is filled in at the end.
    lame_set_bWriteVbrTag(lame.get(), 1);
    if (lame_init_params(lame.get()) < 0) return error = "LAME refused the settings", false;

    std::vector<unsigned char> mp3;
    std::vector<unsigned char> chunk;
    const size_t block = 8192;
    for (size_t at = 0; at < input.size() / 2; at += block) {
        const int n = int(std::min(block, input.size() / 2 - at));
        // LAME's stated worst case for n samples: 1.25 n + 7200 bytes.
        chunk.resize(size_t(n) * 5 / 4 + 7200);
        const int got = lame_encode_buffer_interleaved(lame.get(), input.data() + 2 * at, n, chunk.data(),
                                                       int(chunk.size()));
        if (got < 0) return error = "LAME failed to encode", false;
        mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + got);
    }
    chunk.resize(7200);
    const int got = lame_encode_flush(lame.get(), chunk.data(), int(chunk.size()));
    if (got < 0) return error = "LAME failed to flush", false;
    mp3.insert(mp3.end(), chunk.begin(), chunk.begin() + got);

    // The info frame, now that LAME knows the totals, replaces the first frame.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(lame.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > mp3.size()) return error = "LAME gave no info frame", false;
    static const unsigned char kLame[] = {'L', 'A', 'M', 'E'};
    const unsigned char* found = std::search(tag, tag + tagSize, kLame, kLame + 4);
    const size_t at = size_t(found - tag);
    // The size test comes first: it also catches a missing marker, where at equals tagSize. The
    // matching CRC then confirms the layout before bytes are changed.
    if (at + 36 > tagSize || InfoCrc(tag, at + 34) != ((tag[at + 34] << 8) | tag[at + 35]))
        return error = "unexpected LAME info frame", false;
    // Encoder delay and padding: two 12-bit numbers in three bytes.
    unsigned delay = (unsigned(tag[at + 21]) << 4) | (tag[at + 22] >> 4);
    unsigned padding = ((unsigned(tag[at + 22]) & 15) << 8) | tag[at + 23];
    // A delay of 576 becomes 576 + 2304 = 2880, or 0xB40, stored as 0xB4 and the high half of the
    // next byte.
    delay += unsigned(before);
    padding += unsigned(after);
    // A larger value would spill out of its 12 bits into the neighbouring field.
    if (delay > 4095 || padding > 4095) return error = "encoder delay or padding out of range", false;
    tag[at + 21] = uint8_t(delay >> 4);
    tag[at + 22] = uint8_t(((delay & 15) << 4) | (padding >> 8));
    tag[at + 23] = uint8_t(padding & 255);
    // The CRC covers the three bytes just changed, so it has to be computed after them.
    const uint16_t crc = InfoCrc(tag, at + 34);
    tag[at + 34] = uint8_t(crc >> 8);
    tag[at + 35] = uint8_t(crc & 255);
    std::memcpy(mp3.data(), tag, tagSize);

    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return error = "cannot write " + path, false;
    const bool ok = std::fwrite(mp3.data(), 1, mp3.size(), out) == mp3.size();
    // fclose stands first so that the file is closed even after a short write, and its own result
    // reports data that failed to flush.
    if (std::fclose(out) != 0 || !ok) return error = "cannot write " + path, false;
    return true;
}

}  // namespace Tovi::Music
