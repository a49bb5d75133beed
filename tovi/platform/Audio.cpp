#include "tovi/platform/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "tovi/platform/Log.h"

namespace Tovi::Platform {

namespace {
std::mutex gEngineLock;
std::weak_ptr<Audio> gEngine;
std::atomic<bool> gOffline{false};
std::atomic<uint32_t> gMasterVolume{65535};
constexpr size_t kChunk = 512;

// Two floats (left, right) handled as one.
typedef float Pair __attribute__((vector_size(8)));

inline void AddPair(float* out, Pair v) {
    Pair o;
    std::memcpy(&o, out, sizeof o);
    o += v;
    std::memcpy(out, &o, sizeof o);
}

inline float Sample(const uint8_t* p, int bits) {
    if (bits == 8) return float(int(p[0]) - 128) * 256.0f;
    int16_t s;
    std::memcpy(&s, p, 2);
    return float(s);
}

// Adds frames of one voice to the stereo accumulator, resampling with linear
// interpolation. Answers false when a non-looping sound ran out.
template <int Bits, int Channels>
bool MixFrames(const uint8_t* __restrict data, size_t frameCount, size_t loopStart, bool looping,
               uint64_t& position, uint64_t step, float gainL, float gainR, float* __restrict acc, size_t frames) {
    constexpr size_t kAlign = size_t(Channels) * Bits / 8;
    // The fraction from the top 31 bits of the position's fractional part.
    constexpr float kFrac = 1.0f / 2147483648.0f;
    const uint64_t end = uint64_t(frameCount) << 32;
    uint64_t pos = position;
    const Pair gains = {gainL, gainR};
    size_t i = 0;
    while (i < frames) {
        if (pos >= end) {
            if (!looping) {
                position = 0;
                return false;
            }
            const uint64_t start = uint64_t(loopStart) << 32;
            pos = start + (pos - end) % (end - start);
            continue;
        }
        size_t index = size_t(pos >> 32);
        if (index + 1 < frameCount) {
            // Every output frame of this run has its next source frame at hand.
            const uint64_t limit = uint64_t(frameCount - 1) << 32;
            size_t run = size_t((limit - pos + step - 1) / step);
            run = std::min(run, frames - i);
            float* out = acc + 2 * i;
            for (size_t k = 0; k < run; ++k, pos += step) {
                const uint8_t* p = data + size_t(pos >> 32) * kAlign;
                const float f = float(int32_t(uint32_t(pos) >> 1)) * kFrac;
                if (Channels == 2) {
                    Pair s0 = {Sample(p, Bits), Sample(p + Bits / 8, Bits)};
                    Pair s1 = {Sample(p + kAlign, Bits), Sample(p + kAlign + Bits / 8, Bits)};
                    AddPair(out + 2 * k, (s0 + (s1 - s0) * f) * gains);
                } else {
                    float l0 = Sample(p, Bits), l1 = Sample(p + kAlign, Bits);
                    AddPair(out + 2 * k, (l0 + (l1 - l0) * f) * gains);
                }
            }
            i += run;
        } else {
            // The last frame leads into the first one when looping, else holds.
            const uint8_t* p = data + index * kAlign;
            const uint8_t* q = looping ? data + loopStart * kAlign : p;
            const float f = float(int32_t(uint32_t(pos) >> 1)) * kFrac;
            float l0 = Sample(p, Bits), l1 = Sample(q, Bits);
            float l = l0 + (l1 - l0) * f, r = l;
            if (Channels == 2) {
                float r0 = Sample(p + Bits / 8, Bits), r1 = Sample(q + Bits / 8, Bits);
                r = r0 + (r1 - r0) * f;
            }
            acc[2 * i] += l * gainL;
            acc[2 * i + 1] += r * gainR;
            ++i;
            pos += step;
        }
    }
    position = pos;
    return true;
}
} // namespace

float Audio::VolumeGain(int32_t hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

// ---- voices ----

AudioVoice::AudioVoice(std::shared_ptr<Audio> engine, std::shared_ptr<const PcmData> data)
    : mEngine(std::move(engine)), mData(std::move(data)), mFrequency(mData ? mData->rate : Audio::kRate) {}

AudioVoice::~AudioVoice() { mEngine->RemoveVoice(this); }

void AudioVoice::UpdateGains() {
    float gain = Audio::VolumeGain(mVolume);
    mGainL = gain;
    mGainR = gain;
    if (mPan < 0) mGainR *= Audio::VolumeGain(mPan);
    if (mPan > 0) mGainL *= Audio::VolumeGain(-mPan);
}

bool AudioVoice::SetVolume(int32_t hundredthsDb) {
    if (hundredthsDb > 0 || hundredthsDb < -10000) return false;
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mVolume = hundredthsDb;
    UpdateGains();
    return true;
}

int32_t AudioVoice::Volume() const {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    return mVolume;
}

bool AudioVoice::SetPan(int32_t pan) {
    if (pan < -10000 || pan > 10000) return false;
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mPan = pan;
    UpdateGains();
    return true;
}

int32_t AudioVoice::Pan() const {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    return mPan;
}

bool AudioVoice::SetFrequency(uint32_t hz) {
    if (hz == 0 && mData) hz = mData->rate;  // 0 restores the sound's own rate
    if (hz < 100 || hz > 100000) return false;
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mFrequency = hz;
    return true;
}

uint32_t AudioVoice::Frequency() const {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    return mFrequency;
}

void AudioVoice::Play(bool looping) {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mLooping = looping;
    mPlaying = mData && mData->FrameCount() > 0;
}

void AudioVoice::SetLooping(bool looping) {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mLooping = looping;
}

bool AudioVoice::SetLoop(uint32_t startFrame, uint32_t endFrame) {
    const size_t frames = mData ? mData->FrameCount() : 0;
    if (endFrame > frames || startFrame >= endFrame) return false;
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mLoopStart = startFrame;
    mLoopEnd = endFrame;
    return true;
}

void AudioVoice::Stop() {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    mPlaying = false;
}

void AudioVoice::SetPosition(uint32_t bytes) {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    uint32_t align = mData ? mData->BlockAlign() : 0;
    uint64_t frame = align ? bytes / align : 0;
    if (mData && frame >= mData->FrameCount()) frame = 0;
    mPos = frame << 32;
}

uint32_t AudioVoice::Position() const {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    return mData ? uint32_t((mPos >> 32) * mData->BlockAlign()) : 0;
}

bool AudioVoice::IsPlaying() const {
    std::lock_guard<std::recursive_mutex> guard(mEngine->Lock());
    return mPlaying;
}

// ---- engine ----

void Audio::SetOfflineMode(bool offline) { gOffline = offline; }
bool Audio::OfflineMode() { return gOffline; }
uint32_t Audio::MasterVolume() { return gMasterVolume; }
void Audio::SetMasterVolume(uint32_t volume) { gMasterVolume = std::min<uint32_t>(volume, 65535); }

std::shared_ptr<Audio> Audio::Current() {
    std::lock_guard<std::mutex> guard(gEngineLock);
    return gEngine.lock();
}

std::shared_ptr<Audio> Audio::Acquire() {
    std::lock_guard<std::mutex> guard(gEngineLock);
    if (auto engine = gEngine.lock()) return engine;
    std::shared_ptr<Audio> engine(new Audio());
    if (!gOffline) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Write(std::string("Audio: no sound device: ") + SDL_GetError() + "\n");
            return nullptr;
        }
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!driver || std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "disk") == 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        SDL_AudioSpec want{};
        want.freq = int(kRate);
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = &Audio::Callback;
        want.userdata = engine.get();
        SDL_AudioSpec have{};
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (device == 0) {
            Log::Write(std::string("Audio: unable to open the sound device: ") + SDL_GetError() + "\n");
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        engine->mDevice = device;
        SDL_PauseAudioDevice(device, 0);
    }
    gEngine = engine;
    return engine;
}

Audio::~Audio() {
    if (mDevice) {
        SDL_CloseAudioDevice(mDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void Audio::Callback(void* user, uint8_t* stream, int len) {
    auto* engine = static_cast<Audio*>(user);
    engine->Render(reinterpret_cast<int16_t*>(stream), size_t(len) / 4);
}

std::shared_ptr<AudioVoice> Audio::NewVoice(std::shared_ptr<const PcmData> data) {
    std::shared_ptr<AudioVoice> voice(new AudioVoice(shared_from_this(), std::move(data)));
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mVoices.push_back(voice.get());
    return voice;
}

void Audio::RemoveVoice(AudioVoice* voice) {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mVoices.erase(std::remove(mVoices.begin(), mVoices.end(), voice), mVoices.end());
}

void Audio::AddSource(AudioSource* source) {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mSources.push_back(source);
}

void Audio::RemoveSource(AudioSource* source) {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mSources.erase(std::remove(mSources.begin(), mSources.end(), source), mSources.end());
}

void Audio::MixVoice(AudioVoice& v, float* acc, size_t frames) {
    const PcmData& d = *v.mData;
    // A looping voice ends at its loop end and goes back to its loop start.
    const size_t count = v.mLooping && v.mLoopEnd ? v.mLoopEnd : d.FrameCount();
    const size_t start = v.mLooping ? v.mLoopStart : 0;
    const uint64_t step = (uint64_t(v.mFrequency) << 32) / kRate;
    const uint8_t* p = d.bytes.data();
    bool alive;
    if (d.bits == 8) {
        alive = d.channels == 1
                    ? MixFrames<8, 1>(p, count, start, v.mLooping, v.mPos, step, v.mGainL, v.mGainR, acc, frames)
                    : MixFrames<8, 2>(p, count, start, v.mLooping, v.mPos, step, v.mGainL, v.mGainR, acc, frames);
    } else {
        alive = d.channels == 1
                    ? MixFrames<16, 1>(p, count, start, v.mLooping, v.mPos, step, v.mGainL, v.mGainR, acc, frames)
                    : MixFrames<16, 2>(p, count, start, v.mLooping, v.mPos, step, v.mGainL, v.mGainR, acc, frames);
    }
    if (!alive) v.mPlaying = false;
}

void Audio::Render(int16_t* out, size_t frames) {
    float acc[kChunk * 2];
    std::lock_guard<std::recursive_mutex> guard(mLock);
    const float master = float(gMasterVolume.load()) / 65535.0f;
    while (frames > 0) {
        size_t n = std::min(frames, kChunk);
        std::fill(acc, acc + 2 * n, 0.0f);
        for (AudioVoice* v : mVoices) {
            if (v->mPlaying && v->mData && v->mData->FrameCount() > 0) MixVoice(*v, acc, n);
        }
        for (AudioSource* s : mSources) s->Mix(acc, n);
        for (size_t i = 0; i < 2 * n; ++i) {
            float x = acc[i] * master;
            x = std::clamp(x, -32768.0f, 32767.0f);
            // Rounded to nearest, halves away from zero.
            out[i] = int16_t(int32_t(x + (x >= 0.0f ? 0.5f : -0.5f)));
        }
        out += 2 * n;
        frames -= n;
    }
}

} // namespace Tovi::Platform
