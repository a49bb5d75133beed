#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "tovi/core/BigInt.h"

// Signatures of properties files, shared by the application's check and the
// signing tool (tools/SignProperties).
//
// A signature is 24 hexadecimal digits s with s^e mod n equal to the top 94
// bits of the MD5 digest of the signature build number (4 bytes, little
// endian) and the file's non-blank bytes. The 96-bit modulus only catches
// files edited by accident or by a tool that did not re-sign them: a number
// that small is factored in minutes, so the check proves nothing against
// anyone who means to change a file.
namespace Tovi {

// The project's public key, as hexadecimal text.
extern const char kSignatureModulusHex[];
extern const char kSignatureExponentHex[];

// Digits of a signature; a signature file's bytes beyond them are ignored.
constexpr size_t kSignatureDigits = 24;
// Significant bits of the digest value that a signature proves.
constexpr int kSignatureDigestBits = 94;

// The MD5 digest of the message as a number (first digest byte most
// significant), cut to its top n significant bits. A digest with fewer
// significant bits than n is taken whole (the signer does the same).
BigInt DigestToBigInt(const uint8_t* message, size_t length, int n);

// The signed message: the build number as 4 little-endian bytes, then every
// byte of the file except space, tab, line feed, vertical tab, form feed and
// carriage return.
std::string SignatureMessage(int32_t buildNumber, const uint8_t* bytes, size_t length);

// DigestToBigInt of the signed message, with 94 bits.
BigInt SignatureValue(int32_t buildNumber, const uint8_t* bytes, size_t length);

// Whether the signature text (its first 24 characters) proves the file's
// bytes under the public key given as hexadecimal text.
bool VerifySignature(std::string_view signatureText, int32_t buildNumber, const uint8_t* bytes, size_t length,
                     std::string_view modulusHex = kSignatureModulusHex,
                     std::string_view exponentHex = kSignatureExponentHex);

// The 24-digit signature text of the file's bytes under a private exponent.
std::string MakeSignature(int32_t buildNumber, const uint8_t* bytes, size_t length,
                          std::string_view privateExponentHex,
                          std::string_view modulusHex = kSignatureModulusHex);

}  // namespace Tovi
