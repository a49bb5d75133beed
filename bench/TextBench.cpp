// System-font text drawn into the display's back buffer (32-bit and 5-6-5)
// and the same draw into an 800 x 600 memory image: a line of a control's
// label, in a font of 12 points. Only the text's rectangle of the back
// buffer is read and written: the back buffer pays for that rectangle's
// conversion from and to the display format, not for the whole screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchApp.h"
#include "tovi/graphics/DDImage.h"
#include "tovi/graphics/DDInterface.h"
#include "tovi/graphics/Graphics.h"
#include "tovi/graphics/MemoryImage.h"
#include "tovi/graphics/SysFont.h"
#include "tovi/platform/sdl/Display.h"

namespace {

using BenchSprites::BenchApp;
using BenchSprites::kH;
using BenchSprites::kW;
const std::string kLine = "Options  -  Sound volume: 80%";

void DrawLines(benchmark::State& state, Tovi::Image* target) {
    Tovi::SysFont font("DejaVu Sans", 12);
    Tovi::Graphics g(target);
    g.SetFont(&font);
    g.SetColor(Tovi::Color::ColorRGB(255, 230, 120));
    int32_t y = 40;
    for (auto _ : state) {
        g.DrawText(kLine, 100, y);
        y = y >= 560 ? 40 : y + 20;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_TextOnBackBuffer(benchmark::State& state) {
    Tovi::Platform::Display::SetFormat(state.range(0) == 32 ? Tovi::Platform::Display::FormatX8R8G8B8()
                                                            : Tovi::Platform::Display::FormatR5G6B5());
    {
        BenchApp app;
        app.mDisplay->Init(nullptr, true);
        DrawLines(state, app.mDisplay->GetBackBufferImage());
    }
    Tovi::Platform::Display::SetFormat(Tovi::Platform::Display::FormatX8R8G8B8());
}
BENCHMARK(BM_TextOnBackBuffer)->Arg(32)->Arg(16);

void BM_TextOnMemoryImage(benchmark::State& state) {
    Tovi::MemoryImage image(nullptr);
    std::vector<uint32_t> pixels(size_t(kW) * kH, 0xFF203040);
    image.SetPixels(pixels.data(), kW, kH, false);
    DrawLines(state, &image);
}
BENCHMARK(BM_TextOnMemoryImage);

}  // namespace
