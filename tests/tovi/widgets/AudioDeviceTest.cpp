// The real output path: SDL's "disk" driver stands in for a sound card and
// writes what the device callback mixed to a file, in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "support/Eventually.h"
#include "support/TempDir.h"
#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/sdl/Library.h"
#include "tovi/widgets/BassMusicInterface.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/SoundInstance.h"

using namespace Tovi;
using ZuboTest::AudioScope;
namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 44100;

// Sets environment variables for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : mName(name) {
        if (const char* old = std::getenv(name)) mOld = old, mHad = true;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (mHad)
            setenv(mName, mOld.c_str(), 1);
        else
            unsetenv(mName);
    }

private:
    const char* mName;
    std::string mOld;
    bool mHad = false;
};

// A stretch of sound in the output, in frames.
struct Stretch {
    size_t start = 0, frames = 0;
};

// The sounding stretches of interleaved stereo output; a silence of `gap`
// frames or more separates two.
std::vector<Stretch> SoundingRuns(const std::vector<int16_t>& out, size_t gap) {
    std::vector<Stretch> runs;
    size_t frames = out.size() / 2, silent = gap;
    for (size_t i = 0; i < frames; ++i) {
        if (out[2 * i] == 0 && out[2 * i + 1] == 0) {
            ++silent;
            continue;
        }
        if (silent >= gap) runs.push_back({i, 0});
        runs.back().frames = i + 1 - runs.back().start;
        silent = 0;
    }
    return runs;
}

// The frequency of one channel over a run, from its upward zero crossings.
double Pitch(const std::vector<int16_t>& out, const Stretch& run, int channel) {
    int crossings = 0;
    for (size_t i = run.start + 1; i < run.start + run.frames; ++i)
        if (out[2 * (i - 1) + channel] < 0 && out[2 * i + channel] >= 0) ++crossings;
    return crossings * double(kRate) / double(run.frames);
}

// Waits until the callback has played a sound out.
void WaitWhile(const std::function<bool()>& playing) {
    ZuboTest::Eventually([&] { return !playing(); });
}

TEST(AudioDevice, EffectAndMusicReachTheDeviceAtTheirLengthAndPitch) {
    ZuboTest::ScopedRoots roots;
    ZuboTest::TempDir out;
    const fs::path written = out / "device.raw";
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", written.string());
    // A test before may have found no device (SDL's dummy driver), which is not tried again
    // until the mode is set anew.
    Platform::Audio::SetOfflineMode(false);
    ASSERT_FALSE(Platform::Audio::OfflineMode());
    Platform::Audio::SetMasterVolume(65535);

    // The effect: a tenth of a second of 1000 Hz recorded at 22050 Hz, which
    // the mixer brings to the device's 44100 Hz.
    std::vector<int16_t> beep(2205);
    for (size_t i = 0; i < beep.size(); ++i)
        beep[i] = int16_t(std::lrint(12000 * std::sin(2 * kPi * 1000 * i / 22050)));
    roots.user.Write("beep.wav", AudioScope::Wave(beep, 22050));
    // The music: a quarter second of 440 Hz in Ogg Vorbis.
    fs::create_directories(roots.content.Path() / "music");
    fs::copy_file(AudioScope::Fixture("tone.ogg"), roots.content.Path() / "music/tone.ogg");

    Platform::Library* dsound = Platform::Library::Load("dsound.dll");
    {
        DSoundManager sound(1, false, dsound);
        ASSERT_TRUE(sound.IsReady()) << "the disk driver gave no device";
        BassMusicInterface music(1);
        ASSERT_TRUE(sound.LoadSoundInto(0, "beep"));
        ASSERT_TRUE(music.LoadSong(0, "music\\tone.ogg"));
        music.SetMusicVolume(1.0);

        SoundInstance* effect = sound.NewInstance(0);
        ASSERT_NE(effect, nullptr);
        ASSERT_TRUE(effect->Play(false, false));
        WaitWhile([&] { return effect->IsPlaying(); });
        EXPECT_FALSE(effect->IsPlaying());
        effect->Dispose();
        std::this_thread::sleep_for(std::chrono::milliseconds(150));

        music.StartSong(0, 0, true);
        WaitWhile([&] { return music.IsSongPlaying(0); });
        EXPECT_FALSE(music.IsSongPlaying(0));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    Platform::Library::Free(dsound);
    ASSERT_EQ(Platform::Audio::Current(), nullptr);  // the device is closed and its file complete

    std::string bytes = ZuboTest::ReadBytes(written);
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    std::vector<Stretch> runs = SoundingRuns(samples, 2000);
    ASSERT_EQ(runs.size(), 2u) << bytes.size() << " bytes written";

    const struct {
        const char* what;
        size_t frames;
        double hz[2];
    } expected[] = {{"effect", 4410, {1000, 1000}}, {"music", 11025, {440, 440}}};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_NEAR(double(runs[i].frames), double(expected[i].frames), expected[i].frames * 0.02);
        for (int channel : {0, 1})
            EXPECT_NEAR(Pitch(samples, runs[i], channel), expected[i].hz[channel], 15.0);
    }
    int peak = 0;
    for (size_t f = runs[0].start; f < runs[0].start + runs[0].frames; ++f)
        peak = std::max(peak, std::abs(int(samples[2 * f])));
    EXPECT_GT(peak, 6000);  // played at full volume, panned to the middle
}

}  // namespace
