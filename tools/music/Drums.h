#pragma once
#include <cstdint>
#include <vector>

namespace Tovi::Music {

// Drum sounds made of noise bands and pitched sine sweeps.
class Drums {
public:
    enum Piece { kKick, kSnare, kRim, kHat, kOpenHat, kShaker, kTomLow, kTomHigh, kCrash, kPieces };
    // The kits: acoustic drums; an electronic kit (a long clicky kick, a clap for
    // the snare, tight bright hats); brushes (a soft kick, swept snare and hats).
    enum Kit { kAcoustic, kElectronic, kBrushes };

    // One hit at a velocity (0..1): a mono signal that ends in silence.
    static std::vector<float> Hit(Piece piece, float velocity, uint32_t seed, Kit kit = kAcoustic);
    // Where each piece sits in the stereo field and how much goes to the reverb.
    static float Pan(Piece piece);
    static float ReverbSend(Piece piece);
};

}  // namespace Tovi::Music
