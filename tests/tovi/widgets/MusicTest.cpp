#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "AudioTestSupport.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/sdl/BassApi.h"
#include "tovi/platform/sdl/MusicPlayer.h"
#include "tovi/widgets/BASS_INSTANCE.h"
#include "tovi/widgets/BassMusicInterface.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/FMOD_INSTANCE.h"
#include "tovi/widgets/FModMusicInterface.h"

using namespace Tovi;
using ZuboTest::AudioScope;
using ZuboTest::FatalRaised;
namespace fs = std::filesystem;

namespace {

// ---- a recording bass.dll ----

std::vector<std::string> gCalls;
std::map<uint32_t, uint32_t> gActive;
uint32_t gNextHandle = 100;

void Log(const std::string& s) {
    gCalls.push_back(s);
}
int32_t FakeInit(int32_t d, uint32_t f, uint32_t fl, uint32_t, const void*) {
    Log(FormatString("Init(%d,%u,%u)", d, f, fl));
    return 1;
}
int32_t FakeInitOld(int32_t d, uint32_t f, uint32_t fl, uint32_t) {
    Log(FormatString("InitOld(%d,%u,%u)", d, f, fl));
    return 1;
}
int32_t FakeFree() {
    return Log("Free"), 1;
}
int32_t FakeStop() {
    return Log("Stop"), 1;
}
int32_t FakeStart() {
    return Log("Start"), 1;
}
int32_t FakeGlobalVolumes(int32_t a, int32_t b, int32_t c) {
    Log(FormatString("SetGlobalVolumes(%d,%d,%d)", a, b, c));
    return 1;
}
uint32_t FakeSetConfig(uint32_t o, uint32_t v) {
    Log(FormatString("SetConfig(%u,%u)", o, v));
    return v;
}
int32_t FakeChannelStop(uint32_t h) {
    return Log(FormatString("ChannelStop(%u)", h)), 1;
}
int32_t FakeChannelPause(uint32_t h) {
    return Log(FormatString("ChannelPause(%u)", h)), 1;
}
int32_t FakeChannelPlay(uint32_t h, int32_t r) {
    return Log(FormatString("ChannelPlay(%u,%d)", h, r)), 1;
}
int32_t FakeSetAttributes(uint32_t h, int32_t f, int32_t v, int32_t p) {
    return Log(FormatString("SetAttributes(%u,%d,%d,%d)", h, f, v, p)), 1;
}
int32_t FakeSetPosition(uint32_t h, uint64_t p) {
    return Log(FormatString("SetPosition(%u,%llx)", h, static_cast<unsigned long long>(p))), 1;
}
uint32_t FakeIsActive(uint32_t h) {
    return gActive[h];
}
uint32_t FakeSetFlags(uint32_t h, uint32_t f) {
    return Log(FormatString("SetFlags(%u,%x)", h, f)), f;
}
int32_t FakeSlide(uint32_t, int32_t, int32_t, int32_t, uint32_t) {
    return 0;
}
uint32_t FakeIsSliding(uint32_t) {
    return 0;
}
uint32_t FakeMusicLoad(int32_t, const void* file, uint32_t, uint32_t, uint32_t flags, uint32_t) {
    Log(FormatString("MusicLoad(%s,%x)", static_cast<const char*>(file), flags));
    return ++gNextHandle;
}
uint32_t FakeMusicLoadOld(int32_t, const void* file, uint32_t, uint32_t, uint32_t flags) {
    Log(FormatString("MusicLoadOld(%s,%x)", static_cast<const char*>(file), flags));
    return ++gNextHandle;
}
void FakeMusicFree(uint32_t h) {
    Log(FormatString("MusicFree(%u)", h));
}
uint32_t FakeGetAttribute(uint32_t, uint32_t) {
    return 0;
}
void FakeSetAttribute(uint32_t h, uint32_t a, uint32_t v) {
    Log(FormatString("MusicSetAttribute(%u,%u,%u)", h, a, v));
}
uint32_t FakeStreamCreate(int32_t, const void* file, uint32_t, uint32_t, uint32_t) {
    Log(FormatString("StreamCreateFile(%s)", static_cast<const char*>(file)));
    return ++gNextHandle;
}
void FakeStreamFree(uint32_t h) {
    Log(FormatString("StreamFree(%u)", h));
}
uint32_t FakeOrders(uint32_t) {
    return 0;
}

template <typename Fn>
void* E(Fn fn) {
    return reinterpret_cast<void*>(fn);
}

Platform::Library::Table FakeBass(bool newer = true) {
    Platform::Library::Table t = {
        {"BASS_Init", newer ? E(&FakeInit) : E(&FakeInitOld)},
        {"BASS_Free", E(&FakeFree)},
        {"BASS_Stop", E(&FakeStop)},
        {"BASS_Start", E(&FakeStart)},
        {"BASS_SetGlobalVolumes", E(&FakeGlobalVolumes)},
        {"BASS_ChannelStop", E(&FakeChannelStop)},
        {"BASS_ChannelPlay", E(&FakeChannelPlay)},
        {"BASS_ChannelPause", E(&FakeChannelPause)},
        {"BASS_ChannelSetAttributes", E(&FakeSetAttributes)},
        {"BASS_ChannelSetPosition", E(&FakeSetPosition)},
        {"BASS_ChannelIsActive", E(&FakeIsActive)},
        {"BASS_ChannelSetFlags", E(&FakeSetFlags)},
        {"BASS_ChannelSlideAttributes", E(&FakeSlide)},
        {"BASS_ChannelIsSliding", E(&FakeIsSliding)},
        {"BASS_MusicLoad", newer ? E(&FakeMusicLoad) : E(&FakeMusicLoadOld)},
        {"BASS_MusicFree", E(&FakeMusicFree)},
        {"BASS_MusicGetAttribute", E(&FakeGetAttribute)},
        {"BASS_MusicSetAttribute", E(&FakeSetAttribute)},
        {"BASS_StreamCreateFile", E(&FakeStreamCreate)},
        {"BASS_StreamFree", E(&FakeStreamFree)},
        {"BASS_MusicGetOrders", E(&FakeOrders)},
        {"BASS_MusicGetOrderPosition", E(&FakeOrders)},
    };
    if (newer) t["BASS_SetConfig"] = E(&FakeSetConfig);
    return t;
}

class BassRecording : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        gActive.clear();
        Platform::Library::Register("bass.dll", FakeBass());
        music = std::make_unique<BassMusicInterface>(scope.window);
    }
    void TearDown() override {
        music.reset();
        Platform::Library::Restore("bass.dll");
    }
    std::vector<std::string> Take() { return std::exchange(gCalls, {}); }

    AudioScope scope;
    std::unique_ptr<BassMusicInterface> music;
};

TEST_F(BassRecording, StartUpAndLoadDispatch) {
    EXPECT_EQ(Take(), (std::vector<std::string>{"Init(1,44100,0)", "SetConfig(0,2000)", "Start"}));
    ASSERT_TRUE(music->LoadSong(1, "music\\1.MP3"));
    ASSERT_TRUE(music->LoadSong(2, "music\\tune.it"));
    ASSERT_TRUE(music->LoadSong(3, "music\\noextension"));
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"StreamCreateFile(music\\1.MP3)", "MusicLoad(music\\tune.it,204)",
                                        "MusicLoad(music\\noextension,204)"}));
    // A taken id keeps its track; the new handle is freed.
    const uint32_t first = music->Track(1)->stream;
    EXPECT_FALSE(music->LoadSong(1, "music\\other.ogg"));
    EXPECT_EQ(music->Track(1)->stream, first);
    EXPECT_EQ(Take().back(), FormatString("StreamFree(%u)", gNextHandle));
}

TEST_F(BassRecording, StartSongCalls) {
    ASSERT_TRUE(music->LoadSong(1, "a.ogg"));
    ASSERT_TRUE(music->LoadSong(2, "b.mod"));
    const uint32_t s = music->Track(1)->stream, m = music->Track(2)->module;
    Take();
    music->StartSong(2, 3, false);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{
                  FormatString("SetAttributes(%u,-1,100,-101)", m), FormatString("ChannelStop(%u)", m),
                  FormatString("ChannelStop(%u)", m), FormatString("SetPosition(%u,ffffffff80000003)", m),
                  FormatString("SetFlags(%u,204)", m), FormatString("ChannelPlay(%u,0)", m)}));
    music->SetSongVolumeCap(1, 0.5);
    Take();
    music->StartSong(1, 0, true);
    EXPECT_EQ(Take(), (std::vector<std::string>{
                          FormatString("SetAttributes(%u,-1,50,-101)", s), FormatString("ChannelStop(%u)", s),
                          FormatString("SetFlags(%u,0)", s), FormatString("ChannelPlay(%u,1)", s)}));
    music->StartSong(1, 4410, false);
    EXPECT_EQ(Take().back(), FormatString("SetPosition(%u,113a)", s));
}

TEST_F(BassRecording, FadesStepOncePerUpdate) {
    ASSERT_TRUE(music->LoadSong(1, "a.ogg"));
    music->FadeSongIn(1, 0, 0.01, false);
    int updates = 0;
    while (music->Track(1)->fadeSpeed != 0 && updates < 1000) {
        music->Update();
        ++updates;
    }
    EXPECT_EQ(updates, 100);
    EXPECT_DOUBLE_EQ(music->Track(1)->volume, 1.0);
    Take();
    music->Update();
    EXPECT_TRUE(Take().empty());

    music->FadeSongOut(1, true, 0.02);
    int stoppedAt = 0;
    for (int i = 1; i <= 60 && !stoppedAt; ++i) {
        music->Update();
        for (const std::string& c : Take())
            if (c.rfind("ChannelStop", 0) == 0) stoppedAt = i;
    }
    EXPECT_TRUE(stoppedAt == 50 || stoppedAt == 51) << stoppedAt;
    EXPECT_EQ(music->Track(1)->volume, 0.0);

    // A silent track starts no fade-out, but takes the stop flag.
    music->FadeSongOut(1, false, 0.5);
    EXPECT_EQ(music->Track(1)->fadeSpeed, 0.0);
    EXPECT_FALSE(music->Track(1)->stopWhenSilent);
}

TEST_F(BassRecording, VolumeCapPauseAndMusicVolume) {
    ASSERT_TRUE(music->LoadSong(1, "a.ogg"));
    ASSERT_TRUE(music->LoadSong(2, "b.ogg"));
    ASSERT_TRUE(music->LoadSong(3, "c.ogg"));
    struct Case {
        double volume, cap, after;
    } cases[] = {{1.0, 0.5, 0.5}, {0.2, 0.5, 0.2}, {0.7, 1.0, 0.7}};
    for (const Case& c : cases) {
        music->SetSongVolume(1, c.volume);
        music->SetSongVolumeCap(1, c.cap);
        EXPECT_DOUBLE_EQ(music->Track(1)->volume, c.after);
        EXPECT_DOUBLE_EQ(music->Track(1)->maxVolume, c.cap);
    }
    const uint32_t a = music->Track(1)->stream, b = music->Track(2)->stream, c = music->Track(3)->stream;
    gActive[a] = 1;
    gActive[b] = 0;
    gActive[c] = 3;
    Take();
    music->PauseAllSongs();
    EXPECT_EQ(Take(), (std::vector<std::string>{FormatString("ChannelPause(%u)", a)}));
    music->ResumeAllSongs();
    EXPECT_EQ(Take(), (std::vector<std::string>{FormatString("ChannelPlay(%u,0)", c)}));
    EXPECT_TRUE(music->IsSongPlaying(1));
    EXPECT_FALSE(music->IsSongPlaying(3));
    EXPECT_FALSE(music->IsSongPlaying(99));
    music->SetMusicVolume(0.75);
    EXPECT_EQ(Take(), (std::vector<std::string>{"SetConfig(6,75)", "SetConfig(5,75)"}));
}

TEST(BassBinding, OlderFormsAndFailures) {
    AudioScope scope;
    gCalls.clear();
    Platform::Library::Register("bass.dll", FakeBass(false));
    {
        BassMusicInterface music(scope.window);
        EXPECT_EQ(gCalls.front(), "InitOld(-1,44100,0)");
        ASSERT_TRUE(music.LoadSong(1, "x.xm"));
        EXPECT_EQ(gCalls.back(), "MusicLoadOld(x.xm,4)");
        music.SetMusicVolume(0.5);
        EXPECT_EQ(gCalls.back(), "SetGlobalVolumes(20,20,20)");
    }
    struct Case {
        const char* drop;
        const char* text;
    } cases[] = {
        {"BASS_ChannelPlay", "BASS_ChannelPlay function not found in bass.dll"},
        {"BASS_Init", "BASS_Init function not found in bass.dll"},
        {"BASS_SetGlobalVolumes", "Neither BASS_SetGlobalVolumes or BASS_SetVolume found in bass.dll"},
    };
    for (const Case& c : cases) {
        auto table = FakeBass();
        table.erase(c.drop);
        Platform::Library::Register("bass.dll", table);
        try {
            AcquireBass();
            ADD_FAILURE() << c.drop;
            ReleaseBass();
        } catch (const FatalRaised& e) {
            EXPECT_EQ(e.caption, "Error");
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_NE(e.code, 0);
        }
        EXPECT_EQ(BASS_INSTANCE::Get(), nullptr);
    }
    Platform::Library::Remove("bass.dll");
    EXPECT_THROW(
        try { AcquireBass(); } catch (const FatalRaised& e) {
            EXPECT_STREQ(e.what(), "Can't find bass.dll.");
            throw;
        },
        FatalRaised);
    Platform::Library::Restore("bass.dll");
}

TEST(FmodBinding, MissingLibraryOrName) {
    AudioScope scope;
    auto table = Platform::FmodLibraryTable();
    table.erase("_FSOUND_Sample_Lock@28");
    Platform::Library::Register("fmod.dll", table);
    try {
        AcquireFmod();
        ADD_FAILURE();
    } catch (const FatalRaised& e) {
        EXPECT_STREQ(e.what(), "\"_FSOUND_Sample_Lock@28\" function not found in fmod.dll");
    }
    Platform::Library::Remove("fmod.dll");
    try {
        AcquireFmod();
        ADD_FAILURE();
    } catch (const FatalRaised& e) {
        EXPECT_STREQ(e.what(), "Can't find fmod.dll.");
    }
    Platform::Library::Restore("fmod.dll");
    EXPECT_EQ(FMOD_INSTANCE::Get(), nullptr);
}

TEST(MusicInterface, SilentVariant) {
    MusicInterface music;
    EXPECT_FALSE(music.LoadSong(0, "music\\odetojoy.ogg"));
    music.StartSong(0, 0, false);
    music.Update();
    EXPECT_FALSE(music.IsSongPlaying(0));
}

// ---- the built-in libraries on the offline engine ----

// A four-channel module with one square-wave sample played at row 0.
std::string TinyModule() {
    std::string m(1084, '\0');
    std::memcpy(&m[0], "test tune", 9);
    const size_t s = 20;  // sample 1
    m[s + 22] = 0;
    m[s + 23] = 100;  // length in words
    m[s + 25] = 64;   // volume
    m[s + 27] = 0;
    m[s + 29] = 100;  // repeat length: the whole sample loops
    m[950] = 1;       // song length
    m[951] = 0;
    m[952] = 0;  // order 0 plays pattern 0
    std::memcpy(&m[1080], "M.K.", 4);
    std::string pattern(1024, '\0');
    pattern[0] = 0x00;
    pattern[1] = char(0xD6);  // period 214
    pattern[2] = 0x10;        // sample 1
    m += pattern;
    for (int i = 0; i < 200; ++i) m.push_back(char((i / 10) % 2 ? 100 : -100));
    return m;
}

class BuiltInMusic : public ::testing::Test {
protected:
    static bool Audible(const std::vector<int16_t>& out) {
        for (int16_t v : out)
            if (v != 0) return true;
        return false;
    }
    AudioScope scope;
};

TEST_F(BuiltInMusic, BassStreamsAndModulesPlayLoopAndStop) {
    fs::create_directories(scope.roots.content.Path() / "music");
    fs::copy_file(AudioScope::Fixture("tone.ogg"), scope.roots.content.Path() / "music/a.ogg");
    fs::copy_file(AudioScope::Fixture("tone.mp3"), scope.roots.content.Path() / "music/b.mp3");
    fs::copy_file(AudioScope::Fixture("tone22.ogg"), scope.roots.content.Path() / "music/d.ogg");
    scope.roots.content.Write("music/c.wav", AudioScope::Wave(std::vector<int16_t>(4410, 5000)));
    scope.roots.content.Write("music/e.mod", TinyModule());

    BassMusicInterface music(scope.window);
    const char* names[] = {"music\\a.ogg", "music\\b.mp3", "music\\c.wav", "music\\d.ogg", "music\\e.mod"};
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(music.LoadSong(i, names[i])) << names[i];
    EXPECT_FALSE(music.LoadSong(9, "music\\missing.ogg"));
    EXPECT_FALSE(music.LoadSong(9, "music\\c.mod"));
    music.SetMusicVolume(1.0);

    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(names[i]);
        music.HaltAllSongs();
        AudioScope::Render(Platform::MusicPlayer::kStopFadeFrames);  // the last one fades out
        music.StartSong(i, 0, true);
        EXPECT_TRUE(music.IsSongPlaying(i));
        EXPECT_TRUE(Audible(AudioScope::Render(2048)));
        music.PauseSong(i);
        EXPECT_EQ(BASS_INSTANCE::Get()->BASS_ChannelIsActive(music.Track(i)->Channel()), 3u);
        AudioScope::Render(Platform::MusicPlayer::kPauseFadeFrames);  // what was sounding fades out
        EXPECT_FALSE(Audible(AudioScope::Render(512)));
        music.ResumeSong(i);
        EXPECT_TRUE(music.IsSongPlaying(i));
        if (i == 4) continue;  // the module loops by its own
        // Without the loop flag the stream ends by itself (all are under a second).
        AudioScope::Render(44100 * 2);
        EXPECT_FALSE(music.IsSongPlaying(i));
        // With it, the stream goes on.
        music.StartSong(i, 0, false);
        AudioScope::Render(44100 * 2);
        EXPECT_TRUE(music.IsSongPlaying(i));
    }
    // Pausing all leaves stopped tracks stopped.
    music.HaltAllSongs();
    music.StartSong(2, 0, false);
    music.PauseAllSongs();
    EXPECT_EQ(BASS_INSTANCE::Get()->BASS_ChannelIsActive(music.Track(2)->Channel()), 3u);
    music.ResumeAllSongs();
    EXPECT_TRUE(music.IsSongPlaying(2));
    EXPECT_FALSE(music.IsSongPlaying(0));

    // The music volume reaches the output; 0 silences the streams.
    music.SetMusicVolume(0);
    AudioScope::Render(4096);
    EXPECT_FALSE(Audible(AudioScope::Render(1024)));
}

// A stereo song at the output's rate is decoded straight into the music's ring: every frame comes
// out as it went in, at its own place, however often the ring wraps, with each side its own.
TEST_F(BuiltInMusic, StereoAtTheOutputRateComesOutFrameForFrame) {
    constexpr size_t kFrames = 30000;
    std::vector<int16_t> song(kFrames * 2);
    for (size_t i = 0; i < kFrames; ++i) {
        song[2 * i] = int16_t(int(i * 37 % 20000) - 10000);
        song[2 * i + 1] = int16_t(int(i * 53 % 16000) - 8000);
    }
    scope.roots.content.Write("music/s.wav", AudioScope::Wave(song, 44100, 2));
    BassMusicInterface music(scope.window);
    ASSERT_TRUE(music.LoadSong(0, "music\\s.wav"));
    music.SetMusicVolume(1.0);
    music.StartSong(0, 0, false);
    // Rendered in blocks of an odd size, so that the takes fall anywhere in the ring.
    std::vector<int16_t> out;
    while (out.size() < song.size()) {
        const std::vector<int16_t> block = AudioScope::Render(1237);
        out.insert(out.end(), block.begin(), block.end());
    }
    // Past the fade-in, the output is the song at one gain: the ratio found on a loud frame holds
    // for every other frame of each side to within the rounding.
    const size_t from = Platform::MusicPlayer::kFadeInFrames + 2;
    size_t loud = from;
    while (std::abs(song[2 * loud]) < 8000) ++loud;
    const double gain = double(out[2 * loud]) / song[2 * loud];
    ASSERT_GT(gain, 0.05);
    int worst = 0;
    size_t worstAt = 0;
    for (size_t i = 2 * from; i < song.size(); ++i) {
        const int off = std::abs(int(std::lround(song[i] * gain)) - out[i]);
        if (off > worst) worst = off, worstAt = i;
    }
    EXPECT_LE(worst, 2) << "sample " << worstAt << " (frame " << worstAt / 2 << ", " << (worstAt % 2 ? "right" : "left")
                        << ") at gain " << gain;
}

// A sound effect's note: a sine at a pitch, amplitude 1000, rising over 2 ms and dying away over
// 120 ms.
std::shared_ptr<Platform::PcmData> Ping(double hz) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<int16_t> samples(5292);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / 44100.0;
        const double envelope = std::min(1.0, t / 0.002) * (1.0 - double(i) / double(samples.size()));
        samples[i] = int16_t(std::lrint(1000.0 * envelope * std::sin(2 * kPi * hz * t)));
    }
    auto data = std::make_shared<Platform::PcmData>();
    data->bytes.resize(samples.size() * 2);
    std::memcpy(data->bytes.data(), samples.data(), data->bytes.size());
    return data;
}

// The gains the effects share as they pile up are theirs alone: under any burst (any number of
// sounds at once, any number of voices of one sound, lined up or not, starting together or one
// after another) the song sounds as it does on its own. Heard as the sound device takes it, in
// blocks of 1024 frames, the mix less the burst alone is the song alone, to the rounding.
TEST_F(BuiltInMusic, ASongKeepsItsLevelUnderAnyBurstOfEffects) {
    constexpr double kPi = 3.14159265358979323846;
    std::vector<int16_t> tune(44100 * 2);
    for (size_t i = 0; i < tune.size(); ++i)
        tune[i] = int16_t(std::lrint(6000.0 * std::sin(2 * kPi * 220.0 * double(i) / 44100.0)));
    scope.roots.content.Write("music/a.wav", AudioScope::Wave(tune));
    const auto engine = Platform::Audio::Acquire();
    struct Burst {
        int sounds, voicesEach;
        size_t blocksApart;    // from one voice's start to the next's
        uint32_t framesApart;  // from where one voice of a sound starts in it to where the next does
    } cases[] = {
        {4, 1, 0, 0}, {12, 1, 0, 0}, {1, 9, 0, 0}, {1, 9, 0, 7}, {6, 3, 0, 20}, {8, 2, 1, 0}, {5, 4, 3, 0},
    };
    for (const Burst& burst : cases) {
        SCOPED_TRACE(testing::Message()
                     << burst.sounds << " sounds of " << burst.voicesEach << " voices, " << burst.blocksApart
                     << " blocks and " << burst.framesApart << " frames apart");
        // Voice k is voice k / sounds of sound k % sounds; it starts in block 2 + k * blocksApart.
        const size_t count = size_t(burst.sounds * burst.voicesEach);
        const size_t blocks = 2 + (count - 1) * burst.blocksApart + 8;  // the last one over and done
        std::vector<std::shared_ptr<Platform::PcmData>> sounds;
        for (int s = 0; s < burst.sounds; ++s) sounds.push_back(Ping(300.0 + 170.0 * s));
        const auto heard = [&](bool song, bool effects) {
            std::unique_ptr<Platform::MusicPlayer> player;
            if (song) {
                player = Platform::MusicPlayer::Create(engine);
                const uint32_t handle =
                    player->OpenStream((scope.roots.content.Path() / "music/a.wav").string());
                EXPECT_TRUE(handle != 0 && player->Play(handle, true));
            }
            std::vector<std::shared_ptr<Platform::AudioVoice>> voices;
            std::vector<int16_t> out;
            for (size_t block = 0; block < blocks; ++block) {
                for (size_t k = 0; effects && k < count; ++k) {
                    if (2 + k * burst.blocksApart != block) continue;
                    voices.push_back(engine->NewVoice(sounds[k % sounds.size()]));
                    voices.back()->SetPosition(uint32_t(k / sounds.size()) * burst.framesApart * 2);
                    voices.back()->Play(false);
                }
                const auto part = AudioScope::Render(1024);
                out.insert(out.end(), part.begin(), part.end());
            }
            return out;
        };
        engine->TakeDeepestCut();
        const auto alone = heard(true, false), effects = heard(false, true), mix = heard(true, true);
        ASSERT_EQ(engine->TakeDeepestCut(), 0.0) << "the limiter acted: the mix is no plain sum";
        EXPECT_GT(*std::max_element(effects.begin(), effects.end()), 500) << "the burst sounds";
        int worst = 0;
        size_t at = 0;
        for (size_t i = 0; i < mix.size(); ++i) {
            const int off = std::abs(mix[i] - effects[i] - alone[i]);
            if (off > worst) worst = off, at = i;
        }
        EXPECT_LE(worst, 1) << "frame " << at / 2 << ": the song alone " << alone[at] << ", under the burst "
                            << mix[at] - effects[at];
    }
}

// The largest change from one frame to the next, left side.
int LargestStep(const std::vector<int16_t>& out) {
    int step = 0;
    for (size_t i = 2; i < out.size(); i += 2) step = std::max(step, std::abs(out[i] - out[i - 2]));
    return step;
}

TEST_F(BuiltInMusic, TracksStartStopAndChangeVolumeWithoutAStep) {
    // Steady streams (the worst case for a click): whatever the player does,
    // the output moves by little from one frame to the next.
    scope.roots.content.Write("music/a.wav", AudioScope::Wave(std::vector<int16_t>(44100, 12000)));
    scope.roots.content.Write("music/b.wav", AudioScope::Wave(std::vector<int16_t>(44100, -9000)));
    BassMusicInterface music(scope.window);
    ASSERT_TRUE(music.LoadSong(1, "music\\a.wav"));
    ASSERT_TRUE(music.LoadSong(2, "music\\b.wav"));
    music.SetMusicVolume(1.0);
    // Two fade steps of the loudest stream (the stream's own first frame is silence).
    const int kMostPerFrame = 2 * 12000 / int(Platform::MusicPlayer::kFadeInFrames) + 1;

    // The start rises from silence.
    music.StartSong(1, 0, false);
    auto out = AudioScope::Render(4096);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out.back(), 12000);
    EXPECT_LE(LargestStep(out), kMostPerFrame);

    // A change of volume moves there smoothly.
    music.SetSongVolume(1, 0.25);
    out = AudioScope::Render(4096);
    EXPECT_EQ(out.back(), 3000);
    EXPECT_LE(LargestStep(out), kMostPerFrame);
    music.SetSongVolume(1, 1.0);
    AudioScope::Render(4096);

    // Switching tracks as the game does (halt all, start the next): the first
    // fades out under the start of the second, and is stopped at once.
    music.HaltAllSongs();
    music.StartSong(2, 0, false);
    EXPECT_FALSE(music.IsSongPlaying(1));
    EXPECT_TRUE(music.IsSongPlaying(2));
    out = AudioScope::Render(Platform::MusicPlayer::kStopFadeFrames + 100);
    EXPECT_LE(LargestStep(out), kMostPerFrame + 100);
    EXPECT_EQ(out.back(), -9000);

    // Halting leaves silence after the fade, with no step on the way.
    music.HaltSong(2);
    out = AudioScope::Render(Platform::MusicPlayer::kStopFadeFrames + 100);
    EXPECT_LE(LargestStep(out), 200);
    EXPECT_EQ(out.back(), 0);
}

// Stopping or pausing a song is one step for the sound device. Its callback can come whenever the
// player's lock is free: here it comes at every moment the stop or the pause lets the lock go, and
// hears either the song going on (before the step) or the song's last moments fading out and
// nothing more of it (after), never the fade over the song going on, nor neither; the output falls
// without a step.
TEST_F(BuiltInMusic, AStopOrAPauseIsOneStepForTheSoundDevice) {
    scope.roots.content.Write("music/a.wav", AudioScope::Wave(std::vector<int16_t>(44100, 12000)));
    const auto engine = Platform::Audio::Acquire();
    for (bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "pause" : "stop");
        const auto player = Platform::MusicPlayer::Create(engine);
        const uint32_t song = player->OpenStream((scope.roots.content.Path() / "music/a.wav").string());
        ASSERT_NE(song, 0u);
        ASSERT_TRUE(player->Play(song, true));
        EXPECT_EQ(AudioScope::Render(4096).back(), 12000);
        // Decoded well ahead, as the decoding thread keeps it: the callbacks take what is at hand.
        player->Pump();
        std::vector<std::vector<int16_t>> heard;  // by each callback
        player->SetLockReleasedHook([&] { heard.push_back(AudioScope::Render(64)); });
        EXPECT_TRUE(pause ? player->Pause(song) : player->Stop(song));
        player->SetLockReleasedHook({});
        ASSERT_FALSE(heard.empty());
        EXPECT_EQ(heard.front().back(), 12000) << "the first callback, before the step, hears the song";
        EXPECT_LT(heard.back().back(), 12000) << "the last callback, after the step, hears the fade";
        std::vector<int16_t> out;
        for (const auto& block : heard) out.insert(out.end(), block.begin(), block.end());
        const auto after = AudioScope::Render(Platform::MusicPlayer::kStopFadeFrames);
        out.insert(out.end(), after.begin(), after.end());
        EXPECT_LE(*std::max_element(out.begin(), out.end()), 12000);
        // The steepest frame of the fade (a half cosine over 20 ms falls by about 21 a frame).
        EXPECT_LE(LargestStep(out), 30);
        EXPECT_EQ(out.back(), 0);
    }
}

class FmodMusic : public BuiltInMusic {
protected:
    void SetUp() override {
        // The sound manager starts FSOUND for the music, as in the program.
        sound = std::make_unique<DSoundManager>(scope.window, true, scope.dsound);
        ASSERT_TRUE(sound->IsReady());
        music = std::make_unique<FModMusicInterface>(scope.window);
        fmod = FMOD_INSTANCE::Get();
    }
    void TearDown() override {
        music.reset();
        sound.reset();
    }
    std::unique_ptr<DSoundManager> sound;
    std::unique_ptr<FModMusicInterface> music;
    FMOD_INSTANCE* fmod = nullptr;
};

TEST_F(FmodMusic, CachedSamplePaths) {
    EXPECT_EQ(FModMusicInterface::CachedSamplePath("music\\intro"), "music\\cached_intro.wav");
    EXPECT_EQ(FModMusicInterface::CachedSamplePath("music/a\\intro"), "music/a\\cached_intro.wav");
    EXPECT_EQ(FModMusicInterface::CachedSamplePath("intro"), "cached_intro.wav");
}

TEST_F(FmodMusic, IntroJoinedToLoop) {
    std::vector<int16_t> intro(1000, 1000), loop(5000, 3000);
    loop[0] = 2000;
    scope.roots.content.Write("music/cached_intro.wav", AudioScope::Wave(intro));
    scope.roots.content.Write("music/cached_loop.wav", AudioScope::Wave(loop));
    scope.roots.content.Write("music/cached_slow.wav", AudioScope::Wave(loop, 22050));
    EXPECT_FALSE(music->LoadIntroAndLoop(1, "music\\intro", "music\\slow", true));
    ASSERT_TRUE(music->LoadIntroAndLoop(1, "music\\intro", "music\\loop", true));
    EXPECT_FALSE(music->LoadIntroAndLoop(1, "music\\intro", "music\\loop", true));  // id taken
    Platform::Fmod::Sample joined = music->Track(1)->sample;
    EXPECT_EQ(fmod->FSOUND_Sample_GetLength(joined), 6000u);
    void *p1 = nullptr, *p2 = nullptr;
    uint32_t n1 = 0, n2 = 0;
    ASSERT_TRUE(fmod->FSOUND_Sample_Lock(joined, 0, 12000, &p1, &p2, &n1, &n2));
    int16_t atLoop;
    std::memcpy(&atLoop, static_cast<char*>(p1) + 1000 * 2, 2);
    EXPECT_EQ(atLoop, 2000);
    fmod->FSOUND_Sample_Unlock(joined, p1, p2, n1, n2);

    // Played, it goes back to the loop's first frame, not to the intro.
    music->StartSong(1, 0, false);
    EXPECT_TRUE(music->IsSongPlaying(1));
    auto out = AudioScope::Render(7001);
    EXPECT_EQ(out[2 * 0], 1000);
    EXPECT_EQ(out[2 * 1000], 2000);
    EXPECT_EQ(out[2 * 6000], 2000);
    EXPECT_EQ(out[2 * 7000], 3000);
}

TEST_F(FmodMusic, SampleCacheIsUsedOnlyWhenIntact) {
    const std::string ogg = ZuboTest::ReadBytes(AudioScope::Fixture("tone.ogg"));
    // A cache file is used even when its source is newer.
    scope.roots.content.Write("music/cached_a.wav", AudioScope::Wave(std::vector<int16_t>(300, 7)));
    scope.roots.content.Write("music/a.ogg", ogg);
    ASSERT_TRUE(music->LoadSample(1, "music\\a", false));
    EXPECT_EQ(fmod->FSOUND_Sample_GetLength(music->Track(1)->sample), 300u);

    // One that holds less than its header says is rebuilt from the source.
    std::string cut = AudioScope::Wave(std::vector<int16_t>(300, 7));
    cut.resize(cut.size() - 10);
    scope.roots.user.Write("music/cached_b.wav", cut);
    scope.roots.content.Write("music/b.ogg", ogg);
    ASSERT_TRUE(music->LoadSample(2, "music\\b", true));
    EXPECT_EQ(fmod->FSOUND_Sample_GetLength(music->Track(2)->sample), 11025u);
    const std::string rebuilt = ZuboTest::ReadBytes(scope.roots.user / "music/cached_b.wav");
    EXPECT_EQ(rebuilt.size(), 44u + 11025 * 2);

    EXPECT_FALSE(music->LoadSample(3, "music\\missing", false));
}

TEST_F(FmodMusic, FadesAndPlayingStateOfEveryTrack) {
    scope.roots.content.Write("music/cached_a.wav", AudioScope::Wave(std::vector<int16_t>(44100, 9000)));
    scope.roots.content.Write("music/cached_b.wav", AudioScope::Wave(std::vector<int16_t>(44100, 9000)));
    ASSERT_TRUE(music->LoadSample(3, "music\\a", true));
    ASSERT_TRUE(music->LoadSample(5, "music\\b", true));
    music->StartSong(3, 0, false);
    music->StartSong(5, 0, false);
    // Sample tracks answer for their own channel.
    EXPECT_TRUE(music->IsSongPlaying(3));
    EXPECT_TRUE(music->IsSongPlaying(5));
    music->FadeAllSongsOut(true, 0.25);
    for (int i = 0; i < 5; ++i) music->Update();
    EXPECT_EQ(music->Track(3)->volume, 0.0);
    EXPECT_EQ(music->Track(5)->volume, 0.0);
    EXPECT_FALSE(music->IsSongPlaying(3));
    EXPECT_FALSE(music->IsSongPlaying(5));

    music->FadeSongIn(3, -1, 0.5, false);
    music->Update();
    EXPECT_EQ(music->Track(3)->volume, 0.5);
    EXPECT_TRUE(music->IsSongPlaying(3));
    music->PauseSong(3);
    EXPECT_FALSE(music->IsSongPlaying(3));
    music->ResumeSong(3);
    EXPECT_TRUE(music->IsSongPlaying(3));
}

TEST_F(FmodMusic, ModuleTracks) {
    scope.roots.content.Write("music/e.mod", TinyModule());
    ASSERT_TRUE(music->LoadSong(1, "music\\e.mod"));
    EXPECT_FALSE(music->LoadSong(1, "music\\e.mod"));
    EXPECT_FALSE(music->LoadSong(2, "music\\none.mod"));
    music->StartSong(1, 0, false);
    EXPECT_TRUE(music->IsSongPlaying(1));
    EXPECT_TRUE(Audible(AudioScope::Render(4096)));
    music->HaltSong(1);
    EXPECT_FALSE(music->IsSongPlaying(1));
}

}  // namespace
