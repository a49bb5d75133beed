/*
 * Checks how the screen saver's arguments become a mode and a window id. Parse takes the first
 * argument that names a mode and, for a preview, the id that goes with it; ParseWindowId reads
 * that number and returns 0 for none.
 */
#include "saver/SaverCommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Tovi::SaverCommandLine;

// Letters work in either case, and the id may follow a colon or be the next argument. Only a
// preview keeps it, so "/c:5" gives 0. A malformed id such as "12x" still leaves the mode at
// preview.
TEST(SaverCommandLine, TheFirstModeLetterDecides) {
    const struct {
        std::vector<std::string> args;
        int mode;
        uint64_t window;
    } cases[] = {
        {{"/s"}, SaverCommandLine::kRun, 0},
        {{"/S"}, SaverCommandLine::kRun, 0},
        {{"/p", "123"}, SaverCommandLine::kPreview, 123},
        {{"/P:4567"}, SaverCommandLine::kPreview, 4567},
        {{}, SaverCommandLine::kConfigure, 0},
        {{"/c:5"}, SaverCommandLine::kConfigure, 0},
        {{"/a"}, SaverCommandLine::kPassword, 0},
        {{"-x", "/s"}, SaverCommandLine::kRun, 0},  // no letter of its own: skipped
        {{"--", "123"}, SaverCommandLine::kConfigure, 0},
        // The X screen saver's options and the installation's own.
        {{"-root"}, SaverCommandLine::kRun, 0},
        {{"-window-id", "0x2a00007"}, SaverCommandLine::kPreview, 0x2a00007},
        {{"-window-id", "12x"}, SaverCommandLine::kPreview, 0},
        {{"-install"}, SaverCommandLine::kInstall, 0},
        {{"-remove"}, SaverCommandLine::kRemove, 0},
    };
    for (const auto& c : cases) {
        const SaverCommandLine line = SaverCommandLine::Parse(c.args);
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        EXPECT_EQ(line.mode, c.mode) << shown;
        EXPECT_EQ(line.window, c.window) << shown;
    }
    // Started by an X screen saver with the window in the environment.
    const SaverCommandLine x = SaverCommandLine::Parse({}, "77");
    EXPECT_EQ(x.mode, SaverCommandLine::kPreview);
    EXPECT_EQ(x.window, 77u);
}

// The largest 64-bit value is accepted, while one more, in decimal or hex, is refused rather than
// wrapped round. The same goes for "-1".
TEST(SaverCommandLine, WindowIdsOutOfRangeOrMalformedAreNone) {
    EXPECT_EQ(SaverCommandLine::ParseWindowId("18446744073709551615"), UINT64_MAX);
    for (const char* text : {"18446744073709551616", "0x", "", "0x10000000000000000", "-1", "1 2"})
        EXPECT_EQ(SaverCommandLine::ParseWindowId(text), 0u) << text;
}
