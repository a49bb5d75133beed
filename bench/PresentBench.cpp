// Showing a changed 800 x 600 frame in the window, framed and fitted into a
// full screen desktop, with the software renderer that drawing without 3D
// uses and with SDL's accelerated one (GL) that the 3D device needs. Needs an
// X server (run under xvfb-run, where GL is Mesa's software rasteriser); the
// cases are skipped without one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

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

// A part of the frame changed and shown (a 120 x 80 figure moving about, as
// behind the character dialog), framed, with the software renderer: through
// the renderer and SDL's window copy, which waits for the X server after each
// copy, or past the renderer through the display's own shared picture.
// Frames come 2 ms apart (uncounted), time for the server to have done the
// last one, as between the frames of a game. CPU is the program's own time;
// the X server's work is not counted.
void BM_PresentChangedPart(benchmark::State& state) {
    std::string error;
    if (!Window::StartVideo(&error)) {
        state.SkipWithError(("no video: " + error).c_str());
        return;
    }
    Window window;
    if (!window.Create("Present bench", {0, 0, 800, 600}, {}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    window.Show();
    Display display(&window, false);
    display.SetPartsPastRenderer(state.range(0) != 0);
    display.SetMode(true, 800, 600);
    int32_t result = 0;
    auto frame = display.CreatePrimary(800, 600, result);
    PixelRect all{0, 0, 800, 600};
    display.Present(*frame, all, all, false);
    uint32_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        state.ResumeTiming();
        ++n;
        PixelRect part{int32_t(n * 37 % 680), int32_t(n * 23 % 520), 120, 80};
        Surface::LockInfo lock;
        if (frame->Lock(lock) == 0) {
            lock.bits[size_t(part.y + 40) * size_t(lock.pitch) + size_t(part.x + 60) * 4] = uint8_t(n);
            frame->Unlock();
        }
        benchmark::DoNotOptimize(display.Present(*frame, all, all, false, &part));
    }
    display.Finish();
    if (state.range(0) != 0 && display.PartsSent() == 0) state.SkipWithError("no part went past the renderer");
}
BENCHMARK(BM_PresentChangedPart)->ArgName("past_renderer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same frame in a window twice its size (1600 x 1200), the software renderer scaling it,
// sharp or smooth: the whole frame changed, or a 120 x 80 part of it (sharp at a whole
// multiple, only the part is drawn again; smooth, the whole picture is).
void BM_PresentAtTwiceTheSize(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    const bool part = state.range(1) != 0;
    std::string error;
    if (!Window::StartVideo(&error)) {
        state.SkipWithError(("no video: " + error).c_str());
        return;
    }
    Window window;
    if (!window.Create("Present bench", {0, 0, 1600, 1200}, {}, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    window.Show();
    Display display(&window, false);
    display.SetMode(true, 800, 600);
    int32_t result = 0;
    auto frame = display.CreatePrimary(800, 600, result);
    PixelRect all{0, 0, 800, 600};
    display.Present(*frame, all, all, smooth);
    uint32_t n = 0;
    for (auto _ : state) {
        ++n;
        PixelRect changed{int32_t(n * 37 % 680), int32_t(n * 23 % 520), 120, 80};
        Surface::LockInfo lock;
        if (frame->Lock(lock) == 0) {
            lock.bits[size_t(changed.y + 40) * size_t(lock.pitch) + size_t(changed.x + 60) * 4] = uint8_t(n);
            frame->Unlock();
        }
        benchmark::DoNotOptimize(display.Present(*frame, all, all, smooth, part ? &changed : nullptr));
    }
}
BENCHMARK(BM_PresentAtTwiceTheSize)
    ->ArgNames({"smooth", "part"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
