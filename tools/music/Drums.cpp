/*
 * Builds each drum hit by adding layers into one mono buffer. Hit chooses the length and the
 * layers from the kit and the piece, Sweep adds a pitched body and NoiseBand a band of noise, and
 * then velocity and a closing fade are applied to the sum. Both layer functions fill whatever
 * length the buffer already has, so it must be resized before they run.
 */
#include "tools/music/Drums.h"

#include <algorithm>
#include <cmath>

#include "tools/music/Wave.h"

namespace Tovi::Music {

namespace {

// A sine whose pitch falls from high to low, with an exponential decay.
void Sweep(std::vector<float>& out, double high, double low, double sweepTime, double decay, float level) {
    // Phase is summed in cycles, sample by sample, because the pitch keeps changing: multiplying
    // the current hz by t would not give that pitch.
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / Wave::kRate;
        // After one sweepTime about 37% of the fall is left: from 160 to 48 Hz with 0.035 s, the
        // pitch at 35 ms is near 89 Hz.
        const double hz = low + (high - low) * std::exp(-t / sweepTime);
        out[i] += float(level * Wave::Sine(phase) * std::exp(-t / decay));
        phase += hz / Wave::kRate;
    }
}

// Noise through a one-pole high-pass and low-pass (a band), decaying.
void NoiseBand(std::vector<float>& out, uint32_t seed, double lowHz, double highHz, double decay, float level,
               double attack = 0.0005) {
    Wave::Noise noise(seed);
    // hp is the part of the slow state kept at each sample, lp the part of the gap to the new
    // sample that the fast state closes.
    const double hp = std::exp(-2.0 * Wave::kPi * lowHz / Wave::kRate);
    const double lp = 1.0 - std::exp(-2.0 * Wave::kPi * highHz / Wave::kRate);
    double lowState = 0.0, lowPassed = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / Wave::kRate;
        const double x = noise.Next();
        lowPassed += lp * (x - lowPassed);
        lowState = hp * lowState + (1.0 - hp) * lowPassed;
        // The slow state follows the fast one below lowHz, so the difference keeps what lies
        // between the two corners.
        const double band = lowPassed - lowState;
        // The ramp starts at zero and the decay runs from the same moment, so a long attack also
        // lowers the peak: it never quite reaches the full envelope.
        const double env = std::min(1.0, t / attack) * std::exp(-t / decay);
        out[i] += float(level * band * env);
    }
}

// Fades the last few milliseconds so every hit ends exactly in silence.
void Tail(std::vector<float>& out) {
    // Five milliseconds, or the whole buffer if that is shorter. The factor for the very last
    // sample is 0, and an empty buffer is left alone.
    const size_t n = std::min<size_t>(out.size(), Wave::kRate / 200);
    for (size_t i = 0; i < n; ++i) out[out.size() - 1 - i] *= float(i) / float(n);
}

}  // namespace

std::vector<float> Drums::Hit(Piece piece, float velocity, uint32_t seed, Kit kit) {
    const auto frames = [](double seconds) { return size_t(seconds * Wave::kRate); };
    std::vector<float> out;
    // Only kick, snare and hat have versions of their own in the other kits; the remaining pieces
    // go to the switch below whatever the kit.
    if (kit == kElectronic && (piece == kKick || piece == kSnare || piece == kHat)) {
        if (piece == kKick) {
            out.resize(frames(0.6));
            Sweep(out, 190.0, 44.0, 0.05, 0.26, 0.95f);
            NoiseBand(out, seed, 2500.0, 9000.0, 0.003, 0.35f);
        } else if (piece == kSnare) {
            // A clap: three quick bursts, then the room.
            out.resize(frames(0.35));
            // The bursts start at 0, 9 and 18 ms and last 12 ms each, so neighbours overlap by 3
            // ms and the last ends at 30 ms, well inside the buffer. Each needs a buffer of its
            // own because NoiseBand starts its envelope at index 0.
            for (int k = 0; k < 3; ++k) {
                std::vector<float> burst(frames(0.012));
                NoiseBand(burst, seed + uint32_t(k), 900.0, 5000.0, 0.006, 0.8f);
                const size_t at = frames(0.009 * k);
                for (size_t i = 0; i < burst.size(); ++i) out[at + i] += burst[i];
            }
            // The attack of 25 ms lets this layer swell in under the bursts instead of adding a
            // fourth one at the start.
            NoiseBand(out, seed + 7, 1000.0, 6000.0, 0.11, 0.5f, 0.025);
        } else {
            out.resize(frames(0.08));
            NoiseBand(out, seed, 9000.0, 18000.0, 0.014, 0.6f);
        }
    } else if (kit == kBrushes && (piece == kKick || piece == kSnare || piece == kHat)) {
        if (piece == kKick) {
            out.resize(frames(0.45));
            Sweep(out, 110.0, 52.0, 0.04, 0.18, 0.85f);
        } else if (piece == kSnare) {
            out.resize(frames(0.4));
            NoiseBand(out, seed, 1800.0, 8000.0, 0.16, 0.6f, 0.012);
            Sweep(out, 220.0, 180.0, 0.02, 0.04, 0.12f);
        } else {
            out.resize(frames(0.15));
            NoiseBand(out, seed, 3000.0, 9000.0, 0.04, 0.35f, 0.006);
        }
    } else {
        switch (piece) {
            case kKick:
                out.resize(frames(0.45));
                Sweep(out, 160.0, 48.0, 0.035, 0.16, 0.9f);
                NoiseBand(out, seed, 1500.0, 6000.0, 0.004, 0.25f);
                break;
            case kSnare:
                out.resize(frames(0.3));
                Sweep(out, 260.0, 185.0, 0.02, 0.06, 0.35f);
                NoiseBand(out, seed, 1200.0, 9000.0, 0.09, 0.85f);
                break;
            case kRim:
                out.resize(frames(0.12));
                Sweep(out, 900.0, 700.0, 0.01, 0.015, 0.3f);
                NoiseBand(out, seed, 2000.0, 8000.0, 0.012, 0.5f);
                break;
            case kHat:
                out.resize(frames(0.12));
                NoiseBand(out, seed, 7000.0, 16000.0, 0.025, 0.5f);
                break;
            case kOpenHat:
                out.resize(frames(0.6));
                NoiseBand(out, seed, 6500.0, 15000.0, 0.16, 0.38f);
                break;
            case kShaker:
                out.resize(frames(0.12));
                NoiseBand(out, seed, 4000.0, 11000.0, 0.03, 0.3f, 0.012);
                break;
            case kTomLow:
                out.resize(frames(0.7));
                Sweep(out, 150.0, 92.0, 0.08, 0.22, 0.8f);
                NoiseBand(out, seed, 300.0, 3000.0, 0.02, 0.15f);
                break;
            case kTomHigh:
                out.resize(frames(0.6));
                Sweep(out, 220.0, 140.0, 0.06, 0.17, 0.7f);
                NoiseBand(out, seed, 400.0, 4000.0, 0.02, 0.15f);
                break;
            case kCrash:
                out.resize(frames(2.5));
                NoiseBand(out, seed, 4500.0, 14000.0, 0.7, 0.35f, 0.002);
                // A lower band that dies away sooner than the first, with a seed of its own rather
                // than the one used above.
                NoiseBand(out, seed + 1, 2500.0, 6000.0, 0.3, 0.12f, 0.002);
                break;
            // The count of the pieces, not a sound: the buffer stays empty, and the steps after
            // the switch accept that.
            case kPieces:
                break;
        }
    }
    // Velocity only scales the sum: 0.5 is 6 dB softer with the same timbre and length.
    for (float& v : out) v *= velocity;
    Tail(out);
    return out;
}

float Drums::Pan(Piece piece) {
    // In the order of Piece, so kHat, number 3, reads 0.3. A piece added to the enum without a
    // value here would get 0, and kPieces itself must not be passed, since it is one past the end.
    static const float pans[kPieces] = {0.0f, 0.05f, -0.2f, 0.3f, 0.3f, -0.35f, -0.25f, 0.25f, -0.1f};
    return pans[piece];
}

float Drums::ReverbSend(Piece piece) {
    // Indexed like the pans, so a change to the order of Piece has to be made in both tables.
    static const float sends[kPieces] = {0.04f, 0.25f, 0.2f, 0.1f, 0.15f, 0.15f, 0.3f, 0.3f, 0.3f};
    return sends[piece];
}

}  // namespace Tovi::Music
