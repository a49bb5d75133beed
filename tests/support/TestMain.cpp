// The main function of every test program: no display, no sound card, and
// player, settings, content and runtime folders of its own, so that a test
// never reads or writes the real user's files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"

int main(int argc, char** argv) {
    // The end-to-end display tests run under a virtual X server instead.
    if (!std::getenv("ZUBO_E2E_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Every board's physics step checks that each object it skips has nothing to do.
    setenv("ZUBO_CHECK_SLEEPERS", "1", 0);
    // Static, so that it outlives the process-wide allocation tracker (made
    // later, at the first tracked allocation), whose report at exit goes to
    // the state folder in here.
    static ZuboTest::TempDir home;
    const struct {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"ZUBO_USER_DIR", "user"}, {"ZUBO_CONFIG_DIR", "config"},    {"ZUBO_CONTENT_DIR", "content"},
        {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "xdgconfig"}, {"XDG_RUNTIME_DIR", "run"},
        {"XDG_STATE_HOME", "state"}, {"HOME", "home"},
    };
    for (const auto& f : folders) {
        std::filesystem::path p = home / f.folder;
        std::filesystem::create_directories(p);
        setenv(f.variable, p.c_str(), 1);
    }
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
