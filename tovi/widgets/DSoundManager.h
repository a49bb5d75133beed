#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "tovi/widgets/SoundManager.h"

namespace Tovi {

namespace Platform {
class DirectSound;
class Library;
class SoundBuffer;
}  // namespace Platform
class DSoundInstance;

// The sound manager on the layer's sound device ("dsound.dll").
class DSoundManager : public SoundManager {
public:
    static constexpr int kSlots = 256;
    static constexpr int kChannels = 32;

    // window: the main window handle, or 0 to run silent. dsoundModule: the loaded
    // "dsound.dll" (null: silent). With useFmod, FMOD decodes MP3 effects.
    DSoundManager(uint32_t window, bool useFmod, Platform::Library* dsoundModule);
    ~DSoundManager() override;

    bool IsReady() override;
    int LoadSoundFile(const std::string& fileName) override;
    bool LoadSoundInto(int id, const std::string& fileName) override;
    void FreeSound(int id) override;
    void SetOverallVolume(double volume) override;
    bool SetSoundBaseVolume(int id, double volume) override;
    bool SetSoundBasePan(int id, int pan) override;
    SoundInstance* NewInstance(int id) override;
    void FreeAllSounds() override;
    void FreeAllChannels() override;
    double WaveOutVolume() override;
    void SetWaveOutVolume(double volume) override;
    void Flush() override;
    void SetWindow(uint32_t window, bool windowed) override;
    void StopAll() override;
    int UnusedSoundId() override;
    int LoadedSoundCount() override;

    double OverallVolume() const { return mOverallVolume; }
    Platform::DirectSound* DirectSoundObject() const { return mDirectSound; }
    // Test views.
    Platform::SoundBuffer* SlotBuffer(int id);
    uint32_t SlotDataSize(int id);
    // The cache file of a sound name, or "" when the name is not cached.
    static std::string CachePath(const std::string& name);

    bool UsesFmod() const { return mUseFmod; }

private:
    struct Slot {
        Platform::SoundBuffer* buffer = nullptr;
        std::string fileName;
        uint32_t dataSize = 0;
        double baseVolume = 1.0;
        int basePan = 0;
    };

    int FindFreeChannel();
    void ReleaseFinishedChannels();
    bool ReadWaveFile(int id, const std::string& path);
    bool ReadMp3File(int id, const std::string& path);
    bool ReadOggFile(int id, const std::string& path);
    bool ReadAuFile(int id, const std::string& path);
    bool WriteCachedWave(int id, const std::string& cachePath, const std::string& sourcePath);
    // Makes a sound buffer holding the data and puts it in the slot.
    bool FillSlot(int id, uint16_t channels, uint32_t rate, uint16_t bits, const void* data, uint32_t size);

    // Slots are filled on the loading thread while the main thread plays.
    std::recursive_mutex mSlotLock;
    Slot mSlots[kSlots];
    DSoundInstance* mChannels[kChannels] = {};
    double mOverallVolume = 1.0;
    uint32_t mLastScan = 0;
    Platform::DirectSound* mDirectSound = nullptr;
    Platform::SoundBuffer* mPrimary = nullptr;
    bool mUseFmod;
};

}  // namespace Tovi
