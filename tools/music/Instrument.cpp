/*
 * Renders one note frame by frame: the oscillators and noise are summed, passed through the
 * low-pass when cutoff is above zero, then scaled by envelope, velocity and gain. Filter cutoff,
 * modulation depth and vibrato are refreshed on a coarser grid than the samples. The presets start
 * from the field defaults and change only what shapes their sound. Render does not apply pan,
 * reverb or echo, which are only carried along with the voice.
 */
#include "tools/music/Instrument.h"

#include <algorithm>
#include <cmath>

namespace Tovi::Music {

namespace {

// A state-variable low-pass (trapezoidal form: stable while the cutoff moves).
class LowPass {
public:
    void Set(double hz, double resonance) {
        // The upper bound keeps the tangent's argument at 0.45 pi or less, short of pi / 2 where
        // it blows up.
        hz = std::clamp(hz, 20.0, Wave::kRate * 0.45);
        const double g = std::tan(Wave::kPi * hz / Wave::kRate);
        // The damping runs from 2 at no resonance down to 0.1 at 0.95. The clamp keeps it above
        // zero, where the filter would ring without dying away.
        const double k = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
        a1 = 1.0 / (1.0 + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    // Advances the two integrator states by one sample and returns the low-pass output. Set
    // changes only the coefficients, so the states carry on through a cutoff change without a
    // jump.
    float Run(float x) {
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        return float(v2);
    }

private:
    double a1 = 0, a2 = 0, a3 = 0, ic1 = 0, ic2 = 0;
};

constexpr size_t kControlFrames = 16;

}  // namespace

std::vector<float> Instrument::Render(double note, size_t holdFrames, float velocity, uint32_t seed) const {
    const double rate = Wave::kRate;
    // The lower bounds on attack and release avoid clicks and keep both from being a zero divisor
    // below.
    const double attack = std::max(0.002, double(amp.attack));
    const double release = std::max(0.006, double(amp.release));
    const size_t releaseFrames = size_t(release * rate);
    const size_t total = holdFrames + releaseFrames;
    std::vector<float> out(total);

    const double hz = Wave::NoteHz(note);
    // Detune is in cents, 1200 to the octave: 9 cents over 440 Hz gives about 442.3 Hz, so the two
    // oscillators beat a little over twice a second.
    const double hz2 = hz * std::pow(2.0, octave2 + detune2 / 1200.0);
    // Phases count in cycles. The second oscillator starts a quarter cycle ahead, so the two do
    // not begin in step.
    double phase1 = 0.0, phase2 = 0.25, phaseM = 0.0, phaseV = 0.0;
    Wave::Noise noiseGen(seed);
    LowPass filter;
    const bool filtered = cutoff > 0.0f;
    // Scales the whole cutoff, so softer notes are darker as well as quieter: velocity 1 gives
    // 1.0, velocity 0.5 gives 0.775.
    const double bright = 0.55 + 0.45 * velocity;

    double level = 0.0, releaseFrom = 0.0;
    double fall = 1.0;  // the decay's exponential, stepped per frame
    // After the decay time fall has dropped to 1 / e, about 0.37, so the level has then covered
    // some 63 percent of the way to sustain and keeps approaching it.
    const double fallStep = std::exp(-1.0 / (rate * std::max(0.005, double(amp.decay))));
    double vib = 1.0, index = 0.0;
    for (size_t i = 0; i < total; ++i) {
        const double t = double(i) / rate;
        // Frame 0 must count too: until Set has run, the filter's coefficients are zero and it
        // would put out silence.
        if (i % kControlFrames == 0) {
            // Control values change every few frames: envelope-driven filter,
            // vibrato depth and modulation index.
            if (filtered)
                filter.Set((cutoff + keyTrack * hz + filterEnv * std::exp(-t / filterDecay)) * bright,
                           resonance);
            index = fmIndex * std::exp(-t / std::max(0.01f, fmDecay));
            // Depth is zero until vibratoDelay, then grows over 0.4 seconds: with 14 cents and a
            // delay of 0.25, it reaches 7 cents at 0.45 seconds.
            const double depth = vibratoCents * std::clamp((t - vibratoDelay) / 0.4, 0.0, 1.0);
            vib = depth > 0 ? std::pow(2.0, depth * Wave::Sine(phaseV) / 1200.0) : 1.0;
        }
        // Amplitude envelope.
        if (i < holdFrames) {
            if (t < attack) {
                level = t / attack;
            } else {
                // fall is stepped only once the attack is over, so the decay starts from full
                // level however long the attack was.
                level = double(amp.sustain) + (1.0 - double(amp.sustain)) * fall;
                fall *= fallStep;
            }
            // Remembers the last held level, so a note let go during its attack is released from
            // there without a jump.
            releaseFrom = level;
        } else {
            // r runs from 0 to just under 1, and the squared curve drops fast at first: halfway
            // through, a quarter of the level is left.
            const double r = double(i - holdFrames) / double(releaseFrames);
            level = releaseFrom * (1.0 - r) * (1.0 - r);
        }
        // Vibrato scales both steps alike, which keeps the interval between the oscillators.
        const double step1 = hz * vib / rate, step2 = hz2 * vib / rate;
        float s;
        // The modulator shifts the phase and not the step, so the note keeps its pitch while index
        // falls. Other first shapes ignore the modulation fields.
        if (fmIndex > 0.0f && shape1 == Wave::kSine)
            s = Wave::Sine(phase1 + index * Wave::Sine(phaseM));
        else
            s = Wave::Sample(shape1, phase1, step1);
        if (mix2 > 0.0f) s += mix2 * Wave::Sample(shape2, phase2, step2);
        // Added before the filter, so the noise is darkened and enveloped with the tone.
        if (noise > 0.0f) s += noise * noiseGen.Next();
        if (filtered) s = filter.Run(s);
        out[i] = float(s * level * velocity * gain);
        phase1 += step1;
        phase2 += step2;
        // Tied to step1, so the modulator follows the vibrato and its ratio to the note holds.
        phaseM += step1 * fmRatio;
        phaseV += vibratoHz / rate;
    }
    return out;
}

}  // namespace Tovi::Music

namespace Tovi::Music {

Instrument Instrument::WarmPad() {
    Instrument i;
    i.shape1 = i.shape2 = Wave::kSaw;
    i.mix2 = 0.9f;
    i.detune2 = 9.0f;
    i.amp = {0.6f, 1.0f, 0.85f, 1.2f};
    // At 440 Hz and full velocity the cutoff starts at 700 + 220 + 500 = 1420 Hz and sinks towards
    // 920.
    i.cutoff = 700.0f;
    i.keyTrack = 0.5f;
    i.filterEnv = 500.0f;
    i.filterDecay = 1.5f;
    i.gain = 0.07f;
    i.reverb = 0.45f;
    return i;
}

Instrument Instrument::GlassPad() {
    Instrument i;
    i.shape1 = Wave::kTriangle;
    i.shape2 = Wave::kSine;
    i.mix2 = 0.5f;
    i.octave2 = 1;
    i.detune2 = 4.0f;
    i.amp = {0.8f, 1.5f, 0.8f, 1.5f};
    i.vibratoCents = 6.0f;
    i.vibratoHz = 4.2f;
    i.vibratoDelay = 0.2f;
    i.gain = 0.09f;
    i.reverb = 0.55f;
    return i;
}

Instrument Instrument::Strings() {
    Instrument i;
    i.shape1 = i.shape2 = Wave::kSaw;
    i.mix2 = 1.0f;
    i.detune2 = -11.0f;
    i.amp = {0.35f, 0.8f, 0.9f, 0.7f};
    i.cutoff = 1400.0f;
    i.keyTrack = 0.8f;
    i.resonance = 0.05f;
    i.vibratoCents = 8.0f;
    i.vibratoHz = 5.3f;
    i.gain = 0.06f;
    i.reverb = 0.5f;
    return i;
}

Instrument Instrument::EPiano() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.shape2 = Wave::kSine;
    i.mix2 = 0.15f;
    i.octave2 = 1;
    i.fmRatio = 1.0f;
    i.fmIndex = 0.35f;
    i.fmDecay = 0.5f;
    i.amp = {0.004f, 1.4f, 0.15f, 0.35f};
    i.gain = 0.13f;
    i.reverb = 0.3f;
    return i;
}

Instrument Instrument::Pluck() {
    Instrument i;
    i.shape1 = Wave::kSaw;
    i.shape2 = Wave::kSquare;
    i.mix2 = 0.35f;
    i.detune2 = 5.0f;
    // With sustain at zero the note dies away even while it is held.
    i.amp = {0.003f, 0.35f, 0.0f, 0.15f};
    i.cutoff = 500.0f;
    i.keyTrack = 0.6f;
    i.filterEnv = 3500.0f;
    i.filterDecay = 0.12f;
    i.resonance = 0.25f;
    i.gain = 0.09f;
    i.reverb = 0.25f;
    i.echo = 0.3f;
    return i;
}

Instrument Instrument::Marimba() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.shape2 = Wave::kSine;
    i.mix2 = 0.12f;
    i.octave2 = 2;
    // A modulator at four times the note puts its first sidebands at three and five times the
    // note.
    i.fmRatio = 4.0f;
    i.fmIndex = 0.25f;
    i.fmDecay = 0.04f;
    i.amp = {0.002f, 0.45f, 0.0f, 0.1f};
    i.gain = 0.2f;
    i.reverb = 0.3f;
    return i;
}

Instrument Instrument::Bell() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.fmRatio = 4.0f;
    i.fmIndex = 0.3f;
    // A slow fall of the modulation keeps the overtones ringing, where Marimba loses them almost
    // at once.
    i.fmDecay = 0.8f;
    i.amp = {0.002f, 1.6f, 0.0f, 0.6f};
    i.gain = 0.13f;
    i.reverb = 0.45f;
    i.echo = 0.2f;
    return i;
}

Instrument Instrument::MusicBox() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.shape2 = Wave::kSine;
    i.mix2 = 0.2f;
    i.octave2 = 2;
    i.fmRatio = 5.0f;
    i.fmIndex = 0.12f;
    i.fmDecay = 0.15f;
    i.amp = {0.002f, 0.9f, 0.0f, 0.4f};
    i.gain = 0.16f;
    i.reverb = 0.5f;
    return i;
}

Instrument Instrument::Flute() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.shape2 = Wave::kTriangle;
    i.mix2 = 0.25f;
    i.noise = 0.04f;
    i.amp = {0.06f, 0.3f, 0.8f, 0.18f};
    i.cutoff = 2500.0f;
    i.keyTrack = 1.0f;
    i.vibratoCents = 14.0f;
    i.vibratoHz = 5.0f;
    i.vibratoDelay = 0.25f;
    i.gain = 0.16f;
    i.reverb = 0.4f;
    i.echo = 0.15f;
    return i;
}

Instrument Instrument::SquareLead() {
    Instrument i;
    i.shape1 = Wave::kSquare;
    i.shape2 = Wave::kSaw;
    i.mix2 = 0.2f;
    i.detune2 = 6.0f;
    i.amp = {0.01f, 0.4f, 0.6f, 0.15f};
    i.cutoff = 1200.0f;
    i.keyTrack = 1.0f;
    i.filterEnv = 1500.0f;
    i.filterDecay = 0.2f;
    i.vibratoCents = 10.0f;
    i.vibratoHz = 5.5f;
    i.gain = 0.12f;
    i.reverb = 0.3f;
    i.echo = 0.25f;
    return i;
}

Instrument Instrument::Brass() {
    Instrument i;
    i.shape1 = i.shape2 = Wave::kSaw;
    i.mix2 = 0.7f;
    i.detune2 = 7.0f;
    i.amp = {0.04f, 0.3f, 0.8f, 0.2f};
    i.cutoff = 600.0f;
    i.keyTrack = 1.2f;
    // The large envelope over a low cutoff gives the bright onset: at 440 Hz it falls from 3728 Hz
    // towards 1128.
    i.filterEnv = 2600.0f;
    i.filterDecay = 0.25f;
    i.resonance = 0.15f;
    i.vibratoCents = 9.0f;
    i.vibratoHz = 5.5f;
    i.vibratoDelay = 0.35f;
    i.gain = 0.1f;
    i.reverb = 0.35f;
    return i;
}

Instrument Instrument::SoftBass() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.shape2 = Wave::kTriangle;
    i.mix2 = 0.35f;
    // cutoff stays at zero here, so Render skips the filter.
    i.amp = {0.008f, 0.5f, 0.7f, 0.12f};
    i.gain = 0.21f;
    i.reverb = 0.05f;
    return i;
}

Instrument Instrument::PluckBass() {
    Instrument i;
    i.shape1 = Wave::kSaw;
    i.shape2 = Wave::kSine;
    i.mix2 = 0.8f;
    // The sine sits an octave under the saw and keeps its weight when the filter closes.
    i.octave2 = -1;
    i.amp = {0.004f, 0.5f, 0.35f, 0.1f};
    i.cutoff = 180.0f;
    i.keyTrack = 0.8f;
    i.filterEnv = 900.0f;
    i.filterDecay = 0.1f;
    i.resonance = 0.2f;
    i.gain = 0.2f;
    i.reverb = 0.05f;
    return i;
}

Instrument Instrument::RoundBass() {
    Instrument i;
    i.shape1 = Wave::kSine;
    i.fmRatio = 1.0f;
    i.fmIndex = 0.12f;
    i.fmDecay = 0.15f;
    // A touch of square for its hollow low harmonics, through a low-pass a few hundred hertz over
    // the note: unfiltered, its upper harmonics buzz.
    i.shape2 = Wave::kSquare;
    i.mix2 = 0.08f;
    i.cutoff = 300.0f;
    i.keyTrack = 1.0f;
    i.resonance = 0.0f;
    i.amp = {0.006f, 0.8f, 0.55f, 0.12f};
    i.gain = 0.25f;
    i.reverb = 0.05f;
    return i;
}

}  // namespace Tovi::Music
