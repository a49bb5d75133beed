#pragma once
#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace Tovi {

// The launcher's picture, shown in the settings dialog and in previews: a
// play field in miniature, pegs under a falling ball, drawn by the program.
class SaverPicture {
public:
    static constexpr int kWidth = 152;
    static constexpr int kHeight = 112;
    // 0xAARRGGBB pixels, row by row from the top.
    static std::vector<uint32_t> Pixels();
    // The picture as a texture of the renderer; null without a renderer or
    // when it cannot be made.
    static SDL_Texture* MakeTexture(SDL_Renderer* renderer);
};

}  // namespace Tovi
