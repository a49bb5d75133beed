/*
 * Runs the application's LoadSettings and SaveSettings against registry values the tests write
 * first, each case with a fresh GlintmoorApp under its own key, and checks the furthest stage and
 * level, the current user's name and one framework setting.
 */
#include <gtest/gtest.h>

#include <string>

#include "glintmoor/app/GlintmoorApp.h"
#include "glintmoor/playfield/PlayerInfo.h"

using namespace Tovi;

namespace {

// Each case stores under a key of its own, so that "nothing stored" means nothing; a value that
// cannot be read counts as 0.
TEST(GlintmoorAppSettings, TheFurthestStageAndLevelIsTheLargerPairOfStoredAndCurrent) {
    struct Case {
        const char* key;
        // When a flag is false, that value is never written, and the row's 0 is what the failed
        // read counts as.
        bool storedStage, storedLevel;
        int stage, level;
        int wantStage, wantLevel;
    } cases[] = {
        {"Test\\Nothing", false, false, 0, 0, 1, 5},
        {"Test\\Further", true, true, 3, 2, 3, 2},
        {"Test\\SameStage", true, true, 1, 7, 1, 7},
        {"Test\\Behind", true, true, 0, 9, 1, 5},
        {"Test\\StageOnly", true, false, 2, 0, 2, 0},
        {"Test\\LevelOnly", false, true, 0, 9, 1, 5},
    };
    // A fresh application starts at stage 1, level 5, and the stage decides before the level:
    // stored 0 and 9 lose to it, 1 and 7 win on the level, and 2 with no level wins as 2 and 0.
    for (const Case& c : cases) {
        GlintmoorApp app;
        app.mRegistryKey = c.key;
        if (c.storedStage) {
            ASSERT_TRUE(app.RegistryWriteInteger("MaxStage", c.stage));
        }
        if (c.storedLevel) {
            ASSERT_TRUE(app.RegistryWriteInteger("MaxLevel", c.level));
        }
        app.LoadSettings();
        EXPECT_EQ(app.mMaxStage, c.wantStage) << c.key;
        EXPECT_EQ(app.mMaxLevel, c.wantLevel) << c.key;
    }
}

// "CurUser" names the current player; without one the name of an earlier run stays.
TEST(GlintmoorAppSettings, AScreenSaverRunWritesNoSettingAndAPlayRunWritesThemAll) {
    struct Case {
        const char* key;
        bool saver, player;
    } cases[] = {{"Test\\Saver", true, true}, {"Test\\Play", false, true}, {"Test\\NoPlayer", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        GlintmoorApp app;
        app.mRegistryKey = c.key;
        ASSERT_TRUE(app.RegistryWriteString("CurUser", "Ada"));
        app.mScreenSaverMode = c.saver;
        // These differ from the starting 1 and 5, so reading them back proves the current values
        // were saved.
        app.mMaxStage = 4;
        app.mMaxLevel = 3;
        app.mCurUserName = "Ada";
        PlayerInfo wren;
        wren.mName = "Wren";
        if (c.player) app.mCurrentPlayer = &wren;
        app.SaveSettings();
        // wren is declared after app and so destroyed before it; clearing the pointer keeps app's
        // destructor from seeing a dead player.
        app.mCurrentPlayer = nullptr;
        int32_t stage = 0, level = 0;
        std::string user;
        EXPECT_EQ(app.RegistryReadInteger("MaxStage", stage), !c.saver);
        EXPECT_EQ(app.RegistryReadInteger("MaxLevel", level), !c.saver);
        ASSERT_TRUE(app.RegistryReadString("CurUser", user));
        EXPECT_EQ(user, !c.saver && c.player ? "Wren" : "Ada");
        int32_t volume = 0;
        EXPECT_EQ(app.RegistryReadInteger("MusicVolume", volume), !c.saver);  // nor the framework's
        if (!c.saver) {
            EXPECT_EQ(stage, 4);
            EXPECT_EQ(level, 3);
        }
        app.RegistryEraseValue("CurUser");
    }
}

}  // namespace
