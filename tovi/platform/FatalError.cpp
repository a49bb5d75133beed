/*
 * Reports an error and ends the process: a copied hook runs first, outside the lock, then come
 * stderr, a message box and exit. A hook that must avoid the box has to leave by itself, for
 * instance by exiting or throwing.
 */
#include "tovi/platform/FatalError.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "tovi/platform/TextCodec.h"

namespace Tovi::Platform {

namespace {
std::mutex gLock;
std::function<void(const std::string&, const std::string&, int)> gHook;
} // namespace

void FatalError::SetHook(std::function<void(const std::string&, const std::string&, int)> hook) {
    std::lock_guard<std::mutex> guard(gLock);
    gHook = std::move(hook);
}

void FatalError::Show(const std::string& caption, const std::string& text, int exitCode) {
    std::function<void(const std::string&, const std::string&, int)> hook;
    {
        std::lock_guard<std::mutex> guard(gLock);
        hook = gHook;
    }
    if (hook) {
        hook(caption, text, exitCode);
        // A hook that returns still ends the program.
    }
    // Written before the box, so the message is out even when no box can be shown.
    std::fprintf(stderr, "zubo: %s: %s\n", caption.c_str(), text.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, TextCodec::Cp1252ToUtf8(caption).c_str(),
                             TextCodec::Cp1252ToUtf8(text).c_str(), nullptr);
    std::exit(exitCode);
}

} // namespace Tovi::Platform
