/*
 * Checks a WAV file once in Open, then serves frames from the copy in memory. Read and SeekFrame
 * share mPos, which stays within 0 to mFrames.
 */
#include "tovi/platform/WaveDecoder.h"

#include <cstring>

#include "tovi/platform/WaveFile.h"

namespace Tovi::Platform {

std::unique_ptr<WaveDecoder> WaveDecoder::Open(std::string bytes) {
    WaveFile::Info info;
    if (!WaveFile::Parse(bytes, info)) return nullptr;
    if (!PcmData::ValidFormat(info.channels, info.bits, info.rate)) return nullptr;
    std::unique_ptr<WaveDecoder> d(new WaveDecoder());
    d->mChannels = info.channels;
    d->mBits = info.bits;
    d->mRate = info.rate;
    d->mData = info.dataOffset;
    // Division drops a partial last frame: 1002 bytes of 16-bit stereo, 4 per frame, give 250
    // frames.
    d->mFrames = info.dataSize / (size_t(info.channels) * info.bits / 8);
    d->mBytes = std::move(bytes);
    return d;
}

long WaveDecoder::Read(int16_t* out, size_t frames) {
    // At the end this is 0, which makes Read return 0.
    size_t n = std::min(frames, mFrames - mPos);
    const size_t samples = n * size_t(mChannels);
    const size_t align = size_t(mChannels) * size_t(mBits) / 8;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(mBytes.data()) + mData + mPos * align;
    if (mBits == 16) {
        std::memcpy(out, p, samples * 2);
    } else {
        // Unsigned 8-bit samples centre on 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
        // 32512.
        for (size_t i = 0; i < samples; ++i) out[i] = int16_t((int(p[i]) - 128) * 256);
    }
    mPos += n;
    return long(n);
}

bool WaveDecoder::SeekFrame(uint64_t frame) {
    if (frame > mFrames) return false;
    mPos = size_t(frame);
    return true;
}

}  // namespace Tovi::Platform
