// Showing a changed 800 x 600 frame in the window, framed and fitted into a
// full screen desktop, with the software renderer that drawing without 3D
// uses and with SDL's accelerated one (GL) that the 3D device needs. Needs an
// X server (run under xvfb-run, where GL is Mesa's software rasteriser); the
// cases are skipped without one.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <thread>

#include "SideBySide.h"
#include "tovi/platform/sdl/Display.h"
#include "tovi/platform/sdl/Window.h"

namespace {

using namespace Tovi::Platform;

// Video started and a window of the given size shown; false (the case skipped, saying why) when
// either fails, as without an X server.
bool ShowWindow(benchmark::State& state, Window& window, int32_t width, int32_t height,
                const Window::Style& style = {}) {
    std::string error;
    if (!Window::StartVideo(&error)) {
        state.SkipWithError(("no video: " + error).c_str());
        return false;
    }
    if (!window.Create("Present bench", {0, 0, width, height}, style, &error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    window.Show();
    return true;
}

void BM_PresentChangedFrame(benchmark::State& state) {
    const bool accelerated = state.range(0) != 0;
    const bool fullScreen = state.range(1) != 0;
    Window window;
    Window::Style style;
    style.fullScreen = fullScreen;
    if (!ShowWindow(state, window, 800, 600, style)) return;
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
    Window window;
    if (!ShowWindow(state, window, 800, 600)) return;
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
// sharp or smooth: the whole frame changed, or a 120 x 80 part of it (only what the part reaches
// is drawn again: sharp, the part's pixels; smooth, the part widened by the filter's reach).
void BM_PresentAtTwiceTheSize(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    const bool part = state.range(1) != 0;
    Window window;
    if (!ShowWindow(state, window, 1600, 1200)) return;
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
    if (smooth && part && display.PartsScaled() == 0) state.SkipWithError("no part was scaled alone");
}
BENCHMARK(BM_PresentAtTwiceTheSize)
    ->ArgNames({"smooth", "part"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A whole changed 800 x 600 frame shown in a window of 1600 x 1200, sharp or smooth, by the
// display beside SDL's own renderer (software) scaling the same frame into a window of the same
// size the plain way: the frame uploaded to a streaming texture and drawn over all of the window
// (nearest or linear; it covers every pixel, so nothing is cleared first, as the display clears
// nothing at this size either) and presented. One present each in turn; counted are
// the processor time of the program's thread (speed: the peer's over the display's) and the wall
// time, which holds the wait for the X server to take the picture.
void BM_PresentScaledBesideSdl(benchmark::State& state) {
    const bool smooth = state.range(0) != 0;
    Window window, peerWindow;
    if (!ShowWindow(state, window, 1600, 1200) || !ShowWindow(state, peerWindow, 1600, 1200)) return;
    Display display(&window, false);
    display.SetMode(true, 800, 600);
    int32_t result = 0;
    auto frame = display.CreatePrimary(800, 600, result);
    PixelRect all{0, 0, 800, 600};
    SDL_Renderer* renderer = SDL_CreateRenderer(peerWindow.Native(), -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture =
        renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, 800, 600) : nullptr;
    if (!texture) {
        state.SkipWithError("SDL's renderer made no texture");
        if (renderer) SDL_DestroyRenderer(renderer);
        return;
    }
    SDL_SetTextureScaleMode(texture, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    uint32_t n = 0;
    auto change = [&] {
        ++n;
        Surface::LockInfo lock;
        if (frame->Lock(lock) == 0) {
            lock.bits[(n * 4099) % uint32_t(600 * lock.pitch)] = uint8_t(n);
            frame->Unlock();
        }
    };
    auto ours = [&] { benchmark::DoNotOptimize(display.Present(*frame, all, all, smooth)); };
    auto peer = [&] {
        SDL_UpdateTexture(texture, nullptr, frame->Bits(), frame->Pitch());
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    };
    double cpu[2] = {0, 0}, wall[2] = {0, 0};
    bool oursFirst = true;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const int who = (side == 0) == oursFirst ? 0 : 1;
            change();
            const double startCpu = BenchSideBySide::ThreadSeconds();
            const auto start = std::chrono::steady_clock::now();
            if (who == 0)
                ours();
            else
                peer();
            wall[who] += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            cpu[who] += BenchSideBySide::ThreadSeconds() - startCpu;
        }
        oursFirst = !oursFirst;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    const double calls = double(state.iterations());
    state.counters["tovi_us"] = cpu[0] / calls * 1e6;
    state.counters["peer_us"] = cpu[1] / calls * 1e6;
    state.counters["speed"] = cpu[0] > 0 ? cpu[1] / cpu[0] : 0;
    state.counters["tovi_wall_us"] = wall[0] / calls * 1e6;
    state.counters["peer_wall_us"] = wall[1] / calls * 1e6;
}
BENCHMARK(BM_PresentScaledBesideSdl)->ArgName("smooth")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
