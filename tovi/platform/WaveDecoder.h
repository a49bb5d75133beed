#pragma once
#include <memory>
#include <string>

#include "tovi/platform/AudioDecoder.h"

namespace Tovi::Platform {

// A PCM WAV file (8 or 16 bits, one or two channels) played as a stream; the
// file is held in memory, 8-bit data is widened to 16 bits.
class WaveDecoder : public AudioDecoder {
public:
    static std::unique_ptr<WaveDecoder> Open(std::string bytes);

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }
    int64_t TotalFrames() const override { return int64_t(mFrames); }
    long Read(int16_t* out, size_t frames) override;
    bool Rewind() override { return SeekFrame(0); }
    bool SeekFrame(uint64_t frame) override;

private:
    WaveDecoder() = default;
    std::string mBytes;
    size_t mData = 0;
    size_t mFrames = 0;
    size_t mPos = 0;
    int mChannels = 0;
    int mBits = 0;
    uint32_t mRate = 0;
};

}  // namespace Tovi::Platform
