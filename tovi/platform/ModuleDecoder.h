#pragma once
#include <memory>
#include <string_view>

#include "tovi/platform/AudioDecoder.h"

namespace Tovi::Platform {

// A music module (MOD, S3M, XM, IT, ...) through libopenmpt, rendered at
// 44100 Hz stereo.
class ModuleDecoder : public AudioDecoder {
public:
    ~ModuleDecoder() override;
    static std::unique_ptr<ModuleDecoder> Open(std::string_view bytes);

    int Channels() const override { return 2; }
    uint32_t Rate() const override { return 44100; }
    long Read(int16_t* out, size_t frames) override;
    bool Rewind() override;

    // -1 repeats for ever, 0 plays once.
    void SetRepeat(bool loop);
    void SetOrder(int order);
    // Master gain in millibels.
    void SetGain(int32_t millibel);
    void SetVolumeRamping(bool on);

private:
    ModuleDecoder() = default;
    void* mModule = nullptr;
};

}  // namespace Tovi::Platform
