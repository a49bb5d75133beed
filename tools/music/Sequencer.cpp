#include "tools/music/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/music/Echo.h"
#include "tools/music/Reverb.h"

namespace Tovi::Music {

namespace {

// The character of a pattern at a step, patterns repeating over their length.
char At(const std::string& pattern, int step) {
    return pattern.empty() ? '.' : pattern[size_t(step) % pattern.size()];
}

// How many sixteenths a pattern's note at a step lasts (itself and its holds).
int Held(const std::string& pattern, int step, int limit) {
    int n = 1;
    while (n < limit && At(pattern, step + n) == '-') ++n;
    return n;
}

float Velocity(char c) {
    return c == 'X' ? 1.0f : c == 'x' ? 0.75f : c == 'o' ? 0.45f : 0.0f;
}

// A uniform integer in [0, n) from the raw generator (the library's
// distributions differ between implementations).
int Pick(std::mt19937& rng, int n) {
    return int(rng() % uint32_t(n));
}

float Jitter(std::mt19937& rng, float amount) {
    return amount * (float(rng() % 1000u) / 500.0f - 1.0f);
}

// The octave shift (in degrees) that puts a degree's note in [low, low + 12).
int Into(const Harmony& h, int degree, int low) {
    int shift = 0;
    while (h.Note(degree + shift) < low) shift += 7;
    while (h.Note(degree + shift) >= low + 12) shift -= 7;
    return shift;
}

}  // namespace

Sequencer::Sequencer(const Song& song) : mSong(song), mHarmony(song.tonic, song.mode) {}

Sequencer::Place Sequencer::SectionAt(int bar) const {
    int first = 0;
    for (const auto& s : mSong.sections) {
        if (bar < first + s.bars) return {&s, first};
        first += s.bars;
    }
    return {&mSong.sections.back(), first - mSong.sections.back().bars};
}

int Sequencer::Variation(const Song::Section& section, unsigned parts) const {
    int n = 0;
    for (const auto& s : mSong.sections) {
        if (&s == &section) break;
        if (s.progression == section.progression && s.melody == section.melody && (s.parts & parts) == parts)
            ++n;
    }
    return n;
}

int Sequencer::ChordIn(const Song::Section& section, int step) const {
    const auto& progression = mSong.progressions[size_t(section.progression)];
    const int spb = mSong.StepsPerBar();
    const int index = (step / spb) * mSong.chordsPerBar + (step % spb) / (spb / mSong.chordsPerBar);
    return progression[size_t(index) % progression.size()];
}

int Sequencer::ChordAt(int step) const {
    const int spb = mSong.StepsPerBar();
    Place p = SectionAt(step / spb);
    return ChordIn(*p.section, step - p.firstBar * spb);
}

double Sequencer::Swung(int step) const {
    if (step % 4 == 2) return step + mSong.swing;
    if (step % 2 == 1) return step + mSong.swing * 0.5;
    return step;
}

int64_t Sequencer::FrameOf(double step) const {
    return mSong.LeadInFrames() + int64_t(std::llround(step * mSong.FramesPerStep()));
}

bool Sequencer::RootRubs(int chord) const {
    return mSong.sevenths && mHarmony.Note(chord + 6) - mHarmony.Note(chord) == 11;
}

int Sequencer::ChordDegree(int degree, int chord, int length) const {
    const int nearest = Harmony::NearestChordDegree(degree, chord, false);
    if (length < 4 || !RootRubs(chord) || ((nearest - chord) % 7 + 7) % 7 != 0) return nearest;
    // The fifth under the root instead: after the root the chord's steadiest note.
    return nearest - 3;
}

std::vector<Sequencer::Note> Sequencer::PadNotes() const {
    std::vector<Note> notes;
    const int spb = mSong.StepsPerBar();
    const int span = spb / mSong.chordsPerBar;
    std::vector<int> previous;
    for (int bar = 0; bar < mSong.Bars(); ++bar) {
        Place p = SectionAt(bar);
        if (!(p.section->parts & Song::kPad)) {
            previous.clear();
            continue;
        }
        for (int c = 0; c < mSong.chordsPerBar; ++c) {
            const int start = bar * spb + c * span;
            const int root = ChordAt(start);
            const auto chord = Harmony::Chord(root, mSong.sevenths);
            // The inversion that moves least from the last chord and stays
            // near the centre.
            std::vector<int> best;
            double bestScore = 1e9;
            for (size_t k = 0; k < chord.size(); ++k) {
                std::vector<int> pitches;
                for (size_t i = 0; i < chord.size(); ++i)
                    pitches.push_back(mHarmony.Note(chord[i] + (i < k ? 7 : 0)));
                std::sort(pitches.begin(), pitches.end());
                double mean = 0;
                for (int n : pitches) mean += n;
                mean /= double(pitches.size());
                const int shift = int(std::lround((mSong.padCenter - mean) / 12.0)) * 12;
                for (int& n : pitches) n += shift;
                double score = std::abs(mean + shift - mSong.padCenter) * 0.5;
                if (previous.size() == pitches.size())
                    for (size_t i = 0; i < pitches.size(); ++i) score += std::abs(pitches[i] - previous[i]);
                if (score < bestScore) bestScore = score, best = pitches;
            }
            previous = best;
            // A repeat voices its chords higher: the lowest note goes up an
            // octave, the time after that the two lowest, then again.
            for (int v = Variation(*p.section) % 3; v > 0; --v) {
                std::rotate(best.begin(), best.begin() + 1, best.end());
                best.back() += 12;
            }
            if (RootRubs(root)) {
                // A major seventh lies a semitone under the root an octave up: every voicing but
                // the root's own puts the two side by side, a rub held through the chord. Such a
                // chord leaves its root to the bass; the pad plays the rest of the same voicing.
                const int rootNote = mHarmony.Note(root);
                std::erase_if(best, [rootNote](int n) { return (n - rootNote) % 12 == 0; });
            }
            if (mSong.padPattern.empty()) {
                // Held chords: a note that stays in the next chord is held on (tied), so
                // the sound never gaps at a change of chord.
                for (int n : best) {
                    bool tied = false;
                    for (size_t k = notes.size(); k-- > 0;) {
                        if (notes[k].pitch == n && notes[k].step + notes[k].length == start) {
                            notes[k].length += span;
                            tied = true;
                            break;
                        }
                    }
                    if (!tied) notes.push_back({start, span, n, 0.8f});
                }
                continue;
            }
            for (int s = 0; s < span; ++s) {
                const int step = start + s;
                if (At(mSong.padPattern, c * span + s) != 'x') continue;
                const int length = Held(mSong.padPattern, c * span + s, span - s);
                for (int n : best) notes.push_back({step, length, n, s == 0 ? 0.85f : 0.7f});
            }
        }
    }
    return notes;
}

std::vector<Sequencer::Note> Sequencer::BassNotes() const {
    std::vector<Note> notes;
    const int spb = mSong.StepsPerBar();
    for (int bar = 0; bar < mSong.Bars(); ++bar) {
        Place p = SectionAt(bar);
        if (!(p.section->parts & Song::kBass)) continue;
        const int span = spb / mSong.chordsPerBar;
        const int variation = Variation(*p.section);
        if (p.section->stinger) {
            const int root = ChordAt(bar * spb);
            notes.push_back(
                {bar * spb, spb, mHarmony.Note(root + Into(mHarmony, root, mSong.bassLow)), 0.95f});
            continue;
        }
        for (int s = 0; s < spb; ++s) {
            const int step = bar * spb + s;
            const char c = At(mSong.bassPattern, s);
            if (c == '-' || c == '.') continue;
            const int root = ChordAt(step);
            const int shift = Into(mHarmony, root, mSong.bassLow);
            int degree = root;
            switch (c) {
                case 'T':
                    degree += 2;
                    break;
                case 'F':
                    degree += 4;
                    break;
                case 'O':
                    degree += 7;
                    break;
                case 'L':
                    degree -= 3;
                    break;
                case 'A': {
                    // The scale step below the next chord's root, near this root.
                    const int next = ChordAt((step / span + 1) * span % (mSong.Bars() * spb));
                    degree = next - 1;
                    while (degree - root > 3) degree -= 7;
                    while (root - degree > 3) degree += 7;
                    break;
                }
                default:
                    break;
            }
            const int length = Held(mSong.bassPattern, s, spb - s);
            const float velocity = s == 0 ? 0.95f : 0.8f;
            if (variation > 0 && length < 4 && s % 4 != 0) {
                // A repeat of a busy line lifts its off-beat notes an octave, or
                // the next time puts the fifth on them.
                if ((variation - 1) % 2 == 0)
                    degree += 7;
                else if (s % 4 == 2)
                    degree += 4;
            }
            if (variation > 0 && length >= 4) {
                // A repeat walks: a long note gives its second half to the octave,
                // the next time to the chord note a fifth or so above it, the time
                // after it bounces on the root first.
                const int way = (variation - 1) % 3;
                const int half = length / 2,
                          other =
                              way == 1 ? Harmony::NearestChordDegree(degree + 4, root, false) : degree + 7;
                if (way == 2 && length >= 6) {
                    const int third = length * 3 / 8;
                    notes.push_back({step, third, mHarmony.Note(degree + shift), velocity});
                    notes.push_back({step + third, third, mHarmony.Note(degree + shift), velocity * 0.7f});
                    notes.push_back({step + 2 * third, length - 2 * third, mHarmony.Note(other + shift),
                                     velocity * 0.85f});
                    continue;
                }
                notes.push_back({step, half, mHarmony.Note(degree + shift), velocity});
                notes.push_back({step + half, length - half, mHarmony.Note(other + shift), velocity * 0.85f});
                continue;
            }
            notes.push_back({step, length, mHarmony.Note(degree + shift), velocity});
        }
    }
    return notes;
}

std::vector<Sequencer::Note> Sequencer::ArpNotes() const {
    std::vector<Note> notes;
    const int spb = mSong.StepsPerBar();
    for (int bar = 0; bar < mSong.Bars(); ++bar) {
        Place p = SectionAt(bar);
        if (!(p.section->parts & Song::kArp)) continue;
        // A repeat turns the figure round by a beat and lifts every other bar an octave.
        const int variation = Variation(*p.section);
        const int turn = variation * 4;
        const int lift = variation > 0 && (bar - p.firstBar) % 2 == 1 ? 12 : 0;
        for (int s = 0; s < spb; ++s) {
            const int step = bar * spb + s;
            const char c = At(mSong.arpPattern, s + turn);
            if (c < '0' || c > '5') continue;
            const int root = ChordAt(step);
            const int shift = Into(mHarmony, root, mSong.arpLow);
            static const int offsets[] = {0, 2, 4, 7, 7, 9};
            int offset = offsets[c - '0'];
            if (c == '3' && mSong.sevenths) offset = 6;
            const int length = Held(mSong.arpPattern, s + turn, spb - s);
            notes.push_back(
                {step, length, mHarmony.Note(root + shift + offset) + lift, s % 4 == 0 ? 0.85f : 0.65f});
        }
    }
    return notes;
}

std::vector<std::pair<int, int>> Sequencer::Rhythm(std::mt19937& rng, int bars, bool cadence) const {
    // Cells of one beat (or two, for the half note): onsets and lengths in sixteenths.
    static const std::vector<std::vector<std::pair<int, int>>> cells = {
        {},                        // rest
        {{0, 4}},                  // quarter
        {{0, 2}, {2, 2}},          // two eighths
        {{0, 3}, {3, 1}},          // dotted eighth and sixteenth
        {{2, 2}},                  // off-beat eighth
        {{0, 2}, {2, 1}, {3, 1}},  // eighth and two sixteenths
        {{0, 8}},                  // half (two beats)
    };
    const double d = mSong.leadDensity;
    const double weights[] = {0.6, 2.0, 0.6 + 2.4 * d, 0.3 + 1.2 * d, 0.4, 0.1 + 1.0 * d, 1.6 - 1.2 * d};
    double total = 0;
    for (double w : weights) total += w;

    const int beats = bars * mSong.beatsPerBar;
    std::vector<std::pair<int, int>> out;
    int beat = 0;
    while (beat < beats) {
        const int left = beats - beat;
        if (cadence && beat >= beats - mSong.beatsPerBar) {
            // The phrase ends on one long note from the last bar's downbeat.
            out.push_back({beat * 4, (mSong.beatsPerBar - 1) * 4 + (mSong.beatsPerBar == 3 ? 4 : 0)});
            break;
        }
        if (!cadence && left <= 2) {
            // A motif closes on a held note and leaves a breath.
            out.push_back({beat * 4, left == 2 ? 6 : 3});
            break;
        }
        double r = double(rng() % 100000u) / 100000.0 * total;
        size_t cell = 0;
        while (cell + 1 < cells.size() && r >= weights[cell]) r -= weights[cell++];
        if (beat == 0 && (cell == 0 || cell == 4)) cell = 1;  // start firmly
        if (cell == 6 && (left < 2 || (beat + 1) % mSong.beatsPerBar == 0)) cell = 1;
        for (auto [on, len] : cells[cell]) out.push_back({beat * 4 + on, len});
        beat += cell == 6 ? 2 : 1;
    }
    return out;
}

std::vector<Sequencer::Note> Sequencer::Melody(const Song::Section& section) const {
    std::mt19937 rng(mSong.seed * 7919u + uint32_t(section.melody) * 104729u +
                     uint32_t(section.progression) * 31u + uint32_t(section.bars));
    const int spb = mSong.StepsPerBar();
    const int low = mHarmony.DegreeNear(mSong.leadLow), high = mHarmony.DegreeNear(mSong.leadHigh);
    const int middle = (low + high) / 2;

    // Two-bar slots: the motif, its answer, the motif again, the close.
    const int slots = std::max(1, section.bars / 2);
    auto motif = Rhythm(rng, 2, false);
    auto answer = Rhythm(rng, 2, false);
    auto close = Rhythm(rng, 2, true);
    // The close begins like the motif.
    std::vector<std::pair<int, int>> closing;
    for (auto n : motif)
        if (n.first < spb) closing.push_back({n.first, std::min(n.second, spb - n.first)});
    for (auto n : close)
        if (n.first >= spb) closing.push_back(n);

    auto strong = [&](int step, int length) {
        const int s = step % spb;
        return s == 0 || (mSong.beatsPerBar == 4 && s == 8) || (s % 4 == 0 && length >= 4);
    };
    auto fold = [&](int degree) {
        while (degree > high || degree < low)
            degree = degree > high ? 2 * high - degree - 1 : 2 * low - degree + 1;
        return degree;
    };
    auto walk = [&](int from) {
        static const int moves[] = {-1, -1, -1, -1, 1, 1, 1, 1, -2, -2, 2, 2, 0, 3, -3};
        int m = moves[Pick(rng, 15)];
        if ((from > middle + 3 && m > 0) || (from < middle - 3 && m < 0)) {
            if (Pick(rng, 3) != 0) m = -m;  // lean back towards the middle of the range
        }
        return fold(from + m);
    };

    std::vector<Note> out;
    std::vector<int> motifDegrees;
    int previous = Harmony::NearestChordDegree(middle + Pick(rng, 5) - 2, ChordIn(section, 0), false);
    for (int slot = 0; slot < slots; ++slot) {
        const bool last = slot == slots - 1;
        const int kind = last ? 3 : slot % 4;
        const auto& rhythm = kind == 1 ? answer : kind == 3 ? closing : motif;
        const int base = slot * 2 * spb;
        for (size_t i = 0; i < rhythm.size(); ++i) {
            const auto [on, length] = rhythm[i];
            const int step = base + on;
            if (step >= section.bars * spb) break;
            const int chord = ChordIn(section, step);
            int degree;
            if (kind == 2 && i < motifDegrees.size()) {
                degree = motifDegrees[i];  // the motif returns, fitted to the chords below it
            } else {
                degree = walk(previous);
            }
            if (strong(step, length)) degree = ChordDegree(degree, chord, length);
            if (kind == 3 && i + 1 == rhythm.size() && !RootRubs(chord)) {
                // The last note rests on the chord's root when it is near.
                for (int d = degree - 3; d <= degree + 3; ++d)
                    if ((d - chord) % 7 == 0 && d >= low && d <= high) degree = d;
            }
            if (kind == 0 && slot == 0) motifDegrees.push_back(degree);
            const float velocity = (strong(step, length) ? 0.9f : 0.75f) + Jitter(rng, 0.05f);
            out.push_back({step, length, mHarmony.Note(degree), velocity});
            previous = degree;
        }
    }
    return out;
}

std::vector<Sequencer::Note> Sequencer::Varied(const Song::Section& section, std::vector<Note> melody,
                                               int variation) const {
    // The tune comes back recognisable but not the same: its rhythm and the shape of each phrase
    // stay, while whole two-bar phrases move up or down the scale (back to a chord note on the
    // strong beats), a different choice of phrases each time it returns; and long notes are
    // broken by a note leading on towards what follows.
    static const int kShifts[3][4] = {
        {0, 2, -2, 2},   // the answer and the close a third higher, the motif's return lower
        {0, -2, 2, -3},  // the answer lower, the motif's return higher, the close a fourth under
        {2, 0, -2, 4},   // the motif higher, its return lower, the close a fifth over
    };
    const int* shifts = kShifts[(variation - 1) % 3];
    std::mt19937 rng(mSong.seed * 65537u + uint32_t(variation) * 2654435761u + uint32_t(section.progression));
    const int spb = mSong.StepsPerBar();
    const int low = mHarmony.DegreeNear(mSong.leadLow), high = mHarmony.DegreeNear(mSong.leadHigh);
    // The two-bar phrases and the shift of each.
    std::vector<int> slotShift;
    for (const Note& n : melody) {
        const size_t slot = size_t(n.step / (2 * spb));
        if (slot >= slotShift.size()) slotShift.resize(slot + 1, 0);
    }
    for (size_t slot = 0; slot < slotShift.size(); ++slot) {
        int top = low, bottom = high;
        for (const Note& n : melody) {
            if (size_t(n.step / (2 * spb)) != slot) continue;
            top = std::max(top, mHarmony.DegreeNear(n.pitch));
            bottom = std::min(bottom, mHarmony.DegreeNear(n.pitch));
        }
        // The shift, else the same an octave nearer, else the other way.
        const int wanted = shifts[slot % 4];
        int shift = 0;
        for (int tried : {wanted, wanted - 7, wanted + 7, -wanted, -wanted - 7, -wanted + 7}) {
            if (top + tried <= high && bottom + tried >= low) {
                shift = tried;
                break;
            }
        }
        slotShift[slot] = shift;
    }
    std::vector<Note> out;
    for (size_t i = 0; i < melody.size(); ++i) {
        Note n = melody[i];
        const size_t slot = size_t(n.step / (2 * spb));
        const int chord = ChordIn(section, n.step);
        int degree = mHarmony.DegreeNear(n.pitch);
        // The very last note keeps its rest on the root.
        if (i + 1 < melody.size() && slotShift[slot] != 0) {
            degree += slotShift[slot];
            if (n.step % 4 == 0 || n.length >= 4) degree = ChordDegree(degree, chord, n.length);
        }
        n.pitch = mHarmony.Note(degree);
        const bool split = n.length >= 6 && i + 1 < melody.size() && Pick(rng, 3) != 0;
        if (split) {
            const int next =
                mHarmony.DegreeNear(melody[i + 1].pitch) + slotShift[size_t(melody[i + 1].step / (2 * spb))];
            const int half = n.length / 2;
            out.push_back({n.step, half, n.pitch, n.velocity});
            // A short passing note on the way, or, held for a beat or more, a note of the chord.
            int leading = degree + (next > degree ? 1 : next < degree ? -1 : 2);
            if (n.length - half >= 4) {
                leading = ChordDegree(leading, ChordIn(section, n.step + half), n.length - half);
                if (leading == degree) leading += next >= degree ? 2 : -2;
                leading = ChordDegree(leading, ChordIn(section, n.step + half), n.length - half);
            }
            out.push_back({n.step + half, n.length - half, mHarmony.Note(leading), n.velocity * 0.9f});
        } else {
            out.push_back(n);
        }
    }
    return out;
}

std::vector<Sequencer::Note> Sequencer::LeadNotes() const {
    std::vector<Note> out;
    if (!mSong.written.empty()) {
        for (const auto& w : mSong.written)
            out.push_back({w.step, w.length, mHarmony.Note(w.degree), w.velocity});
        return out;
    }
    const int spb = mSong.StepsPerBar();
    int first = 0;
    for (const auto& s : mSong.sections) {
        if (s.parts & Song::kLead) {
            auto melody = Melody(s);
            if (const int heard = Variation(s, Song::kLead); heard > 0) melody = Varied(s, melody, heard);
            for (Note n : melody) {
                n.step += first * spb;
                out.push_back(n);
            }
        }
        first += s.bars;
    }
    KeepOffThePad(out);
    return out;
}

void Sequencer::KeepOffThePad(std::vector<Note>& lead) const {
    const auto pad = PadNotes();
    const int steps = mSong.Bars() * mSong.StepsPerBar();
    // Whether a pitch, in the place of a note, lies a semitone from the pad on a beat it sounds on.
    auto rubs = [&](const Note& n, int pitch) {
        for (int beat = (n.step + 3) / 4 * 4; beat < n.step + n.length; beat += 4) {
            for (const Note& p : pad) {
                if (p.step > beat || p.step + p.length <= beat) continue;
                const int interval = ((pitch - p.pitch) % 12 + 12) % 12;
                if (interval == 1 || interval == 11) return true;
            }
        }
        return false;
    };
    auto fitsChords = [&](const Note& n, int degree) {
        for (int st = n.step; st < std::min(steps, n.step + n.length); ++st)
            if (!Harmony::InChord(degree, ChordAt(st), mSong.sevenths)) return false;
        return true;
    };
    for (Note& n : lead) {
        if (n.length < 2 || !rubs(n, n.pitch)) continue;
        const int degree = mHarmony.DegreeNear(n.pitch);
        for (int move : {-1, 1, -2, 2, -3, 3}) {
            const int pitch = mHarmony.Note(degree + move);
            if (n.length >= 4 && !fitsChords(n, degree + move)) continue;
            if (!rubs(n, pitch)) {
                n.pitch = pitch;
                break;
            }
        }
    }
}

void Sequencer::Play(const Instrument& instrument, const std::vector<Note>& notes, double gate, uint32_t seed,
                     LoopBuffer& dry, LoopBuffer& reverb, LoopBuffer& echo) const {
    const int lastStep = mSong.Bars() * mSong.StepsPerBar();
    for (size_t i = 0; i < notes.size(); ++i) {
        const Note& n = notes[i];
        const int64_t at = FrameOf(Swung(n.step));
        int64_t end = FrameOf(Swung(n.step + n.length));
        // In a track that ends, what sounds at the end rings on into the tail.
        if (!mSong.loops && n.step + n.length >= lastStep)
            end = at + int64_t(mSong.tailSeconds * 0.45 * Wave::kRate);
        const size_t hold = size_t(std::max<int64_t>(1, int64_t(double(end - at) * gate)));
        const auto mono = instrument.Render(n.pitch, hold, n.velocity, seed + uint32_t(i));
        dry.AddMono(at, mono, instrument.pan);
        if (instrument.reverb > 0.0f) reverb.AddMono(at, mono, instrument.pan, instrument.reverb);
        if (instrument.echo > 0.0f) echo.AddMono(at, mono, instrument.pan, instrument.echo);
    }
}

void Sequencer::PlayDrums(LoopBuffer& dry, LoopBuffer& reverb) const {
    const int spb = mSong.StepsPerBar();
    static const float levels[Drums::kPieces] = {0.55f, 0.32f, 0.3f, 0.16f, 0.12f, 0.2f, 0.45f, 0.4f, 0.22f};
    auto hit = [&](Drums::Piece piece, int step, float velocity) {
        if (velocity <= 0.0f) return;
        if (piece == Drums::kHat || piece == Drums::kOpenHat || piece == Drums::kShaker)
            velocity *= mSong.hatGain;
        const uint32_t seed = mSong.seed * 1000003u + uint32_t(step) * 131u + uint32_t(piece);
        const auto mono = Drums::Hit(piece, velocity * levels[piece], seed, mSong.kit);
        const int64_t at = FrameOf(Swung(step));
        dry.AddMono(at, mono, Drums::Pan(piece));
        reverb.AddMono(at, mono, Drums::Pan(piece), Drums::ReverbSend(piece));
    };
    const Drums::Piece hatPiece = mSong.shakerForHat ? Drums::kShaker : Drums::kHat;
    const Drums::Piece snarePiece = mSong.rimForSnare ? Drums::kRim : Drums::kSnare;
    for (int bar = 0; bar < mSong.Bars(); ++bar) {
        Place p = SectionAt(bar);
        const int inSection = bar - p.firstBar;
        const bool drums = p.section->parts & Song::kDrums;
        const bool perc = p.section->parts & Song::kPerc;
        const bool fillBar = mSong.fills && drums && p.section->bars >= 4 && inSection == p.section->bars - 1;
        // A repeat plays busier: ghost hats between the written ones and an
        // open hat closing each two bars.
        const int variation = Variation(*p.section);
        const bool busier = variation > 0;
        if (drums && mSong.crashes && inSection == 0) hit(Drums::kCrash, bar * spb, 0.9f);
        if (drums && p.section->stinger) {
            hit(Drums::kKick, bar * spb, 1.0f);
            hit(Drums::kTomLow, bar * spb, 0.9f);
            continue;
        }
        for (int s = 0; s < spb; ++s) {
            const int step = bar * spb + s;
            const int local = inSection * spb + s;
            if (drums) {
                // Each repeat has a kick of its own: on every beat, the written
                // one with two more, half time, three-three-two.
                float kick = Velocity(At(mSong.kick, local));
                if (variation > 0) {
                    switch ((variation - 1) % 4) {
                        case 0:
                            kick = s % 4 == 0 ? (s == 0 ? 1.0f : 0.75f) : 0.0f;
                            break;
                        case 1:
                            if (kick == 0.0f && (s == spb - 2 || s == spb / 2 + 2)) kick = 0.55f;
                            break;
                        case 2:
                            kick = s == 0 ? 1.0f : s == spb / 2 + 2 ? 0.7f : 0.0f;
                            break;
                        default:
                            kick = s == 0 ? 1.0f : s == 6 || s == 10 ? 0.7f : 0.0f;
                            break;
                    }
                }
                hit(Drums::kKick, step, kick);
                if (fillBar && s >= spb - 4) {
                    // A fill on the last beat: snare or toms rising in strength.
                    const int k = s - (spb - 4);
                    hit(mSong.crashes && k % 2 ? Drums::kTomHigh : snarePiece, step, 0.4f + 0.12f * float(k));
                } else {
                    hit(snarePiece, step, Velocity(At(mSong.snare, local)));
                }
                float hatVelocity = Velocity(At(mSong.hat, local));
                if (busier && hatVelocity == 0.0f && s % 2 == 1) hatVelocity = 0.3f;
                hit(hatPiece, step, hatVelocity);
                float open = Velocity(At(mSong.openHat, local));
                if (busier && inSection % 2 == 1 && s == spb - 2 && !fillBar) open = std::max(open, 0.6f);
                hit(Drums::kOpenHat, step, open);

            } else if (perc) {
                hit(hatPiece, step, Velocity(At(mSong.perc, local)));
            }
        }
    }
}

LoopBuffer Sequencer::Render() const {
    const size_t frames = size_t(mSong.Frames());
    LoopBuffer dry(frames, mSong.loops), reverb(frames, mSong.loops), echo(frames, mSong.loops);
    // The tune sits over the chords and the bass.
    Instrument pad = mSong.pad, lead = mSong.lead;
    pad.gain *= kPadLevel;
    lead.gain *= kLeadLevel;
    Play(pad, PadNotes(), 1.0, mSong.seed + 100, dry, reverb, echo);
    Play(mSong.bass, BassNotes(), 0.97, mSong.seed + 20000, dry, reverb, echo);
    Play(mSong.arp, ArpNotes(), 0.92, mSong.seed + 30000, dry, reverb, echo);
    Play(lead, LeadNotes(), 0.92, mSong.seed + 40000, dry, reverb, echo);
    PlayDrums(dry, reverb);
    dry.Mix(Reverb::Process(reverb, mSong.reverbRoom, 0.35f), mSong.reverbLevel);
    const auto delay = size_t(std::llround(mSong.echoSteps * mSong.FramesPerStep()));
    if (delay > 0) dry.Mix(Echo::Process(echo, delay, mSong.echoFeedback), 0.6f);
    return dry;
}

}  // namespace Tovi::Music
