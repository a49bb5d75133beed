/*
 * Computes MD5 digests of data that may arrive in pieces. Md5Init must come first, since a new
 * context has an all-zero state; Md5Update then gathers bytes in the context's block and runs
 * Md5Transform on each full one. Md5Final sends its padding through Md5Update as well, so a
 * context needs Md5Init again before it serves another message.
 */
#include "tovi/core/Md5.h"

#include <cstring>

namespace Tovi {

namespace {

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                            5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                            4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                            6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

// n must be 1 to 31, as a shift by 32 is undefined; the entries of kShift all lie in that range.
uint32_t Rotate(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

}  // namespace

void Md5Init(Md5Context& context) {
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.bitCount = 0;
}

void Md5Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    // Words are built byte by byte, low byte first, so the result doesn't depend on the machine's
    // byte order or on alignment.
    for (int i = 0; i < 16; ++i)
        x[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
               uint32_t(block[4 * i + 3]) << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // Each round visits all 16 words in its own order; here i = 16, 17, 18 read words 1,
            // 6, 11.
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t t = d;
        d = c;
        c = b;
        b = b + Rotate(a + f + kSine[i] + x[g], kShift[i]);
        a = t;
    }
    // Adding to the old state, not replacing it, chains this block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5Update(Md5Context& context, const uint8_t* data, size_t length) {
    // The fill level comes from the bit count, so it must be read before the count grows: 800 bits
    // are 100 bytes, which leaves 36 in the block.
    size_t used = size_t(context.bitCount / 8 % 64);
    context.bitCount += uint64_t(length) * 8;
    while (length > 0) {
        size_t take = 64 - used < length ? 64 - used : length;
        std::memcpy(context.block + used, data, take);
        used += take;
        data += take;
        length -= take;
        if (used == 64) {
            Md5Transform(context.state, context.block);
            used = 0;
        }
    }
}

void Md5Final(Md5Context& context, uint8_t digest[16]) {
    // Saved now, because the padding below raises the context's count and only the message's own
    // length may be appended.
    uint64_t bits = context.bitCount;
    uint8_t pad[72] = {0x80};
    size_t used = size_t(bits / 8 % 64);
    // Padding ends 8 bytes short of a block boundary: used = 60 gives 60 bytes, and 60 + 60 + 8 =
    // 128. The longest case, used = 56, takes 64 bytes and fits the array.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    Md5Update(context, pad, padLength);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i) length[i] = uint8_t(bits >> (8 * i));
    Md5Update(context, length, 8);
    for (int i = 0; i < 16; ++i) digest[i] = uint8_t(context.state[i / 4] >> (8 * (i % 4)));
}

}  // namespace Tovi
