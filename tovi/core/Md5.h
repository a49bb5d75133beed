#pragma once
#include <cstddef>
#include <cstdint>

namespace Tovi {

// The MD5 message digest (RFC 1321), for the signature check of properties
// files.
struct Md5Context {
    uint32_t state[4] = {};
    uint64_t bitCount = 0;
    uint8_t block[64] = {};
};

void Md5Init(Md5Context& context);
// One 64-byte block into the state.
void Md5Transform(uint32_t state[4], const uint8_t block[64]);
void Md5Update(Md5Context& context, const uint8_t* data, size_t length);
// Pads, appends the bit count and gives the 16-byte digest.
void Md5Final(Md5Context& context, uint8_t digest[16]);

}  // namespace Tovi
