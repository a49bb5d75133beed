/*
 * Checks that section:offset addresses in a crash report are replaced by symbol names and source
 * lines taken from a linker map. A small map written out as text serves all the cases, and each
 * report is edited in place. Addresses the map can't resolve must come through unchanged.
 */
#include "tovi/online/CrashMapFile.h"

#include <gtest/gtest.h>

namespace {

using Tovi::CrashMapFile;

// Unlike strtoul, the parser refuses spaces, signs and trailing letters; empty text counts as
// zero.
TEST(CrashMapFile, ParseHex32Table) {
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"", true, 0},
        {"0", true, 0},
        {"1f", true, 0x1F},
        {"00A0bC", true, 0xA0BC},
        {"FFFFFFFF", true, 0xFFFFFFFF},
        {"12G4", false, 0},
        {" 12", false, 0},
        {"-1", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t v = 0;
        EXPECT_EQ(CrashMapFile::ParseHex32(c.text, v), c.ok) << c.text;
        // After a refusal the output value is left open, so it is compared only on success.
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(CrashMapFile, PairsBecomeSymbolsAndSourceLines) {
    const std::string map =
        " Start         Length     Name                   Class\r\n"
        " 0001:00000010       _ZN4Tovi3FooEv             00401010 f   foo.o\r\n"
        " 0001:00000040       Bar                        00401040 f   foo.o\r\n"
        " 0002:00000000       gData                      00402000     foo.o\r\n"
        "\r\n"
        "Line numbers for foo.o(/src/foo.cpp) segment .text\r\n"
        "\r\n"
        "    12 0001:00000010    13 0001:00000018    20 0001:00000040    21 0001:00000044\r\n";
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Logical Address: 0001:0000001A\r\n",
         "Logical Address: Tovi::Foo()+0xA\r\n    /src/foo.cpp line 13 +0x2\r\n"},
        {"0001:00000040 x", "Bar\r\n    /src/foo.cpp line 20 +0x0 x"},
        {"0002:00000004", "gData+0x4"},      // no source lines in that section
        {"0001:00000008", "0001:00000008"},  // before the first symbol
        {"0003:00000010", "0003:00000010"},  // a section without symbols
        {"0001:0000004G", "0001:0000004G"},
        {"a 0001:00000010 b 0001:00000044",
         "a Tovi::Foo()\r\n    /src/foo.cpp line 12 +0x0 b Bar+0x4\r\n    "
         "/src/foo.cpp line 21 +0x0"},
    };
    for (const Case& c : cases) {
        std::string report = c.in;
        CrashMapFile::AddMapFileLines(report, map);
        EXPECT_EQ(report, c.out) << c.in;
    }
    std::string untouched = "0001:00000010";
    CrashMapFile::AddMapFileLines(untouched, "no symbols here\n");
    EXPECT_EQ(untouched, "0001:00000010");
}

}  // namespace
