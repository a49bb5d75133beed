/*
 * Checks conversions between Windows-1252, UTF-8 and wide text, including what becomes of input
 * that has no counterpart or is malformed.
 */
#include <gtest/gtest.h>

#include "tovi/platform/TextCodec.h"

using Tovi::Platform::TextCodec;

TEST(TextCodec, Windows1252RoundTripsThroughUtf8) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        if (TextCodec::Cp1252ToCodePoint(static_cast<unsigned char>(b)) != 0xFFFD) all += char(b);
    EXPECT_EQ(TextCodec::Utf8ToCp1252(TextCodec::Cp1252ToUtf8(all)), all);
    EXPECT_EQ(TextCodec::Cp1252ToUtf8("\x80\xe9"), "\xe2\x82\xac\xc3\xa9");  // euro, e-acute
}

// The literals below are split because a hex escape takes in every hex digit that follows, so \xad
// and b would merge.
TEST(TextCodec, Utf8WithoutAByteIsDropped) {
    // U+4E2D has no Windows-1252 byte; a cut sequence and a stray
    // continuation byte are dropped too.
    EXPECT_EQ(TextCodec::Utf8ToCp1252("a\xe4\xb8\xad"
                                      "b\xe2\x82"
                                      "c\x80"),
              "abc");
}

TEST(TextCodec, WideAndUtf8) {
    std::wstring w = {L'A', wchar_t(0xE9), wchar_t(0x20AC), wchar_t(0x1F600)};
    EXPECT_EQ(TextCodec::Utf8ToWide(TextCodec::WideToUtf8(w)), w);
    // Each of the two bytes gives its own U+FFFD.
    EXPECT_EQ(TextCodec::Utf8ToWide("\xc0\xaf"), std::wstring(2, wchar_t(0xFFFD)));  // overlong
}
