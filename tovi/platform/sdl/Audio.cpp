#include "tovi/platform/sdl/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "tovi/platform/Log.h"

namespace Tovi::Platform {

namespace {
std::mutex gEngineLock;
std::weak_ptr<Audio> gEngine;
std::atomic<bool> gOffline{false};
// Set when the sound device could not be opened: it is not tried again (and
// its error not reported again) until the mode is set anew.
bool gDeviceFailed = false;
std::atomic<bool> gPortable{false};
std::atomic<uint32_t> gMasterVolume{65535};
constexpr size_t kChunk = 1024;  // a whole device buffer at once (the size of Audio::mBus)

// Two floats (left, right) handled as one.
typedef float Pair __attribute__((vector_size(8)));

inline void AddPair(float* out, Pair v) {
    Pair o;
    std::memcpy(&o, out, sizeof o);
    o += v;
    std::memcpy(out, &o, sizeof o);
}

// A source sample at full scale 32768: 8-bit data is unsigned around 128.
template <int Bits>
inline float Sample(const uint8_t* p) {
    if (Bits == 8) return float(int(p[0]) - 128) * 256.0f;
    int16_t s;
    std::memcpy(&s, p, 2);
    return float(s);
}

// The interpolation weight of the next source frame: the top 31 bits of the
// position's fractional part.
inline float Fraction(uint64_t pos) {
    return float(int32_t(uint32_t(pos) >> 1)) * (1.0f / 2147483648.0f);
}

// The one mixing formula: v = s0 + (s1 - s0) * f between the current and the
// next source frame, times the side's gain, added to the accumulator.
//
// A run: n output frames from pos on, each with its next source frame inside
// the data. Answers the position after the run. This is the portable form; the
// vector forms below compute exactly the same operations on four lanes.
template <int Bits, int Channels>
uint64_t MixRunPortable(const uint8_t* __restrict data, uint64_t pos, uint64_t step, float gainL, float gainR,
                        float* __restrict out, size_t n) {
    constexpr size_t kAlign = size_t(Channels) * Bits / 8;
    const Pair gains = {gainL, gainR};
    for (size_t k = 0; k < n; ++k, pos += step) {
        const uint8_t* p = data + size_t(pos >> 32) * kAlign;
        const float f = Fraction(pos);
        if (Channels == 2) {
            Pair s0 = {Sample<Bits>(p), Sample<Bits>(p + Bits / 8)};
            Pair s1 = {Sample<Bits>(p + kAlign), Sample<Bits>(p + kAlign + Bits / 8)};
            AddPair(out + 2 * k, (s0 + (s1 - s0) * f) * gains);
        } else {
            float l0 = Sample<Bits>(p), l1 = Sample<Bits>(p + kAlign);
            AddPair(out + 2 * k, (l0 + (l1 - l0) * f) * gains);
        }
    }
    return pos;
}

#if defined(__SSE2__)
// 8-bit samples in the low bytes of v, widened to 16-bit samples: (b - 128) * 256
// is b in the high byte with the sign bit flipped.
inline __m128i Widen8(__m128i v) {
    return _mm_xor_si128(_mm_unpacklo_epi8(_mm_setzero_si128(), v), _mm_set1_epi16(int16_t(0x8000)));
}

template <typename T>
inline int32_t Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return int32_t(v);
}

// Adds (l0, r0, l1, r1) or, for a mono source, (v0, v0, v1, v1, v2, v2, v3, v3)
// scaled by the gains to out.
template <int Channels>
inline void AddScaled(float* out, __m128 v, __m128 gains) {
    if (Channels == 2) {
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(v, gains)));
    } else {
        _mm_storeu_ps(out, _mm_add_ps(_mm_loadu_ps(out), _mm_mul_ps(_mm_unpacklo_ps(v, v), gains)));
        _mm_storeu_ps(out + 4, _mm_add_ps(_mm_loadu_ps(out + 4), _mm_mul_ps(_mm_unpackhi_ps(v, v), gains)));
    }
}

// Pitch 1 at a whole frame: every output frame is a source frame, which the
// formula leaves unchanged (f = 0), so it is scaled without interpolating.
template <int Bits, int Channels>
uint64_t MixUnitSse2(const uint8_t* __restrict data, uint64_t pos, const __m128 gains, float* __restrict out,
                     size_t& n) {
    constexpr size_t kAlign = size_t(Channels) * Bits / 8;
    // Output frames per step: four samples of the source.
    constexpr size_t kFrames = 4 / Channels;
    const uint8_t* p = data + size_t(pos >> 32) * kAlign;
    size_t k = 0;
    for (; k + kFrames <= n; k += kFrames, p += 4 * Bits / 8) {
        __m128i s = Bits == 8 ? Widen8(_mm_cvtsi32_si128(Load<uint32_t>(p)))
                              : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
        __m128 v = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(s, s), 16));
        AddScaled<Channels>(out + 2 * k, v, gains);
    }
    n = k;
    return pos + (uint64_t(k) << 32);
}

// Pairs of 16-bit samples (current, next), one in each 32-bit lane, as the
// current sample and the difference next - current: both exact in float, so
// the interpolation is the formula's, to the bit.
inline __m128 Lerp(__m128i pairs, __m128 f) {
    const __m128 s0 = _mm_cvtepi32_ps(_mm_madd_epi16(pairs, _mm_set1_epi32(1)));
    const __m128 delta = _mm_cvtepi32_ps(_mm_madd_epi16(pairs, _mm_set1_epi32(0x0001FFFF)));
    return _mm_add_ps(s0, _mm_mul_ps(delta, f));
}

// The (current, next) pairs of two stereo frames a and b: left a, right a,
// left b, right b.
template <int Bits>
inline __m128i StereoPairs(const uint8_t* a, const uint8_t* b) {
    // l0 r0 l1 r1 of a, then of b.
    __m128i x = Bits == 8 ? Widen8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(Load<uint32_t>(a)),
                                                      _mm_cvtsi32_si128(Load<uint32_t>(b))))
                          : _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
    x = _mm_shufflelo_epi16(x, _MM_SHUFFLE(3, 1, 2, 0));
    return _mm_shufflehi_epi16(x, _MM_SHUFFLE(3, 1, 2, 0));
}

// Any pitch: each output frame gathers its current and next source frame.
template <int Bits, int Channels>
uint64_t MixStepSse2(const uint8_t* __restrict data, uint64_t pos, uint64_t step, const __m128 gains,
                     float* __restrict out, size_t& n) {
    constexpr size_t kAlign = size_t(Channels) * Bits / 8;
    const __m128 kFrac = _mm_set1_ps(1.0f / 2147483648.0f);
    // The low halves of the positions of four frames, which wrap as the full
    // positions' fractional parts do.
    const uint32_t lo = uint32_t(pos), inc = uint32_t(step);
    __m128i frac =
        _mm_setr_epi32(int32_t(lo), int32_t(lo + inc), int32_t(lo + 2 * inc), int32_t(lo + 3 * inc));
    const __m128i fracStep = _mm_set1_epi32(int32_t(inc * 4));
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const uint8_t* a = data + size_t(pos >> 32) * kAlign;
        const uint8_t* b = data + size_t((pos + step) >> 32) * kAlign;
        const uint8_t* c = data + size_t((pos + 2 * step) >> 32) * kAlign;
        const uint8_t* d = data + size_t((pos + 3 * step) >> 32) * kAlign;
        pos += 4 * step;
        const __m128 f = _mm_mul_ps(_mm_cvtepi32_ps(_mm_srli_epi32(frac, 1)), kFrac);
        frac = _mm_add_epi32(frac, fracStep);
        if (Channels == 2) {
            AddScaled<2>(out + 2 * k, Lerp(StereoPairs<Bits>(a, b), _mm_unpacklo_ps(f, f)), gains);
            AddScaled<2>(out + 2 * k + 4, Lerp(StereoPairs<Bits>(c, d), _mm_unpackhi_ps(f, f)), gains);
        } else {
            // The current and next sample of each frame side by side.
            __m128i x;
            if (Bits == 8) {
                __m128i ab = _mm_unpacklo_epi16(_mm_cvtsi32_si128(Load<uint16_t>(a)),
                                                _mm_cvtsi32_si128(Load<uint16_t>(b)));
                __m128i cd = _mm_unpacklo_epi16(_mm_cvtsi32_si128(Load<uint16_t>(c)),
                                                _mm_cvtsi32_si128(Load<uint16_t>(d)));
                x = Widen8(_mm_unpacklo_epi32(ab, cd));
            } else {
                __m128i ab = _mm_unpacklo_epi32(_mm_cvtsi32_si128(Load<uint32_t>(a)),
                                                _mm_cvtsi32_si128(Load<uint32_t>(b)));
                __m128i cd = _mm_unpacklo_epi32(_mm_cvtsi32_si128(Load<uint32_t>(c)),
                                                _mm_cvtsi32_si128(Load<uint32_t>(d)));
                x = _mm_unpacklo_epi64(ab, cd);
            }
            AddScaled<1>(out + 2 * k, Lerp(x, f), gains);
        }
    }
    n = k;
    return pos;
}
#endif

template <int Bits, int Channels>
uint64_t MixRun(const uint8_t* __restrict data, uint64_t pos, uint64_t step, float gainL, float gainR,
                float* __restrict out, size_t n) {
#if defined(__SSE2__)
    if (!gPortable.load(std::memory_order_relaxed)) {
        const __m128 gains = _mm_setr_ps(gainL, gainR, gainL, gainR);
        size_t done = n;
        pos = step == (uint64_t(1) << 32) && uint32_t(pos) == 0
                  ? MixUnitSse2<Bits, Channels>(data, pos, gains, out, done)
                  : MixStepSse2<Bits, Channels>(data, pos, step, gains, out, done);
        out += 2 * done;
        n -= done;
    }
#endif
    return MixRunPortable<Bits, Channels>(data, pos, step, gainL, gainR, out, n);
}

// Adds frames of one voice to the stereo accumulator, resampling with linear
// interpolation. Answers false when a non-looping sound ran out.
template <int Bits, int Channels>
bool MixFrames(const uint8_t* __restrict data, size_t frameCount, size_t loopStart, bool looping,
               uint64_t& position, uint64_t step, float gainL, float gainR, float* __restrict acc,
               size_t frames) {
    constexpr size_t kAlign = size_t(Channels) * Bits / 8;
    const uint64_t end = uint64_t(frameCount) << 32;
    uint64_t pos = position;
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
            pos = MixRun<Bits, Channels>(data, pos, step, gainL, gainR, acc + 2 * i, run);
            i += run;
        } else {
            // The last frame leads into the first one when looping, else holds.
            const uint8_t* p = data + index * kAlign;
            const uint8_t* q = looping ? data + loopStart * kAlign : p;
            const float f = Fraction(pos);
            float l0 = Sample<Bits>(p), l1 = Sample<Bits>(q);
            float l = l0 + (l1 - l0) * f, r = l;
            if (Channels == 2) {
                float r0 = Sample<Bits>(p + Bits / 8), r1 = Sample<Bits>(q + Bits / 8);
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

// The accumulator times the master gain, clipped to 16 bits and rounded to
// nearest with halves away from zero.
inline int16_t Clip(float x, float master) {
    x = std::clamp(x * master, -32768.0f, 32767.0f);
    return int16_t(int32_t(x + (x >= 0.0f ? 0.5f : -0.5f)));
}

// Clips a block as Clip does and answers the largest magnitude of the
// accumulator in it, in the one pass.
float ClipBlock(const float* acc, int16_t* out, size_t samples, float master) {
    size_t i = 0;
    float peak = 0.0f;
#if defined(__SSE2__)
    if (!gPortable.load(std::memory_order_relaxed)) {
        const __m128 m = _mm_set1_ps(master), lo = _mm_set1_ps(-32768.0f), hi = _mm_set1_ps(32767.0f);
        const __m128 sign = _mm_set1_ps(-0.0f), half = _mm_set1_ps(0.5f);
        __m128 most = _mm_setzero_ps();
        for (; i + 8 <= samples; i += 8) {
            __m128i r[2];
            for (int h = 0; h < 2; ++h) {
                const __m128 a = _mm_loadu_ps(acc + i + 4 * h);
                most = _mm_max_ps(_mm_andnot_ps(sign, a), most);  // a NaN leaves it, as in std::max
                __m128 x = _mm_min_ps(_mm_max_ps(_mm_mul_ps(a, m), lo), hi);
                // -0 takes -0.5 here and +0.5 in Clip: both truncate to 0.
                x = _mm_add_ps(x, _mm_or_ps(half, _mm_and_ps(x, sign)));
                r[h] = _mm_cvttps_epi32(x);
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(r[0], r[1]));
        }
        alignas(16) float lanes[4];
        _mm_store_ps(lanes, most);
        peak = std::max(std::max(lanes[0], lanes[1]), std::max(lanes[2], lanes[3]));
    }
#endif
    for (; i < samples; ++i) {
        peak = std::max(peak, std::abs(acc[i]));
        out[i] = Clip(acc[i], master);
    }
    return peak;
}

// The output limiter: no sample passes -1.5 dBFS. Its gain falls at once to what
// the loudest frame needs, holds for 10 ms after the last frame within 0.45 dB
// of the ceiling (so a low note's cycles are not shaped one by one) and comes
// back to 1 with a time constant of 100 ms. The half decibel under -1 dBFS is
// for the step of that fall: the wave between the samples it leaves at the
// ceiling (the true peak) stays under -1 dBTP.
constexpr float kCeiling = 27571.0f;  // -1.5 dBFS
constexpr int kHoldFrames = int(Audio::kRate / 100);
constexpr double kHoldShare = 0.95;  // -0.45 dB
const double kRelease = 1.0 - std::exp(-1.0 / (0.1 * Audio::kRate));

// The gains voices share as they pile up (see Render): that of the n voices of one sound, and
// that of m sounds at once.
float SoundShare(int n) {
    return n <= 1 ? 1.0f : 1.0f / std::sqrt(float(n));
}
float MixShare(int m) {
    return m <= 3 ? 1.0f : std::sqrt(3.0f / float(m));
}
// A shared gain falls to a new voice's share within about a millisecond (before the new voice's
// attack has risen) and comes back up over tens of milliseconds as voices end.
const float kShareFall = float(1.0 - std::exp(-1.0 / (0.0005 * Audio::kRate)));
const float kShareRise = float(1.0 - std::exp(-1.0 / (0.05 * Audio::kRate)));

// Moves a shared gain toward its target frame by frame, giving each frame's gain to f(i, gain);
// answers the gain of the last frame.
template <typename F>
float Ramp(float gain, float target, size_t frames, F f) {
    for (size_t i = 0; i < frames; ++i) {
        if (gain != target) {
            gain += (target - gain) * (target < gain ? kShareFall : kShareRise);
            if (std::abs(target - gain) < 1e-4f) gain = target;
        }
        f(i, gain);
    }
    return gain;
}
}  // namespace

float Audio::VolumeGain(int32_t hundredthsDb) {
    if (hundredthsDb <= -10000) return 0.0f;
    return float(std::pow(10.0, double(hundredthsDb) / 2000.0));
}

// ---- voices ----

AudioVoice::AudioVoice(std::shared_ptr<Audio> engine, std::shared_ptr<const PcmData> data)
    : mEngine(std::move(engine)), mData(std::move(data)), mFrequency(mData ? mData->rate : Audio::kRate) {}

AudioVoice::~AudioVoice() {
    mEngine->RemoveVoice(this);
}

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
    if (mPlaying && !mListed) mEngine->ListVoice(this);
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

void Audio::SetOfflineMode(bool offline) {
    gOffline = offline;
    std::lock_guard<std::mutex> guard(gEngineLock);
    gDeviceFailed = false;
}
void Audio::SetPortableMixer(bool portable) {
    gPortable = portable;
}
bool Audio::OfflineMode() {
    return gOffline;
}
uint32_t Audio::MasterVolume() {
    return gMasterVolume;
}
void Audio::SetMasterVolume(uint32_t volume) {
    gMasterVolume = std::min<uint32_t>(volume, 65535);
}

std::shared_ptr<Audio> Audio::Current() {
    std::lock_guard<std::mutex> guard(gEngineLock);
    return gEngine.lock();
}

std::shared_ptr<Audio> Audio::Acquire() {
    std::lock_guard<std::mutex> guard(gEngineLock);
    if (auto engine = gEngine.lock()) return engine;
    std::shared_ptr<Audio> engine(new Audio());
    if (!gOffline) {
        if (gDeviceFailed) return nullptr;
        gDeviceFailed = true;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Write(std::string("Audio: no sound device: ") + SDL_GetError() + "\n");
            return nullptr;
        }
        // The dummy driver only eats the output: callers run silent instead.
        // The disk driver (only ever started when asked for by name) writes it
        // to a file, and is served like a sound card.
        const char* driver = SDL_GetCurrentAudioDriver();
        if (!driver || std::strcmp(driver, "dummy") == 0) {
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
        gDeviceFailed = false;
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
    voice->mSerial = mNextSerial++;
    mVoices.push_back(voice.get());
    // Room for every voice's sound, so the mix allocates nothing.
    if (mBursts.capacity() < mVoices.size()) mBursts.reserve(2 * mVoices.size());
    return voice;
}

void Audio::ListVoice(AudioVoice* voice) {
    auto at = std::upper_bound(mLive.begin(), mLive.end(), voice,
                               [](const AudioVoice* a, const AudioVoice* b) { return a->mSerial < b->mSerial; });
    mLive.insert(at, voice);
    voice->mListed = true;
}

void Audio::RemoveVoice(AudioVoice* voice) {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    mVoices.erase(std::remove(mVoices.begin(), mVoices.end(), voice), mVoices.end());
    mLive.erase(std::remove(mLive.begin(), mLive.end(), voice), mLive.end());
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
        alive =
            d.channels == 1
                ? MixFrames<8, 1>(p, count, start, v.mLooping, v.mPos, step, v.mGainL, v.mGainR, acc, frames)
                : MixFrames<8, 2>(p, count, start, v.mLooping, v.mPos, step, v.mGainL, v.mGainR, acc, frames);
    } else {
        alive = d.channels == 1 ? MixFrames<16, 1>(p, count, start, v.mLooping, v.mPos, step, v.mGainL,
                                                   v.mGainR, acc, frames)
                                : MixFrames<16, 2>(p, count, start, v.mLooping, v.mPos, step, v.mGainL,
                                                   v.mGainR, acc, frames);
    }
    if (!alive) v.mPlaying = false;
}

void Audio::Limit(const float* acc, int16_t* out, size_t frames, float master) {
    // Nothing to limit: the sum as it is (written at once; a block that
    // needs the limiter is written again below).
    if (mLimiterGain == 1.0 && ClipBlock(acc, out, 2 * frames, master) * master <= kCeiling) return;
    for (size_t i = 0; i < frames; ++i) {
        const float l = acc[2 * i] * master, r = acc[2 * i + 1] * master;
        if (mLimiterHold > 0) {
            --mLimiterHold;
        } else if (mLimiterGain < 1.0) {
            mLimiterGain += (1.0 - mLimiterGain) * kRelease;
            if (mLimiterGain > 0.99999) mLimiterGain = 1.0;
        }
        const double peak = std::max(std::abs(l), std::abs(r));
        if (peak * mLimiterGain > kCeiling) mLimiterGain = kCeiling / peak;
        mLimiterLowest = std::min(mLimiterLowest, mLimiterGain);
        // A crest that comes back near the ceiling holds the gain again: the
        // crests of a low note, a little lower or higher from cycle to cycle as
        // the samples fall, keep one gain.
        if (peak * mLimiterGain > kCeiling * kHoldShare) mLimiterHold = kHoldFrames;
        out[2 * i] = Clip(float(l * mLimiterGain), 1.0f);
        out[2 * i + 1] = Clip(float(r * mLimiterGain), 1.0f);
    }
}

double Audio::TakeDeepestCut() {
    std::lock_guard<std::recursive_mutex> guard(mLock);
    const double lowest = std::exchange(mLimiterLowest, mLimiterGain);
    return lowest < 1.0 ? -20.0 * std::log10(lowest) : 0.0;
}

void Audio::MixVoices(float* acc, size_t frames) {
    // The voices of each sound playing now; a sound no longer playing starts again at its full
    // gain.
    for (Burst& b : mBursts) b.voices = 0, b.mixed = false;
    const auto burstOf = [this](const AudioVoice* v) {
        size_t i = 0;
        while (i < mBursts.size() && mBursts[i].data != v->mData.get()) ++i;
        return i;
    };
    for (AudioVoice* v : mLive) {
        if (!v->mPlaying) continue;
        const size_t i = burstOf(v);
        if (i == mBursts.size()) mBursts.push_back({v->mData.get()});
        ++mBursts[i].voices;
    }
    std::erase_if(mBursts, [](const Burst& b) { return b.voices == 0; });
    for (AudioVoice* v : mLive) v->mBurst = burstOf(v);
    // In the order the voices were made; the voices of a sound at a shared gain together, with
    // the first of them.
    for (size_t k = 0; k < mLive.size(); ++k) {
        AudioVoice* v = mLive[k];
        if (!v->mPlaying) continue;
        Burst& b = mBursts[v->mBurst];
        const float target = SoundShare(b.voices);
        if (b.gain == 1.0f && target == 1.0f) {
            MixVoice(*v, acc, frames);
            continue;
        }
        if (b.mixed) continue;
        b.mixed = true;
        std::fill(mBus, mBus + 2 * frames, 0.0f);
        for (size_t j = k; j < mLive.size(); ++j) {
            if (mLive[j]->mPlaying && mLive[j]->mBurst == v->mBurst) MixVoice(*mLive[j], mBus, frames);
        }
        b.gain = Ramp(b.gain, target, frames, [&](size_t i, float gain) {
            acc[2 * i] += mBus[2 * i] * gain;
            acc[2 * i + 1] += mBus[2 * i + 1] * gain;
        });
    }
    // With nothing playing, the next sounds start at their full gain.
    if (mBursts.empty()) mShare = 1.0f;
    const float target = MixShare(int(mBursts.size()));
    if (mShare != 1.0f || target != 1.0f) {
        mShare = Ramp(mShare, target, frames, [acc](size_t i, float gain) {
            acc[2 * i] *= gain;
            acc[2 * i + 1] *= gain;
        });
    }
}

void Audio::Render(int16_t* out, size_t frames) {
    float acc[kChunk * 2];
    std::lock_guard<std::recursive_mutex> guard(mLock);
    const float master = float(gMasterVolume.load()) / 65535.0f;
    while (frames > 0) {
        size_t n = std::min(frames, kChunk);
        std::fill(acc, acc + 2 * n, 0.0f);
        // Only the voices playing: a voice plays only with data to play.
        MixVoices(acc, n);
        // The ones that ended leave the list (which frees nothing).
        std::erase_if(mLive, [](AudioVoice* v) {
            v->mListed = v->mPlaying;
            return !v->mPlaying;
        });
        // The sources (the music) after the voices' shared gains: no burst of voices lowers them.
        for (AudioSource* s : mSources) s->Mix(acc, n);
        Limit(acc, out, n, master);
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace Tovi::Platform
