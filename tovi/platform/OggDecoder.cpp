#include "tovi/platform/OggDecoder.h"

#include <tremor/ivorbisfile.h>

namespace Tovi::Platform {

struct OggDecoder::State {
    OggVorbis_File vf{};
};

OggDecoder::OggDecoder() : mState(std::make_unique<State>()) {}

OggDecoder::~OggDecoder() {
    ov_clear(&mState->vf);
}

std::unique_ptr<OggDecoder> OggDecoder::Open(std::FILE* file) {
    if (!file) return nullptr;
    std::unique_ptr<OggDecoder> d(new OggDecoder());
    if (ov_open(file, &d->mState->vf, nullptr, 0) < 0) {
        std::fclose(file);
        // ov_open failed before taking the file: nothing for ov_clear to free.
        d->mState->vf = OggVorbis_File{};
        return nullptr;
    }
    vorbis_info* info = ov_info(&d->mState->vf, -1);
    // Sound buffers hold one or two channels: a 5.1 stream is refused, not mixed down.
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 100 || info->rate > 100000)
        return nullptr;
    d->mChannels = info->channels;
    d->mRate = uint32_t(info->rate);
    return d;
}

int64_t OggDecoder::TotalFrames() const {
    return ov_pcm_total(&mState->vf, -1);
}

long OggDecoder::ReadBytes(char* out, int bytes) {
    int bitstream = 0;
    long n = ov_read(&mState->vf, out, bytes, &bitstream);
    if (n > 0) {
        // A chained stream whose next link has another layout is not ours.
        vorbis_info* info = ov_info(&mState->vf, bitstream);
        if (!info || info->channels != mChannels) return -1;
    }
    return n;
}

long OggDecoder::Read(int16_t* out, size_t frames) {
    const size_t align = size_t(mChannels) * 2;
    size_t want = frames * align;
    size_t done = 0;
    auto* bytes = reinterpret_cast<char*>(out);
    while (done < want) {
        int ask = int(std::min<size_t>(want - done, 1 << 20));
        long n = ReadBytes(bytes + done, ask);
        if (n < 0) return done ? long(done / align) : -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return long(done / align);
}

bool OggDecoder::Rewind() {
    return ov_pcm_seek(&mState->vf, 0) == 0;
}

bool OggDecoder::SeekFrame(uint64_t frame) {
    return ov_pcm_seek(&mState->vf, ogg_int64_t(frame)) == 0;
}

}  // namespace Tovi::Platform
