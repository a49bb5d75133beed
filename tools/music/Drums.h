#pragma once
#include <cstdint>
#include <vector>

namespace Tovi::Music {

// Drum sounds made of noise bands and pitched sine sweeps.
class Drums {
public:
    enum Piece { kKick, kSnare, kRim, kHat, kOpenHat, kShaker, kTomLow, kTomHigh, kCrash, kPieces };

    // One hit at a velocity (0..1): a mono signal that ends in silence.
    static std::vector<float> Hit(Piece piece, float velocity, uint32_t seed);
    // Where each piece sits in the stereo field and how much goes to the reverb.
    static float Pan(Piece piece);
    static float ReverbSend(Piece piece);
};

}  // namespace Tovi::Music
