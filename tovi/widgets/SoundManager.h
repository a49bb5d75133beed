#pragma once

namespace Tovi {

class SoundInstance;

// The sound effects: up to 256 loaded sounds by id and a fixed set of
// channels. The operations the application drives.
class SoundManager {
public:
    virtual ~SoundManager() = default;
    // The volume that scales every effect, applied at once to what plays.
    virtual void SetOverallVolume(double volume) = 0;
    // A new instance of a loaded sound on a free channel, owned by the
    // manager; none for an id outside 0..255, no free channel or no sound.
    virtual SoundInstance* NewInstance(int id) = 0;
    // The program's own master volume, 0..1 (never the desktop's mixer).
    virtual double WaveOutVolume() = 0;
    virtual void SetWaveOutVolume(double volume) = 0;
    virtual void SetWindow(void* window, bool windowed) = 0;
    virtual void StopAll() = 0;
    // How many sound ids hold a loaded sound.
    virtual int LoadedSoundCount() = 0;
};

} // namespace Tovi
