#pragma once
#include <memory>
#include <string>

#include "tovi/platform/AudioDecoder.h"

namespace Tovi::Platform {

// MP3 through libmpg123, 16-bit output at the file's own rate.
class Mp3Decoder : public AudioDecoder {
public:
    ~Mp3Decoder() override;
    // A file path as the file system has it (already resolved).
    static std::unique_ptr<Mp3Decoder> Open(const std::string& path);

    int Channels() const override { return mChannels; }
    uint32_t Rate() const override { return mRate; }
    int64_t TotalFrames() const override;
    long Read(int16_t* out, size_t frames) override;
    bool Rewind() override;
    bool SeekFrame(uint64_t frame) override;

private:
    Mp3Decoder() = default;
    void* mHandle = nullptr;
    int mChannels = 0;
    uint32_t mRate = 0;
};

}  // namespace Tovi::Platform
