#pragma once
#include <cstdint>

#include "tovi/widgets/SoundInstance.h"

namespace Tovi {

namespace Platform {
class SoundBuffer;
}
class DSoundManager;

// An instance on a duplicate of a loaded sound's buffer, or a silent one.
class DSoundInstance : public SoundInstance {
public:
    // Without a source buffer the instance is silent.
    DSoundInstance(DSoundManager* manager, Platform::SoundBuffer* source);
    ~DSoundInstance() override;

    void Dispose() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void ShiftPitch(double steps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    // Stop that keeps the auto-release setting (the manager's StopAll).
    void StopKeepingAutoRelease();
    bool IsPlaying() override;
    bool IsDisposed() override;
    double Volume() override;

    // The attenuation for a volume product, in hundredths of a decibel.
    static int32_t Attenuation(double volume);
    // True when the duplicate of a source buffer could not be made.
    bool DuplicationFailed() const { return mSource && !mBuffer; }
    // Test view of the duplicate buffer.
    Platform::SoundBuffer* Buffer() const { return mBuffer; }

private:
    void ApplyVolume();
    void ApplyPan();

    DSoundManager* mManager;
    Platform::SoundBuffer* mSource;
    Platform::SoundBuffer* mBuffer = nullptr;
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mDisposed = false;
    double mBaseVolume = 1.0;
    int mBasePan = 0;
    double mVolume = 1.0;
    int mPan = 0;
    uint32_t mBaseFrequency = 44100;
};

}  // namespace Tovi
