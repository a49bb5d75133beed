/*
 * Compares the generator with the standard library's mt19937 and with known outputs, after
 * clearing the top bit so that results are non-negative int32 values. It also covers the default
 * seed and the process-wide generator, whose state is shared by its callers.
 */
#include <gtest/gtest.h>

#include <random>

#include "tovi/core/MersenneTwister.h"

using Tovi::MersenneTwister;

TEST(MersenneTwisterTest, MatchesStandardMt19937WithTopBitCleared) {
    // 2000 outputs cross the 624-word block boundary three times.
    for (uint32_t seed : {4357u, 5489u, 1u, 0xFFFFFFFFu}) {
        std::mt19937 reference(seed);
        MersenneTwister generator(seed);
        for (int i = 0; i < 2000; ++i) {
            ASSERT_EQ(generator.Next(), int32_t(reference() & 0x7FFFFFFFu))
                << "seed " << seed << " output " << i;
        }
    }
}

TEST(MersenneTwisterTest, PublishedValuesForSeed5489) {
    // MT19937 with seed 5489: the 1st output is 3499211612, the 10000th 4123659995.
    MersenneTwister generator(5489);
    EXPECT_EQ(generator.Next(), int32_t(3499211612u & 0x7FFFFFFFu));
    // Discards outputs 2 to 9999, so the next call returns the 10000th.
    for (int i = 2; i < 10000; ++i) generator.Next();
    EXPECT_EQ(generator.Next(), int32_t(4123659995u & 0x7FFFFFFFu));
}

TEST(MersenneTwisterTest, SeedZeroAndFreshGeneratorMean4357) {
    MersenneTwister fresh;
    MersenneTwister zero(0);
    MersenneTwister explicitSeed(4357);
    std::mt19937 reference(4357);
    for (int i = 0; i < 1000; ++i) {
        int32_t expected = int32_t(reference() & 0x7FFFFFFFu);
        ASSERT_EQ(fresh.Next(), expected) << i;
        ASSERT_EQ(zero.Next(), expected) << i;
        ASSERT_EQ(explicitSeed.Next(), expected) << i;
    }
}

TEST(MersenneTwisterTest, ProcessWideGeneratorRestartsWhenSeeded) {
    Tovi::SeedRandom(77);
    int32_t first = Tovi::RandomInt();
    Tovi::RandomInt();
    Tovi::SeedRandom(77);
    EXPECT_EQ(Tovi::RandomInt(), first);

    Tovi::SeedRandom(0);
    MersenneTwister reference;
    // 700 draws go past the 624-word state, so a regenerated block is compared too.
    for (int i = 0; i < 700; ++i) ASSERT_EQ(Tovi::RandomInt(), reference.Next()) << i;
    // Leaves the shared generator seeded with the default, so later tests do not depend on this
    // one.
    Tovi::SeedRandom(4357);
}
