#pragma once
#include <cstdint>
#include <memory>

#include "tovi/platform/sdl/Audio.h"

namespace Tovi::Platform {

// Result codes of the sound-buffer calls, with DirectSound's numbers.
constexpr int32_t DS_OK = 0;
constexpr int32_t DSERR_ALLOCATED = int32_t(0x8878000Au);
constexpr int32_t DSERR_CONTROLUNAVAIL = int32_t(0x8878001Eu);
constexpr int32_t DSERR_INVALIDCALL = int32_t(0x88780032u);
constexpr int32_t DSERR_NODRIVER = int32_t(0x88780078u);
constexpr int32_t DSERR_UNINITIALIZED = int32_t(0x887800AAu);
constexpr int32_t DSERR_OUTOFMEMORY = int32_t(0x8007000Eu);
constexpr int32_t DSERR_INVALIDPARAM = int32_t(0x80070057u);

constexpr uint32_t DSSCL_NORMAL = 1;
constexpr uint32_t DSSCL_PRIORITY = 2;
constexpr uint32_t DSBCAPS_PRIMARYBUFFER = 0x1;
constexpr uint32_t DSBCAPS_STATIC = 0x2;
constexpr uint32_t DSBCAPS_LOCSOFTWARE = 0x8;
constexpr uint32_t DSBCAPS_CTRLFREQUENCY = 0x20;
constexpr uint32_t DSBCAPS_CTRLPAN = 0x40;
constexpr uint32_t DSBCAPS_CTRLVOLUME = 0x80;
constexpr uint32_t DSBCAPS_GLOBALFOCUS = 0x8000;
constexpr uint32_t DSBPLAY_LOOPING = 0x1;
constexpr uint32_t DSBSTATUS_PLAYING = 0x1;
constexpr uint32_t DSBSTATUS_LOOPING = 0x4;
constexpr uint16_t WAVE_FORMAT_PCM = 1;

struct WaveFormat {
    uint16_t formatTag = WAVE_FORMAT_PCM;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
};

struct SoundBufferDesc {
    uint32_t size = sizeof(SoundBufferDesc);
    uint32_t flags = 0;
    uint32_t bufferBytes = 0;
    uint32_t reserved = 0;
    const WaveFormat* format = nullptr;
};

// A sound buffer on the audio engine: the primary buffer (format only) or a
// static buffer whose data its duplicates share. Calls answer DirectSound
// result codes; a refused setting keeps the old value.
class SoundBuffer {
public:
    int32_t Lock(uint32_t offset, uint32_t bytes, void** ptr1, uint32_t* bytes1, void** ptr2,
                 uint32_t* bytes2, uint32_t flags);
    int32_t Unlock(void* ptr1, uint32_t bytes1, void* ptr2, uint32_t bytes2);
    // size is the room in format; written (when given) receives the bytes that
    // the format needs, and format may be null to ask for that size only.
    int32_t GetFormat(WaveFormat* format, uint32_t size, uint32_t* written);
    int32_t SetFormat(const WaveFormat* format);
    int32_t SetVolume(int32_t hundredthsDb);
    int32_t GetVolume(int32_t* hundredthsDb);
    int32_t SetPan(int32_t pan);
    int32_t SetFrequency(uint32_t hz);
    int32_t GetFrequency(uint32_t* hz);
    int32_t Play(uint32_t reserved, uint32_t priority, uint32_t flags);
    int32_t Stop();
    int32_t SetCurrentPosition(uint32_t bytes);
    int32_t GetStatus(uint32_t* status);
    uint32_t Release();

    // The voice behind a static buffer (tests).
    AudioVoice* Voice() const { return mVoice.get(); }

private:
    friend class DirectSound;
    SoundBuffer() = default;
    ~SoundBuffer() = default;

    bool mPrimary = false;
    WaveFormat mFormat;
    uint32_t mFlags = 0;
    std::shared_ptr<PcmData> mData;
    std::shared_ptr<AudioVoice> mVoice;
    bool mLocked = false;
};

// The sound device object handed out by "DirectSoundCreate" of "dsound.dll".
class DirectSound {
public:
    int32_t SetCooperativeLevel(uint32_t window, uint32_t level);
    int32_t CreateSoundBuffer(const SoundBufferDesc* desc, SoundBuffer** buffer, void* outer);
    int32_t DuplicateSoundBuffer(SoundBuffer* original, SoundBuffer** duplicate);
    uint32_t Release();

    const std::shared_ptr<Audio>& Engine() const { return mEngine; }

    // Test hook: the code that the next duplications answer (DS_OK to stop).
    static void SetDuplicateFault(int32_t code);

    explicit DirectSound(std::shared_ptr<Audio> engine) : mEngine(std::move(engine)) {}

private:
    ~DirectSound() = default;
    std::shared_ptr<Audio> mEngine;
    uint32_t mLevel = 0;
};

// The "DirectSoundCreate" entry: the default device only (guid null).
using DirectSoundCreateFn = int32_t (*)(const void* guid, DirectSound** out, void* outer);
int32_t DirectSoundCreate(const void* guid, DirectSound** out, void* outer);

}  // namespace Tovi::Platform
