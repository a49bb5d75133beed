/*
 * Carries text between the program's Windows-1252 and the UTF-8 used by the handlers and SDL. Both
 * directions copy the installed handler under the mutex and call it after the lock is released, so
 * a handler may itself call SetHandlers. The SDL functions take over for a null handler.
 */
#include "tovi/platform/Clipboard.h"

#include <SDL.h>

#include <mutex>

#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {

std::mutex gMutex;
Clipboard::Store gStore;
Clipboard::Load gLoad;

bool SystemStore(const std::string& utf8) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

std::string SystemLoad() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return std::string();
    // SDL hands over a string it allocated; it is copied, then given back through SDL_free.
    char* text = SDL_GetClipboardText();
    if (!text) return std::string();
    std::string result(text);
    SDL_free(text);
    return result;
}

} // namespace

void Clipboard::SetHandlers(Store store, Load load) {
    std::lock_guard<std::mutex> lock(gMutex);
    gStore = std::move(store);
    gLoad = std::move(load);
}

bool Clipboard::SetText(const std::string& text) {
    Store store;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        store = gStore;
    }
    const std::string utf8 = TextCodec::Cp1252ToUtf8(text);
    return store ? store(utf8) : SystemStore(utf8);
}

std::string Clipboard::GetText() {
    Load load;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        load = gLoad;
    }
    return TextCodec::Utf8ToCp1252(load ? load() : SystemLoad());
}

} // namespace Tovi::Platform
