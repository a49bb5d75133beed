// Measures sound files as the game plays them (decoded by the game's own
// decoders, a mono sound on both sides) and prints, one line each: length,
// integrated loudness and loudest momentary block (ITU-R BS.1770), true peak,
// the shares of energy under 120 Hz and over 2 kHz, and the loudness lost through a 200 Hz
// high-pass (a laptop or phone speaker). With --sheet it also draws a contact
// sheet of their spectrograms.
//
//   soundmeter [--sheet FILE.png] FILE...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/meter/Loudness.h"
#include "tools/meter/PixelFont.h"
#include "tools/meter/Spectrogram.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/AudioDecoder.h"

namespace {

using Tovi::Meter::Loudness;

// One file's samples and the figures taken from them. The samples stay after measuring because
// WriteSheet draws from them, so memory grows with the total length of the files. The two shares
// are fractions of 1 and become percentages only when printed.
struct Measured {
    std::string name;
    Loudness::Signal signal;
    int channels = 0;
    double seconds = 0, integrated = 0, momentary = 0, truePeak = 0, lowShare = 0, highShare = 0,
           highPassLoss = 0;
};

// Appends the file to m.signal block by block until Read gives 0. A negative count fails the whole
// file, even after good blocks, and so does a file without a single frame.
bool Decode(const std::string& path, Measured& m) {
    auto decoder = Tovi::Platform::AudioDecoder::OpenFile(path);
    if (!decoder || decoder->Channels() < 1 || decoder->Channels() > 2) return false;
    m.channels = decoder->Channels();
    m.signal.rate = int(decoder->Rate());
    // Room for 4096 frames of up to two interleaved samples; the count that Read returns is used
    // below as frames, not samples.
    std::vector<int16_t> chunk(4096 * 2);
    for (;;) {
        const long n = decoder->Read(chunk.data(), 4096);
        if (n < 0) return false;
        if (n == 0) break;
        for (long i = 0; i < n; ++i) {
            // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0. In a stereo file
            // frame 3 sits at indices 6 and 7; in a mono file it sits at 3 and goes to both sides.
            const float l = chunk[size_t(i * m.channels)] / 32768.0f;
            m.signal.left.push_back(l);
            m.signal.right.push_back(m.channels == 2 ? chunk[size_t(i * 2 + 1)] / 32768.0f : l);
        }
    }
    return m.signal.Frames() > 0;
}

// Formats a figure for the table and the labels. The silence marker, -200, and anything under it
// come out as -inf.
std::string Fixed(double v, int decimals) {
    char buf[32];
    if (v <= Loudness::kSilence) return "-inf";
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Lays the files out row by row in the order given, each with a label above its strip. False means
// that the image could not be created or saved.
bool WriteSheet(const std::string& path, const std::vector<Measured>& all) {
    using Tovi::Meter::PixelFont;
    using Tovi::Meter::Spectrogram;
    double longest = 0;
    for (const auto& m : all) longest = std::max(longest, m.seconds);
    // Long files (music) one a row on a common time scale; short ones
    // (effects) in a grid, each over its own length.
    const bool tracks = longest > 10.0;
    const int columns = tracks ? 1 : 3;
    const int cellW = tracks ? 1600 : 420, stripH = tracks ? 150 : 96, labelH = 16, gap = 8;
    // Rounded up so that a part-filled row gets its space: 7 short files in 3 columns give (7 + 2)
    // / 3 = 3 rows.
    const int rows = int((all.size() + size_t(columns) - 1) / size_t(columns));
    const int width = gap + columns * (cellW + gap);
    // The extra 20 pixels at the bottom hold the legend.
    const int height = gap + rows * (labelH + stripH + gap) + 20;
    auto image = Tovi::ImageLib::Image::Create(width, height);
    if (!image) return false;
    std::fill(image->GetBits(), image->GetBits() + image->PixelCount(), 0xFF1C2026u);
    const std::string legend = tracks
                                   ? "time across: " + Fixed(longest, 0) +
                                         " s. 40 hz - 16 khz up (guides 100, 1k, 10k). band: level -48..0 db"
                                   : "each over its own length. 40 hz - 16 khz up (guides 100, 1k, 10k). "
                                     "band: level -48..0 db";
    PixelFont::Draw(*image, gap, height - 14, legend, 0xFF9AA8B8u, 2);
    for (size_t i = 0; i < all.size(); ++i) {
        const auto& m = all[i];
        const int x = gap + int(i % size_t(columns)) * (cellW + gap);
        const int y = gap + int(i / size_t(columns)) * (labelH + stripH + gap);
        const std::string label = m.name + " " + Fixed(m.seconds, 2) + "s i " + Fixed(m.integrated, 1) +
                                  " m " + Fixed(m.momentary, 1) + " tp " + Fixed(m.truePeak, 1) + " lf " +
                                  Fixed(100 * m.lowShare, 0) + "%";
        PixelFont::Draw(*image, x, y + 2, label, 0xFFE8ECF0u, 2);
        // The time a full cell stands for. A short sound gets at least a quarter of a second, so
        // one of 0.1 s fills the first 40% of its strip instead of being stretched across it.
        const double span = tracks ? longest : std::max(0.25, m.seconds);
        // On the common scale a strip is as wide as its share of the longest file: beside one of
        // 200 s, a file of 50 s gets 400 of the 1600 pixels, and the call below asks for 200 * 400
        // / 1600 = 50 s.
        const int w = tracks ? int(std::lround(cellW * m.seconds / longest)) : cellW;
        Spectrogram::Draw(m.signal, span * w / cellW, *image, x, y + labelH, w, stripH);
    }
    return Tovi::ImageLib::SavePNGFile(path, *image);
}

}  // namespace

// Exit codes: 0 when all went well, 1 when a file could not be decoded or the sheet not written, 2
// when no file was named. A file that fails is reported and skipped, and the others are still
// measured.
int main(int argc, char** argv) {
    std::string sheet;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Without an argument after it, --sheet is taken as a file name. Given twice, the last
        // path counts.
        if (a == "--sheet" && i + 1 < argc)
            sheet = argv[++i];
        else
            files.push_back(a);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: soundmeter [--sheet FILE.png] FILE...\n");
        return 2;
    }
    std::vector<Measured> all;
    bool ok = true;
    std::printf("%-24s %7s %3s %8s %8s %8s %6s %6s %8s\n", "file", "seconds", "ch", "I LUFS", "M max",
                "TP dBTP", "<120Hz", ">2kHz", "HP200 LU");
    for (const auto& path : files) {
        Measured m;
        m.name = std::filesystem::path(path).filename().string();
        if (!Decode(std::filesystem::absolute(path).string(), m)) {
            std::fprintf(stderr, "soundmeter: cannot decode %s\n", path.c_str());
            ok = false;
            continue;
        }
        m.seconds = double(m.signal.Frames()) / m.signal.rate;
        m.integrated = Loudness::Integrated(m.signal);
        m.momentary = Loudness::MomentaryMax(m.signal);
        m.truePeak = Loudness::TruePeak(m.signal);
        m.lowShare = Loudness::LowShare(m.signal, 120.0);
        m.highShare = 1.0 - Loudness::LowShare(m.signal, 2000.0);
        // Positive when the filter takes loudness away: a sound at -20 LUFS that measures -26
        // behind the high-pass shows 6.0.
        m.highPassLoss = m.integrated - Loudness::Integrated(Loudness::HighPassed(m.signal, 200.0));
        std::printf("%-24s %7.2f %3d %8s %8s %8s %5.1f%% %5.1f%% %8s\n", m.name.c_str(), m.seconds,
                    m.channels, Fixed(m.integrated, 1).c_str(), Fixed(m.momentary, 1).c_str(),
                    Fixed(m.truePeak, 1).c_str(), 100 * m.lowShare, 100 * m.highShare,
                    Fixed(m.highPassLoss, 1).c_str());
        // The move hands the sample buffers over, so it has to come after the row is printed from
        // m.
        all.push_back(std::move(m));
    }
    if (all.size() > 1) {
        // The same comparison runs twice through a pointer to member, once for each loudness
        // figure. A silent file takes part with its -200 and so becomes the low end.
        for (auto field : {&Measured::integrated, &Measured::momentary}) {
            auto [lo, hi] = std::minmax_element(
                all.begin(), all.end(), [&](const auto& a, const auto& b) { return a.*field < b.*field; });
            std::printf("%s from %s (%s) to %s (%s): a span of %.1f LU\n",
                        field == &Measured::integrated ? "integrated loudness" : "loudest 400 ms",
                        lo->name.c_str(), Fixed((*lo).*field, 1).c_str(), hi->name.c_str(),
                        Fixed((*hi).*field, 1).c_str(), (*hi).*field - (*lo).*field);
        }
    }
    // The sheet shows the files that decoded, also when others failed.
    if (!sheet.empty() && !WriteSheet(sheet, all)) {
        std::fprintf(stderr, "soundmeter: cannot write %s\n", sheet.c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
