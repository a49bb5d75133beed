// A generator of the fixture's own, its step defined in Draws.cc: no list of generator names
// holds it, and its header alone does not show that it draws.
#pragma once
#include <cstdint>

class Twister {
public:
    explicit Twister(uint32_t seed) : mState(seed) {}
    int32_t Next();
    int32_t Peek() const { return int32_t(mState >> 1); }

private:
    uint32_t mState;
};
