#pragma once
#include "tools/meter/Loudness.h"
#include "tovi/graphics/ImageLib/Image.h"

namespace Tovi::Meter {

// A picture of a sound for the measuring sheets: its spectrum over time
// (time across, 40 Hz to 16 kHz up a log scale, the level in colour from
// -96 dB to -6 dB under full scale), and under it a band that traces the level
// of each column from -48 dB to 0 dB.
class Spectrogram {
public:
    static constexpr int kLevelBand = 22;  // pixels of the level band, within the height

    // Draws the first `seconds` of the sound into the rectangle (x, y, w, h).
    static void Draw(const Loudness::Signal& signal, double seconds, ImageLib::Image& image, int x, int y,
                     int w, int h);
};

}  // namespace Tovi::Meter
