#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include <SDL.h>

#include "TestApp.h"
#include "../platform/sdl/ScopedVideo.h"
#include "support/TempDir.h"
#include "tovi/core/ScreenSaverFilter.h"
#include "tovi/platform/Log.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SaveFailures.h"
#include "tovi/platform/sdl/SystemSaver.h"

using namespace Tovi::Platform;
using Tovi::ScreenSaverFilter;
using Tovi::ToviAppBase;
using ZuboTest::TestApp;

namespace {

constexpr uint32_t kMain = 7, kOther = 9;
using Action = ScreenSaverFilter::Action;

struct Step {
    uint32_t message;
    uint64_t wParam;
    int64_t lParam;
    Action expected;
    uint32_t window = kMain;
};

// The log with each line's clock time (the second word) written as
// "HH:MM:SS" when it is two digits, a colon, two digits, a colon, two digits.
std::string MaskClocks(const std::string& log) {
    std::istringstream in(log);
    std::string line, out;
    while (std::getline(in, line)) {
        size_t at = line.find(' ') + 1;
        bool clock = at > 0 && line.size() >= at + 8;
        for (size_t i = 0; clock && i < 8; ++i)
            clock = (i == 2 || i == 5) ? line[at + i] == ':' : std::isdigit(uint8_t(line[at + i]));
        if (clock) line.replace(at, 8, "HH:MM:SS");
        out += line + "\n";
    }
    return out;
}

}  // namespace

TEST(ScreenSaverTest, FilterTable) {
    const Action P = Action::Pass, W = Action::Swallow, C = Action::Close;
    struct Case {
        const char* name;
        bool monitorPower;  // the monitor powered up just before
        std::vector<Step> steps;
    } cases[] = {
        {"three moves pass, the fourth ends",
         false,
         {{Msg::MouseMove, 0, PackPoint(5, 5), W},
          {Msg::MouseMove, 0, PackPoint(6, 5), W},
          {Msg::MouseMove, 0, PackPoint(6, 5), W},  // the same place is no move
          {Msg::MouseMove, 0, PackPoint(7, 5), W},
          {Msg::MouseMove, 0, PackPoint(8, 5), W},
          {Msg::MouseMove, 0, PackPoint(9, 5), C},
          {Msg::KeyDown, 'A', 0, P}}},  // closing: nothing more is looked at
        {"a key ends at once", false, {{Msg::KeyDown, 'A', 0, C}}},
        {"a button ends at once", false, {{Msg::RButtonDown, 0, 0, C}}},
        {"activation passes, deactivation ends",
         false,
         {{Msg::ActivateApp, 1, 0, P}, {Msg::ActivateApp, 0, 0, C}}},
        {"a close ends", false, {{Msg::Close, 0, 0, C}}},
        {"other windows end nothing",
         false,
         {{Msg::KeyDown, 'A', 0, P, kOther}, {Msg::Close, 0, 0, P, kOther}}},
        {"other messages pass", false, {{Msg::Timer, 0, 0, P}, {Msg::Char, 'a', 0, P}}},
        {"after monitor power only presses end",
         true,
         {{Msg::Close, 0, 0, P},
          {Msg::ActivateApp, 0, 0, P},
          {Msg::MouseMove, 0, PackPoint(1, 1), W},
          {Msg::MouseMove, 0, PackPoint(2, 1), W},
          {Msg::MouseMove, 0, PackPoint(3, 1), W},
          {Msg::MouseMove, 0, PackPoint(4, 1), W},
          {Msg::MouseMove, 0, PackPoint(5, 1), P},
          {Msg::LButtonDown, 0, 0, C}}},
    };
    for (const Case& c : cases) {
        ScreenSaverFilter filter;
        uint32_t now = 50000;
        if (c.monitorPower) filter.NoteMonitorPower(now - 10);
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            EXPECT_EQ(int(filter.Filter({s.window, s.message, s.wParam, s.lParam}, kMain, now)),
                      int(s.expected))
                << c.name << " step " << i;
        }
    }
    // A second after the monitor powered up, a close ends again.
    ScreenSaverFilter filter;
    filter.NoteMonitorPower(1000);
    EXPECT_EQ(filter.Filter({kMain, Msg::Close, 0, 0}, kMain, 1999), Action::Pass);
    EXPECT_EQ(filter.Filter({kMain, Msg::Close, 0, 0}, kMain, 2000), Action::Close);
}

TEST(ScreenSaverTest, TheRunEndsOnInputAfterTheGracePeriodAndPopupsGoToTheLog) {
    ZuboTest::ScopedRoots roots;
    roots.user.Write("ScrError.txt", "from an earlier run\n");
    ManualClock clock(1000);
    TestApp app(clock);
    app.mScreenSaverMode = true;
    app.MessageBoxNarrow("first", "caption", MsgBoxFlag::IconError);
    clock.Advance(250);
    app.FatalErrorNarrow("second");

    for (int x : {100, 101, 102, 103}) {
        app.Send(Msg::MouseMove, 0, PackPoint(x, 50));
        for (int i = 0; i < 5; ++i) app.LoopStep(nullptr);
        EXPECT_FALSE(app.mQuit) << x;
    }
    EXPECT_EQ(app.widgets->log.size(), 0u) << "the settling moves reach nobody";
    app.Send(Msg::MouseMove, 0, PackPoint(104, 50));
    for (int i = 0; i < 5 && !app.mQuit; ++i) app.LoopStep(nullptr);
    EXPECT_TRUE(app.mQuit) << "the posted close ends the run";

    EXPECT_EQ(MaskClocks(ZuboTest::ReadBytes(roots.user / "ScrError.txt")),
              "first HH:MM:SS 1000\nsecond HH:MM:SS 1250\n");
}

TEST(ScreenSaverTest, FramedWindowPausesWhileTheSystemSaverRuns) {
    SystemSaver::State system;
    bool known = true;
    SystemSaver::SetHook([&](SystemSaver::State& s) {
        s = system;
        return known;
    });
    system.active = true;
    system.timeoutSeconds = 60;

    ManualClock clock(20000);
    TestApp app(clock);
    // While loading, the saver is kept away: nothing to pause for.
    system.running = true;
    app.mLoadingCompletionHandled = false;
    app.ApplyDesktopSaver();
    app.SystemSaverCheck(20000);
    EXPECT_FALSE(app.mSystemSaverRunning);
    system.running = false;
    app.mLoadingCompletionHandled = true;
    app.ApplyDesktopSaver();
    // Idle far beyond the saver's timeout, but the saver held off by another program (a video
    // player): the game goes on.
    system.idleMs = 600000;
    app.SystemSaverCheck(20000);
    app.SystemSaverCheck(21000);
    EXPECT_FALSE(app.mSystemSaverRunning);
    EXPECT_TRUE(app.TryUpdate());
    system.running = true;  // the saver covers the screen
    app.SystemSaverCheck(22000);
    EXPECT_TRUE(app.mSystemSaverRunning);
    EXPECT_FALSE(app.TryUpdate());
    system.idleMs = 0;  // input that ended nothing: the saver still covers the screen
    app.SystemSaverCheck(23000);
    EXPECT_TRUE(app.mSystemSaverRunning);
    system.running = false;  // the user is back
    app.SystemSaverCheck(24000);
    EXPECT_FALSE(app.mSystemSaverRunning);
    EXPECT_TRUE(app.TryUpdate());

    // Full screen and screen-saver mode never pause (and a switch to full screen ends a pause);
    // an unknown system saver counts as off once the settings are read.
    system.running = true;
    for (int mode = 0; mode < 3; ++mode) {
        TestApp other(clock);
        other.ApplyDesktopSaver();
        other.mSystemSaverRunning = mode == 0;
        other.mWindowFramed = mode != 0;
        other.mScreenSaverMode = mode == 1;
        known = mode != 2;
        other.SystemSaverCheck(30000);
        EXPECT_FALSE(other.mSystemSaverRunning) << mode;
    }
    SystemSaver::SetHook(nullptr);
}

TEST(ScreenSaverTest, TheLogMakesTheMissingPlayerFolderAndSaysOnceWhenItCannotBeWritten) {
    SaveFailures::Clear();
    ZuboTest::ScopedRoots roots;
    ZuboTest::TempDir fresh;
    Paths::SetUserDir(fresh / "share/zubo");
    ManualClock clock(1000);
    TestApp app(clock);
    app.mScreenSaverMode = true;
    app.MessageBoxNarrow("first", "caption", MsgBoxFlag::IconError);
    app.MessageBoxNarrow("second", "caption", MsgBoxFlag::IconError);
    EXPECT_EQ(MaskClocks(ZuboTest::ReadBytes(fresh / "share/zubo/ScrError.txt")),
              "first HH:MM:SS 1000\nsecond HH:MM:SS 1000\n");

    fresh.Write("blocked", "");
    Paths::SetUserDir(fresh / "blocked/zubo");
    std::string said;
    Log::SetSink([&](std::string_view text) { said += text; });
    app.MessageBoxNarrow("third", "caption", MsgBoxFlag::IconError);
    app.MessageBoxNarrow("fourth", "caption", MsgBoxFlag::IconError);
    Log::SetSink(nullptr);
    EXPECT_NE(said.find("third\n"), std::string::npos) << said;
    EXPECT_NE(said.find("fourth\n"), std::string::npos) << said;
    EXPECT_EQ(said.find("Not saved: "), said.rfind("Not saved: ")) << said;
    EXPECT_NE(said.find("ScrError.txt': Not a directory"), std::string::npos) << said;
    EXPECT_EQ(SaveFailures::ExitCode(), ToviAppBase::kExitSaveFailed);
    SaveFailures::Clear();
}

// The desktop's saver (and the monitor's power-down) may come once loading has completed, in a
// framed window; full screen keeps them away, and screen-saver mode lets the monitor power down
// where it is allowed to.
TEST(ScreenSaverTest, DesktopSaverAllowedOnceLoadedInAFramedWindowTable) {
    ZuboTest::ScopedVideo video;
    ASSERT_TRUE(video.Started()) << video.Error();
    const struct Case {
        const char* name;
        bool loaded, framed, saverMode, powerOff, allowed;
    } cases[] = {
        {"loading", false, true, false, true, false},
        {"framed, loaded", true, true, false, true, true},
        {"full screen", true, false, false, true, false},
        {"screen saver, loading", false, false, true, true, false},
        {"screen saver", true, false, true, true, true},
        {"screen saver, no power-down", true, false, true, false, false},
    };
    for (const Case& c : cases) {
        ManualClock clock(1000);
        TestApp app(clock);
        app.mLoadingCompletionHandled = c.loaded;
        app.mWindowFramed = c.framed;
        app.mScreenSaverMode = c.saverMode;
        app.mAllowMonitorPowerOff = c.powerOff;
        // From the other answer, so that each case is told to the system.
        if (c.allowed) SDL_DisableScreenSaver(); else SDL_EnableScreenSaver();
        app.ApplyDesktopSaver();
        EXPECT_EQ(SDL_IsScreenSaverEnabled() == SDL_TRUE, c.allowed) << c.name;
    }
}
