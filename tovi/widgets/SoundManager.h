#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

class SoundInstance;

// The sound effects: up to 256 loaded sounds by id (0..255) and up to 32
// playing instances.
class SoundManager {
public:
    virtual ~SoundManager() = default;
    virtual bool IsReady() = 0;
    // The id of a slot holding this file name, else a newly loaded one; -1 when
    // no slot is free or the load failed.
    virtual int LoadSoundFile(const std::string& fileName) = 0;
    virtual bool LoadSoundInto(int id, const std::string& fileName) = 0;
    virtual void FreeSound(int id) = 0;
    virtual void SetOverallVolume(double volume) = 0;
    virtual bool SetSoundBaseVolume(int id, double volume) = 0;
    virtual bool SetSoundBasePan(int id, int pan) = 0;
    // Borrowed: valid until disposed or auto-released.
    virtual SoundInstance* NewInstance(int id) = 0;
    virtual void FreeAllSounds() = 0;
    virtual void FreeAllChannels() = 0;
    // The program's own master gain over everything it plays (0 to 1), in place of the system's
    // wave-out volume, which is never touched.
    virtual double WaveOutVolume() = 0;
    virtual void SetWaveOutVolume(double volume) = 0;
    // The master gain the program starts with (-0.6 dB): at the starting music and sound volumes the
    // songs sound at about -23 LUFS integrated and the effects 4 to 8.5 LU over them. The loudest
    // moments of play (the cannon, a burst of low hits, an event or two and the music at once) are
    // kept in check in the mixer, where the voices that pile up share a gain, and the output's
    // limiter takes back what passes -1.5 dBFS (at most 3 dB on any shot of the shipped levels).
    static constexpr double kStartingWaveOutVolume = 0.933;
    // The music and sound volumes a new player's settings start with.
    static constexpr double kStartingVolume = 0.85;
    virtual void Flush() = 0;
    virtual void SetWindow(uint32_t window, bool windowed) = 0;
    virtual void StopAll() = 0;
    virtual int UnusedSoundId() = 0;
    virtual int LoadedSoundCount() = 0;
};

}  // namespace Tovi
