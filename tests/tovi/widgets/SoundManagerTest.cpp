/*
 * Drives the sound manager end to end and checks the result in two ways: by reading volume and
 * frequency back from an instance's buffer, and by rendering a few frames and inspecting the mixed
 * samples. The fixture loads two small sounds into slots 0 and 1, and tests then ask the manager
 * for instances, which occupy a limited set of channels. Time moves only when a test renders audio
 * or advances the scope's clock, so a sound finishes or a scan falls due at a chosen point. The
 * last test builds its own managers to cover the silent mode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "AudioTestSupport.h"
#include "tovi/platform/sdl/DirectSound.h"
#include "tovi/widgets/DSoundInstance.h"
#include "tovi/widgets/DSoundManager.h"

using namespace Tovi;
using ZuboTest::AudioScope;

namespace {

// Slot 0 holds four rising samples, so a position in the output identifies its source sample; slot
// 1 holds 1000 equal samples, long enough to stay busy during a short render.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scope.roots.user.Write("short.wav", AudioScope::Wave({1000, 2000, 3000, 4000}));
        scope.roots.user.Write("tone.wav", AudioScope::Wave(std::vector<int16_t>(1000, 8000)));
        manager = std::make_unique<DSoundManager>(scope.window, false, scope.dsound);
        ASSERT_TRUE(manager->IsReady());
        ASSERT_TRUE(manager->LoadSoundInto(0, "short"));
        ASSERT_TRUE(manager->LoadSoundInto(1, "tone"));
    }
    // The duplicate fault is static and outlives the fixture. Clearing it here keeps a test that
    // stops early on a failed assertion from breaking the next one.
    void TearDown() override { Platform::DirectSound::SetDuplicateFault(Platform::DS_OK); }

    // The cast is unchecked, so the instance must really be a DSoundInstance.
    uint32_t Frequency(SoundInstance* s) {
        uint32_t hz = 0;
        static_cast<DSoundInstance*>(s)->Buffer()->GetFrequency(&hz);
        return hz;
    }
    int32_t Volume(SoundInstance* s) {
        int32_t v = 0;
        static_cast<DSoundInstance*>(s)->Buffer()->GetVolume(&v);
        return v;
    }

    // Declared before the manager so that it is destroyed after it: the manager is built on this
    // scope's window and library.
    AudioScope scope;
    std::unique_ptr<DSoundManager> manager;
};

// The curve ends at -2000: 0.0431 still gives -2000, while 0.043 drops straight to the silence
// value -10000. Inputs outside 0 to 1 act like the nearer end, even 1e300.
TEST(SoundVolumeLaw, AttenuationInHundredthsOfDecibel) {
    struct Case {
        double v;
        int32_t a;
    } cases[] = {{1, 0},        {0.75, -258},    {0.5, -605},     {0.25, -1138},   {0.1, -1682},
                 {0.05, -1956}, {0.0431, -2000}, {0.0433, -1999}, {0.043, -10000}, {0, -10000},
                 {-5, -10000},  {1.5, 0},        {1e300, 0}};
    for (const Case& c : cases) EXPECT_EQ(DSoundInstance::Attenuation(c.v), c.a) << c.v;
}

TEST_F(SoundManagerTest, PlayedSoundIsMixedAtItsVolumeAndFinishes) {
    SoundInstance* s = manager->NewInstance(0);
    ASSERT_TRUE(s);
    s->SetVolume(0.5);
    EXPECT_EQ(Volume(s), -605);
    ASSERT_TRUE(s->Play(false, false));
    EXPECT_TRUE(s->IsPlaying());
    auto out = AudioScope::Render(5);
    // Hundredths of a decibel become a linear factor: 10^(-605/2000) is about 0.498, so sample
    // 1000 is mixed as 498. Output is interleaved in pairs, which puts the fourth sample at index
    // 6 and the first frame past the end at index 8.
    const double g = std::pow(10.0, -605 / 2000.0);
    EXPECT_EQ(out[0], int16_t(std::lrint(1000 * g)));
    EXPECT_EQ(out[6], int16_t(std::lrint(4000 * g)));
    EXPECT_EQ(out[8], 0);
    EXPECT_FALSE(s->IsPlaying());

    // The overall volume reaches instances already playing.
    manager->SetOverallVolume(0);
    // The instance's own 0.5 is kept apart from the overall volume: silent at 0, back to -605 at
    // 1.
    EXPECT_EQ(Volume(s), -10000);
    manager->SetOverallVolume(1);
    EXPECT_EQ(Volume(s), -605);
}

// Shifts are in semitones and don't add up: 12 doubles 44100 to 88200 however often it is set. 24
// would give 176400 and is capped at 100000; -200 stops at the floor of 100.
TEST_F(SoundManagerTest, PitchCountsFromTheSoundsOwnRate) {
    SoundInstance* s = manager->NewInstance(1);
    ASSERT_TRUE(s);
    s->ShiftPitch(24);
    EXPECT_EQ(Frequency(s), 100000u);
    s->ShiftPitch(12);
    EXPECT_EQ(Frequency(s), 88200u);
    s->ShiftPitch(12);
    EXPECT_EQ(Frequency(s), 88200u);
    s->ShiftPitch(-200);
    EXPECT_EQ(Frequency(s), 100u);
}

TEST_F(SoundManagerTest, ChannelsAreReusedOnlyWhenFree) {
    std::vector<SoundInstance*> held;
    for (int i = 0; i < DSoundManager::kChannels; ++i) {
        SoundInstance* s = manager->NewInstance(1);
        ASSERT_TRUE(s);
        s->Play(false, false);
        held.push_back(s);
    }
    EXPECT_EQ(manager->NewInstance(1), nullptr);
    held[7]->Dispose();
    // The one disposed channel is taken by this call. The new instance is never played, yet it
    // holds the channel, so the next request fails.
    EXPECT_NE(manager->NewInstance(1), nullptr);
    EXPECT_EQ(manager->NewInstance(1), nullptr);
    // Sounds that finished without auto-release keep their channels.
    AudioScope::Render(2000);
    scope.clock.Advance(2000);
    EXPECT_EQ(manager->NewInstance(1), nullptr);
}

TEST_F(SoundManagerTest, FinishedAutoReleaseInstancesAreReclaimedByTheScan) {
    for (int i = 0; i < DSoundManager::kChannels; ++i) {
        SoundInstance* s = manager->NewInstance(0);
        ASSERT_TRUE(s);
        s->Play(false, true);
    }
    EXPECT_EQ(manager->NewInstance(0), nullptr);  // all still playing
    // Ten frames outlast the four-sample sound, so every instance has finished. The clock isn't
    // advanced: reclaiming here doesn't wait for the timed scan.
    AudioScope::Render(10);
    EXPECT_NE(manager->NewInstance(0), nullptr);  // the first finished one is taken
}

TEST_F(SoundManagerTest, StopAllKeepsAutoRelease) {
    std::vector<SoundInstance*> kept;
    for (int i = 0; i < DSoundManager::kChannels; ++i) {
        SoundInstance* s = manager->NewInstance(1);
        ASSERT_TRUE(s);
        s->Play(true, i % 2 == 0);
        kept.push_back(s);
    }
    manager->StopAll();
    for (SoundInstance* s : kept) EXPECT_FALSE(s->IsPlaying());
    // The full scan (more than 1000 ms later) frees the 16 auto-release ones.
    scope.clock.Advance(1001);
    // Even-numbered instances were played with auto-release. New ones are never played and keep
    // their channels, which is what ends the loop.
    int made = 0;
    while (manager->NewInstance(1)) ++made;
    EXPECT_EQ(made, 16);
}

TEST_F(SoundManagerTest, FailedDuplicationGivesNoInstance) {
    Platform::DirectSound::SetDuplicateFault(Platform::DSERR_OUTOFMEMORY);
    EXPECT_EQ(manager->NewInstance(1), nullptr);
    Platform::DirectSound::SetDuplicateFault(Platform::DS_OK);
    EXPECT_NE(manager->NewInstance(1), nullptr);
}

// Valid ids run from 0 to 255. Explicit loads use the id given, while loading by file name hands
// out slots from 255 downwards.
TEST_F(SoundManagerTest, IdsAndSlots) {
    for (int id : {-1, 256, 1000}) {
        EXPECT_FALSE(manager->LoadSoundInto(id, "tone"));
        EXPECT_EQ(manager->NewInstance(id), nullptr);
        EXPECT_FALSE(manager->SetSoundBaseVolume(id, 1));
        EXPECT_FALSE(manager->SetSoundBasePan(id, 0));
        manager->FreeSound(id);
    }
    EXPECT_EQ(manager->NewInstance(5), nullptr);  // an empty slot
    EXPECT_EQ(manager->UnusedSoundId(), 2);
    EXPECT_EQ(manager->LoadedSoundCount(), 2);

    scope.roots.user.Write("beep.wav", AudioScope::Wave({1, 2}));
    EXPECT_EQ(manager->LoadSoundFile("beep"), 255);
    EXPECT_EQ(manager->LoadSoundFile("beep"), 255);
    // Names are compared with case, so this spelling takes a second slot, 254. With the two
    // fixture sounds that makes four; the missing file adds none.
    EXPECT_EQ(manager->LoadSoundFile("BEEP"), 254);
    EXPECT_EQ(manager->LoadSoundFile("missing"), -1);
    EXPECT_EQ(manager->LoadedSoundCount(), 4);
    // After the sounds are freed the names stay, but a name only counts
    // while its slot holds the sound.
    manager->FreeAllSounds();
    EXPECT_EQ(manager->LoadedSoundCount(), 0);
    EXPECT_EQ(manager->LoadSoundFile("beep"), 255);
    // Getting 255 again could come from the remembered name alone; the buffer shows that the sound
    // was really reloaded.
    EXPECT_NE(manager->SlotBuffer(255), nullptr);
}

TEST_F(SoundManagerTest, BasePanAndVolumeReachNewInstances) {
    ASSERT_TRUE(manager->SetSoundBaseVolume(1, 0.5));
    ASSERT_TRUE(manager->SetSoundBasePan(1, -10000));
    SoundInstance* s = manager->NewInstance(1);
    ASSERT_TRUE(s);
    EXPECT_EQ(Volume(s), -605);
    s->Play(false, false);
    // One frame is enough: index 0 is left and index 1 right, and a pan of -10000 leaves the right
    // side at zero.
    auto out = AudioScope::Render(1);
    EXPECT_GT(out[0], 0);
    EXPECT_EQ(out[1], 0);
}

// Values outside 0 to 1 are clamped, so 7 reads back as 1 and -1 as 0.
TEST_F(SoundManagerTest, WaveOutVolumeIsTheMasterGain) {
    manager->SetWaveOutVolume(0.5);
    EXPECT_NEAR(manager->WaveOutVolume(), 0.5, 1e-4);
    manager->SetWaveOutVolume(7);
    EXPECT_DOUBLE_EQ(manager->WaveOutVolume(), 1.0);
    manager->SetWaveOutVolume(-1);
    EXPECT_DOUBLE_EQ(manager->WaveOutVolume(), 0.0);
    manager->SetWaveOutVolume(1);
}

TEST(SilentSoundManager, WithoutWindowOrDevice) {
    // Must be set before a manager tries to open the audio device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ZuboTest::ScopedRoots roots;
    Platform::Library* dsound = Platform::Library::Load("dsound.dll");
    // No window, and SDL's dummy driver (no device): both run silent.
    for (uint32_t w : {0u, 1u}) {
        DSoundManager manager(w, false, dsound);
        EXPECT_FALSE(manager.IsReady());
        EXPECT_TRUE(manager.LoadSoundInto(3, "sounds\\anything"));
        EXPECT_FALSE(manager.LoadSoundInto(256, "sounds\\anything"));
        // Slot 200 was never loaded, but a silent manager still hands out an instance, so callers
        // needn't handle null. Playing it just reports false. Range checks on loading remain in
        // force.
        SoundInstance* s = manager.NewInstance(200);
        ASSERT_TRUE(s);
        EXPECT_FALSE(s->Play(false, true));
        EXPECT_FALSE(s->IsPlaying());
        s->ShiftPitch(3);
        s->SetPan(100);
    }
    // Silent loads must leave no files behind in the user folder.
    EXPECT_TRUE(std::filesystem::is_empty(roots.user.Path()));
    Platform::Library::Free(dsound);
}

}  // namespace
