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

#include "AudioTestSupport.h"
#include "support/TempDir.h"
#include "tools/music/Master.h"
#include "tools/music/SongBook.h"
#include "tovi/platform/Mp3Decoder.h"
#include "tovi/platform/OggDecoder.h"
#include "tovi/platform/sdl/MusicPlayer.h"
#include "tovi/widgets/BassMusicInterface.h"

namespace fs = std::filesystem;
using Tovi::Music::Master;
using Tovi::Music::Song;
using Tovi::Music::SongBook;

namespace {

const fs::path kMusicDir = ZUBO_MUSIC_DIR;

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

}  // namespace
