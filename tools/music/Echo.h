#pragma once
#include <cstddef>

#include "tools/music/LoopBuffer.h"

namespace Tovi::Music {

// A ping-pong delay: each repeat crosses to the other side, a little darker.
class Echo {
public:
    // The wet signal of a send buffer; a looping buffer runs twice like the reverb.
    static LoopBuffer Process(const LoopBuffer& send, size_t delayFrames, float feedback);
};

}  // namespace Tovi::Music
