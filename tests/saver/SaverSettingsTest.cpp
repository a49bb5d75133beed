#include "saver/SaverSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "tovi/platform/Settings.h"
#include "tovi/platform/SystemScreenSaver.h"

using Tovi::SaverSettings;
using Tovi::Platform::Settings;
using Tovi::Platform::SystemScreenSaver;

namespace {

struct SaverSettingsTest : testing::Test {
    ZuboTest::TempDir folder;
    Settings store{folder / "LocalMachine.settings"};
    void TearDown() override { SystemScreenSaver::Set(""); }
};

// Installing makes the launcher the screen saver and keeps the one before;
// removing puts that one back. Installing again keeps the first one.
TEST_F(SaverSettingsTest, InstallAndRemoveKeepThePreviousScreenSaver) {
    const std::string launcher = "/opt/zubo/ZuboSaver.scr";
    SaverSettings settings(store, "wren");
    EXPECT_EQ(settings.Key(), "Software\\Ombrix\\Zubo\\ScreenSaver\\wren");
    EXPECT_FALSE(settings.Exists());
    SystemScreenSaver::Set("/usr/bin/stars");
    ASSERT_TRUE(settings.Install(launcher));
    ASSERT_TRUE(settings.Install("/OPT/ZUBO/zubosaver.SCR"));  // the same launcher, by another case
    EXPECT_TRUE(settings.Exists());
    EXPECT_EQ(SystemScreenSaver::Get(), "/OPT/ZUBO/zubosaver.SCR");
    EXPECT_EQ(settings.OldPath(), "/usr/bin/stars");
    EXPECT_TRUE(settings.ReadFlag("Enabled", false));

    ASSERT_TRUE(settings.Remove(launcher));
    EXPECT_EQ(SystemScreenSaver::Get(), "/usr/bin/stars");
    EXPECT_FALSE(settings.ReadFlag("Enabled", true));

    // A saver chosen since is left alone.
    settings.Install(launcher);
    SystemScreenSaver::Set("/usr/bin/waves");
    settings.Remove(launcher);
    EXPECT_EQ(SystemScreenSaver::Get(), "/usr/bin/waves");
}

// Each user has options of their own; without a name the game's key serves.
TEST_F(SaverSettingsTest, OptionsArePerUser) {
    SaverSettings wren(store, "wren"), ash(store, "ash"), nobody(store, "");
    EXPECT_EQ(nobody.Key(), SaverSettings::kGameKey);
    ASSERT_TRUE(wren.Install("/l"));
    ASSERT_TRUE(ash.Install("/l"));
    ASSERT_TRUE(wren.WriteFlag(false, "Sound"));
    EXPECT_FALSE(wren.ReadFlag("Sound", true));
    EXPECT_TRUE(ash.ReadFlag("Sound", true));
    // Never created by a write.
    EXPECT_FALSE(SaverSettings(store, "fern").WriteFlag(true, "Sound"));
    EXPECT_FALSE(SaverSettings(store, "fern").Exists());
}

TEST_F(SaverSettingsTest, FlagsAndPathsReadAsStored) {
    SaverSettings settings(store, "wren");
    ASSERT_TRUE(settings.Install("/l"));
    store.WriteNumber(settings.Key(), "Sound", 7);
    store.WriteText(settings.Key(), "PeriodicDim", "0");  // any stored type: its bytes decide
    EXPECT_TRUE(settings.ReadFlag("Sound", false));
    EXPECT_TRUE(settings.ReadFlag("PeriodicDim", false));
    EXPECT_FALSE(settings.ReadFlag("Powersave", false));

    std::string path;
    store.WriteText(SaverSettings::kGameKey, "Directory", std::string(SaverSettings::kMaxGamePath - 1, 'd'));
    EXPECT_TRUE(settings.ReadGamePath("Directory", path));
    store.WriteText(SaverSettings::kGameKey, "Directory", std::string(SaverSettings::kMaxGamePath, 'd'));
    EXPECT_FALSE(settings.ReadGamePath("Directory", path));
    store.WriteNumber(SaverSettings::kGameKey, "Executable", 1);
    EXPECT_FALSE(settings.ReadGamePath("Executable", path));
}

}  // namespace
