/*
 * Runs the app's screen-saver support against stored settings and compares what it writes, loads
 * or sets with the expected values. Each test builds a SaverApp, stores the values a run would
 * find, sets the mode flag if needed, calls the app or its help object, and reads the outcome
 * back. Stored values live under the app's own key, but the system's screen saver and the working
 * directory belong to more than one app object, so the tests that change them put them back at the
 * end.
 */
#include "glintmoor/app/ScreenSaverHelp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "support/TempDir.h"
#include "tovi/platform/Paths.h"
#include "tovi/platform/SystemScreenSaver.h"

using namespace Tovi;
using Platform::SystemScreenSaver;

namespace {

// Each case works under a settings key of its own.
struct SaverApp : GlintmoorApp {
    // The key is in place before the first registry call, because reads and writes go below
    // whatever mRegistryKey holds at the time.
    explicit SaverApp(const std::string& key) { mRegistryKey = key; }
    ScreenSaverHelp& Help() { return mScreenSaverHelp; }
    // The preset text stays when no value is found, so a test can tell a value never written,
    // "(missing)", from an empty one.
    std::string Read(const std::string& name) {
        std::string text = "(missing)";
        RegistryReadString(name, text);
        return text;
    }
    // The path ends in a separator, so callers append the bare value name, as in UserKey() +
    // "Enabled".
    std::string UserKey() { return "ScreenSaver\\" + SystemScreenSaver::UserName() + "\\"; }
};

TEST(ScreenSaverHelp, RegisterPathsNamesTheGameFolderAndTheProgramToStart) {
    const auto [program, launcher] = ScreenSaverHelp::GetSaverPaths();
    const std::string folder = ToviAppBase::ProgramFolder(program);
    EXPECT_EQ(launcher, folder + "/ZuboSaver.scr");
    struct Case {
        const char* key;
        // An empty name means the running program itself; "x" must come out as folder + "/x".
        const char* exe;
        bool copy;
        bool saverRun;
        std::string directory, executable;
    } cases[] = {
        {"Test\\SaverPlain", "", false, false, folder, program},
        {"Test\\SaverExe", "x", false, false, folder, folder + "/x"},
        {"Test\\SaverCopy", "x", true, false, folder, "old"},
        {"Test\\SaverRun", "", false, true, "(missing)", "old"},
    };
    // "old" is stored first so that an untouched value shows. With ScrCopy set the folder is still
    // written but Executable stays "old"; in a screen-saver run neither value is written, so
    // Directory reads "(missing)".
    for (const Case& c : cases) {
        SaverApp app(c.key);
        app.RegistryWriteString("ScreenSaver\\Executable", "old");
        // Widens the literal one char at a time, which is enough for the plain ASCII names used
        // here; a length of 0 gives an empty property.
        app.SetStringProperty("ScrExe", std::wstring(c.exe, c.exe + std::char_traits<char>::length(c.exe)));
        app.SetBoolProperty("ScrCopy", c.copy);
        app.mScreenSaverMode = c.saverRun;
        app.Help().RegisterPaths();
        EXPECT_EQ(app.Read("ScreenSaver\\Directory"), c.directory) << c.key;
        EXPECT_EQ(app.Read("ScreenSaver\\Executable"), c.executable) << c.key;
    }
}

// Enabled ends up telling whether the launcher is the system's screen saver,
// whatever was stored; the comparison ignores letter case.
TEST(ScreenSaverHelp, EnabledFollowsTheSystemsScreenSaver) {
    const std::string launcher = ScreenSaverHelp::GetSaverPaths().second;
    std::string otherCase = launcher;
    // Swaps the case of each letter, so the string differs from the launcher's path in nothing
    // else.
    for (char& c : otherCase) c = char(std::islower((unsigned char)c) ? std::toupper(c) : std::tolower(c));
    struct Case {
        int stored;
        std::string system;
        bool enabled;
    } cases[] = {
        {1, "/usr/bin/other-saver", false},
        {0, launcher, true},
        {0, otherCase, true},
        {1, "", false},
    };
    for (const Case& c : cases) {
        SaverApp app("Test\\SaverEnabled");
        // The stored value is the opposite of the expected one in each case, so a load that merely
        // kept it would fail. It is rewritten on each pass because the cases share one key.
        app.RegistryWriteInteger(app.UserKey() + "Enabled", c.stored);
        ASSERT_TRUE(SystemScreenSaver::Set(c.system));
        app.Help().LoadSettings();
        EXPECT_EQ(app.Help().mEnabled, c.enabled) << c.stored << " " << c.system;
    }
    SystemScreenSaver::Set("");
}

// The user's options decide the run's display and sound in screen-saver mode
// only; a missing option keeps the property's choice.
TEST(ScreenSaverHelp, UserOptionsChooseTheScreenSaverRunsDisplayAndSound) {
    struct Case {
        const char* key;
        bool saverRun;
        int powersave, sound;  // -1: not stored
        bool windowed, switched, allowPowerOff, noSound;
    } cases[] = {
        {"Test\\SaverPower0", true, 0, 1, false, false, false, false},
        {"Test\\SaverPower1", true, 1, 0, true, true, true, true},
        {"Test\\SaverDefaults", true, -1, -1, false, false, false, false},
        {"Test\\SaverPlayRun", false, 0, 0, true, false, true, false},
    };
    for (const Case& c : cases) {
        SaverApp app(c.key);
        // Powersave 0 expects a full-screen run that keeps the monitor on; 1 expects a window, the
        // switched flag and permission to power off. SaverPlayRun stores 0 for both options and
        // still gets the window and sound, since it is no screen-saver run.
        if (c.powersave >= 0) app.RegistryWriteInteger(app.UserKey() + "Powersave", c.powersave);
        if (c.sound >= 0) app.RegistryWriteInteger(app.UserKey() + "Sound", c.sound);
        app.RegistryWriteString(app.UserKey() + "OldPath", "/usr/bin/old-saver");
        // Must come before LoadSettings, whose result depends on the mode.
        app.mScreenSaverMode = c.saverRun;
        app.LoadSettings();
        EXPECT_EQ(app.mWindowed, c.windowed) << c.key;
        EXPECT_EQ(app.mDesktopModeSwitched, c.switched) << c.key;
        EXPECT_EQ(app.mAllowMonitorPowerOff, c.allowPowerOff) << c.key;
        EXPECT_EQ(app.mNoSound, c.noSound) << c.key;
        EXPECT_EQ(app.Help().mOldSaverPath, "/usr/bin/old-saver") << c.key;
        EXPECT_TRUE(app.Help().mPeriodicDim) << c.key;
    }
}

// The first error of a screen-saver run puts the old saver back; a second
// error leaves whatever is set by then alone.
TEST(ScreenSaverHelp, AnErrorRestoresThePreviousSaverOnce) {
    SaverApp app("Test\\SaverRestore");
    app.RegistryWriteString(app.UserKey() + "OldPath", "/usr/bin/old-saver");
    // Loading hands the help object the old path, which the error below needs to have something to
    // put back.
    app.LoadSettings();
    SystemScreenSaver::Set(ScreenSaverHelp::GetSaverPaths().second);
    app.LogScreenSaverError("No User Profile");
    EXPECT_EQ(SystemScreenSaver::Get(), "/usr/bin/old-saver");
    EXPECT_TRUE(app.Help().mRestored);
    EXPECT_FALSE(app.Help().mEnabled);
    // The old path is still loaded, so a second restore would show up here by replacing this
    // choice.
    SystemScreenSaver::Set("/usr/bin/chosen-later");
    app.LogScreenSaverError("again");
    EXPECT_EQ(SystemScreenSaver::Get(), "/usr/bin/chosen-later");
    SystemScreenSaver::Set("");
}

TEST(ScreenSaverHelp, AScreenSaverRunWorksInTheInstalledFolder) {
    ZuboTest::TempDir installed;
    const std::filesystem::path before = std::filesystem::current_path();
    SaverApp app("Test\\SaverFolder");
    EXPECT_FALSE(app.OverrideWorkingDirectory("/"));  // not a screen-saver run
    app.mScreenSaverMode = true;
    EXPECT_FALSE(app.OverrideWorkingDirectory("/"));  // no folder stored
    // The folder is named but never created: a stored path alone is not enough.
    app.RegistryWriteString("ScreenSaver\\Directory", (installed / "gone").string());
    EXPECT_FALSE(app.OverrideWorkingDirectory("/"));
    app.RegistryWriteString("ScreenSaver\\Directory", installed.Path().string());
    EXPECT_TRUE(app.OverrideWorkingDirectory("/"));
    // equivalent compares the folders themselves, not their spelling, so a symbolic link in the
    // scratch path does no harm.
    EXPECT_TRUE(std::filesystem::equivalent(std::filesystem::current_path(), installed.Path()));
    // The working directory is shared by the whole process, so later tests would otherwise start
    // in the scratch folder.
    std::filesystem::current_path(before);
}

}  // namespace
