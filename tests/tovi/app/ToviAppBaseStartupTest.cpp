/*
 * Runs real application objects through settings, command line, start-up and shut-down, and checks
 * what they leave behind in temporary folders, in fields and in recorded lists of calls. The
 * fixture points the settings store at a fresh folder before each test. Two recording subclasses
 * turn options and hook calls into strings, so that order can be compared as a whole. Much of the
 * state is shared by the whole process (environment, command line, log sink, fault hook, font
 * maker, span drawers), so a test has to set what it depends on before it makes its application.
 * Starts that end the process run inside EXPECT_EXIT.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <thread>
#include <unistd.h>

#include "TestApp.h"
#include "support/TempDir.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/Matrix3x3.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/graphics/TriangleRasterizer.h"
#include "tovi/widgets/BassMusicInterface.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/FModMusicInterface.h"
#include "tovi/widgets/ControlFont.h"
#include "tovi/widgets/SoundManager.h"
#include "tovi/widgets/Widget.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/sdl/Audio.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/sdl/Window.h"

using namespace Tovi::Platform;
using Tovi::ToviAppBase;
using ZuboTest::TestApp;

namespace {

// Points the settings store at a fresh folder.
class StartupTest : public ::testing::Test {
protected:
    // A command line of the program's name alone (the start reads it before anything else).
    void SetUp() override {
        // The last argument makes setenv replace a value already there, such as the unusable path
        // that one test below leaves behind; TearDown does not reset this variable.
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        CommandLine::Set(std::vector<std::string>{"zubo"});
    }
    // GoogleTest calls this after a failed ASSERT too, so neither the command line nor a message
    // box handler carries over into the next test.
    void TearDown() override {
        CommandLine::Set(std::vector<std::string>{});
        MessageBox::SetHandler(nullptr);
    }
    // GoogleTest builds a new fixture object for each test, so this folder starts out empty; the
    // test of the empty registry key counts on that.
    ZuboTest::TempDir config;
    ZuboTest::ScopedRoots roots;
};

// Records the options it is handed instead of acting on them.
class OptionApp : public TestApp {
public:
    using TestApp::TestApp;
    // The name keeps its dash, and an option without a value leaves nothing after the bar: "-play"
    // is recorded as "-play|". The base is not called, so no demo starts and an unknown option
    // cannot end the process.
    void HandleCommandLineParam(const std::string& name, const std::string& value) override {
        calls.push_back(name + "|" + value);
    }
    std::vector<std::string> calls;
};

// Logs the order of the start-up and shut-down hooks.
class LoggingApp : public ToviAppBase {
public:
    // The list is held by reference and the destructor still writes to it, so it must be declared
    // before the application and outlive it.
    explicit LoggingApp(std::vector<std::string>& l) : log(l) { mRegistryKey = "Test\\App"; }
    // Runs before the base destructor, so the entry marks the start of destruction, not its end.
    ~LoggingApp() override { log.push_back("destroyed"); }
    bool OverrideWorkingDirectory(const std::string&) override { return true; }
    void LoadProperties() override { log.push_back("LoadProperties"); }
    // The entry is made before the base does its work, so the list shows the order in which calls
    // begin.
    void LoadSettings() override {
        log.push_back("LoadSettings");
        ToviAppBase::LoadSettings();
    }
    void SaveSettings() override {
        log.push_back("SaveSettings");
        ToviAppBase::SaveSettings();
    }
    void BeforeCreateWindow() override { log.push_back("BeforeCreateWindow"); }
    void CreateMainWindow() override {
        log.push_back("CreateMainWindow");
        ToviAppBase::CreateMainWindow();
    }
    void AfterInit() override { log.push_back("AfterInit"); }
    // Runs on the loading thread. It sets an atomic flag and leaves the list alone, because the
    // list has no lock and the other hooks append to it.
    void LoadingThreadBody() override { loaded = true; }
    void AfterRun() override { log.push_back("AfterRun"); }
    void BeforeShutdown() override { log.push_back("BeforeShutdown"); }
    std::vector<std::string>& log;
    std::atomic<bool> loaded{false};
};

}  // namespace

TEST_F(StartupTest, SettingsRoundTripThroughSaveAndLoad) {
    ManualClock clock(1000);
    {
        TestApp app(clock);
        app.mRegistryKey = "Ombrix\\Test";
        app.mMusicVolume = 0.85;
        app.mSfxVolume = 0.5;
        app.Mute(true);  // from focus loss only: not stored as muted
        app.mWindowed = false;
        app.mPreferredX = 120;
        app.mWaitForVSync = true;
        app.SaveSettings();
    }
    TestApp app(clock);
    app.mRegistryKey = "Ombrix\\Test";
    // Replaces the number with text after the save, so that the load meets a value of the wrong
    // type.
    ASSERT_TRUE(app.RegistryWriteString("PreferredY", "not a number"));
    app.LoadSettings();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.5);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_EQ(app.mPreferredX, 120);
    EXPECT_EQ(app.mPreferredY, -1);  // stored as text: ignored
    EXPECT_TRUE(app.mWaitForVSync);
    // The save by the first application left the run marked as ended; this load read that mark and
    // then set it to 1 for the current run, as the next lines check.
    EXPECT_TRUE(app.mLastRunEndedCleanly);
    int32_t inProgress = 0;
    EXPECT_TRUE(app.RegistryReadInteger("InProgress", inProgress));
    EXPECT_EQ(inProgress, 1);

    // A run that never shut down regularly is seen by the next one.
    TestApp next(clock);
    next.mRegistryKey = "Ombrix\\Test";
    next.mScreenSaverMode = true;
    next.LoadSettings();
    // The second application has loaded but not saved since, so the mark it set is still 1 when
    // this one reads it.
    EXPECT_FALSE(next.mLastRunEndedCleanly);

    // Subkeys, and an unclamped stored volume.
    ASSERT_TRUE(app.RegistryWriteInteger("Test3D\\RuntimeError", 3));
    int32_t n = 0;
    // The full path is "SOFTWARE\", the registry key, and then whatever stands before the last
    // backslash of the name given to the write.
    EXPECT_TRUE(Settings().ReadNumber("SOFTWARE\\Ombrix\\Test\\Test3D", "RuntimeError", n));
    ASSERT_TRUE(app.RegistryWriteInteger("MusicVolume", 250));
    app.LoadSettings();
    // Volumes are stored as whole percent, so 250 comes back as 2.5; loading sets no upper limit
    // of 1.
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 2.5);
}

TEST_F(StartupTest, EmptyRegistryKeyTouchesNothing) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.LoadSettings();
    EXPECT_TRUE(app.mSettingsLoaded);
    EXPECT_FALSE(app.RegistryWriteInteger("A", 1));
    int32_t n = 5;
    EXPECT_FALSE(app.RegistryReadInteger("A", n));
    app.SaveSettings();
    // Must come before a key is supplied: a load with a key marks the run as in progress, and that
    // writes a file.
    EXPECT_TRUE(std::filesystem::is_empty(config.Path()));
    // The property can supply the key.
    app.SetStringProperty("RegistryKey", L"From\\Property");
    app.LoadSettings();
    EXPECT_EQ(app.mRegistryKey, "From\\Property");
}

// The first word is the program and gives no call. Quotes keep spaces within a word and are
// dropped themselves. A further equals sign inside a value is dropped as well, so "a=b" arrives as
// "ab". A quote that is never closed takes the rest of the line into the program's name, which is
// why that case expects no calls.
TEST_F(StartupTest, CommandLineParsingTable) {
    struct Case {
        const char* line;
        std::vector<std::string> calls;
    } cases[] = {
        {"/opt/zubo", {}},
        {"\"/opt/my game/zubo\" -play", {"-play|"}},
        {"zubo -demofile=\"a b\" -play", {"-demofile|a b", "-play|"}},
        {"zubo -demofile=a=b", {"-demofile|ab"}},
        {"zubo -recnum=3", {"-recnum|3"}},
        {"\"/opt/zubo -play", {}},
        {"zubo =x -play", {}},  // the value carries over and swallows -play
        {"zubo -a  -b=\"\" \"-c=d e\"", {"-a|", "-b|", "-c|d e"}},
    };
    ManualClock clock(1000);
    for (const Case& c : cases) {
        OptionApp app(clock);
        CommandLine::SetText(c.line);
        app.ReadCommandLine();
        EXPECT_EQ(app.calls, c.calls) << c.line;
        EXPECT_TRUE(app.mCommandLineRead);
    }
    // The process arguments, rebuilt and read back.
    OptionApp app(clock);
    // Given as a list, the arguments have to survive being joined into one line: both the
    // program's path and the demo's name contain a space and would fall apart if they were not
    // quoted.
    CommandLine::Set({"/opt/my game/zubo", "-demofile=my demo.dmo", "-play"});
    app.ReadCommandLine();
    EXPECT_EQ(app.calls, std::vector<std::string>({"-demofile|my demo.dmo", "-play|"}));
}

TEST_F(StartupTest, NumberedDemos) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.mDemoFilePrefix = "ombrix";
    for (int i = 1; i <= 5; ++i) roots.user.Write("ombrix" + std::to_string(i) + ".dmo", "x");
    // With files 1 to 5 present, the new recording gets number 6 and the lowest one, 1, is deleted
    // to make way; file 2 stays.
    app.HandleCommandLineParam("-recnum", "");
    EXPECT_FALSE(Files::Exists("ombrix1.dmo"));
    EXPECT_TRUE(Files::Exists("ombrix2.dmo"));
    EXPECT_EQ(app.mDemoFileName, "ombrix6.dmo");
    EXPECT_TRUE(app.mRecordingDemo);

    // A second set of roots hides the files written above, so only numbers 4 and 7 are found from
    // here on.
    ZuboTest::ScopedRoots other;
    other.user.Write("ombrix4.dmo", "x");
    other.user.Write("ombrix7.dmo", "x");
    // Counts back from the highest number, not through the files that exist: with 7 as the
    // highest, 2 means 7 - 1 = 6, although there is no such file, and 1 means 7 itself.
    app.HandleCommandLineParam("-playnum", "2");
    EXPECT_EQ(app.mDemoFileName, "ombrix6.dmo");
    EXPECT_TRUE(app.mPlayingDemo);
    app.HandleCommandLineParam("-playnum", "1");
    EXPECT_EQ(app.mDemoFileName, "ombrix7.dmo");
}

// EXPECT_EXIT runs its statement in a child process and matches the text against that child's
// standard error. Neither the exit nor the changed driver variable reaches the tests that follow.
TEST_F(StartupTest, FatalStartsExitNonZeroWithTheirTextOnStandardError) {
    ManualClock clock(1000);
    EXPECT_EXIT(
        {
            TestApp app(clock);
            app.HandleCommandLineParam("-PLAY", "");
        },
        ::testing::ExitedWithCode(ToviAppBase::kExitBadCommandLine), "Invalid command line parameter: -PLAY");
    EXPECT_EXIT(
        {
            setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
            std::vector<std::string> log;
            LoggingApp app(log);
            app.Init();
        },
        ::testing::ExitedWithCode(ToviAppBase::kExitFatal), "SDL could not start video");
}

// Without any display SDL would start its offscreen driver and the program
// would run unseen; that is no video unless the driver was asked for.
TEST_F(StartupTest, AScreenlessDriverNobodyAskedForIsNoVideo) {
    // With an error code the iterator comes out empty when the folder does not exist, where the
    // other form would throw. A device that can be opened might let SDL start a real console
    // display, and the expected failure would not come.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (access(entry.path().c_str(), R_OK | W_OK) == 0) GTEST_SKIP() << "a console display could start";
    // Video is stopped repeatedly until none is left, because SDL chooses its driver when video
    // starts; one already running would hide the missing display. The variables are removed in the
    // child alone, so the check after it still finds "dummy".
    EXPECT_EXIT(
        {
            for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
            while (Window::IsVideoStarted()) Window::StopVideo();
            std::vector<std::string> log;
            LoggingApp app(log);
            app.Init();
        },
        ::testing::ExitedWithCode(ToviAppBase::kExitFatal), "could not start video: no display was found");
    // Asked for by name, the same driver serves (as every test here runs).
    ASSERT_STREQ(std::getenv("SDL_VIDEODRIVER"), "dummy");
    std::string error;
    EXPECT_TRUE(Window::StartVideo(&error)) << error;
    Window::StopVideo();
}

TEST_F(StartupTest, InitStartShutdownAndDestructionRunInOrder) {
    CommandLine::Set({"/opt/zubo"});
    std::vector<std::string> log;
    {
        LoggingApp app(log);
        app.Init();
        EXPECT_TRUE(app.mInitialized);
        EXPECT_NE(app.mMainWindowHandle, 0u);
        // A close request queued before the run ends it.
        app.AppWindowProc({app.mMainWindowHandle, Msg::Close, 0, 0});
        // The close is already waiting, so the run ends by itself, yet the loading thread still
        // has to be started and joined.
        app.Start();
        EXPECT_TRUE(app.loaded);  // the loading thread ran and was waited for
        app.Shutdown();           // the second call does nothing
        log.push_back("after Shutdown");
    }
    // The settings are saved twice: once by the shut-down that Start performs, after
    // BeforeShutdown, and again at the end of Start, after AfterRun. Nothing stands between that
    // and "after Shutdown", which shows that the explicit call had no effect.
    std::vector<std::string> expected = {"LoadProperties",   "LoadSettings", "BeforeCreateWindow",
                                         "CreateMainWindow", "AfterInit",    "BeforeShutdown",
                                         "SaveSettings",     "AfterRun",     "SaveSettings",
                                         "after Shutdown",   "destroyed"};
    EXPECT_EQ(log, expected);
    // Starts at 1 so that a read that leaves it untouched cannot pass for the expected 0.
    int32_t inProgress = 1;
    EXPECT_TRUE(Settings().ReadNumber("SOFTWARE\\Test\\App", "InProgress", inProgress));
    EXPECT_EQ(inProgress, 0);
}

// The loading thread may be inside the resource manager when the window is closed; the widgets the
// loop leaves for deletion (the loading screen hands its pictures back to the manager as it goes)
// wait until the loading has ended.
TEST_F(StartupTest, WidgetsLeftForDeletionGoOnceTheLoadingHasEnded) {
    CommandLine::Set({"/opt/zubo"});
    class SlowLoadingApp : public LoggingApp {
    public:
        using LoggingApp::LoggingApp;
        // Waits for the close itself and not for a fixed time, so the loading is certain to be
        // still running when the loop ends.
        void LoadingThreadBody() override {
            while (!mQuit) std::this_thread::yield();
            // Still at work for a while after the close.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            loaded = true;
        }
    };
    class NotingWidget : public Tovi::Widget {
    public:
        NotingWidget(std::atomic<bool>& loaded, int& seen) : mLoaded(loaded), mSeen(seen) {}
        // Notes whether the loading was finished at the moment of deletion. The flag belongs to
        // the application, which therefore has to be alive still.
        ~NotingWidget() override { mSeen = mLoaded ? 1 : 0; }
        std::atomic<bool>& mLoaded;
        int& mSeen;
    };
    std::vector<std::string> log;
    // Stays -1 if the widget is never deleted, becomes 0 if it goes too early and 1 if it goes
    // after the loading. The check follows Start directly, so the deletion must be done by the
    // time Start returns.
    int seen = -1;
    {
        SlowLoadingApp app(log);
        app.Init();
        app.SafeDeleteWidget(new NotingWidget(app.loaded, seen));
        app.AppWindowProc({app.mMainWindowHandle, Msg::Close, 0, 0});
        app.Start();
        EXPECT_EQ(seen, 1) << "deleted while the loading thread was still at work";
    }
}

namespace {
// Returns null so that its use can be told apart from the system font that Init would otherwise
// provide.
Tovi::Font* FixedTestFont(Tovi::ImageRegistry*, const std::string&, int32_t, int32_t, bool, bool, bool) {
    return nullptr;
}
}  // namespace

// Init makes the sound manager (silent without a sound device) and the music
// player (none that plays without sound), and gives the controls system
// fonts unless they have a maker; the JPEG-2000 codec is there from the
// construction until the shut-down.
TEST_F(StartupTest, InitMakesSoundMusicAndControlFonts) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const struct {
        bool noSound, useFmod;
    } cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (auto [noSound, useFmod] : cases) {
        CommandLine::Set({"/opt/zubo"});
        // The soundless cases double as the ones where a maker is already set, which Init must
        // leave in place.
        Tovi::ControlFont::Maker given = noSound ? &FixedTestFont : nullptr;
        Tovi::ControlFont::Maker before = Tovi::ControlFont::SetMaker(given);
        std::vector<std::string> log;
        {
            LoggingApp app(log);
            EXPECT_TRUE(Tovi::ImageLib::JPEG2000CodecLoaded());
            app.mNoSound = noSound;
            app.mUseFmod = useFmod;
            app.Init();
            ASSERT_NE(app.mSoundManager, nullptr) << noSound;
            // Not ready in any of the four cases: SDL's dummy driver counts as no sound device.
            EXPECT_FALSE(app.mSoundManager->IsReady()) << noSound;
            auto* manager = dynamic_cast<Tovi::DSoundManager*>(app.mSoundManager);
            ASSERT_NE(manager, nullptr);
            EXPECT_EQ(manager->UsesFmod(), useFmod);
            // The default is the BASS-style music; FMOD only when asked; none without sound.
            EXPECT_EQ(dynamic_cast<Tovi::BassMusicInterface*>(app.mMusicInterface) != nullptr,
                      !noSound && !useFmod);
            EXPECT_EQ(dynamic_cast<Tovi::FModMusicInterface*>(app.mMusicInterface) != nullptr,
                      !noSound && useFmod);
            // Without sound both casts above give null, yet there must still be a music object,
            // one that plays nothing.
            ASSERT_NE(app.mMusicInterface, nullptr);
            // The program's own master gain starts with room over the loudest moments of play.
            EXPECT_NEAR(app.GetMasterVolume(), Tovi::SoundManager::kStartingWaveOutVolume, 1e-4);
            std::unique_ptr<Tovi::Font> font(
                Tovi::ControlFont::Make(&app, "DejaVu Sans", 10, 0, false, false, false));
            EXPECT_EQ(dynamic_cast<Tovi::SysFont*>(font.get()) != nullptr, !noSound) << noSound;
            app.Shutdown();
            EXPECT_FALSE(Tovi::ImageLib::JPEG2000CodecLoaded());
        }
        Tovi::ControlFont::SetMaker(before);
        // Init changed the master gain, which outlives the application, so it is set again for
        // whatever runs next.
        Tovi::Platform::Audio::SetMasterVolume(65535);
    }
}

TEST_F(StartupTest, EachSaveOfTheSettingsWritesTheFileOnceAndOnlyWhenSomethingChanged) {
    ManualClock clock(1000);
    TestApp app(clock);
    app.mRegistryKey = "Ombrix\\Test";
    int writes = 0;
    // Called for the steps of a file write; counting "open" counts the writes, and returning false
    // lets the step go ahead.
    Files::SetFaultHook([&](std::string_view step) {
        writes += step == "open";
        return false;
    });
    app.LoadSettings();  // marks the run as in progress
    // From here the count follows the content: the first WriteSettings changes the stored values,
    // the second finds them the same and leaves the file alone, and the new volume causes a third
    // write.
    EXPECT_EQ(writes, 1);
    app.WriteSettings();
    EXPECT_EQ(writes, 2);
    app.WriteSettings();  // as the end of Start and Shutdown both do
    EXPECT_EQ(writes, 2);
    app.mMusicVolume = 0.25;
    app.WriteSettings();
    EXPECT_EQ(writes, 3);
    // The hook refers to a local variable, so it has to be removed before the test returns.
    Files::SetFaultHook(nullptr);
    int32_t n = 0;
    EXPECT_TRUE(Settings().ReadNumber("SOFTWARE\\Ombrix\\Test", "MusicVolume", n));
    EXPECT_EQ(n, 25);
    EXPECT_TRUE(Settings().ReadNumber("SOFTWARE\\Ombrix\\Test", "InProgress", n));
    EXPECT_EQ(n, 0);
}

TEST_F(StartupTest, SettingsThatCannotBeSavedAreReportedOnceWithTheReasonAndFailTheExitCode) {
    SaveFailures::Clear();
    // A plain file stands where a folder is needed, so creating anything below it fails with "Not
    // a directory" whatever rights the user running the tests has.
    config.Write("file", "");
    setenv("ZUBO_CONFIG_DIR", (config / "file/zubo").c_str(), 1);
    std::string said;
    Log::SetSink([&](std::string_view text) { said += text; });
    {
        ManualClock clock(1000);
        TestApp app(clock);
        app.mRegistryKey = "Ombrix\\Test";
        app.LoadSettings();
        app.WriteSettings();
        app.Shutdown();
    }
    Log::SetSink(nullptr);
    // Equal first and last positions mean at most one report, though loading, writing and shutting
    // down each had cause to save. They would also be equal with no report at all, which the next
    // check rules out.
    EXPECT_EQ(said.find("Not saved: "), said.rfind("Not saved: ")) << said;
    EXPECT_NE(said.find("Not saved: Unable to lock " + (config / "file/zubo/LocalMachine.settings").string() +
                        ": Not a directory\n"),
              std::string::npos)
        << said;
    EXPECT_EQ(SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed);
    SaveFailures::Clear();
}

TEST_F(StartupTest, InitRemovesStaleTemporariesOfThePlayerAndSettingsFolders) {
    // Dates the file one hour back, so that it is already old when Init looks at it.
    auto stale = [](const std::filesystem::path& p) {
        std::filesystem::last_write_time(
            p, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        return p;
    };
    // Covers the player's folder, its "users" subfolder and the settings folder itself; the file
    // one level below the settings folder is the counterexample that must stay.
    auto left = {stale(roots.user.Write(".slot.dat.zubo-tmp-q1W2e3", "")),
                 stale(roots.user.Write("users/.profile.dat.zubo-tmp-Z9y8X7", "")),
                 stale(config.Write(".LocalMachine.settings.zubo-tmp-AbCdEf", ""))};
    std::filesystem::path deep = stale(config.Write("sub/.x.zubo-tmp-AbCdEf", ""));
    CommandLine::Set({"/opt/zubo"});
    std::vector<std::string> log;
    {
        LoggingApp app(log);
        app.mSingleCopy = false;
        app.Init();
    }
    for (const auto& p : left) EXPECT_FALSE(std::filesystem::exists(p)) << p;
    EXPECT_TRUE(std::filesystem::exists(deep)) << "the settings folder is looked at alone";
}

// The software span drawers are there once an application exists: a
// smoothly transformed sprite reaches the pixels.
TEST_F(StartupTest, TransformedSpritesDrawOnceTheApplicationIsMade) {
    // An application made by an earlier test may have installed the drawers already; clearing them
    // leaves the constructor below as their only source. Init is never called here.
    Tovi::ClearSpanDrawers();
    ToviAppBase app;
    std::vector<uint32_t> white(16 * 16, 0xFFFFFFFF);
    Tovi::MemoryImage sprite(&app), target(&app);
    sprite.SetPixels(white.data(), 16, 16, true);
    target.SetSize(32, 32);
    Tovi::Graphics g(&target);
    g.SetSmoothFilter(true);
    Tovi::Matrix3x3 turn;
    turn.PreRotate(0.5f);
    g.DrawImageMatrix(&sprite, turn, Tovi::Rect(0, 0, 16, 16), 16, 16);
    const uint32_t* p = target.GetPixels();
    // Turning keeps the sprite's area of 16 x 16 = 256 pixels, but smoothing dims those along the
    // edges. Asking for more than 100 nearly white ones leaves room for that without fixing the
    // exact result.
    EXPECT_GT(std::count_if(p, p + 32 * 32, [](uint32_t v) { return (v & 0xFF) > 0xF0; }), 100);
}
