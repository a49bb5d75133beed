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
    // The master gain the program starts with (-5 dB): room for the loudest moments of ordinary
    // play at the starting music and sound volumes (the cannon, the first low hits of a shot that
    // come 25 to 45 ms apart, the point boost and the music at once, each effect peaking at up to
    // -6 dBFS), so that the output's limiter stays idle on them.
    static constexpr double kStartingWaveOutVolume = 0.5623;
    virtual void Flush() = 0;
    virtual void SetWindow(uint32_t window, bool windowed) = 0;
    virtual void StopAll() = 0;
    virtual int UnusedSoundId() = 0;
    virtual int LoadedSoundCount() = 0;
};

}  // namespace Tovi
