#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/sdl/DirectSound.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/platform/Log.h"

using namespace Tovi::Platform;

namespace {

class OfflineAudio : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetOfflineMode(true);
        engine = Audio::Acquire();
        ASSERT_TRUE(engine && engine->IsOffline());
        Audio::SetMasterVolume(65535);
    }
    void TearDown() override {
        Audio::SetPortableMixer(false);
        engine.reset();
        Audio::SetOfflineMode(false);
    }

    // A 16-bit sound from sample values (frames of channels).
    static std::shared_ptr<PcmData> Pcm16(std::vector<int16_t> samples, uint16_t channels = 1,
                                          uint32_t rate = 44100) {
        auto d = std::make_shared<PcmData>();
        d->channels = channels;
        d->bits = 16;
        d->rate = rate;
        d->bytes.resize(samples.size() * 2);
        std::memcpy(d->bytes.data(), samples.data(), d->bytes.size());
        return d;
    }
    std::vector<int16_t> Render(size_t frames) {
        std::vector<int16_t> out(frames * 2);
        engine->Render(out.data(), frames);
        return out;
    }

    std::shared_ptr<Audio> engine;
};

TEST_F(OfflineAudio, VolumeInHundredthsOfDecibelAndPanScaleEachSide) {
    auto voice = engine->NewVoice(Pcm16({10000, 10000, 10000, 10000}));
    struct Case {
        int32_t volume, pan;
        int16_t left, right;
    } cases[] = {
        {0, 0, 10000, 10000},
        // 10^(-600/2000) = 0.501187: 5011.87 rounds to 5012.
        {-600, 0, 5012, 5012},
        {-2000, 0, 1000, 1000},
        {-10000, 0, 0, 0},
        // Pan right lowers the left side only, pan left the right side only.
        {0, 2000, 1000, 10000},
        {0, -600, 10000, 5012},
        {-600, 10000, 0, 5012},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.volume << " pan " << c.pan);
        ASSERT_TRUE(voice->SetVolume(c.volume));
        ASSERT_TRUE(voice->SetPan(c.pan));
        voice->SetPosition(0);
        voice->Play(true);
        auto out = Render(1);
        EXPECT_EQ(out[0], c.left);
        EXPECT_EQ(out[1], c.right);
    }
    // Out-of-range settings are refused and the old value stays.
    EXPECT_FALSE(voice->SetVolume(1));
    EXPECT_FALSE(voice->SetVolume(-10001));
    EXPECT_FALSE(voice->SetPan(10001));
    EXPECT_EQ(voice->Volume(), -600);
    EXPECT_EQ(voice->Pan(), 10000);
}

TEST_F(OfflineAudio, FrequencyResamplesWithLinearInterpolation) {
    auto voice = engine->NewVoice(Pcm16({0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}));
    // Half the device rate: every second output frame is a midpoint.
    ASSERT_TRUE(voice->SetFrequency(22050));
    voice->Play(false);
    auto out = Render(6);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 1500, 2000, 2500}));

    // Twice the rate reads every second source frame, and the sound ends
    // after four output frames.
    voice->SetPosition(0);
    ASSERT_TRUE(voice->SetFrequency(88200));
    voice->Play(false);
    out = Render(6);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[2], 2000);
    EXPECT_EQ(out[4], 4000);
    EXPECT_EQ(out[6], 6000);
    EXPECT_EQ(out[8], 0);
    EXPECT_FALSE(voice->IsPlaying());

    EXPECT_FALSE(voice->SetFrequency(99));
    EXPECT_FALSE(voice->SetFrequency(100001));
    EXPECT_EQ(voice->Frequency(), 88200u);
}

TEST_F(OfflineAudio, LoopingWrapsAndEightBitStereoIsCentred) {
    auto d = std::make_shared<PcmData>();
    d->channels = 2;
    d->bits = 8;
    d->bytes = {0x80, 0xC0, 0x20, 0xDF};  // (0, 16384), (-24576, 24320)
    auto voice = engine->NewVoice(d);
    voice->Play(true);
    auto out = Render(3);
    EXPECT_EQ((std::vector<int16_t>(out.begin(), out.end())),
              (std::vector<int16_t>{0, 16384, -24576, 24320, 0, 16384}));
    EXPECT_TRUE(voice->IsPlaying());

    // Two voices add; the master volume scales the sum.
    auto a = engine->NewVoice(Pcm16({12000, 12000}, 1));
    auto b = engine->NewVoice(Pcm16({12000, 12000}, 1));
    voice->Stop();
    a->Play(true);
    b->Play(true);
    out = Render(1);
    EXPECT_EQ(out[0], 24000);
    Audio::SetMasterVolume(65535 / 4);
    out = Render(1);
    EXPECT_NEAR(out[0], 6000, 1);
}

// A sine of a frequency and amplitude, mono.
std::vector<int16_t> Sine(double hz, double amplitude, size_t frames) {
    std::vector<int16_t> s(frames);
    for (size_t i = 0; i < frames; ++i)
        s[i] = int16_t(std::lround(amplitude * std::sin(2 * 3.141592653589793 * hz * double(i) / 44100.0)));
    return s;
}

TEST_F(OfflineAudio, LoudSumsAreLimitedUnderFullScaleWithoutFlatteningTheWave) {
    // Two loud low notes together would pass full scale by 5 dB.
    const auto low = Sine(110, 30000, 44100);
    auto a = engine->NewVoice(Pcm16(low));
    auto b = engine->NewVoice(Pcm16(Sine(110, 25000, 44100)));
    a->Play(false);
    b->Play(false);
    const auto out = Render(22050);
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LE(peak, 27571);  // -1.5 dBFS and no more
    EXPECT_GT(peak, 27000);  // and still loud
    // Past the onset the wave keeps its shape: one gain for a whole cycle,
    // where clipping would flatten every crest.
    const size_t cycle = 401;  // a little over one period of 110 Hz
    for (size_t at = 2000; at + cycle < 22050; at += 4000) {
        double lo = 1e9, hi = 0;
        for (size_t i = at; i < at + cycle; ++i) {
            const double in = 55000.0 * std::sin(2 * 3.141592653589793 * 110 * double(i) / 44100.0);
            if (std::abs(in) < 20000) continue;
            const double ratio = out[2 * i] / in;
            lo = std::min(lo, ratio), hi = std::max(hi, ratio);
        }
        EXPECT_LT(hi - lo, 0.01) << "at frame " << at;
    }
    // After the loud part, a sound under the ceiling comes back unchanged.
    a->Stop();
    b->Stop();
    const auto plain = Sine(440, 10000, 88200);
    auto quiet = engine->NewVoice(Pcm16(plain));
    quiet->Play(false);
    Render(44100);
    const auto later = Render(100);
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(later[2 * i], plain[44100 + i]) << i;
}

TEST_F(OfflineAudio, LoopPointsRepeatTheLoopOnly) {
    auto voice = engine->NewVoice(Pcm16({1, 2, 3, 4}));
    ASSERT_TRUE(voice->SetLoop(2, 4));
    EXPECT_FALSE(voice->SetLoop(3, 3));
    EXPECT_FALSE(voice->SetLoop(0, 5));
    voice->Play(true);
    auto out = Render(7);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 4, 3, 4, 3}));
}

// The mixing formula written plainly, one output frame at a time: the
// engine's block mixer must give the same samples to the last bit.
struct PlainVoice {
    static float Gain(int32_t hundredthsDb) {
        return hundredthsDb <= -10000 ? 0.0f : float(std::pow(10.0, hundredthsDb / 2000.0));
    }

    std::shared_ptr<PcmData> data;
    uint64_t pos = 0;  // frames, 32.32 fixed point
    uint32_t frequency = 0;
    float gainL = 1.0f, gainR = 1.0f;
    bool looping = false, playing = true;
    uint32_t loopStart = 0, loopEnd = 0;

    void SetVolumeAndPan(int32_t volume, int32_t pan) {
        gainL = gainR = Gain(volume);
        if (pan < 0) gainR *= Gain(pan);
        if (pan > 0) gainL *= Gain(-pan);
    }
    float At(size_t frame, int side) const {
        const size_t i = frame * data->channels + (data->channels == 2 ? side : 0);
        if (data->bits == 8) return float((int(data->bytes[i]) - 128) * 256);
        int16_t s;
        std::memcpy(&s, &data->bytes[2 * i], 2);
        return float(s);
    }
    void Add(float& left, float& right) {
        if (!playing) return;
        const uint64_t count = looping && loopEnd ? loopEnd : data->FrameCount();
        const uint64_t start = looping ? loopStart : 0;
        if (pos >= count << 32) {
            if (!looping) {
                playing = false;
                pos = 0;
                return;
            }
            pos = (start << 32) + (pos - (count << 32)) % ((count - start) << 32);
        }
        const size_t index = size_t(pos >> 32);
        const size_t next = index + 1 < count ? index + 1 : looping ? size_t(start) : index;
        const float f = float(uint32_t(pos) >> 1) / 2147483648.0f;
        left += (At(index, 0) + (At(next, 0) - At(index, 0)) * f) * gainL;
        right += (At(index, 1) + (At(next, 1) - At(index, 1)) * f) * gainR;
        pos += (uint64_t(frequency) << 32) / 44100;
    }
};

TEST_F(OfflineAudio, BlockMixerGivesThePlainFormulaInEveryFormatAndPitch) {
    for (bool portable : {false, true}) {
        SCOPED_TRACE(portable ? "portable mixer" : "vector mixer");
        Audio::SetPortableMixer(portable);
        std::mt19937 random(20240611);
        auto pick = [&](uint32_t lo, uint32_t hi) { return lo + uint32_t(random() % (hi - lo + 1)); };
        auto pickFrequency = [&](const PcmData& d) {
            switch (pick(0, 2)) {
                case 0:
                    return d.rate;
                case 1:
                    return 44100u;
                default:
                    return pick(100, 100000);
            }
        };
        // Three sounds at a time (more would share a gain that falls as they pile up), five times.
        for (int set = 0; set < 5; ++set) {
            std::vector<std::shared_ptr<AudioVoice>> voices;
            std::vector<PlainVoice> plain;
            for (int v = 0; v < 3; ++v) {
                auto d = std::make_shared<PcmData>();
                d->channels = uint16_t(pick(1, 2));
                d->bits = pick(0, 1) ? 16 : 8;
                d->rate = pick(0, 2) ? 44100 : pick(100, 100000);
                d->bytes.resize(pick(1, 300) * d->BlockAlign());
                for (uint8_t& b : d->bytes) b = uint8_t(random());
                auto voice = engine->NewVoice(d);
                PlainVoice p;
                p.data = d;
                p.frequency = pickFrequency(*d);
                ASSERT_TRUE(voice->SetFrequency(p.frequency));
                const int32_t volume = pick(0, 5) ? -int32_t(pick(0, 3000)) : -10000;
                const int32_t pan = int32_t(pick(0, 20000)) - 10000;
                ASSERT_TRUE(voice->SetVolume(volume));
                ASSERT_TRUE(voice->SetPan(pan));
                p.SetVolumeAndPan(volume, pan);
                p.looping = pick(0, 3) != 0;
                const uint32_t frames = uint32_t(d->FrameCount());
                if (p.looping && frames > 1 && pick(0, 1)) {
                    p.loopStart = pick(0, frames - 2);
                    p.loopEnd = pick(p.loopStart + 1, frames);
                    ASSERT_TRUE(voice->SetLoop(p.loopStart, p.loopEnd));
                }
                const uint32_t frame = pick(0, frames - 1);
                voice->SetPosition(frame * d->BlockAlign());
                p.pos = uint64_t(frame) << 32;
                voice->Play(p.looping);
                voices.push_back(voice);
                plain.push_back(p);
            }
            // Three full-scale voices stay under the output limiter's ceiling,
            // where the output is the plain sum.
            Audio::SetMasterVolume(pick(1000, 10000));
            const float master = float(Audio::MasterVolume()) / 65535.0f;
            for (int block = 0; block < 12; ++block) {
                const size_t frames = pick(1, 1500);
                auto out = Render(frames);
                for (size_t i = 0; i < frames; ++i) {
                    float side[2] = {0.0f, 0.0f};
                    for (PlainVoice& p : plain) p.Add(side[0], side[1]);
                    for (int c = 0; c < 2; ++c) {
                        float x = std::clamp(side[c] * master, -32768.0f, 32767.0f);
                        const auto want = int16_t(int32_t(x + (x >= 0.0f ? 0.5f : -0.5f)));
                        ASSERT_EQ(out[2 * i + c], want)
                            << "block " << block << " frame " << i << " side " << c;
                    }
                }
                for (size_t v = 0; v < voices.size(); ++v)
                    EXPECT_EQ(voices[v]->IsPlaying(), plain[v].playing) << v;
                // A pitch change in mid-sound leaves a fraction that pitch 1 then keeps.
                const size_t v = pick(0, uint32_t(voices.size() - 1));
                plain[v].frequency = pickFrequency(*plain[v].data);
                ASSERT_TRUE(voices[v]->SetFrequency(plain[v].frequency));
            }
            for (auto& voice : voices) voice->Stop();
            Render(16);  // the stopped voices leave the mix
        }
    }
}

// Voices that pile up share a gain before the limiter: the n voices of one sound 1/sqrt(n) each,
// so they sum to sqrt(n) times one of them rather than n times (the same loudness as one, where
// they are unlike each other); beyond three sounds at once, the m sounds share sqrt(3/m). One voice
// of a sound, and up to three sounds, play as they are. A shared gain falls within a couple of
// milliseconds of a voice joining and comes back over tens of milliseconds as voices end.
TEST_F(OfflineAudio, VoicesThatPileUpShareAGainThatFallsAsTheyPileUp) {
    const struct {
        int sounds, voicesEach;
        double sum;  // of the voices' samples, in voices at full gain
    } cases[] = {
        {1, 1, 1.0},
        {1, 2, std::sqrt(2.0)},
        {1, 9, 3.0},
        {3, 1, 3.0},
        {2, 4, 4.0},
        {6, 1, 6 * std::sqrt(0.5)},
        {6, 4, 12 * std::sqrt(0.5)},
    };
    constexpr int16_t kLevel = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sounds << " sounds of " << c.voicesEach << " voices");
        std::vector<std::shared_ptr<AudioVoice>> voices;
        for (int s = 0; s < c.sounds; ++s) {
            const auto sound = Pcm16({kLevel, kLevel});
            for (int v = 0; v < c.voicesEach; ++v) voices.push_back(engine->NewVoice(sound));
        }
        for (auto& voice : voices) voice->Play(true);
        const auto out = Render(2048);
        const double settled = kLevel * c.sum;
        EXPECT_NEAR(out[2 * 2000], settled, 1.0);
        // 2 ms after the start, 98 % of the way down from the plain sum.
        EXPECT_NEAR(out[2 * 88], settled, 0.02 * (kLevel * c.sounds * c.voicesEach - settled) + 1.0);
        for (auto& voice : voices) voice->Stop();
        Render(16);  // the stopped voices leave the mix
    }
    // Nine voices of a sound, then one: its gain comes back from a third without a jump.
    const auto sound = Pcm16({kLevel, kLevel});
    std::vector<std::shared_ptr<AudioVoice>> voices;
    for (int v = 0; v < 9; ++v) voices.push_back(engine->NewVoice(sound));
    for (auto& voice : voices) voice->Play(true);
    EXPECT_NEAR(Render(2048)[2 * 2047], 3 * kLevel, 1.0);
    for (int v = 1; v < 9; ++v) voices[size_t(v)]->Stop();
    const auto out = Render(Audio::kRate / 2);
    EXPECT_NEAR(out[0], kLevel / 3.0, 2.0);
    EXPECT_LT(out[2 * 220], kLevel / 2) << "5 ms after the others ended";
    EXPECT_EQ(out[2 * (Audio::kRate / 2 - 1)], kLevel) << "half a second after";
}

// The sum of floats depends on its order: voices are added in the order they
// were made, whichever started first, so a mix is the same every time.
TEST_F(OfflineAudio, VoicesSumInTheOrderTheyWereMadeWhicheverStartsFirst) {
    std::mt19937 random(7);
    // Quiet enough that the limiter never acts.
    std::uniform_int_distribution<int> sample(-3500, 3500), volume(-1500, 0);
    std::vector<std::shared_ptr<AudioVoice>> voices;
    for (int v = 0; v < 8; ++v) {
        std::vector<int16_t> samples(2000);
        for (int16_t& x : samples) x = int16_t(sample(random));
        voices.push_back(engine->NewVoice(Pcm16(samples, 1, 44100 - 3000 * uint32_t(v))));
        ASSERT_TRUE(voices.back()->SetVolume(volume(random)));
    }
    std::vector<std::vector<int16_t>> mixes;
    for (bool reverse : {false, true}) {
        for (size_t i = 0; i < voices.size(); ++i) {
            voices[reverse ? voices.size() - 1 - i : i]->SetPosition(0);
            voices[reverse ? voices.size() - 1 - i : i]->Play(true);
        }
        mixes.push_back(Render(44100));
        for (auto& voice : voices) voice->Stop();
        Render(16);  // the stopped voices leave the mix
    }
    size_t differing = 0;
    for (size_t i = 0; i < mixes[0].size(); ++i) differing += mixes[0][i] != mixes[1][i];
    EXPECT_EQ(differing, 0u) << "samples of the second's mix that differ";
}

TEST_F(OfflineAudio, SoundBuffersRefuseWhatDirectSoundRefuses) {
    auto lib = std::unique_ptr<Library, void (*)(Library*)>(Library::Load("DSOUND.DLL"), &Library::Free);
    ASSERT_TRUE(lib);
    auto create = reinterpret_cast<DirectSoundCreateFn>(lib->Symbol("DirectSoundCreate"));
    ASSERT_TRUE(create);
    DirectSound* ds = nullptr;
    ASSERT_EQ(create(nullptr, &ds, nullptr), DS_OK);
    ASSERT_EQ(ds->SetCooperativeLevel(1, DSSCL_PRIORITY), DS_OK);
    struct Case {
        uint16_t channels, bits;
        uint32_t rate, bytes;
        bool ok;
    } cases[] = {
        {1, 16, 44100, 100, true}, {2, 8, 100, 2, true},  {1, 16, 44100, 0, false},  {3, 16, 44100, 6, false},
        {1, 24, 44100, 6, false},  {1, 16, 99, 2, false}, {1, 16, 100001, 2, false}, {0, 16, 44100, 2, false},
    };
    for (const Case& c : cases) {
        WaveFormat f;
        f.channels = c.channels;
        f.bitsPerSample = c.bits;
        f.samplesPerSec = c.rate;
        f.blockAlign = uint16_t(c.channels * c.bits / 8);
        SoundBufferDesc desc;
        desc.flags = DSBCAPS_STATIC | DSBCAPS_CTRLVOLUME;
        desc.bufferBytes = c.bytes;
        desc.format = &f;
        SoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&desc, &b, nullptr) == DS_OK, c.ok) << c.channels << "/" << c.bits;
        if (b) b->Release();
    }
    ds->Release();
}

TEST(Library, TablesByNameAndTestOverrides) {
    for (const char* name : {"dsound.dll", ".\\bass.dll", "FMOD.DLL"}) {
        Library* lib = Library::Load(name);
        ASSERT_TRUE(lib) << name;
        Library::Free(lib);
    }
    EXPECT_EQ(Library::Load("d3d9.dll"), nullptr);
    int marker = 0;
    Library::Register("bass.dll", {{"BASS_Init", &marker}});
    Library* lib = Library::Load("bass.dll");
    ASSERT_TRUE(lib);
    EXPECT_EQ(lib->Symbol("BASS_Init"), &marker);
    EXPECT_EQ(lib->Symbol("BASS_Free"), nullptr);
    Library::Free(lib);
    Library::Remove("bass.dll");
    EXPECT_EQ(Library::Load("bass.dll"), nullptr);
    Library::Restore("bass.dll");
    lib = Library::Load("bass.dll");
    ASSERT_TRUE(lib);
    EXPECT_NE(lib->Symbol("BASS_Free"), nullptr);
    Library::Free(lib);
}

TEST(Audio, NoEngineOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::SetOfflineMode(false);
    EXPECT_EQ(Audio::Acquire(), nullptr);
}

TEST(Audio, AFailedDeviceIsTriedAndReportedOnce) {
    // The sound manager and the music player both ask for the engine at start.
    std::string log;
    Log::SetSink([&](std::string_view text) { log += text; });
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Audio::SetOfflineMode(false);
    EXPECT_EQ(Audio::Acquire(), nullptr);
    EXPECT_EQ(Audio::Acquire(), nullptr);
    Log::SetSink(nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    size_t first = log.find("no sound device");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_EQ(log.find("no sound device", first + 1), std::string::npos) << log;
}

}  // namespace
