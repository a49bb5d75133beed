// Showing a changed 800 x 600 frame in the window, framed and fitted into a
// full screen desktop, with the software renderer that drawing without 3D
// uses and with SDL's accelerated one (GL) that the 3D device needs. Needs an
// X server (run under xvfb-run, where GL is Mesa's software rasteriser); the
// cases are skipped without one.
#include <benchmark/benchmark.h>

#include <memory>

#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/Window.h"

namespace {

using namespace Tovi::Platform;

void BM_PresentChangedFrame(benchmark::State& state) {
    const bool accelerated = state.range(0) != 0;
    const bool fullScreen = state.range(1) != 0;
    std::string error;
    if (!Window::StartVideo(&error)) {
        state.SkipWithError(("no video: " + error).c_str());
        return;
    }
    Window window;
    Window::Style style;
    style.fullScreen = fullScreen;
    if (!window.Create("Present bench", {0, 0, 800, 600}, style, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    window.Show();
    Display display(&window, accelerated);
    display.SetMode(!fullScreen, 800, 600);
    int32_t result = 0;
    auto frame = display.CreatePrimary(800, 600, result);
    PixelRect all{0, 0, 800, 600};
    uint32_t n = 0;
    for (auto _ : state) {
        Surface::LockInfo lock;
        if (frame->Lock(lock) == 0) {
            ++n;
            lock.bits[(n * 4099) % uint32_t(600 * lock.pitch)] = uint8_t(n);
            frame->Unlock();
        }
        benchmark::DoNotOptimize(display.Present(*frame, all, all, false));
    }
}
BENCHMARK(BM_PresentChangedFrame)
    ->ArgNames({"accelerated", "fullscreen"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
