/*
 * Plays sounds built from literal samples through voices, without a sound device, and compares the
 * interleaved stereo output of the mixer with values worked out by hand. The fixture switches
 * audio to offline mode before it acquires the engine, and lets go of the engine before it
 * switches back. Other tests reach DirectSound through a table of named symbols, check how such
 * tables are found and replaced, and check that no engine comes up on SDL's dummy driver.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tovi/platform/Audio.h"
#include "tovi/platform/DirectSound.h"
#include "tovi/platform/Library.h"

using namespace Tovi::Platform;

namespace {

class OfflineAudio : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetOfflineMode(true);
        engine = Audio::Acquire();
        ASSERT_TRUE(engine && engine->IsOffline());
        // One test lowers the master volume to a quarter and leaves it there, so full volume is
        // set again before each test.
        Audio::SetMasterVolume(65535);
    }
    void TearDown() override {
        // The fixture gives up its engine while offline mode is still on; voices are locals of the
        // test bodies and are gone by now.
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
        // The count covers the samples of all channels, two bytes each, so a stereo frame takes
        // four bytes.
        d->bytes.resize(samples.size() * 2);
        std::memcpy(d->bytes.data(), samples.data(), d->bytes.size());
        return d;
    }
    std::vector<int16_t> Render(size_t frames) {
        // Output is always stereo, left first: frame i is at out[2 * i] and out[2 * i + 1].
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
    // Attenuations of volume and pan add up on a side: in the last case the left gets -600 - 10000
    // = -10600, and 10000 * 10^(-5.3) is about 0.05, which rounds to 0. The right keeps -600
    // alone, 5012.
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
    // These are the settings of the last case in the table, so a case added after it changes both
    // expectations.
    EXPECT_EQ(voice->Volume(), -600);
    EXPECT_EQ(voice->Pan(), 10000);
}

TEST_F(OfflineAudio, FrequencyResamplesWithLinearInterpolation) {
    auto voice = engine->NewVoice(Pcm16({0, 1000, 2000, 3000, 4000, 5000, 6000, 7000}));
    // Half the device rate: every second output frame is a midpoint.
    ASSERT_TRUE(voice->SetFrequency(22050));
    // Each output frame advances 22050 / 44100 = 0.5 source frames, so six frames read positions 0
    // to 2.5; position 0.5 lies between 0 and 1000 and gives 500.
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
    // The step is now 2, so the fifth output frame would read position 8, past the last of the
    // eight source frames. The rest of the buffer is silence and the voice stops by itself.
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
    d->bytes = {0x80, 0xC0, 0x00, 0xFF};  // (0, 16384), (-32768, 32512)
    auto voice = engine->NewVoice(d);
    // Eight-bit samples are unsigned around 0x80: 0xC0 gives (192 - 128) * 256 = 16384. The sound
    // has two frames, so the third one rendered is the first again.
    voice->Play(true);
    auto out = Render(3);
    EXPECT_EQ((std::vector<int16_t>(out.begin(), out.end())),
              (std::vector<int16_t>{0, 16384, -32768, 32512, 0, 16384}));
    EXPECT_TRUE(voice->IsPlaying());

    // Two voices add, and the sum is clamped to 16 bits.
    auto loud = engine->NewVoice(Pcm16({30000, 30000}, 1));
    auto loud2 = engine->NewVoice(Pcm16({30000, 30000}, 1));
    // Stopped so that its samples don't enter the sum of the two loud voices.
    voice->Stop();
    loud->Play(true);
    loud2->Play(true);
    out = Render(1);
    EXPECT_EQ(out[0], 32767);
    Audio::SetMasterVolume(65535 / 4);
    out = Render(1);
    // The master volume applies before the clamp: 60000 * 16383 / 65535 is about 15000, whereas
    // scaling the clamped 32767 would give about 8191.
    EXPECT_NEAR(out[0], 15000, 1);
}

TEST_F(OfflineAudio, LoopPointsRepeatTheLoopOnly) {
    auto voice = engine->NewVoice(Pcm16({1, 2, 3, 4}));
    // The end is exclusive: 2 to 4 repeats the samples 3 and 4. An empty loop or an end past the
    // four frames is refused, and the loop set here stays in force.
    ASSERT_TRUE(voice->SetLoop(2, 4));
    EXPECT_FALSE(voice->SetLoop(3, 3));
    EXPECT_FALSE(voice->SetLoop(0, 5));
    voice->Play(true);
    auto out = Render(7);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{1, 2, 3, 4, 3, 4, 3}));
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
        {1, 16, 44100, 100, true}, {2, 8, 100, 2, true},     {1, 16, 44100, 0, false},
        {3, 16, 44100, 6, false},  {1, 24, 44100, 6, false}, {1, 16, 99, 2, false},
        {1, 16, 100001, 2, false}, {0, 16, 44100, 2, false},
    };
    // The refused formats with one or more channels and a non-zero size hold whole frames, such as
    // 6 bytes for 3 channels of 16 bits, so the size isn't what rules them out.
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
    // A registered table replaces the built-in one entirely, so BASS_Free is no longer found.
    // Remove hides the name altogether, and Restore brings the built-in table back for whatever
    // runs later in this process.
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
    // The driver must be chosen before Acquire, and offline mode must be off, since offline an
    // engine is available without a device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Audio::SetOfflineMode(false);
    EXPECT_EQ(Audio::Acquire(), nullptr);
}

} // namespace
