#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "tools/music/Drums.h"
#include "tools/music/Harmony.h"
#include "tools/music/LoopBuffer.h"
#include "tools/music/Song.h"

namespace Tovi::Music {

// Turns a song into notes (chords voiced around a centre, a bass line and an
// arpeggio from patterns, a lead melody made from motifs that keep chord notes
// on the strong beats, drums from patterns with fills) and plays them on the
// song's instruments into one stereo mix with reverb and echo.
class Sequencer {
public:
    struct Note {
        int step;    // sixteenths from the start of the track
        int length;  // sixteenths
        int pitch;   // MIDI note number
        float velocity;
    };

    // The balance of the parts: the pad under, the lead over the written gains.
    static constexpr float kPadLevel = 0.8f;
    static constexpr float kLeadLevel = 1.4f;

    explicit Sequencer(const Song& song);

    LoopBuffer Render() const;

    std::vector<Note> PadNotes() const;
    std::vector<Note> BassNotes() const;
    std::vector<Note> ArpNotes() const;
    std::vector<Note> LeadNotes() const;

    // The chord root (a degree) sounding at a step of the track.
    int ChordAt(int step) const;

private:
    struct Place {
        const Song::Section* section;
        int firstBar;  // of the section
    };
    Place SectionAt(int bar) const;
    // How many times a section's music (its progression and melody) was heard
    // before it, counting only the sections that play all of parts (Song::kLead:
    // the times its tune was heard): a repeat comes back varied.
    int Variation(const Song::Section& section, unsigned parts = 0) const;
    // The chord root (a degree) at a step of a section counted from its start.
    int ChordIn(const Song::Section& section, int step) const;
    // Whether the chord on a root holds a major seventh, a semitone under the root: the pad leaves
    // such a chord's root to the bass, and a tune resting on the root would rub against the seventh.
    bool RootRubs(int chord) const;
    // The note of the chord nearest to a degree for a note of the tune of a length (sixteenths):
    // its root, third or fifth; but a note held for a beat or longer is not the root where that
    // rubs (the fifth under it instead).
    int ChordDegree(int degree, int chord, int length) const;
    int64_t FrameOf(double step) const;
    double Swung(int step) const;
    // A melody for a section, its steps counted from the section's start.
    std::vector<Note> Melody(const Song::Section& section) const;
    // A melody as a repeat of its section plays it.
    std::vector<Note> Varied(const Song::Section& section, std::vector<Note> melody, int variation) const;
    // Moves each note of the tune that sounds on a beat for an eighth or longer, a semitone from a note
    // the pad sounds on that beat, to the nearest degree that is not (a chord note where it is held).
    void KeepOffThePad(std::vector<Note>& lead) const;
    std::vector<std::pair<int, int>> Rhythm(std::mt19937& rng, int bars, bool cadence) const;
    // Plays notes on an instrument; each note sounds for gate times its length
    // and then releases.
    void Play(const Instrument& instrument, const std::vector<Note>& notes, double gate, uint32_t seed,
              LoopBuffer& dry, LoopBuffer& reverb, LoopBuffer& echo) const;
    void PlayDrums(LoopBuffer& dry, LoopBuffer& reverb) const;

    const Song& mSong;
    Harmony mHarmony;
};

}  // namespace Tovi::Music
