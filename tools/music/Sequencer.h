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

    explicit Sequencer(const Song& song);

    LoopBuffer Render() const;

    std::vector<Note> PadNotes() const;
    std::vector<Note> BassNotes() const;
    std::vector<Note> ArpNotes() const;
    std::vector<Note> LeadNotes() const;

private:
    struct Place {
        const Song::Section* section;
        int firstBar;  // of the section
    };
    Place SectionAt(int bar) const;
    // The chord root (a degree) at a step of a section counted from its start.
    int ChordIn(const Song::Section& section, int step) const;
    int ChordAt(int step) const;
    int64_t FrameOf(double step) const;
    double Swung(int step) const;
    // A melody for a section, its steps counted from the section's start.
    std::vector<Note> Melody(const Song::Section& section) const;
    std::vector<std::pair<int, int>> Rhythm(std::mt19937& rng, int bars, bool cadence) const;
    void Play(const Instrument& instrument, const std::vector<Note>& notes, uint32_t seed, LoopBuffer& dry,
              LoopBuffer& reverb, LoopBuffer& echo) const;
    void PlayDrums(LoopBuffer& dry, LoopBuffer& reverb) const;

    const Song& mSong;
    Harmony mHarmony;
};

}  // namespace Tovi::Music
