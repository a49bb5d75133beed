#pragma once
#include <cstdint>
#include <string>

namespace Tovi {

// What the display is built with, handed to it at each initialisation: the
// size drawn at, the colour depth of full screen, whether the 3D hardware
// test runs and decides, the video memory it asks for, and where its results
// are kept in the settings ("SOFTWARE\<settingsKey>\Test3D"), and how a
// picture shown larger or smaller than it is drawn is scaled.
struct DisplayConfig {
    int32_t width = 640;
    int32_t height = 480;
    int32_t fullScreenBits = 32;
    bool auto3D = false;
    bool run3DTest = false;
    int32_t minVideoMemory = 6;
    int32_t recommendedVideoMemory = 14;
    // The display draws in the format of the window it shows (where the
    // window system tells it), not in the layer's format of the moment.
    bool formatFromWindow = true;
    std::string settingsKey;
    // Scaled with filtering (smooth) rather than pixel by pixel (sharp), when
    // chosen; otherwise sharp at a whole multiple of the size drawn at (where
    // every pixel becomes a square of pixels alike) and smooth at any other
    // size (where sharp scaling would make some rows and columns of a stroke
    // wider than others).
    bool smoothScaling = false;
    bool scalingChosen = false;
};

}  // namespace Tovi
