/*
 * Checks the text helpers: formatting, number parsing, case folding, trimming, narrow and wide
 * conversion, trace output and the name ordering. The parsing and ordering tests walk tables of
 * inputs and print the text of a failing row, so a new case needs a row and no new code. The trace
 * test replaces the log sink and clears it before it checks what arrived.
 */
#include <gtest/gtest.h>

#include "tovi/core/CaseFoldLess.h"
#include "tovi/core/TextUtil.h"
#include "tovi/platform/Log.h"

using namespace Tovi;

TEST(TextUtil, FormatStringAroundTheStackBufferAndTheCap) {
    // 159 characters and the closing NUL fill 160 bytes exactly; the next two checks go past that
    // size, where a wrong bound would cut the end.
    EXPECT_EQ(FormatString("%s", std::string(159, 'a').c_str()).size(), 159u);
    EXPECT_EQ(FormatString("%s", std::string(160, 'b').c_str()), std::string(160, 'b'));
    EXPECT_EQ(FormatString("%s!", std::string(160, 'c').c_str()), std::string(160, 'c') + "!");
    // A huge result is cut at 1,310,720 characters, never written past its buffer.
    std::string big(2 * 1024 * 1024, 'x');
    EXPECT_EQ(FormatString("%s", big.c_str()).size(), 1310720u);
    // The text ends at its first NUL.
    EXPECT_EQ(FormatString("ab%cde", 0), "ab");
    EXPECT_EQ(FormatString("%d-%s", 42, "z"), "42-z");
}

TEST(TextUtil, ParseIntegerTable) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"12", true, 12},
        {"-12", true, -12},
        {"0x1F", true, 31},
        {"0Xff", true, 255},
        {"-", true, 0},
        {"", false, 0},
        {"-0x1F", false, 0},
        {"12a", false, 0},
        {" 1", false, 0},
        {"+1", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, int(0x80000000u)},
        {"4294967297", true, 1},  // wraps, defined
        {"0xFFFFFFFF", true, -1},
    };
    for (const auto& c : cases) {
        // Starting at 99 shows that a failed parse still writes its result: the rows marked false
        // expect 0, not 99. Among the wrapping rows, 4294967297 is 2^32 + 1 and so leaves 1.
        int out = 99;
        EXPECT_EQ(ParseInteger(std::string(c.text), out), c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
    }
    int out = 5;
    // Cut to its low byte, 0x0131 would be 0x31, the digit '1', and the text would pass as 11; the
    // whole wide character has to be tested.
    EXPECT_FALSE(ParseInteger(std::wstring{L'1', wchar_t(0x0131)}, out));  // no digit above 255
    EXPECT_EQ(out, 0);
}

TEST(TextUtil, ParseDoubleTable) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5}, {"-0.25", true, -0.25}, {"3", true, 3.0}, {"1e3", false, 0},
        {"+1", false, 0},   {"1.2.3", false, 0},    {"", false, 0},   {".5", true, 0.5},
    };
    for (const auto& c : cases) {
        double out = 99;
        EXPECT_EQ(ParseDouble(std::string(c.text), out), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(out, c.value) << c.text;
    }
}

TEST(TextUtil, CommasCaseAndTrim) {
    EXPECT_EQ(FormatWithCommas(0), "0");
    EXPECT_EQ(FormatWithCommas(999), "999");
    EXPECT_EQ(FormatWithCommas(1000), "1,000");
    EXPECT_EQ(FormatWithCommas(1234567), "1,234,567");
    EXPECT_EQ(FormatWithCommas(-5), "");

    EXPECT_EQ(ToUpperCase("abz\xe9"), "ABZ\xe9");  // only ASCII letters change
    EXPECT_EQ(ToLowerCase("ABZ\xc9"), "abz\xc9");
    EXPECT_EQ(TrimWhitespace("  a b\t\r\n"), "a b");
    EXPECT_EQ(TrimWhitespace("   "), "");

    EXPECT_EQ(FindIgnoringCase("Hello World", "WORLD"), 6);
    EXPECT_EQ(FindIgnoringCase("Hello", ""), 0);
    EXPECT_EQ(FindIgnoringCase("", ""), -1);
    EXPECT_EQ(FindIgnoringCase("abc", "abcd"), -1);
    EXPECT_TRUE(StartsWithIgnoringCase("anything", "zzz", 0));
    EXPECT_TRUE(StartsWithIgnoringCase("IMAGE_BALL", "image_", 6));
    EXPECT_TRUE(StartsWithIgnoringCase("abc", "ab", 5));  // prefix ends first
    EXPECT_FALSE(StartsWithIgnoringCase("a", "abc", 5));  // text ends first
    EXPECT_FALSE(StartsWithIgnoringCase("abd", "abc", 3));
    EXPECT_TRUE(EqualsIgnoringCase("Replay3", "replay3"));
    EXPECT_FALSE(EqualsIgnoringCase("Replay3", "Replay"));  // a prefix is not the same name
    // 0xC9 and 0xE9 differ by 0x20 just as 'I' and 'i' do, so a fold that flips that bit without a
    // range check would fail here.
    EXPECT_FALSE(EqualsIgnoringCase("\xC9t\xE9", "\xE9t\xE9"));  // only ASCII letters fold
}

TEST(TextUtil, WideConversions) {
    EXPECT_EQ(NarrowToWide("a\xff"), (std::wstring{L'a', wchar_t(0xFF)}));
    // No length cap; characters above 255 become '?'.
    std::wstring longText(300, L'x');
    longText += wchar_t(0x20AC);
    longText += L'y';
    std::string narrow = WideToNarrow(longText);
    EXPECT_EQ(narrow.size(), 302u);
    EXPECT_EQ(narrow.substr(299), "x?y");
}

TEST(TextUtil, DebugTraceGoesToTheLog) {
    std::string seen;
    Platform::Log::SetSink([&](std::string_view t) { seen += t; });
    DebugTrace("Seconds       = %g\r\n", 1.5);
    // The sink writes to seen through a reference, so it has to be removed before that string goes
    // out of scope.
    Platform::Log::SetSink(nullptr);
    EXPECT_EQ(seen, "Seconds       = 1.5\n");  // log lines end in LF alone
}

// The one name order of the game's lists: bytes compared unsigned with A to Z folded to a to z; a
// prefix orders first.
TEST(CaseFoldLessTest, LettersFoldAndOtherBytesCompareUnsigned) {
    // As plain bytes "Z" (0x5A) would come before "a" (0x61); folded to 'z' it comes after. The
    // "_" row (0x5F) pins the direction of the fold, since with upper case 'A' (0x41) would come
    // first. "abc" and "ABC" are less in neither order, so an ordered container takes them as one
    // key.
    const struct {
        const char* a;
        const char* b;
        bool less;
    } names[] = {{"abc", "ABD", true}, {"ABC", "abc", false}, {"abc", "ABC", false}, {"ab", "ABC", true},
                 {"abc", "ab", false}, {"Z", "a", false},     {"_", "a", true},      {"a", "\xE9", true}};
    for (const auto& n : names) EXPECT_EQ(Tovi::CaseFoldLess()(n.a, n.b), n.less) << n.a << " < " << n.b;
}
