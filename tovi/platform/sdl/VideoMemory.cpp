/*
 * Reads the card's memory size from the current GL driver, with each GL and GLX function fetched
 * by name at run time. FromDriver asks FromMesa first and FromVendor only if that fails. Both turn
 * the driver's unit into bytes and leave `bytes` untouched when they answer false.
 */
#include "tovi/platform/sdl/VideoMemory.h"

#include <SDL.h>

#include <cstring>

// Last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>

namespace Tovi::Platform {

namespace {

// GL and GLX values of the extensions.
constexpr int kRendererVideoMemoryMesa = 0x8187;          // megabytes
constexpr unsigned kDedicatedVideoMemoryNvx = 0x9047;     // kilobytes
constexpr unsigned kTextureFreeMemoryAti = 0x87FC;        // four values, kilobytes

// The word stands in the list of names separated by blanks.
bool Lists(const char* list, const char* word) {
    // A hit counts only as a whole word: looking for "GLX_a" in "GLX_a_b GLX_a" passes over the
    // first hit, which '_' follows, and accepts the second. A null list gives false.
    const size_t length = std::strlen(word);
    for (const char* at = list; at && (at = std::strstr(at, word)); at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0')) return true;
    return false;
}

template <typename Function>
Function Lookup(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

bool FromMesa(uint64_t& bytes) {
    using CurrentDisplay = ::Display* (*)();
    using ExtensionList = const char* (*)(::Display*, int);
    using RendererInteger = int (*)(int, unsigned*);
    auto currentDisplay = Lookup<CurrentDisplay>("glXGetCurrentDisplay");
    auto extensionList = Lookup<ExtensionList>("glXQueryExtensionsString");
    auto rendererInteger = Lookup<RendererInteger>("glXQueryCurrentRendererIntegerMESA");
    // A context of EGL has no GLX display.
    ::Display* display = currentDisplay ? currentDisplay() : nullptr;
    // The display is tested first because XDefaultScreen reads from it. The extension list decides
    // as well, since a GLX lookup may return a pointer for a function the driver does not support.
    if (!display || !extensionList || !rendererInteger ||
        !Lists(extensionList(display, XDefaultScreen(display)), "GLX_MESA_query_renderer"))
        return false;
    unsigned megabytes[3] = {};
    if (!rendererInteger(kRendererVideoMemoryMesa, megabytes) || megabytes[0] == 0) return false;
    // Widened before the shift: 8192 megabytes give 8589934592 bytes, which 32 bits cannot hold.
    bytes = uint64_t(megabytes[0]) << 20;
    return true;
}

bool FromVendor(uint64_t& bytes) {
    using GetIntegers = void (*)(unsigned, int*);
    auto getIntegers = Lookup<GetIntegers>("glGetIntegerv");
    if (!getIntegers) return false;
    // Stays zero when neither extension is there, which the test below turns into false.
    int kilobytes[4] = {};
    if (SDL_GL_ExtensionSupported("GL_NVX_gpu_memory_info"))
        getIntegers(kDedicatedVideoMemoryNvx, kilobytes);
    else if (SDL_GL_ExtensionSupported("GL_ATI_meminfo"))
        getIntegers(kTextureFreeMemoryAti, kilobytes);
    if (kilobytes[0] <= 0) return false;
    bytes = uint64_t(kilobytes[0]) << 10;
    return true;
}

}  // namespace

bool VideoMemory::FromDriver(uint64_t& bytes) {
    if (!SDL_GL_GetCurrentContext()) return false;
    return FromMesa(bytes) || FromVendor(bytes);
}

}  // namespace Tovi::Platform
