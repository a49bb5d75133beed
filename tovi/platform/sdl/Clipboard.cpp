/*
 * Converts text between Windows-1252 and UTF-8 on its way to SDL's clipboard or, while SDL video
 * is not initialised, to a mutex-guarded string in this process. The two stores are never
 * synchronised.
 */
#include "tovi/platform/sdl/Clipboard.h"

#include <SDL.h>

#include <mutex>

#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {

std::mutex gMutex;
std::string gLocalText;  // UTF-8
bool gLocalHasText = false;

bool SystemClipboard() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
    std::string utf8 = TextCodec::Cp1252ToUtf8(text);
    if (SystemClipboard()) return SDL_SetClipboardText(utf8.c_str()) == 0;
    std::lock_guard<std::mutex> lock(gMutex);
    gLocalText = utf8;
    gLocalHasText = true;
    return true;
}

bool Clipboard::GetText(std::string& text) {
    text.clear();
    std::string utf8;
    if (SystemClipboard()) {
        if (!SDL_HasClipboardText()) return false;
        char* data = SDL_GetClipboardText();
        if (!data) return false;
        utf8 = data;
        // SDL hands over an allocated string, so it is copied first and then released with SDL's
        // own free.
        SDL_free(data);
    } else {
        std::lock_guard<std::mutex> lock(gMutex);
        if (!gLocalHasText) return false;
        utf8 = gLocalText;
    }
    text = TextCodec::Utf8ToCp1252(utf8);
    return true;
}

}  // namespace Tovi::Platform
