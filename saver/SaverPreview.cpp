#include "saver/SaverPreview.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "saver/SaverPicture.h"
#include "tovi/platform/Log.h"

namespace Tovi {

bool SaverPreview::Show(uint64_t id) {
    SDL_Window* window =
        id ? SDL_CreateWindowFrom(reinterpret_cast<const void*>(uintptr_t(id)))
           : SDL_CreateWindow("Zubo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              SaverPicture::kWidth * 2, SaverPicture::kHeight * 2, SDL_WINDOW_RESIZABLE);
    if (!window) {
        Platform::Log::Write(std::string("The preview has no window: ") + SDL_GetError() + "\n");
        return false;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = SaverPicture::MakeTexture(renderer);
    bool running = true;
    while (running) {
        if (renderer && texture) {
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
        }
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 500)) continue;
        do {
            if (event.type == SDL_QUIT ||
                (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) ||
                (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && !id))
                running = false;
        } while (SDL_PollEvent(&event));
    }
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return true;
}

}  // namespace Tovi
