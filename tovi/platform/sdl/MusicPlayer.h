#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tovi/platform/sdl/Audio.h"

namespace Tovi::Platform {

// Music on the audio engine: streams (WAV, Ogg Vorbis, MP3) and modules, each a
// channel with a handle. A thread of the player decodes ahead into each
// channel's buffer (converted to 44100 Hz stereo), so the audio callback only
// copies; it wakes when a quarter of the buffer has played, and when a channel
// starts or moves. On an offline engine the decoding happens in the mix instead.
//
// Nothing starts or stops with a step: a channel that starts to sound rises
// from silence over kFadeInFrames, a change of its gain moves at the same
// rate, and a stopped or paused channel lets what it was about to play fade
// out (over kStopFadeFrames or kPauseFadeFrames) while it already answers as
// stopped or paused.
class MusicPlayer : public AudioSource {
public:
    enum State { kStopped = 0, kPlaying = 1, kStalled = 2, kPaused = 3 };
    static constexpr size_t kFadeInFrames = 44100 / 50;    // 20 ms
    static constexpr size_t kPauseFadeFrames = 44100 / 50;  // 20 ms
    static constexpr size_t kStopFadeFrames = 44100 / 8;   // 125 ms

    // A player on the engine; null without one.
    static std::unique_ptr<MusicPlayer> Create(std::shared_ptr<Audio> engine);
    ~MusicPlayer() override;

    // Handles are never 0; 0 answers a failure.
    uint32_t OpenStream(const std::string& path);
    uint32_t OpenModule(const std::string& path);
    bool Free(uint32_t handle);
    bool IsModule(uint32_t handle) const;

    bool Play(uint32_t handle, bool restart);
    bool Stop(uint32_t handle);
    bool Pause(uint32_t handle);
    int GetState(uint32_t handle) const;
    bool SetLooping(uint32_t handle, bool loop);
    bool SetVolumeRamping(uint32_t handle, bool on);
    bool SetGain(uint32_t handle, float gain);
    // Modules: the order to play from (row 0). Streams: a byte offset of the
    // decoded 16-bit data.
    bool SetModuleOrder(uint32_t handle, int order);
    bool SetStreamBytePosition(uint32_t handle, uint64_t bytes);
    bool SetModuleGain(uint32_t handle, int32_t millibel);

    void SetGroupGains(float streams, float modules);
    // Pauses and resumes the whole output of the player.
    void SetOutputPaused(bool paused);
    // How far ahead the thread decodes.
    void SetBufferMs(uint32_t ms);

    // Decodes ahead on every playing channel.
    void Pump();
    // Tests: called each time the player's lock is let go, on any thread (not again from within
    // the hook): the moments the sound device's callback can come in and hear the channels. Set
    // it while no other thread uses the player.
    void SetLockReleasedHook(std::function<void()> hook) { mStateLock.released = std::move(hook); }
    void Mix(float* acc, size_t frames) override;

private:
    struct Channel;
    struct Tail;
    explicit MusicPlayer(std::shared_ptr<Audio> engine);
    // Lets what a playing channel was about to play fade out over frames, and puts the channel in
    // the state (stopped or paused); false, with the channel as it was, when it was not playing
    // (a stop stops it all the same).
    bool FadeOut(Channel& c, size_t frames, int state);
    uint32_t Add(std::shared_ptr<Channel> channel);
    std::shared_ptr<Channel> Find(uint32_t handle) const;
    void Fill(Channel& c, size_t capacity);
    void ResetLocked(Channel& c);
    void ThreadMain();
    // Has the decoding thread pump now (a channel started or moved).
    void WakeDecoder();

    // A mutex that runs the released hook (when set) each time it is let go.
    class StateLock {
    public:
        void lock() { mMutex.lock(); }
        void unlock();
        std::function<void()> released;

    private:
        std::mutex mMutex;
    };

    std::shared_ptr<Audio> mEngine;
    mutable StateLock mStateLock;  // channel map, rings and states
    std::map<uint32_t, std::shared_ptr<Channel>> mChannels;
    std::vector<Tail> mTails;
    uint32_t mNextHandle = 1;
    float mStreamGain = 1.0f;
    float mModuleGain = 1.0f;
    bool mOutputPaused = false;
    std::atomic<size_t> mCapacity{44100 / 2};

    std::thread mThread;
    std::mutex mThreadLock;
    std::condition_variable mWake;
    bool mQuit = false;
    bool mPumpWanted = false;
};

}  // namespace Tovi::Platform
