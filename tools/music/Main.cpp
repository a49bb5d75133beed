// Writes the game's music: "odetojoy.ogg" (the fever theme) and "1.mp3" ..
// "10.mp3" into the folder given, every track synthesized by the project's
// own sequencer.
//
//   music OUTDIR [--wav DIR] [--only FILE]...
//
// --wav also writes each track as a plain WAV file into DIR (for listening
// and measuring); --only makes only the tracks named (by file name).
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/music/Master.h"
#include "tools/music/Mp3Writer.h"
#include "tools/music/OggWriter.h"
#include "tools/music/Sequencer.h"
#include "tools/music/SongBook.h"

namespace {

using namespace Tovi::Music;

bool WriteWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, out);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, out);
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, out);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, out);
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, out);
    u32(bytes);
    for (int16_t s : samples) u16(uint16_t(s));
    return std::fclose(out) == 0;
}

// The usage, on the given stream; answers the exit code given.
int Usage(std::FILE* to, int code) {
    std::fprintf(to,
                 "usage: music OUTDIR [--wav DIR] [--only FILE]...\n"
                 "Writes the game's tracks into OUTDIR. --wav DIR writes each as a WAV file into DIR as well;\n"
                 "--only FILE makes only the tracks named (odetojoy.ogg, 1.mp3 .. 10.mp3).\n");
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    // A track's buffers are tens of megabytes, made and freed over and over:
    // kept by the allocator instead of given back, they are not faulted in
    // anew each time (which took the larger part of the builder's time).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    std::filesystem::path outDir;
    std::string wavDir;
    std::vector<std::string> only;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return Usage(stdout, 0);
        if (a == "--wav" && i + 1 < argc) {
            wavDir = argv[++i];
        } else if (a == "--only" && i + 1 < argc) {
            only.push_back(argv[++i]);
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "music: %s: %s\n", a.c_str(),
                         a == "--wav" || a == "--only" ? "a name must follow" : "no such option");
            return Usage(stderr, 2);
        } else if (outDir.empty()) {
            outDir = a;
        } else {
            return Usage(stderr, 2);
        }
    }
    if (outDir.empty()) return Usage(stderr, 2);
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (!wavDir.empty()) std::filesystem::create_directories(wavDir, ec);

    const auto& songs = SongBook::All();
    std::vector<const Song*> todo;
    for (const auto& s : songs)
        if (only.empty() || std::find(only.begin(), only.end(), s.file) != only.end()) todo.push_back(&s);
    if (todo.size() != (only.empty() ? songs.size() : only.size())) {
        std::fprintf(stderr, "music: unknown track name\n");
        return 2;
    }

    const auto start = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex printLock;
    auto work = [&] {
        for (size_t i = next++; i < todo.size(); i = next++) {
            const Song& song = *todo[i];
            const auto samples = Master::Finish(Sequencer(song).Render());
            const std::string path = (outDir / song.file).string();
            std::string error;
            const bool ogg = path.size() > 4 && path.compare(path.size() - 4, 4, ".ogg") == 0;
            bool ok;
            if (ogg) {
                std::vector<float> floats(samples.size());
                for (size_t k = 0; k < samples.size(); ++k) floats[k] = samples[k] / 32768.0f;
                ok = OggWriter::Write(path, 2, 44100, floats, error);
            } else {
                ok = Mp3Writer::Write(path, samples, song.loops, error);
            }
            if (ok && !wavDir.empty()) {
                const std::string wav = (std::filesystem::path(wavDir) / (song.file + ".wav")).string();
                if (!WriteWav(wav, samples)) ok = false, error = "cannot write " + wav;
            }
            std::lock_guard<std::mutex> guard(printLock);
            if (!ok) {
                std::fprintf(stderr, "music: %s: %s\n", song.file.c_str(), error.c_str());
                failed = true;
            }
        }
    };
    // Tracks are independent: a few at once (the build runs beside other jobs).
    const unsigned threads =
        std::max(1u, std::min({std::thread::hardware_concurrency(), 4u, unsigned(todo.size())}));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("music: %zu tracks in %.1f s\n", todo.size(), seconds);
    return failed ? 1 : 0;
}
