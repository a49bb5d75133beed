/*
 * Works out a song's length in frames from its sections, metre and tempo.
 */
#include "tools/music/Song.h"

#include <cmath>

#include "tools/music/Wave.h"

namespace Tovi::Music {

int Song::Bars() const {
    int bars = 0;
    for (const auto& s : sections) bars += s.bars;
    return bars;
}

double Song::FramesPerStep() const {
    return Wave::kRate * 60.0 / (bpm * 4.0);
}

int64_t Song::MusicFrames() const {
    // Rounds once for the whole track: a step at 112 bpm is 5906.25 frames, so 768 steps rounded
    // singly would fall 192 frames short.
    return int64_t(std::llround(Bars() * StepsPerBar() * FramesPerStep()));
}

int64_t Song::LeadInFrames() const {
    return loops ? 0 : int64_t(std::llround(leadInSeconds * Wave::kRate));
}

int64_t Song::Frames() const {
    return LeadInFrames() + MusicFrames() + (loops ? 0 : int64_t(std::llround(tailSeconds * Wave::kRate)));
}

}  // namespace Tovi::Music
