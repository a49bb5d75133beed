/*
 * Reads WAV, AU and Ogg Vorbis sounds into one PCM form and writes that form back as WAV, with or
 * without a record of the source file. The readers check the sizes they are given and return false
 * on input they refuse. A cache file made by CachedWave carries the source's path and time, and
 * ReadWave compares that time with what its callback reports now. BuildWave and ReadWave must
 * therefore agree on the layout of the "dep " chunk.
 */
#include "tovi/widgets/SoundFile.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tovi/platform/OggDecoder.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/WaveFile.h"

namespace Tovi {

using Platform::WaveFile;

namespace {
// Each byte is widened before the shift, so a high first byte can't overflow a signed int. The
// bytes 00 00 AC 44 give 44100.
uint32_t BigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

void Put16(std::string& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

// Low half first, which makes the four bytes little-endian whatever the machine's order:
// 0x11223344 is written as 44 33 22 11.
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
}  // namespace

bool SoundFile::ReadWave(std::string_view file, Pcm& out, const TimeFn& timeOf) {
    auto onChunk = [&](std::string_view id, uint32_t, std::string_view rest) {
        if (id != "dep ") return true;
        // The name may run past the chunk's size; it is read from the file as
        // the writer laid it out.
        if (rest.size() < 2) return false;
        auto p = reinterpret_cast<const unsigned char*>(rest.data());
        size_t length = std::min<size_t>(WaveFile::U16(p), 255);
        // Two length bytes, the name and eight time bytes must all be present before any is read.
        // A name of 5 bytes needs 15, with the time starting at byte 7.
        if (rest.size() < 2 + length + 8) return false;
        std::string source(rest.substr(2, length));
        const auto* t = p + 2 + length;
        uint64_t stored = uint64_t(WaveFile::U32(t)) | (uint64_t(WaveFile::U32(t + 4)) << 32);
        // An empty callback counts as a mismatch. A file without a "dep " chunk never gets here
        // and needs no callback.
        return timeOf && timeOf(source) == stored;
    };
    WaveFile::Info info;
    if (!WaveFile::Parse(file, info, onChunk)) return false;
    out.channels = info.channels;
    out.rate = info.rate;
    out.bits = info.bits;
    out.bytes.assign(file.substr(info.dataOffset, info.dataSize));
    return true;
}

// The top bit of the code is the sign and the rest the loudness, falling as the code rises.
// Setting that bit in q lets one set of rules serve both signs: 0x80 gives 7904 * 4 = 31616, 0x00
// gives -31616, and 0xFF and 0x7F both give 0.
int16_t SoundFile::MuLaw(uint8_t code) {
    const int q = code | 0x80;
    int m;
    if (q >= 0xF0) {
        m = (0xFF - q) * 2;
    } else if (q >= 0xE0) {
        m = (0xF7 - q) * 4;
    } else if (q >= 0xD0) {
        m = (0xEB - q) * 8;
    } else if (q >= 0xC0) {
        m = (0xDD - q) * 16;
    } else if (q >= 0xB0) {
        m = (0xCE - q) * 32;
    } else if (q >= 0xA0) {
        m = 12192 - 64 * q;
    } else if (q >= 0x90) {
        m = 22368 - 128 * q;
    } else {
        // 0x80 is the loudest code: the 0x81..0x8F rule continued.
        m = 40672 - 256 * q;
    }
    return int16_t(code >= 0x80 ? m * 4 : -m * 4);
}

bool SoundFile::ReadAu(std::string_view file, Pcm& out) {
    // The six header fields of four bytes fill these 24 bytes, so the reads below stay inside the
    // file.
    if (file.size() < 24 || file.substr(0, 4) != ".snd") return false;
    auto p = reinterpret_cast<const unsigned char*>(file.data());
    const uint32_t offset = BigEndian32(p + 4);
    const uint32_t size = BigEndian32(p + 8);
    const uint32_t encoding = BigEndian32(p + 12);
    const uint32_t rate = BigEndian32(p + 16);
    const uint32_t channels = BigEndian32(p + 20);
    // 8-bit mu-law and 8-bit linear only: 16-, 24- and 32-bit linear, float
    // and the other AU encodings are refused.
    if (encoding != 1 && encoding != 2) return false;
    // Sizes in 64 bits, checked against the file before anything is made.
    if (offset < 24 || uint64_t(offset) + size > file.size()) return false;
    const uint16_t bits = encoding == 1 ? 16 : 8;
    // The limit is on the decoded size, and mu-law doubles: at most 134217727 encoded bytes pass.
    // Up to here out has not been touched.
    if (uint64_t(size) * bits / 8 > kMaxBytes || channels > 2) return false;
    out.channels = uint16_t(channels);
    out.rate = rate;
    out.bits = bits;
    std::string_view data = file.substr(offset, size);
    out.bytes.clear();
    out.bytes.reserve(size_t(size) * bits / 8);
    for (unsigned char b : data) {
        if (encoding == 1) {
            uint16_t s = uint16_t(MuLaw(b));
            out.bytes.push_back(char(s & 0xFF));
            out.bytes.push_back(char(s >> 8));
        } else {
            // AU's 8-bit linear data is signed; sound buffers hold unsigned bytes.
            out.bytes.push_back(char(b ^ 0x80));
        }
    }
    return true;
}

bool SoundFile::ReadOgg(std::FILE* file, Pcm& out) {
    auto decoder = Platform::OggDecoder::Open(file);
    if (!decoder) return false;
    const int64_t frames = decoder->TotalFrames();
    const uint64_t align = uint64_t(decoder->Channels()) * 2;
    // Dividing the limit avoids multiplying an unchecked frame count, which could overflow. Stereo
    // has an align of 4, so at most 67108863 frames pass.
    if (frames <= 0 || uint64_t(frames) > kMaxBytes / align) return false;
    const size_t total = size_t(uint64_t(frames) * align);
    out.channels = uint16_t(decoder->Channels());
    out.rate = decoder->Rate();
    out.bits = 16;
    out.bytes.clear();
    // Grown as data really decodes, so a header's claim alone allocates nothing.
    char chunk[8192];
    while (out.bytes.size() < total) {
        int ask = int(std::min<size_t>(sizeof chunk, total - out.bytes.size()));
        long n = decoder->ReadBytes(chunk, ask);
        if (n <= 0) break;
        out.bytes.append(chunk, size_t(std::min<long>(n, ask)));
    }
    // A stream that ends early fails, but out then already holds the format and the partial data,
    // so it is of use only on true.
    return out.bytes.size() == total;
}

namespace {
std::string BuildWave(const SoundFile::Pcm& pcm, const std::string* sourcePath, uint64_t sourceTime) {
    // The name is cut to 255 bytes, the most that ReadWave takes back.
    const uint32_t n = sourcePath ? uint32_t(std::min<size_t>(sourcePath->size(), 255)) : 0;
    const uint32_t dep = sourcePath ? 18 + n : 0;
    const uint32_t align = uint32_t(pcm.channels) * pcm.bits / 8;
    std::string out;
    out.reserve(44 + dep + pcm.bytes.size());
    out += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for "fmt " and 8 for the
    // data header make 36. With 1000 data bytes and a 5 byte name it is 36 + 23 + 1000 = 1059.
    Put32(out, uint32_t(36 + dep + pcm.bytes.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, pcm.channels);
    Put32(out, pcm.rate);
    Put32(out, pcm.rate * align);
    Put16(out, align);
    Put16(out, pcm.bits);
    if (sourcePath) {
        out += "dep ";
        Put32(out, n + 10);
        Put16(out, n);
        out.append(*sourcePath, 0, n);
        Put32(out, uint32_t(sourceTime));
        Put32(out, uint32_t(sourceTime >> 32));
    }
    out += "data";
    Put32(out, uint32_t(pcm.bytes.size()));
    out += pcm.bytes;
    return out;
}
}  // namespace

std::string SoundFile::CachedWave(const Pcm& pcm, const std::string& sourcePath, uint64_t sourceTime) {
    return BuildWave(pcm, &sourcePath, sourceTime);
}

std::string SoundFile::PlainWave(const Pcm& pcm) {
    return BuildWave(pcm, nullptr, 0);
}

uint64_t SoundFile::SourceFileTime(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path real = Platform::Paths::ForRead(path);
    std::error_code ec;
    // The trial open catches a file that exists but can't be read. The error_code overloads report
    // failure without throwing.
    if (!fs::is_regular_file(real, ec) || !std::ifstream(real, std::ios::binary)) return 0;
    auto written = fs::last_write_time(real, ec);
    if (ec) return 0;
    auto since1970 = std::chrono::file_clock::to_sys(written).time_since_epoch();
    // Counted in 100 nanosecond ticks, the unit of a Windows file time, before the shift from the
    // 1970 epoch.
    auto ticks =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since1970);
    return uint64_t(ticks.count() + 116444736000000000LL);
}

}  // namespace Tovi
