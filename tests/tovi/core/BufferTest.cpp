#include <gtest/gtest.h>

#include <random>
#include <string>
#include <variant>
#include <vector>

#include "tovi/core/Buffer.h"

using Tovi::Buffer;
using Tovi::DecodeUtf8Char;

namespace {

std::string Contents(const Buffer& b) {
    return b.Data() ? std::string(reinterpret_cast<const char*>(b.Data()), b.ByteLength()) : std::string();
}

Buffer FromBytes(const std::string& bytes) {
    Buffer b;
    b.AssignBytes(bytes.data(), bytes.size());
    return b;
}

}  // namespace

TEST(BufferTest, ValuesContinueAtTheExactBit) {
    Buffer b;
    EXPECT_EQ(b.Data(), nullptr);
    EXPECT_EQ(b.ByteLength(), 0u);
    b.WriteBits(5, 3);
    b.WriteUInt8(0xFF);
    EXPECT_EQ(Contents(b), "\xFD\x07");
    EXPECT_EQ(b.BitLength(), 11);
    EXPECT_EQ(b.ReadBits(3, false), 5);
    EXPECT_EQ(b.ReadUInt8(), 255);
    EXPECT_TRUE(b.AtReadEnd());

    Buffer bits;
    bits.WriteBits(0b101, 3);
    EXPECT_EQ(bits.ReadBits(3, true), -3);
    bits.Clear();
    bits.WriteBits(0b011, 3);
    EXPECT_EQ(bits.ReadBits(3, true), 3);
    bits.WriteBits(0xFFFFFFFFu, 32);  // bit 31 too
    EXPECT_EQ(bits.ReadBits(32, false), -1);
    EXPECT_EQ(bits.ByteLength(), 5u);  // 35 bits

    Buffer one = FromBytes("\x07");
    EXPECT_EQ(one.ReadBits(3, false), 7);
    EXPECT_EQ(one.ReadUInt8(), 0);  // the following byte is missing
    EXPECT_EQ(one.ReadPosition(), 3);
    EXPECT_EQ(one.ReadBits(8, true), 0);  // five zero bits left, then the end
    EXPECT_EQ(one.ReadPosition(), 8);

    Buffer str;
    str.WriteString("abc");
    EXPECT_EQ(Contents(str), std::string("\3\0abc", 5));
    Buffer cut = FromBytes(std::string("\5\0xy", 4));
    EXPECT_EQ(cut.ReadString(), std::string("xy\0\0\0", 5));
}

TEST(BufferTest, MixedWritesAtRandomOffsetsReadBackIdentically) {
    using Value = std::variant<uint32_t, std::pair<uint32_t, int>, int16_t, int32_t, bool, std::string>;
    std::mt19937 random(1234);
    for (int round = 0; round < 20; ++round) {
        Buffer b;
        std::vector<Value> written;
        for (int i = 0; i < 60; ++i) {
            uint32_t r = random();
            switch (random() % 6) {
                case 0:
                    written.emplace_back(r & 0xFF), b.WriteUInt8(r);
                    break;
                case 1: {
                    int n = int(random() % 33);
                    uint32_t v = n == 32 ? r : r & ((1u << n) - 1);
                    written.emplace_back(std::make_pair(v, n)), b.WriteBits(v, n);
                    break;
                }
                case 2:
                    written.emplace_back(int16_t(r)), b.WriteInt16(int32_t(r));
                    break;
                case 3:
                    written.emplace_back(int32_t(r)), b.WriteInt32(int32_t(r));
                    break;
                case 4:
                    written.emplace_back(bool(r & 1)), b.WriteBool(r & 1);
                    break;
                default: {
                    size_t n = random() % 8 == 0 ? 65535 : random() % 40;
                    std::string s(n, '\0');
                    for (char& c : s) c = char(random());
                    written.emplace_back(s), b.WriteString(s);
                }
            }
        }
        EXPECT_EQ(b.BitLength(), b.WritePosition());
        for (const Value& v : written) {
            if (auto* u8 = std::get_if<uint32_t>(&v)) {
                ASSERT_EQ(uint32_t(b.ReadUInt8()), *u8);
            } else if (auto* bits = std::get_if<std::pair<uint32_t, int>>(&v)) {
                ASSERT_EQ(uint32_t(b.ReadBits(bits->second, false)), bits->first);
            } else if (auto* i16 = std::get_if<int16_t>(&v)) {
                ASSERT_EQ(b.ReadInt16(), *i16);
            } else if (auto* i32 = std::get_if<int32_t>(&v)) {
                ASSERT_EQ(b.ReadInt32(), *i32);
            } else if (auto* flag = std::get_if<bool>(&v)) {
                ASSERT_EQ(b.ReadBool(), *flag);
            } else {
                ASSERT_EQ(b.ReadString(), std::get<std::string>(v));
            }
        }
        EXPECT_TRUE(b.AtReadEnd());
    }
    // A text too long for the length field keeps its first 65,535 bytes.
    Buffer b;
    b.WriteBits(1, 1);
    b.WriteString(std::string(65536, 'a') + "b");
    b.WriteUInt8(9);
    EXPECT_EQ(b.ReadBits(1, false), 1);
    EXPECT_EQ(b.ReadString(), std::string(65535, 'a'));
    EXPECT_EQ(b.ReadUInt8(), 9);
}

TEST(BufferTest, Utf8TextStopsAtTheFirstBadSequence) {
    struct Case {
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"\xC3\xA9"
         "A",
         L"\u00E9A"},
        {"A\xC0\x80"
         "B",
         L"A"},                 // overlong two-byte form
        {"\xE0\x80\x80", L""},  // overlong three-byte form
        {"\xED\xA0\x80", L""},  // surrogate
        {"\xEF\xBF\xBE", L""},  // U+FFFE
        {"\xEF\xBB\xBF"
         "A",
         L"\uFEFFA"},         // the signature is a character
        {"A\xE2\x82", L"A"},  // cut short at the end
        {"\xF0\x9F\x98\x80!", L"\U0001F600!"},
        {"\xF0\x8F\xBF\xBF", L""},            // overlong four-byte form
        {"\xF8\x88\x80\x80\x80", L"\uFFFD"},  // five-byte form beyond Unicode
        {"\xF8\x87\xBF\xBF\xBF", L""},        // overlong five-byte form
        {"\xFC\x80\x80\x80\x80\x80", L""},    // six-byte forms are not accepted
        {"\x80", L""},
        {"", L""},
    };
    for (const Case& c : cases) {
        Buffer b = FromBytes(c.bytes);
        EXPECT_EQ(b.ReadUtf8Text(), c.text) << testing::PrintToString(c.bytes);
        EXPECT_EQ(b.ReadPosition(), 0);
    }
    const uint8_t two[] = {0xC3, 0xA9};
    const uint8_t* cursor = two;
    wchar_t c = 0;
    EXPECT_EQ(DecodeUtf8Char(cursor, 1, c), 0);  // only one byte may be used
    EXPECT_EQ(cursor, two);
    EXPECT_EQ(DecodeUtf8Char(cursor, 2, c), 2);
    EXPECT_EQ(c, L'\u00E9');
    EXPECT_EQ(cursor, two + 2);
}

TEST(BufferTest, LinesEndAtLfOrZeroAndDropCr) {
    Buffer b = FromBytes("ab\r\ncd");
    EXPECT_EQ(b.ReadLine(), "ab");
    EXPECT_EQ(b.ReadLine(), "cd");
    EXPECT_TRUE(b.AtReadEnd());
    EXPECT_EQ(b.ReadLine(), "");

    Buffer z = FromBytes(std::string("x\0y\n\n", 5));
    EXPECT_EQ(z.ReadLine(), "x");
    EXPECT_EQ(z.ReadLine(), "y");
    EXPECT_EQ(z.ReadLine(), "");
    EXPECT_TRUE(z.AtReadEnd());
    z.RewindRead();
    EXPECT_EQ(z.ReadLine(), "x");

    Buffer empty;
    EXPECT_EQ(empty.ReadLine(), "");
}
