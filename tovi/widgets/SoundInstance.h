#pragma once

namespace Tovi {

// One playing copy of a loaded sound, handed out and owned by the sound
// manager. Pans are in hundredths of a decibel, negative to the left.
class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    virtual void SetPan(int pan) = 0;
    // Starts from the beginning; an auto-release instance is freed by the
    // manager once it has finished. False without a sound buffer.
    virtual bool Play(bool looping, bool autoRelease) = 0;
};

} // namespace Tovi
