/*
 * Checks how arguments become one command line, and that an empty list falls back to the process's
 * own.
 */
#include <gtest/gtest.h>

#include "tovi/platform/CommandLine.h"

using Tovi::Platform::CommandLine;

TEST(CommandLineTest, ArgumentsAreJoinedAndQuotedWhereTheyHoldBlanks) {
    EXPECT_EQ(CommandLine::Join({"/opt/my game/zubo", "-demofile=my demo.dmo", "-play"}),
              "\"/opt/my game/zubo\" \"-demofile=my demo.dmo\" -play");
    // The program path is quoted even without blanks; an empty argument needs quotes to remain
    // visible.
    EXPECT_EQ(CommandLine::Join({"zubo"}), "\"zubo\"");
    EXPECT_EQ(CommandLine::Join({"zubo", "", "-x=1"}), "\"zubo\" \"\" -x=1");
    CommandLine::Set({"a b", "-play"});
    EXPECT_EQ(CommandLine::Text(), "\"a b\" -play");
    CommandLine::Set(std::vector<std::string>{});
    // This process: its own path comes first.
    EXPECT_EQ(CommandLine::Text().rfind("\"", 0), 0u);
}
