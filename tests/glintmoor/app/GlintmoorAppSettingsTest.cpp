#include <gtest/gtest.h>

#include <string>

#include "glintmoor/app/GlintmoorApp.h"

using namespace Tovi;

namespace {

// Each case stores under a key of its own, so that "nothing stored" means nothing.
TEST(GlintmoorAppSettings, TheFurthestStageAndLevelIsTheLargerPairOfStoredAndCurrent) {
    struct Case {
        const char* key;
        bool stored;
        int stage, level;
        int wantStage, wantLevel;
    } cases[] = {
        {"Test\\Nothing", false, 0, 0, 1, 5},
        {"Test\\Further", true, 3, 2, 3, 2},
        {"Test\\SameStage", true, 1, 7, 1, 7},
        {"Test\\Behind", true, 0, 9, 1, 5},
    };
    for (const Case& c : cases) {
        GlintmoorApp app;
        app.mRegistryKey = c.key;
        if (c.stored) {
            ASSERT_TRUE(app.RegistryWriteInteger("MaxStage", c.stage));
            ASSERT_TRUE(app.RegistryWriteInteger("MaxLevel", c.level));
        }
        app.LoadSettings();
        EXPECT_EQ(app.mMaxStage, c.wantStage) << c.key;
        EXPECT_EQ(app.mMaxLevel, c.wantLevel) << c.key;
    }
}

TEST(GlintmoorAppSettings, AScreenSaverRunWritesNoSettingAndAPlayRunWritesThemAll) {
    for (bool saver : {true, false}) {
        GlintmoorApp app;
        app.mRegistryKey = saver ? "Test\\Saver" : "Test\\Play";
        app.mScreenSaverMode = saver;
        app.mMaxStage = 4;
        app.mMaxLevel = 3;
        app.mCurUserName = "Wren";
        app.SaveSettings();
        int32_t stage = 0, level = 0;
        std::string user;
        EXPECT_EQ(app.RegistryReadInteger("MaxStage", stage), !saver);
        EXPECT_EQ(app.RegistryReadInteger("MaxLevel", level), !saver);
        EXPECT_EQ(app.RegistryReadString("CurUser", user), !saver);
        int32_t volume = 0;
        EXPECT_EQ(app.RegistryReadInteger("MusicVolume", volume), !saver);  // nor the framework's
        if (!saver) {
            EXPECT_EQ(stage, 4);
            EXPECT_EQ(level, 3);
            EXPECT_EQ(user, "Wren");
        }
    }
}

}  // namespace
