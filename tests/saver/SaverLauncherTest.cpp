#include "saver/SaverLauncher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "saver/SaverSettings.h"
#include "support/TempDir.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/SystemScreenSaver.h"

using Tovi::SaverLauncher;
using Tovi::SaverSettings;
using Tovi::Platform::Settings;
using Tovi::Platform::SystemScreenSaver;
namespace fs = std::filesystem;

namespace {

// Records what the game would have been started with, and the program file
// as it was at that moment.
struct RecordingLauncher : SaverLauncher {
    using SaverLauncher::SaverLauncher;
    bool StartAndWait(const std::vector<std::string>& argv) override {
        started = argv;
        program = ZuboTest::ReadBytes(argv[0]);
        return true;
    }
    std::vector<std::string> started;
    std::string program;
};

struct SaverLauncherTest : testing::Test {
    ZuboTest::TempDir folder;
    Settings store{folder / "LocalMachine.settings"};
    void SetUp() override {
        SaverSettings settings(store, "wren");
        SystemScreenSaver::Set("/usr/bin/stars");
        ASSERT_TRUE(settings.Install("/opt/zubo/ZuboSaver.scr"));
    }
    void TearDown() override { SystemScreenSaver::Set(""); }
};

// A stand-in game: writes its arguments and working folder, one a line.
TEST_F(SaverLauncherTest, StartsTheInstalledGameInScreenSaverModeAndWaitsForIt) {
    const fs::path log = folder / "started.txt";
    const fs::path game = folder.Write(
        "game/zubo", "#!/bin/sh\nprintf '%s\\n' \"$0\" \"$@\" > '" + log.string() + "'\nsleep 0.3\nexit 3\n");
    chmod(game.c_str(), 0755);
    store.WriteText(SaverSettings::kGameKey, "Executable", game.string());
    int rounds = 0;
    bool blanked = false;
    SaverLauncher launcher(store, "wren");
    launcher.mBeforeStart = [&] { blanked = true; };
    launcher.mWhileWaiting = [&] { ++rounds; };
    launcher.Run();
    EXPECT_TRUE(blanked);
    EXPECT_GE(rounds, 2);  // it waited for the game's end
    EXPECT_EQ(ZuboTest::ReadBytes(log), game.string() + "\n-screensaver\n");
    EXPECT_EQ(SystemScreenSaver::Get(), "/opt/zubo/ZuboSaver.scr");
}

// A game that is there but does not start is not waited for, and the
// launcher stays the screen saver.
TEST_F(SaverLauncherTest, AGameThatDoesNotStartLeavesTheScreenSaverAlone) {
    const fs::path game = folder.Write("game/zubo", "not a program");
    chmod(game.c_str(), 0644);
    store.WriteText(SaverSettings::kGameKey, "Executable", game.string());
    SystemScreenSaver::Set("/opt/zubo/ZuboSaver.scr");
    int rounds = 0;
    SaverLauncher launcher(store, "wren");
    launcher.mWhileWaiting = [&] { ++rounds; };
    EXPECT_TRUE(launcher.LaunchGameAsScreenSaver());
    launcher.Run();
    EXPECT_EQ(rounds, 0);
    EXPECT_EQ(SystemScreenSaver::Get(), "/opt/zubo/ZuboSaver.scr");
}

// Without a usable "Executable" the copy in the game's folder runs, with its
// first byte put back, from a private folder that is gone afterwards.
TEST_F(SaverLauncherTest, TheCopyRunsWithItsFirstBytePutBackAndIsDeletedAfterwards) {
    for (const char* executable : std::vector<const char*>{"", "/nowhere/zubo", nullptr}) {
        folder.Write("game/screensaver.dat", std::string("MELF\0rest", 9));
        if (executable) store.WriteText(SaverSettings::kGameKey, "Executable", executable);
        store.WriteText(SaverSettings::kGameKey, "Directory", (folder / "game").string());
        RecordingLauncher launcher(store, "wren");
        EXPECT_TRUE(launcher.LaunchGameAsScreenSaver());
        ASSERT_EQ(launcher.started.size(), 2u);
        EXPECT_EQ(launcher.started[1], "-screensaver");
        EXPECT_EQ(launcher.program, std::string("\x7f"
                                                "ELF\0rest",
                                                9));
        EXPECT_EQ(fs::path(launcher.started[0]).parent_path(), launcher.mLastCopyFolder);
        EXPECT_FALSE(fs::exists(launcher.mLastCopyFolder));
        store.Erase(SaverSettings::kGameKey, "Executable");
    }
}

// A game that cannot be found puts the previous screen saver back, or none.
TEST_F(SaverLauncherTest, AMissingGameRestoresThePreviousScreenSaver) {
    const struct {
        const char* name;
        const char* directory;  // null: not stored
        bool keepOldPath;
    } cases[] = {
        {"no game values", nullptr, true},
        {"no copy in the folder", "/nowhere", true},
        {"no old saver", nullptr, false},
    };
    for (const auto& c : cases) {
        SystemScreenSaver::Set("/opt/zubo/ZuboSaver.scr");
        if (c.directory) store.WriteText(SaverSettings::kGameKey, "Directory", c.directory);
        if (!c.keepOldPath) store.Erase("Software\\Ombrix\\Zubo\\ScreenSaver\\wren", "OldPath");
        RecordingLauncher launcher(store, "wren");
        launcher.Run();
        EXPECT_TRUE(launcher.started.empty()) << c.name;
        EXPECT_EQ(SystemScreenSaver::Get(), c.keepOldPath ? "/usr/bin/stars" : "") << c.name;
    }
}

}  // namespace
