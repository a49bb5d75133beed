#pragma once

namespace Tovi {

// One playing copy of a loaded sound, handed out by the sound manager, which
// owns it. Volumes are 1.0 for full; pans are in hundredths of a decibel
// (-10000 left .. 10000 right).
class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    virtual void Dispose() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Semitones from the sound's own rate (fractional and negative allowed).
    virtual void ShiftPitch(double steps) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsDisposed() = 0;
    virtual double Volume() = 0;
};

}  // namespace Tovi
