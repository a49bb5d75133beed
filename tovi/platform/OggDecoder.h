#pragma once
#include <cstdio>
#include <memory>

#include "tovi/platform/AudioDecoder.h"

namespace Tovi::Platform {

// Ogg Vorbis through Tremor (the integer decoder; libvorbisfile is never
// linked beside it, since both export the same names).
class OggDecoder : public AudioDecoder {
public:
    ~OggDecoder() override;
    // Takes the file: it is closed on every path, now when opening fails.
    static std::unique_ptr<OggDecoder> Open(std::FILE* file);

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }
    int64_t TotalFrames() const override;
    long Read(int16_t* out, size_t frames) override;
    // Raw 16-bit bytes of the current link: ov_read's answer.
    long ReadBytes(char* out, int bytes);
    bool Rewind() override;
    bool SeekFrame(uint64_t frame) override;

private:
    OggDecoder();
    struct State;
    std::unique_ptr<State> mState;
    int mChannels = 0;
    uint32_t mRate = 0;
};

}  // namespace Tovi::Platform
