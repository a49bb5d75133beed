/*
 * Turns scale degrees into MIDI notes and back, and finds chord notes, by splitting a degree into
 * an octave and a step from 0 to 6.
 */
#include "tools/music/Harmony.h"

#include <cstdlib>

namespace Tovi::Music {

namespace {

int FloorDiv(int a, int b) {
    // Rounds down for a positive b where plain division would truncate: -1 by 7 gives -((1 + 6) /
    // 7) = -1, so degree -1 is step 6 of the octave below.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

}  // namespace

int Harmony::Note(int degree) const {
    static const int steps[5][7] = {
        {0, 2, 4, 5, 7, 9, 11},  // major
        {0, 2, 4, 6, 7, 9, 11},  // lydian
        {0, 2, 4, 5, 7, 9, 10},  // mixolydian
        {0, 2, 3, 5, 7, 9, 10},  // dorian
        {0, 2, 3, 5, 7, 8, 10},  // natural minor
    };
    const int octave = FloorDiv(degree, 7);
    return mTonic + 12 * octave + steps[mMode][degree - 7 * octave];
}

std::vector<int> Harmony::Chord(int root, bool seventh) {
    std::vector<int> c = {root, root + 2, root + 4};
    if (seventh) c.push_back(root + 6);
    return c;
}

bool Harmony::InChord(int degree, int root, bool seventh) {
    const int d = degree - root - 7 * FloorDiv(degree - root, 7);
    return d == 0 || d == 2 || d == 4 || (seventh && d == 6);
}

int Harmony::NearestChordDegree(int degree, int root, bool seventh) {
    // From step 6 without the seventh, 5 fails and 7, the root an octave up, is taken.
    for (int distance = 0; distance < 7; ++distance) {
        if (InChord(degree - distance, root, seventh)) return degree - distance;
        if (InChord(degree + distance, root, seventh)) return degree + distance;
    }
    return degree;
}

int Harmony::DegreeNear(int note) const {
    // Starts on the tonic at or below the note, so the loop climbs six degrees at most.
    int degree = 7 * FloorDiv(note - mTonic, 12);
    while (Note(degree + 1) <= note) ++degree;
    return std::abs(Note(degree + 1) - note) <= std::abs(note - Note(degree)) ? degree + 1 : degree;
}

}  // namespace Tovi::Music
