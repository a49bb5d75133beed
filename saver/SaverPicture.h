#pragma once
#include <cstdint>
#include <vector>

namespace Tovi {

// The launcher's picture, shown in the settings dialog and in previews: a
// play field in miniature, pegs under a falling ball, drawn by the program.
class SaverPicture {
public:
    static constexpr int kWidth = 152;
    static constexpr int kHeight = 112;
    // 0xAARRGGBB pixels, row by row from the top.
    static std::vector<uint32_t> Pixels();
};

}  // namespace Tovi
