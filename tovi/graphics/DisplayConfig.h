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
    std::string settingsKey;
    // Scaled with filtering (smooth) rather than pixel by pixel (sharp).
    bool smoothScaling = false;
};

}  // namespace Tovi
