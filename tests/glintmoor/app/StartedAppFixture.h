#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"

namespace ZuboTest {

// A program start on the built content: a plain command line, the settings and the player's folder
// in scratch folders of the test's own.
class StartedAppFixture : public ::testing::Test {
protected:
    static inline const std::filesystem::path kContent = ZUBO_BUILT_CONTENT;

    void SetUp() override {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        Tovi::Platform::CommandLine::Set(std::vector<std::string>{"zubo"});
        Tovi::Platform::Paths::SetUserDir(user.Path());
        Tovi::Platform::Paths::SetContentDir(kContent);
    }
    void TearDown() override {
        Tovi::Platform::CommandLine::Set(std::vector<std::string>{});
        Tovi::Platform::Paths::SetUserDir({});
        Tovi::Platform::Paths::SetContentDir({});
    }
    TempDir config, user;
};

}  // namespace ZuboTest
