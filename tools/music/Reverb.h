#pragma once
#include "tools/music/LoopBuffer.h"

namespace Tovi::Music {

// A room made of parallel damped comb filters and serial all-passes, one set
// per side with slightly different lengths for width.
class Reverb {
public:
    // The wet signal of a send buffer. On a looping buffer the room runs over
    // the loop twice and keeps the second turn, so the tail of the end sounds
    // at the start, as it does when the track plays on.
    static LoopBuffer Process(const LoopBuffer& send, float roomSize, float damping);
};

}  // namespace Tovi::Music
