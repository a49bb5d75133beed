// A properties file and its signature file are outside input. The check reads
// any bytes without fault; a signature made for the bytes verifies, also after
// blanks are added, and the check is the same with or without them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tovi/core/PropertiesSignature.h"

namespace {

// A test key pair: n = (2^48 - 59) (2^48 - 65), e = 3.
const char kModulus[] = "FFFFFFFFFF84000000000EFB";
const char kPrivate[] = "AAAAAAAAAA56AAAAAAAAB4FB";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t cut = size < Tovi::kSignatureDigits ? size : Tovi::kSignatureDigits;
    std::string signature(reinterpret_cast<const char*>(data), cut);
    const uint8_t* bytes = data + cut;
    size_t length = size - cut;

    bool plain = Tovi::VerifySignature(signature, 0, bytes, length);
    std::string spaced(reinterpret_cast<const char*>(bytes), length);
    spaced.insert(spaced.size() / 2, " \r\n\t");
    const auto* spacedBytes = reinterpret_cast<const uint8_t*>(spaced.data());
    if (Tovi::VerifySignature(signature, 0, spacedBytes, spaced.size()) != plain) std::abort();

    // Blanks never change what is signed. Signing itself costs a power with
    // a 96-bit exponent (a hundred times the check), so only a fixed sixteenth
    // of the inputs, chosen by their value, go round through it.
    const Tovi::BigInt value = Tovi::SignatureValue(7, bytes, length);
    if (!(Tovi::SignatureValue(7, spacedBytes, spaced.size()) == value)) std::abort();
    if ((value.GetLimb(0) & 15) != 0) return 0;
    std::string made = Tovi::MakeSignature(7, bytes, length, kPrivate, kModulus);
    if (made.size() != Tovi::kSignatureDigits) std::abort();
    if (!Tovi::VerifySignature(made, 7, spacedBytes, spaced.size(), kModulus, "03")) std::abort();
    return 0;
}
