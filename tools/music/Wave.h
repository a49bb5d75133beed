#pragma once
#include <cstdint>

namespace Tovi::Music {

// Oscillator shapes and the small helpers that every voice shares. Sines come
// from a table, so a render is quick and gives the same numbers everywhere.
class Wave {
public:
    enum Shape { kSine, kTriangle, kSaw, kSquare, kNoise };

    static constexpr double kPi = 3.14159265358979323846;
    static constexpr int kRate = 44100;

    // sin(2 pi phase) for a phase in cycles (any real number).
    static float Sine(double phase);
    // One sample of a shape at a phase in cycles, band-limited by the phase
    // step per sample (saw and square).
    static float Sample(Shape shape, double phase, double step);
    // Frequency of a MIDI note number (69 = 440 Hz).
    static double NoteHz(double note);
    // A deterministic generator of white noise in [-1, 1).
    class Noise {
    public:
        explicit Noise(uint32_t seed) : mState(seed * 2654435761u + 0x9E3779B9u) {}
        float Next() {
            mState ^= mState << 13;
            mState ^= mState >> 17;
            mState ^= mState << 5;
            return float(int32_t(mState)) * (1.0f / 2147483648.0f);
        }

    private:
        uint32_t mState;
    };
};

}  // namespace Tovi::Music
