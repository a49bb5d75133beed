#include "tovi/platform/sdl/MusicPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <span>
#include <tuple>
#include <utility>

#include <pthread.h>

#include "tovi/platform/AudioDecoder.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/ModuleDecoder.h"

namespace Tovi::Platform {

namespace {
constexpr size_t kDecodeFrames = 2048;
constexpr size_t kMaxCapacity = 44100 * 10;

// Interleaved 16-bit samples, as the decoders give them, in a circle of storage that only grows (a
// power of two long): the audio callback takes from its front and the decoder adds at its back
// with no block allocated or freed each time, as a deque would, and no allocator in the audio
// thread. A decoder that gives the output's format writes straight into the room at the back.
class SampleRing {
public:
    size_t size() const { return mCount; }
    bool empty() const { return mCount == 0; }
    void clear() { mHead = mCount = 0; }
    int16_t operator[](size_t i) const { return mData[(mHead + i) & (mData.size() - 1)]; }
    void Append(const int16_t* in, size_t n) {
        const auto [first, second] = Back(n);
        std::copy(in, in + first.size(), first.data());
        std::copy(in + first.size(), in + n, second.data());
        Commit(n);
    }
    // Room for n samples after the last (grown first where short), as it lies in storage: a run
    // and, where it wraps, a second run from the start. What is written there counts once
    // committed; taking from the front meanwhile leaves it where it is.
    std::pair<std::span<int16_t>, std::span<int16_t>> Back(size_t n) {
        if (mCount + n > mData.size()) Grow(mCount + n);
        const size_t at = (mHead + mCount) & (mData.size() - 1);
        const size_t first = std::min(n, mData.size() - at);
        return {{mData.data() + at, first}, {mData.data(), n - first}};
    }
    void Commit(size_t n) { mCount += n; }
    // The first n samples (at most size()) as they lie in storage: a run from
    // the front and, where it wraps, a second run from the start.
    std::pair<std::span<const int16_t>, std::span<const int16_t>> Front(size_t n) const {
        n = std::min(n, mCount);
        if (n == 0) return {};
        const size_t first = std::min(n, mData.size() - mHead);
        return {{mData.data() + mHead, first}, {mData.data(), n - first}};
    }
    void Drop(size_t n) {
        n = std::min(n, mCount);
        if (n == 0) return;
        mHead = (mHead + n) & (mData.size() - 1);
        mCount -= n;
    }

private:
    void Grow(size_t need) {
        size_t length = std::max<size_t>(mData.size(), 4096);
        while (length < need) length *= 2;
        std::vector<int16_t> bigger(length);
        for (size_t i = 0; i < mCount; ++i) bigger[i] = (*this)[i];
        mData.swap(bigger);
        mHead = 0;
    }

    std::vector<int16_t> mData;
    size_t mHead = 0, mCount = 0;
};

int16_t RoundSample(float x) {
    return int16_t(std::lrint(std::clamp(x, -32768.0f, 32767.0f)));
}

// Set on a thread while it runs the state lock's released hook.
thread_local bool tInReleasedHook = false;
}  // namespace

void MusicPlayer::StateLock::unlock() {
    mMutex.unlock();
    if (!released || tInReleasedHook) return;
    tInReleasedHook = true;
    released();
    tInReleasedHook = false;
}

// The last moments of a channel that was stopped or paused, fading out on
// their own while the channel is already silent.
struct MusicPlayer::Tail {
    std::vector<float> samples;  // interleaved stereo, gains and fade applied
    size_t at = 0;
};

struct MusicPlayer::Channel {
    bool module = false;
    // Under the channel's decode lock:
    std::mutex decodeLock;
    std::unique_ptr<AudioDecoder> decoder;
    std::vector<int16_t> chunk;    // what the decoder gave last, where it is resampled
    std::vector<int16_t> pending;  // resampled frames not yet in the ring
    float prevL = 0, prevR = 0;
    double t = 0;
    // Under the player's state lock:
    SampleRing ring;  // interleaved stereo at 44100 Hz
    int state = kStopped;
    bool looping = false;
    bool ended = false;
    float gain = 1.0f;
    // The gain of the last frame mixed; it follows the channel's gain at a
    // limited rate, from 0 when the channel starts to sound.
    float applied = 0.0f;

    ModuleDecoder* Module() { return module ? static_cast<ModuleDecoder*>(decoder.get()) : nullptr; }

    // Whether the decoder gives the ring's own format (stereo at 44100 Hz): it then decodes
    // straight into the ring, with nothing converted or copied.
    bool Direct() const { return decoder->Channels() == 2 && decoder->Rate() == 44100; }

    // Converts decoded frames of another rate or of one channel to 44100 Hz stereo with linear
    // interpolation.
    void Resample(const int16_t* in, size_t frames) {
        const int ch = decoder->Channels();
        const double step = double(decoder->Rate()) / 44100.0;
        for (size_t i = 0; i < frames; ++i) {
            float l = in[i * ch], r = ch == 2 ? in[i * ch + 1] : l;
            while (t < 1.0) {
                pending.push_back(RoundSample(prevL + (l - prevL) * float(t)));
                pending.push_back(RoundSample(prevR + (r - prevR) * float(t)));
                t += step;
            }
            t -= 1.0;
            prevL = l;
            prevR = r;
        }
    }
};

std::unique_ptr<MusicPlayer> MusicPlayer::Create(std::shared_ptr<Audio> engine) {
    if (!engine) return nullptr;
    std::unique_ptr<MusicPlayer> p(new MusicPlayer(engine));
    engine->AddSource(p.get());
    if (!engine->IsOffline()) p->mThread = std::thread([q = p.get()] { q->ThreadMain(); });
    return p;
}

MusicPlayer::MusicPlayer(std::shared_ptr<Audio> engine) : mEngine(std::move(engine)) {}

MusicPlayer::~MusicPlayer() {
    if (mThread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(mThreadLock);
            mQuit = true;
        }
        mWake.notify_all();
        mThread.join();
    }
    mEngine->RemoveSource(this);
}

void MusicPlayer::ThreadMain() {
    pthread_setname_np(pthread_self(), "music decoder");  // as the system's tools list it
    std::unique_lock<std::mutex> lock(mThreadLock);
    while (!mQuit) {
        mPumpWanted = false;
        lock.unlock();
        Pump();
        lock.lock();
        // Each pump fills the channels' buffers: the next one comes when a quarter of a buffer
        // has played (so three quarters are always at hand), or at once when a channel starts
        // or moves. Waking for less would cost more than the decoding it does.
        const auto quarter = std::chrono::milliseconds(mCapacity.load() * 1000 / 44100 / 4);
        mWake.wait_for(lock, std::clamp(quarter, std::chrono::milliseconds(10), std::chrono::milliseconds(500)),
                       [this] { return mQuit || mPumpWanted; });
    }
}

void MusicPlayer::WakeDecoder() {
    {
        std::lock_guard<std::mutex> guard(mThreadLock);
        mPumpWanted = true;
    }
    mWake.notify_all();
}

uint32_t MusicPlayer::Add(std::shared_ptr<Channel> channel) {
    std::lock_guard<StateLock> guard(mStateLock);
    uint32_t handle = mNextHandle++;
    if (mNextHandle == 0) mNextHandle = 1;
    mChannels[handle] = std::move(channel);
    return handle;
}

uint32_t MusicPlayer::OpenStream(const std::string& path) {
    auto c = std::make_shared<Channel>();
    c->decoder = AudioDecoder::OpenFile(path);
    if (!c->decoder) return 0;
    return Add(std::move(c));
}

uint32_t MusicPlayer::OpenModule(const std::string& path) {
    std::string bytes;
    if (!Files::ReadFile(path, bytes)) return 0;
    auto c = std::make_shared<Channel>();
    c->module = true;
    c->decoder = ModuleDecoder::Open(bytes);
    if (!c->decoder) return 0;
    c->Module()->SetRepeat(false);
    return Add(std::move(c));
}

std::shared_ptr<MusicPlayer::Channel> MusicPlayer::Find(uint32_t handle) const {
    std::lock_guard<StateLock> guard(mStateLock);
    auto it = mChannels.find(handle);
    return it == mChannels.end() ? nullptr : it->second;
}

bool MusicPlayer::Free(uint32_t handle) {
    std::lock_guard<StateLock> guard(mStateLock);
    return mChannels.erase(handle) > 0;
}

bool MusicPlayer::IsModule(uint32_t handle) const {
    auto c = Find(handle);
    return c && c->module;
}

void MusicPlayer::ResetLocked(Channel& c) {
    c.pending.clear();
    c.prevL = c.prevR = 0;
    c.t = 0;
    std::lock_guard<StateLock> guard(mStateLock);
    c.ring.clear();
    c.ended = false;
}

bool MusicPlayer::Play(uint32_t handle, bool restart) {
    auto c = Find(handle);
    if (!c) return false;
    std::lock_guard<std::mutex> decode(c->decodeLock);
    if (restart) {
        c->decoder->Rewind();
        ResetLocked(*c);
    }
    {
        std::lock_guard<StateLock> guard(mStateLock);
        if (c->state != kPlaying) c->applied = 0.0f;
        c->state = kPlaying;
    }
    WakeDecoder();
    return true;
}

bool MusicPlayer::FadeOut(Channel& c, size_t frames, int state) {
    // What the channel would play next, faded to silence (decoded first when too little is at
    // hand).
    bool playing;
    {
        std::lock_guard<StateLock> guard(mStateLock);
        playing = c.state == kPlaying;
    }
    if (playing) Fill(c, frames);
    // The fade taken and the new state set in one step: the audio callback hears the channel or
    // its fade, never the two at once.
    std::lock_guard<StateLock> guard(mStateLock);
    if (c.state != kPlaying) {
        if (state == kStopped) c.state = kStopped;
        return false;
    }
    const size_t n = std::min(frames * 2, c.ring.size());
    if (n > 0 && !mOutputPaused) {
        Tail tail;
        tail.samples.resize(n);
        const float gain = c.applied;
        for (size_t i = 0; i < n; i += 2) {
            const double x = double(i / 2) / double(frames);
            const float g = gain * float(0.5 + 0.5 * std::cos(3.14159265358979 * x));
            tail.samples[i] = float(c.ring[i]) * g;
            tail.samples[i + 1] = float(c.ring[i + 1]) * g;
        }
        c.ring.Drop(n);
        mTails.push_back(std::move(tail));
    }
    c.state = state;
    return true;
}

bool MusicPlayer::Stop(uint32_t handle) {
    auto c = Find(handle);
    if (!c) return false;
    FadeOut(*c, kStopFadeFrames, kStopped);
    return true;
}

bool MusicPlayer::Pause(uint32_t handle) {
    auto c = Find(handle);
    if (!c) return false;
    return FadeOut(*c, kPauseFadeFrames, kPaused);
}

int MusicPlayer::GetState(uint32_t handle) const {
    auto c = Find(handle);
    if (!c) return kStopped;
    std::lock_guard<StateLock> guard(mStateLock);
    return c->state;
}

bool MusicPlayer::SetLooping(uint32_t handle, bool loop) {
    auto c = Find(handle);
    if (!c) return false;
    std::lock_guard<std::mutex> decode(c->decodeLock);
    if (c->module) c->Module()->SetRepeat(loop);
    std::lock_guard<StateLock> guard(mStateLock);
    c->looping = loop;
    return true;
}

bool MusicPlayer::SetVolumeRamping(uint32_t handle, bool on) {
    auto c = Find(handle);
    if (!c || !c->module) return false;
    std::lock_guard<std::mutex> decode(c->decodeLock);
    c->Module()->SetVolumeRamping(on);
    return true;
}

bool MusicPlayer::SetGain(uint32_t handle, float gain) {
    auto c = Find(handle);
    if (!c) return false;
    std::lock_guard<StateLock> guard(mStateLock);
    c->gain = std::clamp(gain, 0.0f, 1.0f);
    return true;
}

bool MusicPlayer::SetModuleOrder(uint32_t handle, int order) {
    auto c = Find(handle);
    if (!c || !c->module) return false;
    std::lock_guard<std::mutex> decode(c->decodeLock);
    c->Module()->SetOrder(order);
    ResetLocked(*c);
    WakeDecoder();
    return true;
}

bool MusicPlayer::SetStreamBytePosition(uint32_t handle, uint64_t bytes) {
    auto c = Find(handle);
    if (!c || c->module) return false;
    std::lock_guard<std::mutex> decode(c->decodeLock);
    if (!c->decoder->SeekFrame(bytes / (uint64_t(c->decoder->Channels()) * 2))) return false;
    ResetLocked(*c);
    WakeDecoder();
    return true;
}

bool MusicPlayer::SetModuleGain(uint32_t handle, int32_t millibel) {
    auto c = Find(handle);
    if (!c || !c->module) return false;
    std::lock_guard<std::mutex> decode(c->decodeLock);
    c->Module()->SetGain(millibel);
    return true;
}

void MusicPlayer::SetGroupGains(float streams, float modules) {
    std::lock_guard<StateLock> guard(mStateLock);
    mStreamGain = std::clamp(streams, 0.0f, 1.0f);
    mModuleGain = std::clamp(modules, 0.0f, 1.0f);
}

void MusicPlayer::SetOutputPaused(bool paused) {
    std::lock_guard<StateLock> guard(mStateLock);
    mOutputPaused = paused;
}

void MusicPlayer::SetBufferMs(uint32_t ms) {
    mCapacity = std::clamp<size_t>(size_t(ms) * 44100 / 1000, kDecodeFrames, kMaxCapacity);
    WakeDecoder();
}

void MusicPlayer::Fill(Channel& c, size_t capacity) {
    std::lock_guard<std::mutex> decode(c.decodeLock);
    const bool direct = c.Direct();
    for (int rounds = 0; rounds < 64; ++rounds) {
        size_t room;
        bool looping;
        std::span<int16_t> first, second;
        {
            std::lock_guard<StateLock> guard(mStateLock);
            if (c.state != kPlaying && c.state != kPaused) return;
            if (c.ended) return;
            room = capacity * 2 > c.ring.size() ? capacity * 2 - c.ring.size() : 0;
            size_t take = std::min(room, c.pending.size());
            c.ring.Append(c.pending.data(), take);
            c.pending.erase(c.pending.begin(), c.pending.begin() + long(take));
            room -= take;
            looping = c.looping;
            if (direct && room > 0) std::tie(first, second) = c.ring.Back(std::min(room, kDecodeFrames * 2));
        }
        if (room == 0 || !c.pending.empty()) return;
        // Into the ring's room at the back, or into the chunk to be resampled.
        auto read = [&](int16_t* to, size_t frames) {
            long n = c.decoder->Read(to, frames);
            if (n == 0 && looping && !c.module && c.decoder->Rewind()) n = c.decoder->Read(to, frames);
            return n;
        };
        long n;
        if (direct) {
            n = read(first.data(), first.size() / 2);
            if (n == long(first.size() / 2) && !second.empty()) {
                const long more = read(second.data(), second.size() / 2);
                if (more > 0) n += more;
            }
            if (n > 0) {
                std::lock_guard<StateLock> guard(mStateLock);
                c.ring.Commit(size_t(n) * 2);
                continue;
            }
        } else {
            c.chunk.resize(kDecodeFrames * 2);
            n = read(c.chunk.data(), kDecodeFrames);
            if (n > 0) {
                c.Resample(c.chunk.data(), size_t(n));
                continue;
            }
        }
        // The end (or a decoding error): what is buffered still plays, with the last frame the
        // resampling held back.
        if (!direct) {
            c.pending.push_back(RoundSample(c.prevL));
            c.pending.push_back(RoundSample(c.prevR));
        }
        std::lock_guard<StateLock> guard(mStateLock);
        c.ring.Append(c.pending.data(), c.pending.size());
        c.pending.clear();
        c.ended = true;
        return;
    }
}

void MusicPlayer::Pump() {
    std::vector<std::shared_ptr<Channel>> channels;
    {
        std::lock_guard<StateLock> guard(mStateLock);
        for (auto& [handle, c] : mChannels) {
            if (c->state == kPlaying && !c->ended) channels.push_back(c);
        }
    }
    for (auto& c : channels) Fill(*c, mCapacity);
}

void MusicPlayer::Mix(float* acc, size_t frames) {
    if (mEngine->IsOffline()) {
        // Offline, decode what this mix needs now.
        std::vector<std::shared_ptr<Channel>> channels;
        {
            std::lock_guard<StateLock> guard(mStateLock);
            for (auto& [handle, c] : mChannels) {
                if (c->state == kPlaying && !c->ended && c->ring.size() < frames * 2) channels.push_back(c);
            }
        }
        for (auto& c : channels) Fill(*c, std::max(frames, kDecodeFrames));
    }
    std::lock_guard<StateLock> guard(mStateLock);
    if (mOutputPaused) return;
    constexpr float kStep = 1.0f / float(kFadeInFrames);
    for (auto& [handle, c] : mChannels) {
        if (c->state != kPlaying) continue;
        const float g = c->gain * (c->module ? mModuleGain : mStreamGain);
        const size_t n = std::min(frames * 2, c->ring.size());
        float applied = c->applied;
        float* out = acc;
        const auto [front, wrapped] = c->ring.Front(n);
        for (std::span<const int16_t> run : {front, wrapped}) {
            const int16_t* in = run.data();
            const size_t count = run.size();
            size_t i = 0;
            // A change of gain (a start from silence, a step of a fade) is
            // spread over frames instead of stepping.
            for (; i < count && applied != g; i += 2) {
                applied = applied < g ? std::min(g, applied + kStep) : std::max(g, applied - kStep);
                out[i] += float(in[i]) * applied;
                out[i + 1] += float(in[i + 1]) * applied;
            }
            // At the gain: the same sum, in a loop the compiler widens.
            for (; i < count; ++i) out[i] += float(in[i]) * g;
            out += count;
        }
        c->applied = applied;
        c->ring.Drop(n);
        if (c->ended && c->ring.empty()) c->state = kStopped;
    }
    for (Tail& tail : mTails) {
        const size_t n = std::min(frames * 2, tail.samples.size() - tail.at);
        for (size_t i = 0; i < n; ++i) acc[i] += tail.samples[tail.at + i];
        tail.at += n;
    }
    mTails.erase(
        std::remove_if(mTails.begin(), mTails.end(), [](const Tail& t) { return t.at == t.samples.size(); }),
        mTails.end());
}

}  // namespace Tovi::Platform
