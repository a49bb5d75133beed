#include "tools/content/sounds/SoundBuilder.h"

#include "tools/content/ImageFile.h"
#include "tools/meter/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>

namespace Content {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kRate = kSoundRate;

// Every effect's true peak stays under -6 dBFS, so that a few at once and the music leave room.
constexpr double kCeilingDb = -6.0;
// Readers of the true peak differ by a few hundredths of a dB on a sharp sound (each rebuilds the
// wave between the samples with a filter of its own): an effect ends this far under the ceiling
// by this meter, so that it is under it by any.
constexpr double kTruePeakRoomDb = 0.1;
constexpr double kMostLimited = 6.0;

// What an effect is, and so how loud it sounds (the loudness of its loudest 400 ms, in LUFS, as
// played): the music plays at about -21 LUFS; the effects sit 5 to 9 LU over it. The hits come
// by the dozen in a shot, a tenth of a second apart, and the clicks of the controls over the
// menus' music: both a little under the events, which come one at a time.
enum class Kind { Ui, Hit, Event };

double TargetLufs(Kind kind) {
    switch (kind) {
        case Kind::Ui:
            return -16.0;
        case Kind::Hit:
            return -15.0;
        case Kind::Event:
            return -12.5;
    }
    return -15.0;
}

// A fixed-seed noise source (xorshift), so every build makes the same sounds.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : state_(seed ? seed : 1) {}
    double Next() {  // -1..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * (Next() + 1) / 2; }

private:
    std::uint32_t state_;
};

// Attack, exponential decay and release, in seconds.
struct Env {
    double attack = 0.004;
    double decay = 1e9;  // time constant of the fall after the attack
    double release = 0.02;
    double At(double t, double dur) const {
        double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
        double r = release > 0 ? std::clamp((dur - t) / release, 0.0, 1.0) : 1.0;
        return a * std::exp(-t / decay) * r;
    }
};

enum class Wave { Sine, Triangle, Square, Saw, Round };

// The rounding of a corner of a waveform over the samples around it (a
// polynomial band-limited ramp): what takes the aliasing out of a triangle.
double Blamp(double t, double dt) {
    if (t < dt) {
        const double x = t / dt - 1;
        return -x * x * x / 3;
    }
    if (t > 1 - dt) {
        const double x = (t - 1) / dt + 1;
        return x * x * x / 3;
    }
    return 0;
}

double Shape(Wave w, double phase, double dt) {  // phase in cycles, dt the phase step of a sample
    double p = phase - std::floor(phase);
    switch (w) {
        case Wave::Sine:
            return std::sin(2 * kPi * p);
        case Wave::Triangle: {
            double q = p + 0.5;
            q -= std::floor(q);
            dt = std::min(dt, 0.5);
            return (p < 0.5 ? 4 * p - 1 : 3 - 4 * p) + 8 * dt * (Blamp(p, dt) - Blamp(q, dt));
        }
        // Soft-edged, so they do not alias harshly.
        case Wave::Square:
            return std::tanh(4 * std::sin(2 * kPi * p)) * 0.8;
        // A sine with its top rounded flat: a hollow, full tone, as loud as a square for its peak
        // but with little over its fifth harmonic.
        case Wave::Round:
            return std::tanh(2.6 * std::sin(2 * kPi * p)) / std::tanh(2.6);
        case Wave::Saw: {
            double s = 0;
            for (int k = 1; k <= 8; ++k) s += std::sin(2 * kPi * p * k) / k;
            return s * 0.55;
        }
    }
    return 0;
}

using Curve = std::function<double(double)>;  // of the time since the start of the note

Curve Const(double v) {
    return [v](double) { return v; };
}
// From a to b over dur, exponentially (pitch sweeps sound even).
Curve Sweep(double a, double b, double dur) {
    return [=](double t) { return a * std::pow(b / a, std::clamp(t / dur, 0.0, 1.0)); };
}

double Semis(double base, double semitones) {
    return base * std::pow(2.0, semitones / 12.0);
}

class Track {
public:
    std::vector<double> s;

    double* At(double start, double dur) {
        std::size_t end = static_cast<std::size_t>((start + dur) * kRate) + 2;
        if (s.size() < end) s.resize(end, 0.0);
        return s.data() + static_cast<std::size_t>(start * kRate);
    }

    // A tone whose frequency follows `freq`, optionally frequency-modulated (ratio, index) and
    // with a vibrato (rate Hz, depth in semitones).
    void Tone(double start, double dur, Curve freq, double amp, Env env, Wave wave = Wave::Sine,
              double fmRatio = 0, double fmIndex = 0, double vibRate = 0, double vibDepth = 0) {
        double* out = At(start, dur);
        int n = static_cast<int>(dur * kRate);
        double phase = 0, modPhase = 0;
        for (int i = 0; i < n; ++i) {
            double t = i / kRate;
            double f = freq(t);
            if (vibRate > 0) f *= std::pow(2.0, vibDepth * std::sin(2 * kPi * vibRate * t) / 12.0);
            double mod = 0;
            if (fmIndex > 0) {
                modPhase += f * fmRatio / kRate;
                mod = fmIndex * std::sin(2 * kPi * modPhase) / (2 * kPi);
            }
            phase += f / kRate;
            out[i] += amp * env.At(t, dur) * Shape(wave, phase + mod, f / kRate);
        }
    }

    // A struck bell or metal: inharmonic partials, the higher ones dying sooner.
    void Bell(double start, double freq, double amp, double decay, bool metal = false) {
        static const double kBell[][2] = {{1, 1}, {2.0, 0.5}, {2.76, 0.35}, {5.4, 0.2}, {8.93, 0.1}};
        static const double kMetal[][2] = {{1, 1}, {1.47, 0.7}, {2.09, 0.6}, {2.56, 0.45}, {3.9, 0.3}};
        const auto& table = metal ? kMetal : kBell;
        for (int k = 0; k < 5; ++k) {
            double d = decay / (1 + k * 0.8);
            Tone(start, std::min(decay * 5, 6.0), Const(freq * table[k][0]), amp * table[k][1],
                 {0.002, d, 0.05});
        }
    }

    // A plucked string (Karplus-Strong with a fixed-seed excitation).
    void Pluck(double start, double freq, double amp, double dur, std::uint32_t seed) {
        Rng noise(seed);
        int period = std::max(2, static_cast<int>(kRate / freq));
        std::vector<double> line(period);
        double mean = 0;
        for (double& v : line) mean += v = noise.Next();
        // Without its mean: the string's averaging keeps a DC offset for a long time.
        mean /= period;
        for (double& v : line) v -= mean;
        // A softer pluck: the excitation smoothed around the loop (a finger rather than a pick), so
        // the string starts without a spike.
        for (int pass = 0; pass < 3; ++pass) {
            std::vector<double> smooth(period);
            for (int j = 0; j < period; ++j)
                smooth[j] =
                    0.25 * line[(j + period - 1) % period] + 0.5 * line[j] + 0.25 * line[(j + 1) % period];
            line = std::move(smooth);
        }
        double* out = At(start, dur);
        int n = static_cast<int>(dur * kRate);
        Env env{0.001, 1e9, 0.05};
        for (int i = 0; i < n; ++i) {
            int j = i % period;
            double next = line[(j + 1) % period];
            double v = line[j];
            line[j] = 0.996 * 0.5 * (v + next);
            out[i] += amp * env.At(i / kRate, dur) * v;
        }
    }

    // Noise through a band-pass whose centre follows `centre` (Hz); q sets the width.
    void Noise(double start, double dur, Curve centre, double q, double amp, Env env, std::uint32_t seed) {
        Content::Rng noise(seed);
        double* out = At(start, dur);
        int n = static_cast<int>(dur * kRate);
        double low = 0, band = 0;
        for (int i = 0; i < n; ++i) {
            double t = i / kRate;
            double f = 2 * std::sin(kPi * std::min(centre(t), kRate / 6) / kRate);
            double high = noise.Next() - low - band / q;
            band += f * high;
            low += f * band;
            out[i] += amp * env.At(t, dur) * band;
        }
    }

    // Finished: without DC, with short ramps at both ends so nothing clicks, and at the loudness of
    // its kind under the true-peak ceiling. An effect is as loud as its loudest moment: its loudest
    // 400 ms (the momentary loudness, as the game plays it, on both sides). Where the ceiling
    // would hold a sound under its loudness, a limiter takes at most kMostLimited dB off its highest
    // peaks first.
    std::vector<std::int16_t> Finish(double targetLufs) {
        // Drop the silent tail.
        std::size_t end = s.size();
        while (end > 0 && std::fabs(s[end - 1]) < 1e-6) --end;
        s.resize(std::max<std::size_t>(end, 64));
        const double r = std::exp(-2 * kPi * 15 / kRate);
        double x1 = 0, y1 = 0;
        for (double& v : s) {
            const double y = v - x1 + r * y1;
            x1 = v;
            v = y1 = y;
        }
        std::size_t ramp = std::min<std::size_t>(s.size() / 4, static_cast<std::size_t>(0.003 * kRate));
        for (std::size_t i = 0; i < ramp; ++i) {
            s[i] *= static_cast<double>(i) / ramp;
            s[s.size() - 1 - i] *= static_cast<double>(i) / ramp;
        }
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::fabs(v));
        if (peak <= 0) return std::vector<std::int16_t>(s.size(), 0);

        const double ceiling = std::pow(10.0, (kCeilingDb - 0.3) / 20.0);  // samples, room for true peaks
        const double mostGain = ceiling * std::pow(10.0, kMostLimited / 20.0) / peak;
        double gain = ceiling / peak;
        std::vector<double> out;
        for (int round = 0; round < 6; ++round) {
            out = Limited(gain, ceiling);
            const double lufs = Tovi::Meter::Loudness::MomentaryMax(Played(out));
            gain = std::min(mostGain, gain * std::pow(10.0, (targetLufs - lufs) / 20.0));
        }
        out = Limited(gain, ceiling);
        const double over = Tovi::Meter::Loudness::TruePeak(Played(out)) - (kCeilingDb - kTruePeakRoomDb);
        const double trim = over > 0 ? std::pow(10.0, -over / 20.0) : 1.0;
        std::vector<std::int16_t> pcm(out.size());
        for (std::size_t i = 0; i < out.size(); ++i)
            pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(out[i] * trim, -1.0, 1.0) * 32767));
        return pcm;
    }

    // Soft saturation: the signal over its peak times drive through tanh, back at its peak.
    void Saturate(double drive) {
        double peak = 0;
        for (double v : s) peak = std::max(peak, std::fabs(v));
        if (peak <= 0) return;
        for (double& v : s) v = peak * std::tanh(drive * v / peak) / std::tanh(drive);
    }

    // A mono sound as it is played, on both sides.
    static Tovi::Meter::Loudness::Signal Played(const std::vector<double>& mono) {
        Tovi::Meter::Loudness::Signal signal;
        signal.rate = kSoundRate;
        signal.left.assign(mono.begin(), mono.end());
        signal.right = signal.left;
        return signal;
    }
    static Tovi::Meter::Loudness::Signal Played(const std::vector<std::int16_t>& pcm) {
        std::vector<double> mono(pcm.size());
        for (std::size_t i = 0; i < pcm.size(); ++i) mono[i] = pcm[i] / 32768.0;
        return Played(mono);
    }

private:
    // The samples times a gain, with every peak over the ceiling brought down to it: the gain falls
    // ahead of a peak over 1.5 ms and comes back over 40 ms.
    std::vector<double> Limited(double gain, double ceiling) const {
        const std::size_t n = s.size();
        std::vector<double> g(n, 1.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double a = std::fabs(s[i] * gain);
            if (a > ceiling) g[i] = ceiling / a;
        }
        const double attack = 1.0 / (0.0015 * kRate);
        for (std::size_t i = n - 1; i-- > 0;) g[i] = std::min(g[i], g[i + 1] + attack);
        const double release = std::exp(-1.0 / (0.04 * kRate));
        double level = 1.0;
        for (std::size_t i = 0; i < n; ++i) g[i] = level = std::min(g[i], 1.0 - (1.0 - level) * release);
        std::vector<double> out(n);
        for (std::size_t i = 0; i < n; ++i) out[i] = s[i] * gain * g[i];
        return out;
    }
};

// Notes by semitones above middle C.
double Note(int semis) {
    return Semis(261.63, semis);
}

// ---- the sounds ----

void PegHit(Track& t) {
    // A bright glassy "tink" at C6: the tick of glass on glass, then a short round tone with a glassy
    // edge, held for a moment and gone. The game plays the first hit of a shot an octave lower
    // (twice as long) and each further hit a semitone higher, a tenth of a second or so apart: a hit
    // is over before the next one comes, so the hits of a busy shot follow one another instead of
    // ringing into each other. (The first, low hits can come 25 to 45 ms apart and do ring into
    // each other: the program's master gain leaves room for them.) The third partial in phase with
    // the first flattens the wave's top: more body for its peak.
    const double f = Note(24);
    t.Noise(0, 0.008, Const(6500), 1.5, 0.25, {0.0003, 0.002, 0.003}, 9);
    t.Tone(0, 0.058, Const(f), 0.6, {0.0015, 0.08, 0.014}, Wave::Round);
    t.Tone(0, 0.04, Const(f * 2.01), 0.08, {0.001, 0.012, 0.012});
    t.Tone(0, 0.03, Const(f * 5.43), 0.04, {0.0005, 0.006, 0.01});
}

void ExtraBall(Track& t) {
    int steps[] = {0, 4, 7, 12, 16};
    for (int i = 0; i < 5; ++i) t.Bell(i * 0.07, Note(12 + steps[i]), 0.6, 0.25);
    t.Tone(0.35, 0.5, Const(Note(36)), 0.2, {0.01, 0.2, 0.2}, Wave::Sine, 0, 0, 7, 0.3);
}

void Miss(Track& t) {
    // A gentle falling "wah-wah".
    t.Tone(0, 0.35, Sweep(Note(7), Note(6), 0.35), 0.5, {0.02, 1, 0.08}, Wave::Saw);
    t.Tone(0.38, 0.6, Sweep(Note(4), Note(1), 0.6), 0.5, {0.02, 0.6, 0.2}, Wave::Saw, 0, 0, 5, 0.3);
}

void FreeBall(Track& t) {
    int steps[] = {0, 2, 4, 7, 9, 12, 16, 19};
    for (int i = 0; i < 8; ++i)
        t.Tone(i * 0.045, 0.25, Const(Note(12 + steps[i])), 0.4, {0.002, 0.08, 0.05}, Wave::Triangle);
    for (int i = 0; i < 4; ++i) t.Bell(0.36 + i * 0.05, Note(31 + i * 2), 0.15, 0.1);
}

void Penalty(Track& t) {
    // A two-note buzzer falling a tone: its body in the low mids, an edge of buzz and a click at
    // each press, and a little weight an octave under.
    const double start[] = {0, 0.26}, len[] = {0.22, 0.35}, freq[] = {220, 196};
    for (int i = 0; i < 2; ++i) {
        const Env env{0.003, 0.15 + 0.05 * i, 0.03 + 0.05 * i};
        t.Tone(start[i], len[i], Const(freq[i]), 0.45, env, Wave::Square);
        t.Tone(start[i], len[i], Const(freq[i] * 1.003), 0.25, env, Wave::Saw);
        t.Tone(start[i], len[i], Const(freq[i] / 2), 0.2, env);
        t.Noise(start[i], 0.02, Const(3000), 1.5, 0.4, {0.0005, 0.004, 0.008}, 601 + i);
    }
}

void LevelDone(Track& t) {
    int melody[] = {0, 4, 7, 12};
    for (int i = 0; i < 4; ++i)
        t.Tone(i * 0.12, 0.3, Const(Note(melody[i])), 0.4, {0.01, 0.3, 0.05}, Wave::Saw);
    for (int n : {0, 4, 7, 12})
        t.Tone(0.5, 1.3, Const(Note(n)), 0.25, {0.02, 0.8, 0.4}, Wave::Saw, 0, 0, 5, 0.1);
    t.Bell(0.5, Note(24), 0.3, 0.5);
}

void PowerUp(Track& t) {
    t.Tone(0, 0.6, Sweep(300, 1400, 0.5), 0.5, {0.01, 0.5, 0.1}, Wave::Sine, 2, 1.5);
    t.Tone(0.1, 0.5, Sweep(600, 2800, 0.45), 0.2, {0.02, 0.3, 0.1}, Wave::Triangle);
}

void Aah(Track& t) {
    // A choir's "aah" over a major chord: voices of harmonics shaped by the vowel's formants.
    int chord[] = {-5, 0, 4, 7, 12};
    for (int v = 0; v < 5; ++v) {
        double f0 = Note(chord[v]);
        for (int h = 1; h * f0 < 4000; ++h) {
            double f = h * f0;
            double formant = std::exp(-std::pow((f - 800) / 250, 2)) +
                             0.7 * std::exp(-std::pow((f - 1150) / 250, 2)) +
                             0.25 * std::exp(-std::pow((f - 2900) / 400, 2)) + 0.1 / h;
            t.Tone(0, 1.8, Const(f), 0.15 * formant, {0.25, 2.5, 0.5}, Wave::Sine, 0, 0, 5.2 + v * 0.3, 0.15);
        }
    }
    t.Noise(0, 1.8, Const(1000), 3, 0.05, {0.2, 2, 0.5}, 88);
}

void Multiball(Track& t) {
    for (int i = 0; i < 3; ++i)
        t.Tone(i * 0.1, 0.18, Sweep(Note(7 + i * 5), Note(19 + i * 5), 0.12), 0.5, {0.003, 0.1, 0.04},
               Wave::Triangle);
    t.Bell(0.3, Note(31), 0.3, 0.2);
}

void PegPop(Track& t) {
    // A round "pop" with a snap on top.
    t.Tone(0, 0.22, Sweep(1100, 300, 0.12), 0.7, {0.001, 0.1, 0.05});
    t.Tone(0, 0.15, Sweep(2200, 600, 0.12), 0.25, {0.001, 0.06, 0.03});
    t.Noise(0, 0.08, Const(2800), 1.5, 0.5, {0.0005, 0.02, 0.02}, 7);
}

void Explode(Track& t) {
    // A crack (the attack), a roar that holds the body of the blast between 150 and 500 Hz for a
    // moment before it settles, a low rumble under it and debris after; the whole driven into a
    // soft saturation, which gives the blast its weight: dense, without lone peaks.
    t.Noise(0, 0.04, Const(3000), 1.0, 0.8, {0.0005, 0.008, 0.01}, 12);
    t.Noise(0, 1.5, Sweep(1800, 260, 0.9), 1.2, 1.0, {0.002, 0.6, 0.4}, 11);
    t.Noise(0, 1.2, Sweep(450, 220, 0.5), 2.0, 1.0, {0.003, 0.7, 0.35}, 13);
    t.Noise(0.01, 0.6, Sweep(2600, 900, 0.3), 1.5, 0.5, {0.005, 0.3, 0.15}, 14);
    t.Tone(0, 1.0, Sweep(90, 30, 0.8), 0.45, {0.002, 0.4, 0.25});
    Rng n(5);
    for (int i = 0; i < 10; ++i) {
        const double start = 0.1 + n.Uniform(0, 0.7), pitch = n.Uniform(800, 3000);
        t.Noise(start, 0.05, Const(pitch), 2, 0.2, {0.001, 0.01, 0.01}, 100 + i);
    }
    t.Saturate(2.5);
}

void Button1(Track& t) {
    // A wooden "tick-tock".
    t.Tone(0, 0.08, Sweep(1400, 900, 0.04), 0.6, {0.0005, 0.025, 0.02}, Wave::Triangle);
    t.Tone(0.045, 0.09, Sweep(1000, 700, 0.04), 0.5, {0.0005, 0.03, 0.02}, Wave::Triangle);
}

void Button2(Track& t) {
    // A light glassy tap.
    t.Tone(0, 0.16, Const(2200), 0.5, {0.0005, 0.045, 0.03});
    t.Tone(0, 0.1, Const(3300), 0.2, {0.0005, 0.02, 0.02});
    t.Noise(0, 0.02, Const(4000), 2, 0.3, {0.0005, 0.004, 0.005}, 3);
}

void Ding(Track& t) {
    t.Bell(0, Note(28), 0.7, 0.45);
}

void PointBoost(Track& t) {
    // Two chimes a fourth apart, each held at an even level (loud for its peak, so that it leaves
    // room over the peg hit it comes with) and joined smoothly: the second swells in while the
    // first falls away, so neither begins with a tick.
    t.Tone(0, 0.1, Const(Note(23)), 0.5, {0.006, 2, 0.03}, Wave::Square);
    t.Tone(0.075, 0.45, Const(Note(28)), 0.5, {0.012, 2, 0.08}, Wave::Square);
}

void Ting(Track& t) {
    t.Bell(0, Note(40), 0.6, 0.15);
}

void SkillShot(Track& t) {
    t.Noise(0, 0.35, Sweep(400, 5000, 0.3), 4, 0.5, {0.1, 1, 0.08}, 21);
    t.Bell(0.28, Note(31), 0.5, 0.3);
    t.Bell(0.36, Note(36), 0.4, 0.35);
}

void Spooky(Track& t) {
    t.Tone(0, 1.3, Sweep(Note(19), Note(7), 1.2), 0.5, {0.15, 2, 0.35}, Wave::Sine, 0, 0, 6, 0.6);
    t.Tone(0.1, 1.2, Sweep(Note(22), Note(10), 1.1), 0.25, {0.2, 2, 0.35}, Wave::Sine, 0, 0, 5, 0.7);
}

void Bubbles(Track& t) {
    Rng n(31);
    for (int i = 0; i < 9; ++i) {
        double start = i * 0.06 + n.Uniform(0, 0.03);
        double f = n.Uniform(500, 1100);
        t.Tone(start, 0.07, Sweep(f, f * 2.2, 0.06), 0.45, {0.003, 0.03, 0.02});
    }
}

void Flip(Track& t) {
    t.Noise(0, 0.22, Sweep(600, 3500, 0.2), 3, 0.8, {0.03, 0.1, 0.06}, 41);
    t.Tone(0.05, 0.12, Sweep(500, 900, 0.1), 0.2, {0.01, 0.05, 0.03});
}

void NotAllowed(Track& t) {
    t.Tone(0, 0.14, Const(233), 0.5, {0.005, 0.12, 0.03}, Wave::Triangle);
    t.Tone(0.18, 0.2, Const(196), 0.5, {0.005, 0.15, 0.05}, Wave::Triangle);
}

void BucketHit(Track& t) {
    t.Bell(0, 420, 0.6, 0.2, true);
    t.Noise(0, 0.04, Const(3000), 1.5, 0.4, {0.0005, 0.01, 0.01}, 51);
}

void CannonShot(Track& t) {
    // A firm "thoomp" that a small speaker still carries: a crack of air at the muzzle (the attack,
    // 2 to 5 kHz), the body of the blast falling from 340 to 150 Hz, a puff of air, and a low thud
    // under it all for the speakers that can play it.
    t.Noise(0, 0.03, Const(3500), 1.2, 0.9, {0.0005, 0.006, 0.01}, 62);
    t.Tone(0, 0.45, Sweep(340, 150, 0.2), 0.8, {0.001, 0.18, 0.08});
    t.Tone(0, 0.25, Sweep(680, 300, 0.15), 0.25, {0.001, 0.06, 0.05});
    t.Noise(0.002, 0.3, Sweep(2200, 500, 0.2), 1.0, 0.45, {0.002, 0.09, 0.06}, 61);
    t.Tone(0, 0.4, Sweep(110, 45, 0.25), 0.45, {0.002, 0.1, 0.1});
}

void ScoreCounter(Track& t) {
    // A bright tick, round-topped so that it is full for its peak.
    t.Tone(0, 0.075, Const(3100), 0.5, {0.0008, 0.035, 0.015}, Wave::Round);
}

void FlipperUp(Track& t) {
    // A solenoid's clack and the paddle swinging up.
    t.Noise(0, 0.02, Const(3200), 1.2, 0.6, {0.0003, 0.004, 0.006}, 73);
    t.Tone(0, 0.26, Sweep(220, 480, 0.08), 0.6, {0.001, 0.12, 0.05}, Wave::Triangle);
    t.Noise(0, 0.1, Const(1800), 1, 0.4, {0.0005, 0.03, 0.03}, 71);
}

void FlipperDown(Track& t) {
    t.Noise(0, 0.02, Const(2600), 1.2, 0.5, {0.0003, 0.004, 0.006}, 74);
    t.Tone(0, 0.26, Sweep(340, 170, 0.09), 0.6, {0.001, 0.12, 0.05}, Wave::Triangle);
    t.Noise(0, 0.09, Const(1200), 1, 0.35, {0.0005, 0.03, 0.03}, 72);
}

void FlipperBounce(Track& t) {
    // A rubbery "boing".
    t.Tone(0, 0.4, [](double x) { return 220 * (1 + 0.25 * std::sin(2 * kPi * 14 * x) * std::exp(-x * 8)); },
           0.7, {0.002, 0.15, 0.1});
}

void Rainbow(Track& t) {
    // A harp run up two octaves of the major scale, with a shimmer on top and a soft chord held
    // under it, which carries the run between its plucks.
    int scale[] = {0, 2, 4, 7, 9};
    for (int i = 0; i < 15; ++i) t.Pluck(i * 0.07, Note(scale[i % 5] + 12 * (i / 5)), 0.35, 1.0, 200 + i);
    t.Tone(0.3, 1.6, Sweep(Note(24), Note(36), 1.2), 0.12, {0.3, 2, 0.4}, Wave::Sine, 0, 0, 9, 0.4);
    for (int n : {12, 16, 19, 24})
        t.Tone(0.05, 1.7, Const(Note(n)), 0.22, {0.12, 2, 0.5}, Wave::Triangle, 0, 0, 5, 0.05);
}

void Fireworks(Track& t, bool big) {
    t.Noise(0, 0.45, Sweep(1500, 4500, 0.4), 8, 0.4, {0.05, 1, 0.05}, 81);
    double boom = 0.45;
    t.Noise(boom, big ? 1.4 : 0.8, Sweep(2000, 100, 0.7), 1, big ? 1.0 : 0.7, {0.001, big ? 0.35 : 0.2, 0.2},
            82);
    if (big) t.Tone(boom, 0.9, Sweep(80, 30, 0.8), 0.7, {0.002, 0.25, 0.2});
    Rng n(big ? 91 : 92);
    int crackles = big ? 30 : 14;
    for (int i = 0; i < crackles; ++i) {
        const double start = boom + 0.15 + n.Uniform(0, big ? 1.2 : 0.7), pitch = n.Uniform(2000, 6000);
        t.Noise(start, 0.03, Const(pitch), 3, 0.3, {0.0005, 0.006, 0.005}, 300 + i);
    }
}

void Richochet(Track& t) {
    t.Tone(0, 0.3, Sweep(2600, 800, 0.28), 0.5, {0.002, 0.15, 0.05}, Wave::Sine, 1.5, 0.8);
}

// The characters' voices, one for each power they bring.
void PowerGuide(Track& t) {
    // Clear plucked arpeggio that points the way up.
    int steps[] = {0, 4, 7, 11, 12, 16};
    for (int i = 0; i < 6; ++i) t.Pluck(i * 0.08, Note(12 + steps[i]), 0.4, 0.8, 400 + i);
    t.Bell(0.5, Note(36), 0.25, 0.3);
    // A soft major seventh held under the run: its body between the plucks.
    for (int n : {12, 16, 19, 23}) t.Tone(0.02, 1.2, Const(Note(n)), 0.15, {0.1, 1.5, 0.4}, Wave::Triangle);
}

void PowerMultiball(Track& t) {
    for (int i = 0; i < 3; ++i)
        t.Tone(
            i * 0.16, 0.3,
            [i](double x) {
                return Note(12 + i * 4) * (1 + 0.2 * std::sin(2 * kPi * 10 * x) * std::exp(-x * 10));
            },
            0.5, {0.002, 0.12, 0.06}, Wave::Triangle);
    t.Bell(0.5, Note(31), 0.25, 0.25);
}

void PowerPyramid(Track& t) {
    // A mysterious minor fanfare in brass.
    int steps[] = {0, 3, 7, 10};
    for (int i = 0; i < 4; ++i)
        t.Tone(i * 0.13, 0.5, Const(Note(-3 + steps[i])), 0.4, {0.02, 0.3, 0.1}, Wave::Sine, 1, 2.5);
    t.Tone(0.55, 0.8, Const(Note(9)), 0.35, {0.03, 0.6, 0.3}, Wave::Sine, 1, 2.0, 5, 0.15);
}

void PowerSpaceBlast(Track& t) {
    t.Tone(0, 0.5, Sweep(3000, 150, 0.45), 0.6, {0.002, 0.3, 0.05}, Wave::Square);
    t.Noise(0.2, 0.9, Sweep(3000, 100, 0.7), 1, 0.7, {0.002, 0.3, 0.2}, 501);
    t.Tone(0.2, 0.7, Sweep(100, 35, 0.6), 0.5, {0.002, 0.25, 0.2});
}

void PowerFlippers(Track& t) {
    for (int i = 0; i < 2; ++i)
        t.Tone(
            i * 0.2, 0.35,
            [i](double x) {
                return (180 + i * 90) * (1 + 0.3 * std::sin(2 * kPi * 16 * x) * std::exp(-x * 9));
            },
            0.6, {0.002, 0.12, 0.08}, Wave::Triangle);
    t.Tone(0.45, 0.3, Sweep(Note(12), Note(19), 0.15), 0.35, {0.005, 0.15, 0.08}, Wave::Triangle);
}

void PowerSpookyBall(Track& t) {
    t.Tone(0, 1.4, Sweep(Note(12), Note(15), 0.7), 0.5, {0.2, 2, 0.4}, Wave::Sine, 0, 0, 5.5, 0.8);
    t.Tone(0, 1.4, Sweep(Note(19), Note(22), 0.7), 0.2, {0.3, 2, 0.4}, Wave::Sine, 0, 0, 4.5, 0.8);
    t.Noise(0, 1.4, Const(600), 2, 0.1, {0.3, 1, 0.4}, 601);
}

void PowerFlowerPower(Track& t) {
    // A sweet flute trill rising in a major key.
    int steps[] = {0, 2, 4, 5, 7, 9, 11, 12};
    for (int i = 0; i < 8; ++i)
        t.Tone(i * 0.07, 0.2, Const(Note(24 + steps[i])), 0.35, {0.01, 0.2, 0.05}, Wave::Triangle, 0, 0, 6,
               0.15);
    t.Tone(0.56, 0.6, Const(Note(36)), 0.35, {0.02, 0.5, 0.2}, Wave::Triangle, 0, 0, 6, 0.25);
}

void PowerLuckySpin(Track& t) {
    // A slot machine: a ratchet slowing down, then the win bell.
    double at = 0;
    for (int i = 0; i < 14; ++i) {
        t.Tone(at, 0.03, Const(1800), 0.4, {0.0005, 0.008, 0.008}, Wave::Triangle);
        at += 0.035 + i * 0.006;
    }
    t.Bell(at, Note(28), 0.5, 0.3);
    t.Bell(at + 0.08, Note(31), 0.5, 0.35);
}

void PowerFireball(Track& t) {
    t.Noise(0, 1.0, Sweep(300, 1500, 0.6), 0.7, 0.6, {0.25, 0.8, 0.3}, 801);
    t.Tone(0.2, 0.7, Sweep(Note(0), Note(12), 0.3), 0.4, {0.02, 0.6, 0.2}, Wave::Saw);
}

void PowerZen(Track& t) {
    // A singing bowl: long, calm, slowly beating partials.
    t.Tone(0, 2.2, Const(Note(-5)), 0.6, {0.02, 1.2, 0.4});
    t.Tone(0, 2.2, Const(Note(-5) * 2.71 + 1.5), 0.3, {0.02, 0.8, 0.4});
    t.Tone(0, 2.2, Const(Note(-5) * 2.71 - 1.5), 0.3, {0.02, 0.8, 0.4});
    t.Tone(0, 1.2, Const(Note(-5) * 5.1), 0.1, {0.01, 0.3, 0.3});
}

void Gong(Track& t) {
    // The mallet's strike (a bright metallic splash that dies fast), then the shimmering body whose
    // strongest partials lie between 150 and 500 Hz over a soft fundamental.
    static const double kPartials[][2] = {{1, 0.45},    {1.52, 0.8}, {2.03, 0.9}, {2.61, 0.7},
                                          {3.24, 0.55}, {4.7, 0.35}, {6.1, 0.2}};
    // Each partial rings until it has died away (some 45 dB under its start) before the last fade.
    for (int k = 0; k < 7; ++k) {
        double f = 110 * kPartials[k][0];
        const double decay = 1.4 / (1 + k * 0.3);
        t.Tone(0, std::min(7.0, decay * 5.5), [f](double x) { return f * (1 - 0.015 * std::exp(-x * 3)); },
               0.5 * kPartials[k][1], {0.004 + k * 0.015, decay, 0.8});
    }
    for (double f : {2310.0, 3170.0, 4090.0}) t.Tone(0, 0.3, Const(f), 0.12, {0.0005, 0.06, 0.05});
    t.Noise(0, 0.15, Const(2800), 1.5, 0.5, {0.0005, 0.03, 0.05}, 901);
}

struct SoundDef {
    const char* id;
    const char* file;
    void (*make)(Track&);
    Kind kind = Kind::Event;
};

const SoundDef kSounds[] = {
    {"SOUND_PEGHIT", "peghit", PegHit, Kind::Hit},
    {"SOUND_EXTRABALL", "extraball", ExtraBall},
    {"SOUND_MISS", "miss", Miss},
    {"SOUND_FREEBALL", "freeball", FreeBall},
    {"SOUND_PENALTY", "penalty", Penalty},
    {"SOUND_LEVELDONE", "leveldone", LevelDone},
    {"SOUND_POWERUP", "powerup", PowerUp},
    {"SOUND_AAH", "aah", Aah},
    {"SOUND_MULTIBALL", "multiball", Multiball},
    {"SOUND_PEGPOP", "pegpop", PegPop, Kind::Hit},
    {"SOUND_EXPLODE", "explode", Explode},
    {"SOUND_BUTTON1", "button1", Button1, Kind::Ui},
    {"SOUND_BUTTON2", "button2", Button2, Kind::Ui},
    {"SOUND_DING", "ding", Ding, Kind::Hit},
    {"SOUND_POINTBOOST", "pointboost", PointBoost},
    {"SOUND_TING", "ting", Ting, Kind::Hit},
    {"SOUND_SKILLSHOT", "skillshot", SkillShot},
    {"SOUND_SPOOKY", "spooky", Spooky},
    {"SOUND_BUBBLES", "bubbles", Bubbles, Kind::Hit},
    {"SOUND_FLIP", "flip", Flip, Kind::Hit},
    {"SOUND_NOTALLOWED", "notallowed", NotAllowed, Kind::Ui},
    {"SOUND_BUCKETHIT", "buckethit", BucketHit, Kind::Hit},
    {"SOUND_CANNONSHOT", "cannonshot", CannonShot, Kind::Hit},
    {"SOUND_SCORECOUNTER", "scorecounter", ScoreCounter, Kind::Ui},
    {"SOUND_FLIPPERUP", "flipperup", FlipperUp, Kind::Hit},
    {"SOUND_FLIPPERDOWN", "flipperdown", FlipperDown, Kind::Hit},
    {"SOUND_FLIPPERBOUNCE", "flipperbounce", FlipperBounce, Kind::Hit},
    {"SOUND_RAINBOW", "rainbow", Rainbow},
    {"SOUND_FIREWORKS1", "fireworks1", [](Track& t) { Fireworks(t, false); }},
    {"SOUND_FIREWORKS2", "fireworks2", [](Track& t) { Fireworks(t, true); }},
    {"SOUND_RICHOCHET", "richochet", Richochet, Kind::Hit},
    {"SOUND_POWERUP_GUIDE", "powerup_guide", PowerGuide},
    {"SOUND_POWERUP_MULTIBALL", "powerup_multiball", PowerMultiball},
    {"SOUND_POWERUP_PYRAMID", "powerup_pyramid", PowerPyramid},
    {"SOUND_POWERUP_SPACEBLAST", "powerup_spaceblast", PowerSpaceBlast},
    {"SOUND_POWERUP_FLIPPERS", "powerup_flippers", PowerFlippers},
    {"SOUND_POWERUP_SPOOKYBALL", "powerup_spookyball", PowerSpookyBall},
    {"SOUND_POWERUP_FLOWERPOWER", "powerup_flowerpower", PowerFlowerPower},
    {"SOUND_POWERUP_LUCKYSPIN", "powerup_luckyspin", PowerLuckySpin},
    {"SOUND_POWERUP_FIREBALL", "powerup_fireball", PowerFireball},
    {"SOUND_POWERUP_ZEN", "powerup_zen", PowerZen},
    {"SOUND_GONG", "gong", Gong},
};

void Put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
}
void Put32(std::string& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::string WavBytes(const std::vector<std::int16_t>& samples, int rate) {
    std::string out;
    unsigned data = static_cast<unsigned>(samples.size() * 2);
    out += "RIFF";
    Put32(out, 36 + data);
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<unsigned>(rate));
    Put32(out, static_cast<unsigned>(rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out += "data";
    Put32(out, data);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return out;
}

BuiltSounds BuildSounds(const std::string& outDir) {
    BuiltSounds built;
    for (const SoundDef& def : kSounds) {
        Track track;
        def.make(track);
        BuiltSound sound;
        sound.decl = {def.id, std::string("sounds/") + def.file};
        sound.samples = track.Finish(TargetLufs(def.kind));
        // A sound the levelling could not bring to its kind's loudness under the ceiling is
        // shaped again, not shipped quieter or hotter than the others.
        const auto played = Track::Played(sound.samples);
        const double loud = Tovi::Meter::Loudness::MomentaryMax(played);
        const double peak = Tovi::Meter::Loudness::TruePeak(played);
        if (std::fabs(loud - TargetLufs(def.kind)) > 1.0 || peak > kCeilingDb) {
            std::fprintf(stderr,
                         "content: %s sounds at %.1f LUFS (its kind %.1f), peak %.2f dBTP (at most %.1f)\n",
                         def.file, loud, TargetLufs(def.kind), peak, kCeilingDb);
            built.ok = false;
        }
        if (!outDir.empty()) {
            try {
                WriteBytes(outDir + "/" + sound.decl.file + ".wav", WavBytes(sound.samples, kSoundRate));
            } catch (const std::exception& e) {
                std::fprintf(stderr, "content: %s\n", e.what());
                built.ok = false;
            }
        }
        built.sounds.push_back(std::move(sound));
    }
    return built;
}

}  // namespace Content
