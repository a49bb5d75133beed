#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/music/Drums.h"
#include "tools/music/Harmony.h"
#include "tools/music/Instrument.h"

namespace Tovi::Music {

// One track as written: key, tempo, chord progressions, the arrangement in
// sections, the instruments and the rhythm patterns of each part. Patterns
// hold one character per sixteenth of a bar.
struct Song {
    enum Part : unsigned { kPad = 1, kBass = 2, kLead = 4, kArp = 8, kDrums = 16, kPerc = 32 };

    struct Section {
        int bars = 8;
        int progression = 0;   // index into progressions
        unsigned parts = 0;    // Part bits
        int melody = 0;        // which generated melody the lead plays
        bool stinger = false;  // a closing bar: one held chord, one hit of the drums
    };
    // A note written out by hand: position and length in sixteenths from the
    // start of the track, a scale degree and a velocity.
    struct Written {
        int step;
        int length;
        int degree;
        float velocity = 0.85f;
    };

    std::string file;
    uint32_t seed = 1;
    bool loops = true;
    double tailSeconds = 0.0;    // room after the last bar (tracks that do not loop)
    double leadInSeconds = 0.0;  // silence before the first bar (tracks that do not loop)

    int tonic = 60;
    Harmony::Mode mode = Harmony::kMajor;
    double bpm = 100.0;
    int beatsPerBar = 4;
    double swing = 0.0;  // delay of the off-beat eighths, in sixteenths

    // Chord roots as scale degrees, chordsPerBar to a bar, repeated over a section.
    std::vector<std::vector<int>> progressions;
    int chordsPerBar = 1;
    bool sevenths = false;
    std::vector<Section> sections;

    Instrument pad, bass, lead, arp;
    int padCenter = 64;  // MIDI note the chord voicings gather around
    int bassLow = 36;    // lowest root of the bass line
    int arpLow = 60;     // lowest root of the arpeggio
    int leadLow = 65, leadHigh = 86;
    double leadDensity = 0.5;      // 0 sparse .. 1 busy
    std::vector<Written> written;  // a lead written out; generated when empty

    // Bass: R root, T third, F fifth, O octave, L fifth below, A the step
    // below the next chord's root, - hold, . rest.
    std::string bassPattern;
    // Pad: empty holds each chord; otherwise x strikes the chord, - holds, . rests.
    std::string padPattern;
    // Arpeggio: 0..3 chord notes (3 is the seventh or the octave), 4 and 5 the
    // root and third an octave up, - hold, . rest.
    std::string arpPattern;
    // Drums: X accent, x normal, o soft, . nothing. Perc plays alone in
    // sections with kPerc (hats or shaker only).
    std::string kick, snare, hat, openHat, perc;
    bool rimForSnare = false;
    bool shakerForHat = false;
    bool fills = true;
    bool crashes = false;
    Drums::Kit kit = Drums::kAcoustic;
    float hatGain = 1.0f;  // the hats' and shaker's level against the kit's own balance

    float reverbRoom = 0.6f;
    float reverbLevel = 1.0f;
    int echoSteps = 3;
    float echoFeedback = 0.35f;

    int StepsPerBar() const { return beatsPerBar * 4; }
    int Bars() const;
    double FramesPerStep() const;
    // Frames of the music itself: the loop, or the bars between lead-in and tail.
    int64_t MusicFrames() const;
    int64_t LeadInFrames() const;
    // Frames of the finished track.
    int64_t Frames() const;
};

}  // namespace Tovi::Music
