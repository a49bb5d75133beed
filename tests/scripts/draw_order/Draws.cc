// Read with draw_order_fixture.cc by tests/scripts/draw_order.sh, never compiled.
#include "Sparkle.h"
#include "Twister.h"

int32_t Twister::Next() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return int32_t(mState >> 1);
}

namespace {
Twister gSparkles(11);
}

float SparkleSize() { return float(gSparkles.Next() % 100) / 10.0f; }
