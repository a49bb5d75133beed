#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace Tovi {

// The sound file formats of the sound manager, read from memory (or a stream
// for Ogg Vorbis) into PCM, and the decoded-sound cache file.
class SoundFile {
public:
    struct Pcm {
        uint16_t channels = 1;
        uint32_t rate = 22050;
        uint16_t bits = 16;
        std::string bytes;
    };
    // The current last-write time of a file as a Windows file time.
    using TimeFn = std::function<uint64_t(const std::string& path)>;

    // The largest decoded sound accepted (the largest sound buffer).
    static constexpr uint64_t kMaxBytes = 0x0FFFFFFF;

    // RIFF WAVE with PCM data. A "dep " chunk names the source of a cache file
    // and its time then; a time that differs from timeOf's makes it stale.
    static bool ReadWave(std::string_view file, Pcm& out, const TimeFn& timeOf);
    // Sun AU: mu-law (to 16 bits) or signed 8-bit linear (to unsigned 8 bits).
    static bool ReadAu(std::string_view file, Pcm& out);
    // Ogg Vorbis, decoded whole; takes the file (closed on every path).
    static bool ReadOgg(std::FILE* file, Pcm& out);
    static int16_t MuLaw(uint8_t code);

    // The cache file: WAV with "fmt ", "dep " (source path and time) and "data".
    static std::string CachedWave(const Pcm& pcm, const std::string& sourcePath, uint64_t sourceTime);
    // The same without "dep ": "fmt " and "data" only.
    static std::string PlainWave(const Pcm& pcm);
    // Last-write time of a file (through the path resolver); 0 when it can't be read.
    static uint64_t SourceFileTime(const std::string& path);
};

}  // namespace Tovi
