#include "tovi/platform/SystemScreenSaver.h"

#include <gtest/gtest.h>

#include <string>

#include "tovi/platform/Settings.h"

using Tovi::Platform::Settings;
using Tovi::Platform::SystemScreenSaver;

// The setting lives in the current user's store; what cannot be a program
// path (another type, a value longer than the setting holds) reads as none.
TEST(SystemScreenSaver, TheSettingIsTheCurrentUsersStoreValue) {
    ASSERT_TRUE(SystemScreenSaver::Set("/opt/zubo/ZuboSaver.scr"));
    EXPECT_EQ(SystemScreenSaver::Get(), "/opt/zubo/ZuboSaver.scr");
    Settings store(Settings::Root::CurrentUser);
    std::string text;
    EXPECT_TRUE(store.ReadText("control panel\\desktop", "scrnsave.exe", text));
    EXPECT_EQ(text, "/opt/zubo/ZuboSaver.scr");

    ASSERT_TRUE(store.WriteNumber(SystemScreenSaver::kKey, SystemScreenSaver::kValue, 5));
    EXPECT_EQ(SystemScreenSaver::Get(), "");
    ASSERT_TRUE(SystemScreenSaver::Set(std::string(SystemScreenSaver::kMaxBytes - 1, 'a')));
    EXPECT_EQ(SystemScreenSaver::Get().size(), SystemScreenSaver::kMaxBytes - 1);
    ASSERT_TRUE(SystemScreenSaver::Set(std::string(SystemScreenSaver::kMaxBytes, 'a')));
    EXPECT_EQ(SystemScreenSaver::Get(), "");
    ASSERT_TRUE(SystemScreenSaver::Set(""));
    EXPECT_EQ(SystemScreenSaver::Get(), "");
    EXPECT_FALSE(SystemScreenSaver::UserName().empty());
}
