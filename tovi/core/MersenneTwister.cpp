/*
 * Produces the MT19937 sequence from one shared generator. Next hands out the state words one at a
 * time, tempered, and has GenerateBlock renew all 624 when they run out, which is also the case
 * right after seeding.
 */
#include "tovi/core/MersenneTwister.h"

namespace Tovi {

namespace {
constexpr int kShift = 397;
constexpr uint32_t kMatrix = 0x9908B0DFu;
constexpr uint32_t kUpperBit = 0x80000000u;
constexpr uint32_t kLowerBits = 0x7FFFFFFFu;

// Seeded at compile time, so it is ready before any start-up code runs.
constinit MersenneTwister gGenerator;
}  // namespace

void MersenneTwister::GenerateBlock() {
    for (int i = 0; i < kStateSize; ++i) {
        uint32_t y = (mState[i] & kUpperBit) | (mState[(i + 1) % kStateSize] & kLowerBits);
        // Works in place: once i + 397 wraps, it reads words already renewed in this pass, and the
        // sequence depends on that.
        mState[i] = mState[(i + kShift) % kStateSize] ^ (y >> 1) ^ ((y & 1u) ? kMatrix : 0u);
    }
    mIndex = 0;
}

int32_t MersenneTwister::Next() {
    if (mIndex >= kStateSize) GenerateBlock();
    uint32_t y = mState[mIndex++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return int32_t(y & kLowerBits);
}

MersenneTwister& RandomGenerator() {
    return gGenerator;
}

int32_t RandomInt() {
    return gGenerator.Next();
}

void SeedRandom(uint32_t seed) {
    gGenerator.Seed(seed);
}

}  // namespace Tovi
