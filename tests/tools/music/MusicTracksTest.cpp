// The game's music as the game hears it: every track made by the music
// builder, decoded by the game's own decoders and played through its music
// interface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include <sys/wait.h>

#include "AudioTestSupport.h"
#include "support/TempDir.h"
#include "tools/meter/Loudness.h"
#include "tools/music/Master.h"
#include "tools/music/Sequencer.h"
#include "tools/music/SongBook.h"
#include "tovi/platform/Mp3Decoder.h"
#include "tovi/platform/OggDecoder.h"
#include "tovi/platform/sdl/MusicPlayer.h"
#include "tovi/platform/AudioDecoder.h"
#include "tovi/widgets/BassMusicInterface.h"
#include "tovi/widgets/DSoundManager.h"
#include "tovi/widgets/SoundInstance.h"

namespace fs = std::filesystem;
using Tovi::Music::Master;
using Tovi::Music::Song;
using Tovi::Music::SongBook;

namespace {

const fs::path kMusicDir = ZUBO_MUSIC_DIR;
const fs::path kSoundsDir = ZUBO_SOUNDS_DIR;

struct Decoded {
    int channels = 0;
    uint32_t rate = 0;
    int64_t totalFrames = -1;  // what the decoder announces
    std::vector<int16_t> samples;
    size_t Frames() const { return samples.size() / 2; }
};

std::unique_ptr<Tovi::Platform::AudioDecoder> Open(const fs::path& path) {
    if (path.extension() == ".ogg") return Tovi::Platform::OggDecoder::Open(std::fopen(path.c_str(), "rb"));
    return Tovi::Platform::Mp3Decoder::Open(path.string());
}

// Each file decoded once for all the tests.
const Decoded& Decode(const std::string& file) {
    static std::map<std::string, Decoded> cache;
    auto it = cache.find(file);
    if (it != cache.end()) return it->second;
    Decoded& d = cache[file];
    auto decoder = Open(kMusicDir / file);
    if (!decoder) return d;
    d.channels = decoder->Channels();
    d.rate = decoder->Rate();
    d.totalFrames = decoder->TotalFrames();
    std::vector<int16_t> chunk(4096 * 2);
    for (;;) {
        const long n = decoder->Read(chunk.data(), 4096);
        if (n <= 0) break;
        d.samples.insert(d.samples.end(), chunk.begin(), chunk.begin() + 2 * n);
    }
    return d;
}

// The largest change from one frame to the next over [from, to) of a
// channel, frames counted around the loop.
int LargestStep(const std::vector<int16_t>& s, int channel, int64_t from, int64_t to) {
    const int64_t n = int64_t(s.size() / 2);
    int largest = 0;
    for (int64_t i = from; i < to; ++i) {
        const int64_t a = ((i % n) + n) % n, b = ((i + 1) % n + n) % n;
        largest = std::max(largest, std::abs(s[size_t(2 * b + channel)] - s[size_t(2 * a + channel)]));
    }
    return largest;
}

double Rms(const int16_t* s, size_t count) {
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(std::max<size_t>(1, count))) / 32768.0;
}

class MusicTracks : public ::testing::TestWithParam<size_t> {
protected:
    const Song& song() const { return SongBook::All()[GetParam()]; }
};

TEST(MusicTrackList, FeverThemeFirstThenTenNumberedTracks) {
    const auto& songs = SongBook::All();
    ASSERT_EQ(songs.size(), 11u);
    EXPECT_EQ(songs[0].file, "odetojoy.ogg");
    EXPECT_FALSE(songs[0].loops);
    for (size_t n = 1; n <= 10; ++n) {
        EXPECT_EQ(songs[n].file, std::to_string(n) + ".mp3");
        EXPECT_TRUE(songs[n].loops);
        // Long enough not to tire, short enough to stay small.
        EXPECT_GE(songs[n].Frames(), 60 * 44100) << songs[n].file;
        EXPECT_LE(songs[n].Frames(), 120 * 44100) << songs[n].file;
    }
    EXPECT_LE(songs[0].Frames(), 30 * 44100);
}

TEST_P(MusicTracks, HeldChordsNeverGapAtAChangeOfChord) {
    // Where the pad holds its chords, some chord note sounds at every step, and
    // a note that stays from one chord to the next is held on, not struck again.
    if (!song().padPattern.empty()) GTEST_SKIP() << "the pad strikes its chords in a rhythm";
    const auto notes = Tovi::Music::Sequencer(song()).PadNotes();
    const int spb = song().StepsPerBar();
    std::vector<int> sounding(size_t(song().Bars() * spb), 0);
    for (const auto& n : notes) {
        for (int st = n.step; st < n.step + n.length && st < int(sounding.size()); ++st)
            ++sounding[size_t(st)];
        for (const auto& m : notes)
            EXPECT_FALSE(m.pitch == n.pitch && m.step == n.step + n.length)
                << "struck again at step " << m.step;
    }
    int bar = 0;
    for (const auto& section : song().sections) {
        for (int st = bar * spb; (section.parts & Song::kPad) && st < (bar + section.bars) * spb; ++st)
            EXPECT_GE(sounding[size_t(st)], 3) << "step " << st;
        bar += section.bars;
    }
}

// Where a section's tune comes back (the same chords, melody and length, with
// the lead), it keeps its rhythm and the shape of its phrases but changes at least
// a third of its notes, and each return differs from the others as much.
TEST_P(MusicTracks, ReturningTunesChangeAThirdOfTheirNotesEachTimeDifferently) {
    if (!song().written.empty()) GTEST_SKIP() << "the tune is written out";
    const auto lead = Tovi::Music::Sequencer(song()).LeadNotes();
    const int spb = song().StepsPerBar();
    // Each section's notes, their steps counted from its start.
    using Notes = std::map<int, int>;  // step -> pitch
    std::map<std::tuple<int, int, int>, std::vector<Notes>> hearings;
    int first = 0;
    for (const auto& section : song().sections) {
        if (section.parts & Song::kLead) {
            Notes notes;
            for (const auto& n : lead)
                if (n.step >= first * spb && n.step < (first + section.bars) * spb)
                    notes[n.step - first * spb] = n.pitch;
            hearings[{section.progression, section.melody, section.bars}].push_back(notes);
        }
        first += section.bars;
    }
    // The share of a's notes that b does not play (at the same step, the same pitch).
    auto changed = [](const Notes& a, const Notes& b) {
        int differ = 0;
        for (auto [step, pitch] : a) {
            auto it = b.find(step);
            differ += it == b.end() || it->second != pitch;
        }
        return double(differ) / double(std::max<size_t>(1, a.size()));
    };
    for (const auto& [music, heard] : hearings) {
        for (size_t k = 1; k < heard.size(); ++k) {
            SCOPED_TRACE("return " + std::to_string(k) + " of progression " +
                         std::to_string(std::get<0>(music)));
            const double share = changed(heard[0], heard[k]);
            std::printf("%s: the tune of progression %d, return %zu: %.0f%% of its notes changed\n",
                        song().file.c_str(), std::get<0>(music), k, 100 * share);
            EXPECT_GE(share, 1.0 / 3);
            for (size_t j = 1; j < k; ++j)
                EXPECT_GE(changed(heard[j], heard[k]), 1.0 / 3) << "like return " << j;
            // The rhythm stays: every note of the first hearing starts a note again, and the
            // melody mostly moves the same way from note to note.
            int same = 0, moves = 0, previous = -1;
            for (auto [step, pitch] : heard[0]) {
                ASSERT_TRUE(heard[k].count(step)) << "no note at step " << step;
                if (previous >= 0) {
                    const int was = pitch - heard[0].at(previous),
                              now = heard[k].at(step) - heard[k].at(previous);
                    same += (was > 0) == (now > 0) && (was < 0) == (now < 0);
                    ++moves;
                }
                previous = step;
            }
            EXPECT_GE(same, moves * 6 / 10);
        }
    }
}

// Every note held for a beat or longer, in any part, is a note of the chords
// it sounds over.
TEST_P(MusicTracks, HeldNotesBelongToTheirChords) {
    const Tovi::Music::Sequencer sequencer(song());
    const Tovi::Music::Harmony harmony(song().tonic, song().mode);
    const int steps = song().Bars() * song().StepsPerBar();
    int held = 0, sour = 0;
    for (const auto& notes :
         {sequencer.PadNotes(), sequencer.BassNotes(), sequencer.ArpNotes(), sequencer.LeadNotes()}) {
        for (const auto& n : notes) {
            if (n.length < 4) continue;
            ++held;
            const int degree = harmony.DegreeNear(n.pitch);
            bool fits = harmony.Note(degree) == n.pitch;
            for (int st = n.step; fits && st < std::min(steps, n.step + n.length); ++st)
                fits = Tovi::Music::Harmony::InChord(degree, sequencer.ChordAt(st), song().sevenths);
            if (!fits) {
                ++sour;
                ADD_FAILURE() << "note " << n.pitch << " at step " << n.step << " for " << n.length;
            }
        }
    }
    std::printf("%s: %d held notes, %d against their chord\n", song().file.c_str(), held, sour);
}

// No note of the tune that sounds on a beat for an eighth or longer (struck on it or held over it)
// lies a semitone from a note the pad sounds on that beat (a minor second or a major seventh, in any
// octave): a tune that rests on a chord's root while the pad holds its major seventh, or on the
// fourth over the pad's third, rubs against it.
TEST_P(MusicTracks, TheTuneHoldsNoNoteASemitoneFromThePad) {
    const Tovi::Music::Sequencer sequencer(song());
    const auto pad = sequencer.PadNotes();
    int held = 0, rubbing = 0;
    for (const auto& n : sequencer.LeadNotes()) {
        if (n.length < 2) continue;
        for (int beat = (n.step + 3) / 4 * 4; beat < n.step + n.length; beat += 4) {
            ++held;
            for (const auto& p : pad) {
                if (p.step > beat || p.step + p.length <= beat) continue;
                const int interval = ((n.pitch - p.pitch) % 12 + 12) % 12;
                if (interval == 1 || interval == 11) {
                    ++rubbing;
                    ADD_FAILURE() << "note " << n.pitch << " at step " << n.step << " for " << n.length
                                  << " against the pad's " << p.pitch << " on the beat of step " << beat;
                    break;
                }
            }
        }
    }
    std::printf("%s: %d of %d beats of the tune a semitone from the pad\n", song().file.c_str(), rubbing, held);
}

// No chord the pad strikes or changes to sounds two of its notes a semitone apart: a minor second, or
// the same an octave wider (a minor ninth), rubs for as long as the chord is held. A major seventh
// (the seventh over the root) is the chord's own colour and stays.
TEST_P(MusicTracks, ThePadSoundsNoTwoNotesASemitoneApart) {
    const auto pad = Tovi::Music::Sequencer(song()).PadNotes();
    std::vector<int> onsets;
    for (const auto& n : pad) onsets.push_back(n.step);
    std::sort(onsets.begin(), onsets.end());
    onsets.erase(std::unique(onsets.begin(), onsets.end()), onsets.end());
    int rubbing = 0;
    for (int onset : onsets) {
        std::vector<int> sounding;
        for (const auto& p : pad)
            if (p.step <= onset && onset < p.step + p.length) sounding.push_back(p.pitch);
        std::sort(sounding.begin(), sounding.end());
        bool rubs = false;
        for (size_t i = 0; i < sounding.size() && !rubs; ++i)
            for (size_t j = i + 1; j < sounding.size() && !rubs; ++j) {
                if ((sounding[j] - sounding[i]) % 12 != 1) continue;
                rubs = true;
                ADD_FAILURE() << "the pad holds " << sounding[i] << " under " << sounding[j] << " at step "
                              << onset;
            }
        rubbing += rubs;
    }
    std::printf("%s: %d of %zu chord onsets of the pad hold two notes a semitone apart\n",
                song().file.c_str(), rubbing, onsets.size());
}

// The bass is round: a held note keeps next to none of its power over 2 kHz (an unfiltered
// square wave mixed in buzzes there, a hundred times more).
TEST_P(MusicTracks, TheBassHoldsItsNotesWithoutABuzz) {
    const auto& bass = song().bass;
    for (int note : {song().bassLow, song().bassLow + 12}) {
        const auto mono = bass.Render(note, 44100, 0.95f, 1);
        Tovi::Meter::Loudness::Signal held;
        held.left.assign(mono.begin() + 11025, mono.begin() + 44100);  // past the attack
        held.right = held.left;
        const double high = 1.0 - Tovi::Meter::Loudness::LowShare(held, 2000.0);
        EXPECT_LT(high, 1e-5) << "note " << note;
    }
}

TEST_P(MusicTracks, DecodesToItsLengthAudibleUnclippedAndAsLoudAsTheOthers) {
    const Decoded& d = Decode(song().file);
    ASSERT_EQ(d.channels, 2) << song().file;
    EXPECT_EQ(d.rate, 44100u);
    EXPECT_EQ(d.totalFrames, song().Frames());
    ASSERT_EQ(int64_t(d.Frames()), song().Frames());

    int peak = 0;
    for (int16_t v : d.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32000) << "peak too near full scale";
    // Every track sits at the common loudness (within 1 LU).
    EXPECT_NEAR(Master::Loudness(d.samples), Master::kTargetLufs, 1.0);
    // Music all through: no stretch of four seconds near silence (a track
    // that ends may fade out over its last seconds).
    const size_t window = 4 * 44100;
    const size_t end = song().loops ? d.Frames() : size_t(song().MusicFrames());
    for (size_t at = 0; at + window <= end; at += window / 2)
        EXPECT_GT(Rms(&d.samples[2 * at], 2 * window), 0.01) << "quiet at " << at / 44100 << " s";
}

TEST_P(MusicTracks, EndJoinsStartWithoutAJump) {
    const Decoded& d = Decode(song().file);
    ASSERT_EQ(int64_t(d.Frames()), song().Frames());
    const int64_t n = int64_t(d.Frames());
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const int join = LargestStep(d.samples, c, n - 1, n);
        // The step from the last frame to the first is no larger than the
        // music's own steps around the loop point.
        const int around =
            std::max(LargestStep(d.samples, c, n - 4096, n - 1), LargestStep(d.samples, c, 0, 4096));
        EXPECT_LE(join, around);
        if (!song().loops) {
            // Played once: it starts and ends in silence.
            EXPECT_LT(std::abs(d.samples[size_t(c)]), 64);
            EXPECT_LT(std::abs(d.samples[size_t(2 * (n - 1) + c)]), 64);
        }
    }
}

// Pearson's correlation of two runs of the mono mix.
double Correlation(const std::vector<int16_t>& s, size_t a, size_t b, size_t frames) {
    double xy = 0, xx = 0, yy = 0, sx = 0, sy = 0;
    for (size_t i = 0; i < frames; ++i) {
        const double x = s[2 * (a + i)] + s[2 * (a + i) + 1], y = s[2 * (b + i)] + s[2 * (b + i) + 1];
        xy += x * y, xx += x * x, yy += y * y, sx += x, sy += y;
    }
    const double n = double(frames);
    return (xy - sx * sy / n) / std::sqrt((xx - sx * sx / n) * (yy - sy * sy / n) + 1e-9);
}

TEST_P(MusicTracks, RepeatedSectionsComeBackVaried) {
    // A section whose chords and tune come back (the same progression and
    // melody) is played differently: its sound follows the first time's only
    // loosely.
    const Decoded& d = Decode(song().file);
    ASSERT_EQ(int64_t(d.Frames()), song().Frames());
    const auto& sections = song().sections;
    std::vector<size_t> start;
    int bar = 0;
    for (const auto& section : sections) {
        start.push_back(size_t(song().LeadInFrames() +
                               std::llround(bar * song().StepsPerBar() * song().FramesPerStep())));
        bar += section.bars;
    }
    for (size_t a = 0; a < sections.size(); ++a)
        for (size_t b = a + 1; b < sections.size(); ++b) {
            const auto &x = sections[a], &y = sections[b];
            if (x.progression != y.progression || x.melody != y.melody || x.parts != y.parts) continue;
            const int bars = std::min(x.bars, y.bars);
            const size_t frames = size_t(std::llround(bars * song().StepsPerBar() * song().FramesPerStep()));
            const double c = Correlation(d.samples, start[a], start[b], frames);
            EXPECT_LT(c, 0.85) << "sections " << a << " and " << b;
        }
}

INSTANTIATE_TEST_SUITE_P(AllTracks, MusicTracks, ::testing::Range(size_t(0), size_t(11)),
                         [](const auto& info) {
                             std::string name = SongBook::All()[info.param].file;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return "track_" + name;
                         });

// Played by the music interface from just before the end with the loop flag:
// the track runs on into its start with no jump.
TEST(MusicTrackPlayback, LoopingTrackRunsOnIntoItsStart) {
    ZuboTest::AudioScope scope;
    fs::create_directories(scope.roots.content.Path() / "music");
    for (const auto& s : SongBook::All())
        fs::create_symlink(kMusicDir / s.file, scope.roots.content.Path() / "music" / s.file);

    Tovi::BassMusicInterface music(scope.window);
    for (size_t n = 0; n < SongBook::All().size(); ++n)
        ASSERT_TRUE(music.LoadSong(int(n), "music\\" + SongBook::All()[n].file)) << n;
    music.SetMusicVolume(1.0);

    for (int track : {1, 6}) {
        SCOPED_TRACE(track);
        const Decoded& d = Decode(SongBook::All()[size_t(track)].file);
        const int64_t n = int64_t(d.Frames());
        const int64_t lead = 4410;
        music.HaltAllSongs();
        ZuboTest::AudioScope::Render(Tovi::Platform::MusicPlayer::kStopFadeFrames);  // the last one fades out
        music.StartSong(track, int((n - lead) * 4), false);  // a byte offset of the decoded data
        ASSERT_TRUE(music.IsSongPlaying(track));
        const auto out = ZuboTest::AudioScope::Render(size_t(2 * lead));
        // What should sound: the last frames, then the first.
        std::vector<int16_t> expected(d.samples.end() - 2 * lead, d.samples.end());
        expected.insert(expected.end(), d.samples.begin(), d.samples.begin() + 2 * lead);
        // Once risen from silence, the output follows it closely (allowing
        // the player's gain and a frame or two of delay) ...
        const size_t risen = 2 * Tovi::Platform::MusicPlayer::kFadeInFrames;
        double best = 0.0;
        for (size_t shift = 0; shift <= 2; ++shift) {
            double xy = 0, xx = 0, yy = 0;
            for (size_t i = risen + 2 * shift; i < out.size(); ++i) {
                const double x = expected[i - 2 * shift], y = out[i];
                xy += x * y, xx += x * x, yy += y * y;
            }
            best = std::max(best, xy / std::sqrt(xx * yy + 1e-9));
        }
        EXPECT_GT(best, 0.999);
        // ... and goes on past the loop point without a jump.
        for (int c = 0; c < 2; ++c) {
            const int join = LargestStep(out, c, lead - 3, lead + 3);
            EXPECT_LE(join, std::max(LargestStep(out, c, int64_t(risen / 2), lead - 3),
                                     LargestStep(out, c, lead + 3, 2 * lead - 2)));
        }
        EXPECT_GT(Rms(&out[size_t(2 * lead)], size_t(2 * lead)), 0.01);
    }
}

// A decoded file as the loudness meter takes it (a mono sound on both sides).
Tovi::Meter::Loudness::Signal Measurable(const std::vector<int16_t>& samples, int channels) {
    Tovi::Meter::Loudness::Signal signal;
    for (size_t i = 0; i + size_t(channels) <= samples.size(); i += size_t(channels)) {
        signal.left.push_back(samples[i] / 32768.0f);
        signal.right.push_back(samples[i + size_t(channels) - 1] / 32768.0f);
    }
    return signal;
}

std::vector<int16_t> Effect(const std::string& name) {
    auto decoder = Tovi::Platform::AudioDecoder::OpenFile((kSoundsDir / (name + ".wav")).string());
    std::vector<int16_t> out;
    if (!decoder || decoder->Channels() != 1) return out;
    std::vector<int16_t> chunk(4096);
    for (long n; (n = decoder->Read(chunk.data(), chunk.size())) > 0;)
        out.insert(out.end(), chunk.begin(), chunk.begin() + n);
    return out;
}

// What the effects are to the music, as the meter measures them: every effect
// (by its loudest 400 ms) over the music (each track's integrated loudness),
// and the effects together within a few LU of each other.
TEST(GameMix, EffectsSitOverTheMusicAndCloseToEachOther) {
    double music = 0.0;
    for (size_t n = 1; n <= 10; ++n)
        music += Master::Loudness(Decode(SongBook::All()[n].file).samples) / 10.0;
    std::vector<double> effects;
    for (const auto& entry : fs::directory_iterator(kSoundsDir)) {
        const std::string name = entry.path().stem().string();
        const auto samples = Effect(name);
        ASSERT_FALSE(samples.empty()) << name;
        const auto signal = Measurable(samples, 1);
        const double loud = Tovi::Meter::Loudness::MomentaryMax(signal);
        EXPECT_GE(loud - music, 3.0) << name;
        EXPECT_LE(loud - music, 10.0) << name;
        // Under the -6 dBTP ceiling by this meter's reading with room to spare: readers of the
        // true peak differ by a few hundredths of a dB on a sharp sound.
        EXPECT_LE(Tovi::Meter::Loudness::TruePeak(signal), -6.05) << name;
        // Nothing below hearing: no offset or rumble under 20 Hz.
        EXPECT_LT(Tovi::Meter::Loudness::LowShare(signal, 20.0), 0.01) << name;
        effects.push_back(loud);
    }
    ASSERT_EQ(effects.size(), 42u);
    std::sort(effects.begin(), effects.end());
    EXPECT_LE(effects.back() - effects.front(), 6.0);
    const double median = effects[effects.size() / 2];
    std::printf("the effects' loudest 400 ms %.1f to %.1f LU over the music, median %.1f\n",
                effects.front() - music, effects.back() - music, median - music);
    EXPECT_GE(median - music, 5.0);
    EXPECT_LE(median - music, 9.0);
}

TEST(GameMix, HeavySoundsKeepTheirLevelOnASmallSpeaker) {
    // A laptop's or a phone's speaker plays little under 200 Hz: the shot
    // heard on every turn and the other heavy sounds carry a body and an
    // attack above that.
    for (const char* name : {"cannonshot", "explode", "gong", "penalty"}) {
        const auto signal = Measurable(Effect(name), 1);
        ASSERT_GT(signal.Frames(), 0u) << name;
        const double loss =
            Tovi::Meter::Loudness::Integrated(signal) -
            Tovi::Meter::Loudness::Integrated(Tovi::Meter::Loudness::HighPassed(signal, 200.0));
        EXPECT_LT(loss, 3.0) << name;
    }
}

// The root mean square of each run of frames of a mono sound, in dB.
std::vector<double> Levels(const std::vector<int16_t>& samples, size_t frames) {
    std::vector<double> out;
    for (size_t at = 0; at + frames <= samples.size(); at += frames) {
        const double rms = Rms(&samples[at], frames);
        out.push_back(rms > 0 ? 20 * std::log10(rms) : -200.0);
    }
    return out;
}

// The gong rings until it has died away: its last quarter second lies far
// under its loudest one, not faded out while it still sounds.
TEST(GameMix, TheGongRingsOut) {
    const auto levels = Levels(Effect("gong"), 11025);
    ASSERT_GT(levels.size(), 8u);
    EXPECT_LT(levels.back() - *std::max_element(levels.begin(), levels.end()), -40.0);
}

// The point boost's second chime swells in as the first falls away: after its
// start, its level moves smoothly from one 2 ms to the next (no tick).
TEST(GameMix, ThePointBoostJoinsItsChimesWithoutATick) {
    const auto levels = Levels(Effect("pointboost"), 88);
    ASSERT_GT(levels.size(), 100u);
    for (size_t i = 10; i + 20 < levels.size(); ++i)
        EXPECT_LT(levels[i] - levels[i - 1], 6.0) << i * 2 << " ms";
}

// The level songs are bright enough beside one another: each keeps at least
// 5 % of its power over 2 kHz.
TEST(GameMix, LevelSongsKeepTheirBrightness) {
    for (size_t n = 4; n <= 10; ++n) {
        const auto& d = Decode(SongBook::All()[n].file);
        const double high = 1.0 - Tovi::Meter::Loudness::LowShare(Measurable(d.samples, 2), 2000.0);
        EXPECT_GE(high, 0.05) << SongBook::All()[n].file;
    }
}

// The largest positive sample of the left side, as a frame index.
size_t PeakFrame(const std::vector<int16_t>& samples, int channels) {
    size_t at = 0;
    for (size_t i = 0; i < samples.size(); i += size_t(channels))
        if (samples[i] > samples[at * size_t(channels)]) at = i / size_t(channels);
    return at;
}

// The track of [first, last] with the highest peak.
size_t LoudestTrack(size_t first, size_t last) {
    auto peak = [](size_t n) {
        const auto& samples = Decode(SongBook::All()[n].file).samples;
        return samples[2 * PeakFrame(samples, 2)];
    };
    size_t track = first;
    for (size_t n = first; n <= last; ++n)
        if (peak(n) > peak(track)) track = n;
    return track;
}

// The built music and sounds in the scope's content folder, as the game finds them.
void LinkContent(ZuboTest::AudioScope& scope) {
    fs::create_directories(scope.roots.content.Path() / "music");
    for (const auto& s : SongBook::All())
        fs::create_symlink(kMusicDir / s.file, scope.roots.content.Path() / "music" / s.file);
    fs::create_directory_symlink(kSoundsDir, scope.roots.content.Path() / "sounds");
}

// The purple peg plays the point boost and the peg hit at once: both at their
// peaks over the loudest moment of the music, everything at full volume. The
// plain sum passes full scale; the game's mixer keeps every sample under it.
TEST(GameMix, TheLoudestPairOverTheLoudestTrackNeverReachesFullScale) {
    ZuboTest::AudioScope scope;
    LinkContent(scope);

    // The track with the highest peak, and where it is.
    const size_t track = LoudestTrack(1, 10);
    const auto& music = Decode(SongBook::All()[track].file).samples;
    const size_t musicPeak = PeakFrame(music, 2);
    const std::vector<int16_t> effects[] = {Effect("pointboost"), Effect("peghit")};
    const size_t peaks[] = {PeakFrame(effects[0], 1), PeakFrame(effects[1], 1)};
    const int plain = music[2 * musicPeak] + effects[0][peaks[0]] + effects[1][peaks[1]];
    ASSERT_GT(plain, 32767) << "the case is not loud enough to show anything";

    Tovi::DSoundManager sound(scope.window, false, scope.dsound);
    ASSERT_TRUE(sound.LoadSoundInto(0, "sounds\\pointboost"));
    ASSERT_TRUE(sound.LoadSoundInto(1, "sounds\\peghit"));
    Tovi::BassMusicInterface player(scope.window);
    ASSERT_TRUE(player.LoadSong(int(track), "music\\" + SongBook::All()[track].file));
    player.SetMusicVolume(1.0);
    const size_t lead = 8820;  // past the music's rise from silence
    ASSERT_GT(musicPeak, lead);
    player.StartSong(int(track), int((musicPeak - lead) * 4), false);

    // Each effect starts so that its peak meets the music's.
    std::vector<int16_t> out;
    size_t at = 0;
    const int first = peaks[0] >= peaks[1] ? 0 : 1;
    for (int k : {first, 1 - first}) {
        const size_t start = lead - peaks[k];
        const auto part = ZuboTest::AudioScope::Render(start - at);
        out.insert(out.end(), part.begin(), part.end());
        at = start;
        Tovi::SoundInstance* instance = sound.NewInstance(k);
        ASSERT_NE(instance, nullptr);
        ASSERT_TRUE(instance->Play(false, true));
    }
    const auto rest = ZuboTest::AudioScope::Render(lead - at + 44100);
    out.insert(out.end(), rest.begin(), rest.end());
    int peak = 0;
    for (int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 26000);  // still loud: held, not pushed down
}

// A dense shot as the rules sound it: the cannon, then 20 peg hits, the first eleven semitones
// down and each further one a semitone higher. The ball meets the first pegs low on the field
// right after the cannon: the first three hits come 25 to 45 ms after the cannon and after each
// other, the others 110 ms apart; the point boost sounds with one of them. Over the loudest level
// song, at the volumes a new player starts with (music, sounds and the program's master gain),
// started at points spread over the song, what the mixer sums stays at or under +3 dBFS in every
// trial. HeardShots plays whole games of every shipped level through the application and holds the
// limiter's cut on every shot to 3 dB.
TEST(GameMix, ADenseShotOverTheLoudestLevelSongSumsToAtMost3Dbfs) {
    constexpr double kStartingVolume = Tovi::SoundManager::kStartingVolume;
    ZuboTest::AudioScope scope;
    LinkContent(scope);
    const size_t track = LoudestTrack(4, 10);
    Tovi::DSoundManager sound(scope.window, false, scope.dsound);
    ASSERT_TRUE(sound.LoadSoundInto(0, "sounds\\peghit"));
    ASSERT_TRUE(sound.LoadSoundInto(1, "sounds\\pointboost"));
    ASSERT_TRUE(sound.LoadSoundInto(2, "sounds\\cannonshot"));
    Tovi::BassMusicInterface player(scope.window);
    ASSERT_TRUE(player.LoadSong(int(track), "music\\" + SongBook::All()[track].file));
    player.SetMusicVolume(kStartingVolume);
    sound.SetOverallVolume(kStartingVolume);
    // The mixer at a quarter of the starting master gain: a sum that stays under the ceiling passes
    // unchanged, so four times the output is the sum before the limiter at the starting gain.
    Tovi::Platform::Audio::SetMasterVolume(uint32_t(Tovi::SoundManager::kStartingWaveOutVolume / 4 * 65535));
    const double master = 0.25;

    constexpr int kHits = 20, kTrials = 40, kEarlyHits = 3;
    constexpr size_t kGap = 4851;  // 110 ms
    const int64_t frames = SongBook::All()[track].Frames();
    const int64_t span = frames - int64_t(kHits * kGap + 3 * 44100);
    std::vector<double> peaks;
    for (int trial = 0; trial < kTrials; ++trial) {
        const int64_t offset = span * trial / kTrials;
        player.StartSong(int(track), int(offset * 4), false);
        int peak = 0;
        auto render = [&](size_t n) {
            for (int16_t v : ZuboTest::AudioScope::Render(n)) peak = std::max(peak, std::abs(int(v)));
        };
        render(Tovi::Platform::MusicPlayer::kFadeInFrames + 4410);
        ASSERT_TRUE(sound.NewInstance(2)->Play(false, true));
        const int boostAt = trial * 7 % kHits;
        for (int hit = 0; hit < kHits; ++hit) {
            // 25 to 45 ms, in 5 ms steps, from trial to trial.
            const size_t early = size_t(44100 * (25 + 5 * ((trial + 2 * hit) % 5)) / 1000);
            render(hit < kEarlyHits ? early : kGap);
            if (hit == boostAt) {
                ASSERT_TRUE(sound.NewInstance(1)->Play(false, true));
            }
            Tovi::SoundInstance* instance = sound.NewInstance(0);
            ASSERT_NE(instance, nullptr);
            instance->ShiftPitch(hit + 1 - 12);
            ASSERT_TRUE(instance->Play(false, true));
        }
        render(kGap + 44100 + 22050);  // every hit rung out
        player.HaltSong(int(track));
        ZuboTest::AudioScope::Render(Tovi::Platform::MusicPlayer::kStopFadeFrames);
        peaks.push_back(20.0 * std::log10(peak / master / 32768.0));
    }
    const auto under = std::count_if(peaks.begin(), peaks.end(), [](double db) { return db < -1.0; });
    const auto within = std::count_if(peaks.begin(), peaks.end(), [](double db) { return db <= 3.0; });
    std::sort(peaks.begin(), peaks.end());
    std::printf(
        "a dense shot over %s: %d of %d trials under -1 dBFS before the limiter; peaks %.1f to %.1f "
        "dBFS, median %.1f\n",
        SongBook::All()[track].file.c_str(), int(under), kTrials, peaks.front(), peaks.back(),
        peaks[peaks.size() / 2]);
    EXPECT_EQ(within, kTrials);
}

// Every track as a new player hears it: played from its start by the music interface at the
// starting music volume, through the mixer at the starting master gain (the mixer's sum before its
// limiter: rendered at a quarter of that gain, under the ceiling, and scaled back). Each sounds at
// about -23 LUFS integrated, its true peak under -1 dBTP, and opens on at most 2 s of music (400 ms
// blocks a tenth of a second apart, within its first 20 s) 10 LU or more under the whole track.
TEST(HeardMusic, EveryTrackAtTheStartingVolumesAtTheLoudnessAPlayerHearsWithoutAQuietOpening) {
    constexpr double kHeardLufs = -23.0, kQuietUnder = 10.0, kMostQuietSeconds = 2.0;
    ZuboTest::AudioScope scope;
    LinkContent(scope);
    Tovi::BassMusicInterface player(scope.window);
    player.SetMusicVolume(Tovi::SoundManager::kStartingVolume);
    Tovi::Platform::Audio::SetMasterVolume(uint32_t(Tovi::SoundManager::kStartingWaveOutVolume / 4 * 65535));
    const double back = Tovi::SoundManager::kStartingWaveOutVolume /
                        (double(Tovi::Platform::Audio::MasterVolume()) / 65535.0);
    for (size_t n = 0; n < SongBook::All().size(); ++n) {
        const Song& track = SongBook::All()[n];
        SCOPED_TRACE(track.file);
        ASSERT_TRUE(player.LoadSong(int(n), "music\\" + track.file));
        player.StartSong(int(n), 0, true);
        const auto out = ZuboTest::AudioScope::Render(size_t(track.Frames()));
        player.HaltSong(int(n));
        ZuboTest::AudioScope::Render(Tovi::Platform::MusicPlayer::kStopFadeFrames);
        auto heard = Measurable(out, 2);
        for (auto* side : {&heard.left, &heard.right})
            for (float& v : *side) v = float(v * back);
        const double loudness = Tovi::Meter::Loudness::Integrated(heard);
        const double peak = Tovi::Meter::Loudness::TruePeak(heard);
        const auto blocks = Tovi::Meter::Loudness::Momentary(heard);
        const size_t opening = size_t(std::min<int64_t>(20 * 44100, track.LeadInFrames() + track.MusicFrames()));
        int quiet = 0;
        for (size_t b = 0; b < blocks.size() && b * 4410 + 17640 <= opening; ++b)
            quiet += blocks[b] < loudness - kQuietUnder;
        // The first section (the intro) beside the rest, for the record.
        const size_t intro = size_t(track.LeadInFrames() + std::llround(track.sections[0].bars *
                                                                        track.StepsPerBar() * track.FramesPerStep()));
        Tovi::Meter::Loudness::Signal first, rest;
        first.left.assign(heard.left.begin(), heard.left.begin() + long(intro));
        first.right.assign(heard.right.begin(), heard.right.begin() + long(intro));
        rest.left.assign(heard.left.begin() + long(intro), heard.left.end());
        rest.right.assign(heard.right.begin() + long(intro), heard.right.end());
        std::printf("%s heard: %.1f LUFS, true peak %.1f dBTP, intro %.1f LU from the rest, %.1f s of its opening "
                    "%.0f LU under\n",
                    track.file.c_str(), loudness, peak,
                    Tovi::Meter::Loudness::Integrated(first) - Tovi::Meter::Loudness::Integrated(rest), quiet * 0.1,
                    kQuietUnder);
        EXPECT_NEAR(loudness, kHeardLufs, 1.0);
        EXPECT_LE(peak, -1.0);
        EXPECT_LE(quiet * 0.1, kMostQuietSeconds);
    }
}

// The builder is deterministic: a second run writes the same bytes as the
// build's own run (a sample: the Ogg track and one MP3 loop).
TEST(MusicBuilder, ASecondRunWritesTheSameBytes) {
    ZuboTest::TempDir dir;
    const std::vector<std::string> sample = {"odetojoy.ogg", "6.mp3"};
    std::string command = std::string("\"") + ZUBO_MUSIC_BUILDER + "\" \"" + dir.Path().string() + "\"";
    for (const auto& file : sample) command += " --only " + file;
    ASSERT_EQ(std::system((command + " > /dev/null").c_str()), 0);
    for (const auto& file : sample) {
        const std::string again = ZuboTest::ReadBytes(dir / file);
        ASSERT_FALSE(again.empty()) << file;
        EXPECT_TRUE(again == ZuboTest::ReadBytes(kMusicDir / file)) << file;
    }
}

// The builder's options: --help prints the usage and makes nothing; an unknown option, or one
// without the name it needs, is refused with the usage, and nothing is made either.
TEST(MusicBuilder, TakesItsOptionsAndRefusesOthers) {
    ZuboTest::TempDir dir;
    const std::string builder = std::string("\"") + ZUBO_MUSIC_BUILDER + "\"";
    const std::string in = "cd \"" + dir.Path().string() + "\" && ";
    const std::string out = (dir / "out.txt").string();
    const struct {
        std::string arguments;
        int status;
    } cases[] = {{"--help", 0}, {"-h", 0}, {"--bogus made", 2}, {"made --only", 2}, {"", 2}, {"made other", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        const int status = std::system((in + builder + " " + c.arguments + " > out.txt 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.status);
        EXPECT_NE(ZuboTest::ReadBytes(out).find("usage: music OUTDIR"), std::string::npos);
        fs::remove(out);
        EXPECT_TRUE(fs::is_empty(dir.Path())) << "something was made";
    }
}

}  // namespace
