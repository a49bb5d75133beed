// MP3 music and sound files are decoded through libmpg123 from a path; the
// bytes are handed over as an in-memory file. Any bytes decode to frames of
// the announced format or stop with an error, within bounded memory.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/platform/Mp3Decoder.h"
#include "tovi/platform/PcmData.h"

namespace {

struct MemoryFile {
    MemoryFile() {
        fd = memfd_create("fuzz-mp3", 0);
        if (fd < 0) std::abort();
        path = "/proc/self/fd/" + std::to_string(fd);
    }
    bool Fill(const uint8_t* data, size_t size) {
        if (ftruncate(fd, 0) != 0) return false;
        size_t done = 0;
        while (done < size) {
            ssize_t n = pwrite(fd, data + done, size - done, off_t(done));
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    int fd = -1;
    std::string path;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MemoryFile file;
    if (!file.Fill(data, size)) std::abort();
    auto decoder = Tovi::Platform::Mp3Decoder::Open(file.path);
    if (!decoder) return 0;
    const int channels = decoder->Channels();
    if (channels < 1 || channels > 2) std::abort();
    // A frame of MPEG audio holds at most 1152 samples a channel and takes at
    // least a few bytes, so a short file gives a bounded amount of sound.
    Tovi::Platform::PcmData pcm;
    Tovi::Platform::AudioDecoder::DecodeAll(*decoder, pcm, 8u << 20);
    if (pcm.bytes.size() % (size_t(channels) * 2) != 0) std::abort();
    if (decoder->Rewind()) {
        int16_t frames[2 * 256];
        if (decoder->Read(frames, 256) > 256) std::abort();
    }
    decoder->SeekFrame(1000);
    return 0;
}
