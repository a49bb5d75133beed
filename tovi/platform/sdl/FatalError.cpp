#include "tovi/platform/sdl/FatalError.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "tovi/platform/sdl/MessageBox.h"

namespace Tovi::Platform {

namespace {
std::mutex gLock;
std::function<void(const std::string&, const std::string&, int)> gHook;
}  // namespace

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
    // A hook that returns still ends the program.
    if (hook) hook(caption, text, exitCode);
    // Without a box on the screen, MessageBox writes the text to standard error.
    if (MessageBox::CanShow()) std::fprintf(stderr, "zubo: %s: %s\n", caption.c_str(), text.c_str());
    MessageBox::Show(text, caption, MessageBox::Icon::Error, MessageBox::Buttons::Ok);
    std::exit(exitCode);
}

}  // namespace Tovi::Platform
