#pragma once
#include <vector>

namespace Tovi::Music {

// A key: a tonic and a seven-note mode. Music is written in scale degrees
// (0 = the tonic, 7 = the tonic an octave up, negative below) and turned into
// MIDI note numbers here, so every note of a part belongs to the key.
class Harmony {
public:
    enum Mode { kMajor, kLydian, kMixolydian, kDorian, kMinor };

    Harmony(int tonic, Mode mode) : mTonic(tonic), mMode(mode) {}

    int Tonic() const { return mTonic; }
    // The MIDI note of a degree.
    int Note(int degree) const;
    // The degrees of the chord built in thirds on a root degree: three notes,
    // four with the seventh.
    static std::vector<int> Chord(int root, bool seventh);
    // Whether a degree (any octave) is a note of the chord on root.
    static bool InChord(int degree, int root, bool seventh);
    // The chord note nearest to a degree (the lower one on a tie).
    static int NearestChordDegree(int degree, int root, bool seventh);
    // The degree whose note is nearest to a MIDI note, at or above it on a tie.
    int DegreeNear(int note) const;

private:
    int mTonic;
    Mode mMode;
};

}  // namespace Tovi::Music
