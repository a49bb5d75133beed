#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/music/Wave.h"

namespace Tovi::Music {

// A synthesized voice: two oscillators (the first may be frequency-modulated
// by a sine), a breath of noise, a resonant low-pass filter with its own
// envelope, vibrato, and an attack-decay-sustain-release amplitude envelope.
// The fields are the sound; presets below give the ones the songs use.
class Instrument {
public:
    struct Envelope {
        float attack = 0.01f;  // seconds to full level
        float decay = 0.2f;    // seconds from full level towards the sustain level
        float sustain = 0.7f;  // level while held
        float release = 0.2f;  // seconds from the level at note-off to silence
    };

    Wave::Shape shape1 = Wave::kSaw;
    Wave::Shape shape2 = Wave::kSaw;
    float mix2 = 0.0f;     // level of the second oscillator
    float detune2 = 0.0f;  // cents
    int octave2 = 0;
    float fmRatio = 0.0f;  // modulator frequency / note frequency (sine first oscillator)
    float fmIndex = 0.0f;  // modulation depth at the attack, in radians / 2 pi
    float fmDecay = 1.0f;  // seconds for the depth to fall by e
    float noise = 0.0f;
    Envelope amp;
    float cutoff = 0.0f;     // Hz at rest; 0 leaves the sound unfiltered
    float keyTrack = 0.0f;   // cutoff added per Hz of the note
    float filterEnv = 0.0f;  // Hz added at the attack, falling with filterDecay
    float filterDecay = 0.3f;
    float resonance = 0.1f;  // 0 .. 0.9
    float vibratoCents = 0.0f;
    float vibratoHz = 5.0f;
    float vibratoDelay = 0.3f;
    float gain = 0.25f;
    float pan = 0.0f;
    float reverb = 0.2f;  // send levels
    float echo = 0.0f;

    // The note held for holdFrames, then released: a mono signal that ends
    // in silence.
    std::vector<float> Render(double note, size_t holdFrames, float velocity, uint32_t seed) const;

    static Instrument WarmPad();
    static Instrument GlassPad();
    static Instrument Strings();
    static Instrument EPiano();
    static Instrument Pluck();
    static Instrument Marimba();
    static Instrument Bell();
    static Instrument MusicBox();
    static Instrument Flute();
    static Instrument SquareLead();
    static Instrument Brass();
    static Instrument SoftBass();
    static Instrument PluckBass();
    static Instrument RoundBass();
};

}  // namespace Tovi::Music
