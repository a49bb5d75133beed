#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "tovi/platform/PcmData.h"

namespace Tovi::Platform {

class Audio;

// Something mixed into the output besides the voices (music). Mix is called
// from the audio callback with the engine's lock held and adds stereo frames
// (full scale 32768) to acc.
class AudioSource {
public:
    virtual ~AudioSource() = default;
    virtual void Mix(float* acc, size_t frames) = 0;
};

// One playing copy of a sound, with the volume (hundredths of a decibel, 0 full,
// -10000 silent), pan (-10000 left .. 10000 right) and frequency (100..100000 Hz)
// of a sound buffer. All state is guarded by the engine's lock.
class AudioVoice {
public:
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    const std::shared_ptr<const PcmData>& Data() const { return mData; }
    // Each setter refuses a value outside its range and keeps the old one.
    bool SetVolume(int32_t hundredthsDb);
    int32_t Volume() const;
    bool SetPan(int32_t pan);
    int32_t Pan() const;
    bool SetFrequency(uint32_t hz);
    uint32_t Frequency() const;
    // Starts or continues from the current position.
    void Play(bool looping);
    void Stop();
    void SetLooping(bool looping);
    // The frames that a looping voice repeats: [start, end); the whole sound
    // by default. Out-of-range values are refused.
    bool SetLoop(uint32_t startFrame, uint32_t endFrame);
    // Play position in bytes of the source data.
    void SetPosition(uint32_t bytes);
    uint32_t Position() const;
    bool IsPlaying() const;

private:
    friend class Audio;
    AudioVoice(std::shared_ptr<Audio> engine, std::shared_ptr<const PcmData> data);
    void UpdateGains();

    std::shared_ptr<Audio> mEngine;
    std::shared_ptr<const PcmData> mData;
    uint64_t mPos = 0;  // frames, 32.32 fixed point
    uint32_t mFrequency;
    int32_t mVolume = 0;
    int32_t mPan = 0;
    bool mPlaying = false;
    bool mLooping = false;
    bool mListed = false;  // in the engine's list of voices to mix
    size_t mBurst = 0;     // the engine's burst of this voice's sound, in the block being mixed
    uint64_t mSerial = 0;  // the order voices are mixed in: that of their making
    uint32_t mLoopStart = 0;
    uint32_t mLoopEnd = 0;  // 0: the end of the sound
    float mGainL = 1.0f;
    float mGainR = 1.0f;
};

// The one audio engine of the process: one output device at 44100 Hz, 16-bit
// stereo, mixing voices and sources in its callback. It is shared by reference
// count: the first Acquire opens the device, the last owner closes it.
//
// Without a usable device (none, or SDL's dummy driver) Acquire answers null and
// callers run silent; a device that failed is not tried again (its error is
// reported once) until SetOfflineMode is called. In offline mode (tests, benchmarks) the engine opens no
// device and Render is called directly.
class Audio : public std::enable_shared_from_this<Audio> {
public:
    static constexpr uint32_t kRate = 44100;

    ~Audio();
    static std::shared_ptr<Audio> Acquire();
    // The engine when one is alive, without creating one.
    static std::shared_ptr<Audio> Current();
    // Offline mode for engines created from now on.
    static void SetOfflineMode(bool offline);
    static bool OfflineMode();

    bool IsOffline() const { return mDevice == 0; }
    std::recursive_mutex& Lock() { return mLock; }

    std::shared_ptr<AudioVoice> NewVoice(std::shared_ptr<const PcmData> data);
    void AddSource(AudioSource* source);
    void RemoveSource(AudioSource* source);

    // Mixes frames of interleaved stereo output: the voices and sources added,
    // times the master gain, through a peak limiter that keeps every sample
    // under -1.5 dBFS and the true peak under -1 dBTP (a sum under -1.5 dBFS
    // passes unchanged).
    //
    // Voices that pile up are kept in check before they reach the limiter:
    // the n voices of one sound playing at once share a gain of 1/sqrt(n)
    // (a burst of a shot's hits sounds about as loud as one hit, its peaks
    // growing only as sqrt(n) however the hits line up), and beyond three
    // sounds at once, the m sounds share sqrt(3/m) (about as loud as three).
    // A shared gain falls within about a millisecond, before a new voice's
    // attack has risen, and comes back over tens of milliseconds as voices
    // end. One voice of a sound, up to three sounds, play as they are.
    void Render(int16_t* out, size_t frames);
    // The most the limiter has taken off since the last call, in decibels (0 when it stayed
    // idle), and a fresh count from here: what a dense moment of the mix needed of it.
    double TakeDeepestCut();

    // The master gain 0..65535 applied to everything (the wave-out volume).
    static uint32_t MasterVolume();
    static void SetMasterVolume(uint32_t volume);

    // Mixes with the portable code only, even where vector instructions are
    // available (tests compare both; they give the same samples).
    static void SetPortableMixer(bool portable);

    // Gain of a DirectSound volume: 10^(v/2000), 0 at -10000.
    static float VolumeGain(int32_t hundredthsDb);

private:
    friend class AudioVoice;
    Audio() = default;
    void RemoveVoice(AudioVoice* voice);
    // Puts a voice that starts to play in the list the callback mixes.
    void ListVoice(AudioVoice* voice);
    void MixVoice(AudioVoice& voice, float* acc, size_t frames);
    // Mixes the playing voices into acc at the gains they share.
    void MixVoices(float* acc, size_t frames);
    void Limit(const float* acc, int16_t* out, size_t frames, float master);
    static void Callback(void* user, uint8_t* stream, int len);

    std::recursive_mutex mLock;
    uint32_t mDevice = 0;
    std::vector<AudioVoice*> mVoices;
    // The voices playing (and those stopped since the last mix), in the order
    // of their making, so the sum is the same whichever started first.
    std::vector<AudioVoice*> mLive;
    uint64_t mNextSerial = 0;
    std::vector<AudioSource*> mSources;
    // The sounds playing in the block being mixed, each with the gain its voices share.
    struct Burst {
        const PcmData* data = nullptr;
        int voices = 0;
        float gain = 1.0f;  // of the last frame mixed
        bool mixed = false;
    };
    std::vector<Burst> mBursts;
    float mShare = 1.0f;   // the gain the sounds share, of the last frame mixed
    float mBus[2 * 1024];  // one sound's voices, before their gain
    double mLimiterGain = 1.0;
    double mLimiterLowest = 1.0;  // the lowest gain since TakeDeepestCut
    int mLimiterHold = 0;
};

}  // namespace Tovi::Platform
