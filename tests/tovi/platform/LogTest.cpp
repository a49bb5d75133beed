/*
 * Feeds the log lines with CRLF ends and checks that sink and file receive the same text, with
 * only the CR before a line feed dropped.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/TempDir.h"
#include "tovi/platform/Log.h"

using Tovi::Platform::Log;

TEST(Log, LinesEndInLineFeedAlone) {
    ZuboTest::TempDir dir;
    const std::string path = (dir / "log.txt").string();
    std::string sunk;
    Log::SetSink([&](std::string_view text) { sunk += text; });
    Log::SetFile(path);
    Log::Write("Seconds = 1\r\n");
    Log::Write("two\r\nlines\r\n");
    Log::Write("a lone \r stays\n");
    Log::SetFile("");
    // The sink refers to a local string, so it is taken out before the test ends.
    Log::SetSink(nullptr);
    const std::string want = "Seconds = 1\ntwo\nlines\na lone \r stays\n";
    EXPECT_EQ(sunk, want);
    EXPECT_EQ(ZuboTest::ReadBytes(path), want);
}
