#pragma once
#include <cstdint>

namespace Tovi {

// The MT19937 generator. Outputs are the tempered words with the top bit
// cleared (0 to 2147483647). All randomness of the framework and the game
// passes through the process-wide generator below, so that a recorded demo
// replays the same run.
class MersenneTwister {
public:
    static constexpr int kStateSize = 624;
    static constexpr uint32_t kDefaultSeed = 4357;

    constexpr MersenneTwister() { Seed(kDefaultSeed); }
    constexpr explicit MersenneTwister(uint32_t seed) { Seed(seed); }

    // The standard MT19937 initialisation; a seed of 0 means 4357.
    constexpr void Seed(uint32_t seed) {
        mState[0] = seed == 0 ? kDefaultSeed : seed;
        for (int i = 1; i < kStateSize; ++i) {
            uint32_t prev = mState[i - 1];
            mState[i] = 1812433253u * (prev ^ (prev >> 30)) + uint32_t(i);
        }
        mIndex = kStateSize;
    }
    // The next value, 0 to 2147483647.
    int32_t Next();

private:
    void GenerateBlock();

    uint32_t mState[kStateSize] = {};
    int mIndex = kStateSize;
};

// The process-wide generator, seeded with 4357 until SeedRandom is called.
MersenneTwister& RandomGenerator();
// The next value of the process-wide generator; reduce it with '%'.
int32_t RandomInt();
// Seeds the process-wide generator.
void SeedRandom(uint32_t seed);

}  // namespace Tovi
