/*
 * Checks how an application turns mutes and volume settings into calls on its sound and music
 * players, how these settings survive a save and a load, and how single sounds are started. Two
 * fake players write what they are asked into one shared Calls record, which the tests compare
 * with the expected values. The fixture points ZUBO_CONFIG_DIR at a temporary folder, so settings
 * saved by one application object can be loaded by the next one in the same test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestApp.h"
#include "support/TempDir.h"
#include "tovi/widgets/MusicInterface.h"
#include "tovi/widgets/SoundInstance.h"
#include "tovi/widgets/SoundManager.h"

using Tovi::Platform::ManualClock;
using ZuboTest::TestApp;

namespace {

// Records what the application asks of the players.
struct Calls {
    std::vector<std::string> log;
    // The tests never set a volume of -1, so a player that was never told its volume shows up in a
    // comparison. The master volume starts at 0.7, apart from the application's own volumes.
    double overall = -1, music = -1, master = 0.7;
};

class FakeInstance : public Tovi::SoundInstance {
public:
    FakeInstance(Calls& c, int id) : calls(c), id(id) {}
    void SetPan(int pan) override { calls.log.push_back("pan " + std::to_string(pan)); }
    // Both flags go into the entry, so a sound started without looping but with automatic release
    // reads "play 3 auto".
    bool Play(bool looping, bool autoRelease) override {
        calls.log.push_back("play " + std::to_string(id) + (looping ? " loop" : "") +
                            (autoRelease ? " auto" : ""));
        return true;
    }
    void Dispose() override {}
    void SetBaseVolume(double) override {}
    void SetBasePan(int) override {}
    void ShiftPitch(double) override {}
    void SetVolume(double) override {}
    void Stop() override {}
    bool IsPlaying() override { return false; }
    bool IsDisposed() override { return false; }
    double Volume() override { return 1.0; }
    Calls& calls;
    int id;
};

class FakeSoundManager : public Tovi::SoundManager {
public:
    explicit FakeSoundManager(Calls& c) : calls(c) {}
    void SetOverallVolume(double v) override { calls.overall = v; }
    // Ids outside 0 to 255 and the id 13 give null, which the caller has to cope with. The manager
    // keeps ownership; the raw pointers stay good while the vector grows, because it moves the
    // unique_ptrs and not the instances.
    Tovi::SoundInstance* NewInstance(int id) override {
        if (id < 0 || id > 255 || id == 13) return nullptr;  // 13: nothing loaded
        instances.push_back(std::make_unique<FakeInstance>(calls, id));
        return instances.back().get();
    }
    double WaveOutVolume() override { return calls.master; }
    void SetWaveOutVolume(double v) override { calls.master = v; }
    void SetWindow(uint32_t, bool) override {}
    void StopAll() override {}
    int LoadedSoundCount() override { return 0; }
    bool IsReady() override { return true; }
    int LoadSoundFile(const std::string&) override { return -1; }
    bool LoadSoundInto(int, const std::string&) override { return false; }
    void FreeSound(int) override {}
    bool SetSoundBaseVolume(int, double) override { return false; }
    bool SetSoundBasePan(int, int) override { return false; }
    void FreeAllSounds() override {}
    void FreeAllChannels() override {}
    void Flush() override {}
    int UnusedSoundId() override { return -1; }
    Calls& calls;
    std::vector<std::unique_ptr<FakeInstance>> instances;
};

class FakeMusic : public Tovi::MusicInterface {
public:
    explicit FakeMusic(Calls& c) : calls(c) {}
    void SetMusicVolume(double v) override { calls.music = v; }
    Calls& calls;
};

// An application with both fake players in place, as after Init.
class SoundApp : public TestApp {
public:
    // Both fakes keep a reference to the caller's Calls, so that record must outlive the
    // application and is declared before it in the tests. The fixed key lets a later SoundApp find
    // what an earlier one saved.
    SoundApp(ManualClock& clock, Calls& calls) : TestApp(clock) {
        mRegistryKey = "Ombrix\\Sound";
        mSoundManager = new FakeSoundManager(calls);
        mMusicInterface = new FakeMusic(calls);
    }
};

class AppSoundTest : public ::testing::Test {
protected:
    // The last argument replaces the value left by an earlier test, whose folder belonged to
    // another fixture object.
    void SetUp() override { setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1); }
    ZuboTest::TempDir config;
    ManualClock clock{1000};
    Calls calls;
};

TEST_F(AppSoundTest, MuteSequencesApplySilenceAndKeepTheVolumes) {
    // Steps: M/m mute automatic/player's, U/u unmute automatic/player's,
    // 5 music volume 0.5.
    struct Case {
        const char* steps;
        double music, sfx;  // applied
        int count, automatic;
    };
    // For "Mum", M makes the total and automatic counts 1 and 1, u takes both to 0, and m raises
    // the total alone, which leaves 1 and 0. For "m5u", the 0.5 is stored while silence stays
    // applied, and u then applies it.
    const Case cases[] = {
        {"MM", 0, 0, 2, 2},       {"MMU", 0, 0, 1, 1},      {"MMUU", 0.85, 0.85, 0, 0},
        {"m5", 0, 0, 1, 0},       {"m5u", 0.5, 0.85, 0, 0}, {"u", 0.85, 0.85, 0, 0},  // nothing to undo
        {"Mu", 0.85, 0.85, 0, 0},  // the automatic count follows the count down
        {"Mum", 0, 0, 1, 0},       // so the player's mute is the player's
        {"mMU", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        // Hides the fixture's record, so that every case starts from -1 again.
        Calls calls;
        SoundApp app(clock, calls);
        app.SetMusicVolume(0.85);
        app.SetSfxVolume(0.85);
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'M':
                    app.Mute(true);
                    break;
                case 'm':
                    app.Mute(false);
                    break;
                case 'U':
                    app.Unmute(true);
                    break;
                case 'u':
                    app.Unmute(false);
                    break;
                case '5':
                    app.SetMusicVolume(0.5);
                    break;
            }
        }
        EXPECT_DOUBLE_EQ(calls.music, c.music);
        EXPECT_DOUBLE_EQ(calls.overall, c.sfx);
        EXPECT_EQ(app.mMuteCount, c.count);
        EXPECT_EQ(app.mAutoMuteCount, c.automatic);
        EXPECT_EQ(app.IsMuted(), c.count > 0);
    }
}

TEST_F(AppSoundTest, MuteAndVolumesPersistAcrossARestart) {
    {
        SoundApp app(clock, calls);
        app.SetMusicVolume(0.4);
        app.SetSfxVolume(0.6);
        // The four calls move the total and automatic counts through 1/1, 0/0, 1/0 and 2/1, so the
        // settings are saved with a mute of either kind in force.
        app.Mute(true);     // focus lost
        app.Unmute(false);  // the player unmutes in the options
        app.Mute(false);    // and mutes again
        app.Mute(true);     // focus lost again
        app.SaveSettings();
    }
    // A record of its own shows what the second application applies, without values left by the
    // first.
    Calls next;
    SoundApp app(clock, next);
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.GetMusicVolume(), 0.4);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.6);
    EXPECT_TRUE(app.IsMuted());  // the player's own mute came back
    // Setting the volume to its own value makes the application tell the player again. The 0 below
    // shows that the loaded mute wins over the stored 0.6.
    app.SetSfxVolume(app.GetSfxVolume());
    EXPECT_DOUBLE_EQ(next.overall, 0);
    app.Unmute(false);
    app.SaveSettings();

    SoundApp third(clock, next);
    third.LoadSettings();
    EXPECT_FALSE(third.IsMuted());
}

TEST_F(AppSoundTest, SoundsPlayOnceAndMasterVolumeStaysInTheProgram) {
    SoundApp app(clock, calls);
    app.PlaySound(3);
    // The pan has to be set before Play, or the sound would start in the wrong place; the log
    // below fixes this order.
    app.PlaySoundPanned(4, -500);
    app.PlaySound(13);   // nothing loaded: skipped
    app.PlaySound(300);  // no such id
    std::vector<std::string> expected = {"play 3 auto", "pan -500", "play 4 auto"};
    EXPECT_EQ(calls.log, expected);

    app.SetSfxVolume(0.85);
    EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 0.7);
    // One call changes two readings: GetSfxVolume goes from 0.85 to 0.3 and GetMasterVolume from
    // 0.7 to 0.3.
    app.SetMasterVolume(0.3);
    EXPECT_DOUBLE_EQ(app.GetSfxVolume(), 0.3);
    EXPECT_DOUBLE_EQ(calls.overall, 0.85);  // not re-applied
    EXPECT_DOUBLE_EQ(app.GetMasterVolume(), 0.3);

    // Before the players exist the setters only store.
    TestApp bare(clock);
    // Must return quietly, since this application has no sound manager to ask for an instance.
    bare.PlaySound(3);
    bare.SetMasterVolume(0.2);
    EXPECT_DOUBLE_EQ(bare.GetSfxVolume(), 0.2);
    // Without a manager the master volume reads as 1.0, whatever was stored just before.
    EXPECT_DOUBLE_EQ(bare.GetMasterVolume(), 1.0);
}

}  // namespace
