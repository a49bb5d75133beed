/*
 * Signs and checks file contents with modular exponentiation over a shortened MD5 digest.
 * MakeSignature and VerifySignature both start from SignatureValue, which filters the bytes,
 * hashes them and cuts the digest to a number. Any change to that path therefore invalidates
 * existing signatures.
 */
#include "tovi/core/PropertiesSignature.h"

#include "tovi/core/Md5.h"

namespace Tovi {

// The project's signing key (the private half is in the signing tool).
const char kSignatureModulusHex[] = "D1B7E69FCC1C701EA0EC6AEB";
const char kSignatureExponentHex[] = "11";

BigInt DigestToBigInt(const uint8_t* message, size_t length, int n) {
    Md5Context context;
    Md5Init(context);
    Md5Update(context, message, length);
    uint8_t digest[16];
    Md5Final(context, digest);

    BigInt number;
    for (uint8_t byte : digest) {
        // Shifting before each addition puts the first byte on top: bytes 1 and 2 give 258.
        number.ShiftLeft(8);
        number = BigInt::Add(number, BigInt(int32_t(byte)));
    }
    // Positive only for n above 128, where the digest is too short and gets extra digits; n = 94
    // gives 24 - 32 = -8, and the loop is skipped.
    int extraDigits = (n + 3) / 4 - 32;
    for (int i = 0; i < extraDigits; ++i) {
        number.ShiftLeft(4);
        number = BigInt::Add(number, BigInt(int32_t(i % 16)));
    }
    // A negative count (the digest has fewer than n significant bits) keeps
    // the number as it is.
    int shift = number.BitLength() - n;
    // The cut counts from the highest set bit, not from bit 127: a 128-bit number shifts by 34, a
    // 126-bit one by 32.
    if (shift > 0) number.ShiftRight(shift);
    return number;
}

std::string SignatureMessage(int32_t buildNumber, const uint8_t* bytes, size_t length) {
    std::string message;
    message.reserve(length + 4);
    uint32_t build = uint32_t(buildNumber);
    for (int i = 0; i < 4; ++i) message += char(uint8_t(build >> (8 * i)));
    for (size_t i = 0; i < length; ++i) {
        uint8_t b = bytes[i];
        // Changes to indentation or line ends keep a signature valid, but so do blanks added or
        // removed inside a value.
        if (b == ' ' || b == '\t' || b == '\n' || b == '\v' || b == '\f' || b == '\r') continue;
        message += char(b);
    }
    return message;
}

BigInt SignatureValue(int32_t buildNumber, const uint8_t* bytes, size_t length) {
    std::string message = SignatureMessage(buildNumber, bytes, length);
    return DigestToBigInt(reinterpret_cast<const uint8_t*>(message.data()), message.size(),
                          kSignatureDigestBits);
}

bool VerifySignature(std::string_view signatureText, int32_t buildNumber, const uint8_t* bytes, size_t length,
                     std::string_view modulusHex, std::string_view exponentHex) {
    BigInt value = SignatureValue(buildNumber, bytes, length);
    BigInt signature = BigInt::FromHex(signatureText.substr(0, kSignatureDigits));
    BigInt modulus = BigInt::FromHex(modulusHex);
    BigInt exponent = BigInt::FromHex(exponentHex);
    // The value must be smaller than the modulus for this to match; 94 bits against a 96-bit
    // modulus ensure that.
    return BigInt::ModPow(signature, exponent, modulus) == value;
}

std::string MakeSignature(int32_t buildNumber, const uint8_t* bytes, size_t length,
                          std::string_view privateExponentHex, std::string_view modulusHex) {
    BigInt value = SignatureValue(buildNumber, bytes, length);
    BigInt signature =
        BigInt::ModPow(value, BigInt::FromHex(privateExponentHex), BigInt::FromHex(modulusHex));
    return signature.ToHex(kSignatureDigits);
}

}  // namespace Tovi
