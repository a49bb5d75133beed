/*
 * Checks property-file signing from the bottom up. Known digests test the hash and native 128-bit
 * integers test the big-integer arithmetic; the digest and message helpers that join the two come
 * next. The fixture tests then write a property file, run the external signing tool on it and let
 * the application read and judge the result. They need the tool at tools/sign_properties below the
 * working directory, and they send message boxes to a list instead of the screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "tovi/core/BigInt.h"
#include "tovi/core/Md5.h"
#include "tovi/core/PropertiesSignature.h"
#include "tovi/app/ToviApp.h"
#include "tovi/platform/sdl/MessageBox.h"
#include "tovi/platform/Process.h"

using Tovi::BigInt;
using Tovi::Platform::MessageBox;

namespace {

// Gives the digest as lower-case hex, high four bits of each byte first, so 0xd4 becomes "d4".
std::string Md5Hex(const std::string& text) {
    Tovi::Md5Context context;
    Tovi::Md5Init(context);
    // Fed in two pieces, so that the block buffering is part of the test.
    size_t half = text.size() / 2;
    // An 80-byte text goes in as 40 + 40, so the second call crosses the 64-byte block boundary.
    // With an empty text both calls pass length 0.
    Tovi::Md5Update(context, reinterpret_cast<const uint8_t*>(text.data()), half);
    Tovi::Md5Update(context, reinterpret_cast<const uint8_t*>(text.data()) + half, text.size() - half);
    uint8_t digest[16];
    Tovi::Md5Final(context, digest);
    std::string hex;
    for (uint8_t b : digest) {
        static const char kDigits[] = "0123456789abcdef";
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

using u128 = unsigned __int128;

// Splits the value into 16-bit limbs, lowest first: 0x12345 sets limb 0 to 0x2345 and limb 1 to 1.
// For zero the loop sets no limb.
BigInt FromU128(u128 v) {
    BigInt b;
    for (size_t i = 0; v != 0; ++i, v >>= 16) b.SetLimb(i, uint16_t(v));
    b.Normalize();
    return b;
}

// Reads the magnitude alone, so -7 comes back as 7 and the sign needs its own check. The value
// must fit in eight limbs, or its top bits are shifted out.
u128 ToU128(const BigInt& b) {
    u128 v = 0;
    for (size_t i = b.LimbCount(); i-- > 0;) v = (v << 16) | b.GetLimb(i);
    return v;
}

TEST(Md5Test, Rfc1321Suite) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {[] {
             std::string text;
             for (int i = 0; i < 8; ++i) text += "1234567890";
             return text;
         }(),
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) EXPECT_EQ(Md5Hex(text), digest) << text;
}

TEST(BigIntTest, ArithmeticAgreesWithNativeIntegers) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937_64 rng(1321);
    for (int i = 0; i < 400; ++i) {
        // Shifting by a random 0 to 63 bits mixes short and long operands. The | 1 keeps b from
        // being zero, which the divisions below need.
        uint64_t a = rng() >> (rng() % 64), b = (rng() >> (rng() % 64)) | 1;
        BigInt x = FromU128(a), y = FromU128(b);
        EXPECT_EQ(ToU128(BigInt::Multiply(x, y)), u128(a) * b);
        EXPECT_EQ(ToU128(BigInt::Add(x, y)), u128(a) + b);
        BigInt q, r;
        BigInt::DivMod(x, y, q, r);
        EXPECT_EQ(ToU128(q), u128(a / b)) << a << " / " << b;
        EXPECT_EQ(ToU128(r), u128(a % b)) << a << " % " << b;
        BigInt d = BigInt::Subtract(x, y);
        // Sign and magnitude are compared apart: 3 - 5 must be negative with magnitude 2. Equal
        // operands must give a zero that is not negative.
        EXPECT_EQ(d.IsNegative(), b > a);
        EXPECT_EQ(ToU128(d), a >= b ? u128(a - b) : u128(b - a));
        // __builtin_clzll is undefined for 0, so zero has its own branch. For a = 1 the count is
        // 63 and the length 1.
        EXPECT_EQ(x.BitLength(), a == 0 ? 0 : 64 - __builtin_clzll(a));

        // The modulus is odd, hence not zero, and stays below 2^63. Products of two reduced values
        // therefore stay below 2^126 and fit in u128.
        uint64_t m = (rng() >> 1) | 1, e = rng() >> (rng() % 64);
        u128 expected = 1, base = a % m;
        // Square and multiply from the lowest bit up: e = 5 (binary 101) multiplies in base^1 and
        // base^4.
        for (uint64_t k = e; k != 0; k >>= 1) {
            if (k & 1) expected = expected * base % m;
            base = base * base % m;
        }
        EXPECT_EQ(ToU128(BigInt::ModPow(x, FromU128(e), FromU128(m))), expected % m);
    }
}

TEST(BigIntTest, EdgesOfTheDefinition) {
    EXPECT_EQ(ToU128(BigInt::FromHex("0x1F")), 31u);  // the x counts as a 0 digit
    EXPECT_EQ(BigInt::FromHex("DEADbeef0123").ToHex(), "DEADBEEF0123");
    // Equality ignores the sign while less-than respects it, so -5 and 5 are equal and yet
    // ordered. Code that combines the two operators has to allow for that.
    EXPECT_TRUE(BigInt(5) == BigInt(-5));
    EXPECT_TRUE(BigInt(-5) < BigInt(5));
    EXPECT_TRUE(BigInt(-7) < BigInt(-5));
    EXPECT_FALSE(BigInt(-5) < BigInt(-7));
    EXPECT_TRUE(BigInt(0) < BigInt(1));
    EXPECT_FALSE(BigInt(0).IsNegative());
    EXPECT_EQ(ToU128(BigInt::ModPow(BigInt(12345), BigInt(0), BigInt(7))), 1u);
    // A zero exponent gives 1 even for modulus 1; the result is not reduced.
    EXPECT_EQ(ToU128(BigInt::ModPow(BigInt(0), BigInt(0), BigInt(1))), 1u);
    EXPECT_TRUE(BigInt(3).ShiftedRight(40).IsZero());
    EXPECT_EQ(ToU128(BigInt(1).ShiftedLeft(100)), u128(1) << 100);
    // ToHex writes no sign, so -7 prints as "7" and the next line checks the sign.
    EXPECT_EQ(BigInt::Subtract(BigInt(-3), BigInt(4)).ToHex(), "7");
    EXPECT_TRUE(BigInt::Subtract(BigInt(-3), BigInt(4)).IsNegative());
    EXPECT_EQ(ToU128(BigInt::Add(BigInt(-3), BigInt(10))), 7u);
    EXPECT_TRUE(BigInt::Multiply(BigInt(-3), BigInt(4)).IsNegative());
}

TEST(SignatureDigestTest, TheTop94BitsOfTheDigest) {
    // "abc" hashes to 0x9001..., whose first byte is above 127: a shift of 34.
    const std::string abc = "abc";
    BigInt full = BigInt::FromHex("900150983cd24fb0d6963f7d28e17f72");
    BigInt value = Tovi::DigestToBigInt(reinterpret_cast<const uint8_t*>(abc.data()), 3, 94);
    EXPECT_TRUE(value == full.ShiftedRight(34));
    // The shift follows the digest's own bit length: 128 - 94 = 34 here, and 124 - 94 = 30 for "a"
    // below.
    EXPECT_EQ(value.BitLength(), 94);
    // "a" hashes to 0x0cc1...: four leading zero bits make the shift 30.
    value = Tovi::DigestToBigInt(reinterpret_cast<const uint8_t*>("a"), 1, 94);
    EXPECT_TRUE(value == BigInt::FromHex("0cc175b9c0f1b6a831c399e269772661").ShiftedRight(30));
    // Asking for more bits than the digest has keeps the digest whole.
    value = Tovi::DigestToBigInt(reinterpret_cast<const uint8_t*>(abc.data()), 3, 128);
    EXPECT_TRUE(value == full);
}

TEST(SignatureDigestTest, BlanksAreLeftOutAndTheBuildNumberComesFirst) {
    // The two texts differ in blanks alone, and between them use space, tab, CR, LF, vertical tab
    // and form feed. The byte 0xE9 is above 127 and must not be taken for a blank.
    const std::string a = "<Properties>\r\n\t<String id=\"x\">\xE9</String>\n</Properties>\n";
    const std::string b = "<Properties><String\vid=\"x\">\xE9</String></Properties>  \f";
    auto message = [](int32_t build, const std::string& text) {
        return Tovi::SignatureMessage(build, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    };
    EXPECT_EQ(message(0, a), message(0, b));
    // The build number goes in front as four bytes, lowest first. The literal is split because
    // "\x01ab" would be read as one long hex escape.
    EXPECT_EQ(message(0x01020304, "a b"), std::string("\x04\x03\x02\x01"
                                                      "ab"));
}

// Through the project's signing tool and the application's check.
class SignedPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("ZUBO_CONFIG_DIR", config.Path().c_str(), 1);
        MessageBox::SetHandler(
            [this](const std::string& text, const std::string&, MessageBox::Icon, MessageBox::Buttons) {
                popups.push_back(text);
                return MessageBox::kOk;
            });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { MessageBox::SetHandler(nullptr); }

    // Signs the file with the tool built beside the tests.
    void Sign(const std::filesystem::path& file, const std::vector<std::string>& options = {}) {
        std::string tool = std::filesystem::absolute("tools/sign_properties").string();
        // A failed ASSERT leaves Sign alone and the calling test runs on, which is why a caller
        // may check the signature file again.
        ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
        std::vector<std::string> argv{tool};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(file.string());
        std::string output;
        int code = -1;
        ASSERT_TRUE(Tovi::Platform::Process::Run(argv, output, code));
        ASSERT_EQ(code, 0);
    }
    bool Check(Tovi::ToviApp& app, const std::string& name) {
        Tovi::Buffer bytes;
        // ASSERT macros need a void function, so this one has to be an EXPECT.
        EXPECT_TRUE(app.ReadBufferFromFile(name, bytes));
        return app.CheckSignature(bytes, name);
    }

    ZuboTest::TempDir config;
    ZuboTest::ScopedRoots roots;
    std::vector<std::string> popups;
};

const char kPartner[] =
    "<Properties>\n"
    "  <String id=\"ProdName\">Puzzle Deluxe</String>\n"
    "  <String id=\"ReferId\">shop42</String>\n"
    "</Properties>\n";

TEST_F(SignedPropertiesTest, SignedFileVerifiesAndEditsAreCaught) {
    auto file = roots.content.Write("properties/partner.xml", kPartner);
    Sign(file);
    std::string signature = ZuboTest::ReadBytes(file.string() + ".sig");
    ASSERT_EQ(signature.size(), 24u) << "the signing tool did not write a signature";
    EXPECT_EQ(signature.find_first_not_of("0123456789ABCDEF"), std::string::npos);

    Tovi::ToviApp app;
    EXPECT_TRUE(Check(app, "properties\\partner.xml"));

    // Blanks and line ends may change.
    std::string reflowed = kPartner;
    // Swaps the first line end and its two spaces for CR, LF and two tabs, so the message without
    // blanks stays the same.
    reflowed.replace(reflowed.find("\n  "), 3, "\r\n\t\t");
    roots.content.Write("properties/partner.xml", reflowed);
    EXPECT_TRUE(Check(app, "properties\\partner.xml"));

    // One visible byte may not.
    std::string edited = kPartner;
    // Offset 5 in "shop42" is the final 2, which turns the text into "shop43".
    edited[edited.find("shop42") + 5] = '3';
    roots.content.Write("properties/partner.xml", edited);
    EXPECT_FALSE(Check(app, "properties\\partner.xml"));

    // Neither may the signature, nor may it go missing.
    roots.content.Write("properties/partner.xml", kPartner);
    std::string bad = signature;
    // Picks a different digit whatever the last one was, and keeps the signature well formed at 24
    // hex digits.
    bad[23] = bad[23] == '0' ? '1' : '0';
    roots.content.Write("properties/partner.xml.sig", bad);
    EXPECT_FALSE(Check(app, "properties\\partner.xml"));
    std::filesystem::remove(file.string() + ".sig");
    EXPECT_FALSE(Check(app, "properties\\partner.xml"));
    app.mSkipSignatureChecks = true;
    EXPECT_TRUE(Check(app, "properties\\partner.xml"));
}

TEST_F(SignedPropertiesTest, SignatureOfAnotherBuildOrKeyIsRefused) {
    auto file = roots.content.Write("properties/partner.xml", kPartner);
    Sign(file, {"--build", "7"});
    Tovi::ToviApp app;
    EXPECT_FALSE(Check(app, "properties\\partner.xml"));
    Tovi::Buffer bytes;
    ASSERT_TRUE(app.ReadBufferFromFile("properties\\partner.xml", bytes));
    std::string signature = ZuboTest::ReadBytes(file.string() + ".sig");
    // The signature is good for build 7, so the refusal above comes from the build number and not
    // from a failed signing.
    EXPECT_TRUE(Tovi::VerifySignature(signature, 7, bytes.Data(), bytes.ByteLength()));

    // A test key pair: n = (2^48 - 59) (2^48 - 65), e = 3.
    Sign(file, {"--key", "FFFFFFFFFF84000000000EFB", "AAAAAAAAAA56AAAAAAAAB4FB"});
    signature = ZuboTest::ReadBytes(file.string() + ".sig");
    EXPECT_FALSE(Check(app, "properties\\partner.xml"));
    // Without --build the tool signs for build 0. The signature holds under the key's own modulus,
    // so the application refused it because of the key.
    EXPECT_TRUE(Tovi::VerifySignature(signature, 0, bytes.Data(), bytes.ByteLength(),
                                      "FFFFFFFFFF84000000000EFB", "03"));
}

TEST_F(SignedPropertiesTest, PartnerFileLoadsOnlyWithItsSignature) {
    auto file = roots.content.Write("properties/partner.xml", kPartner);
    Sign(file);
    {
        Tovi::ToviApp app;
        app.LoadProperties();
        EXPECT_EQ(app.mProductName, "Puzzle Deluxe");
        EXPECT_TRUE(popups.empty());
    }
    std::string edited = kPartner;
    // The old .sig file stays in place, so the added "!" is a visible byte that it does not cover.
    edited.replace(edited.find("Puzzle"), 6, "Puzzle!");
    roots.content.Write("properties/partner.xml", edited);
    Tovi::ToviApp app;
    app.LoadProperties();
    // None of the refused file's values may arrive: the name is still the one used without a
    // partner file.
    EXPECT_EQ(app.mProductName, "Product");
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0], "Signature check failed on properties\\partner.xml'");
}

}  // namespace
