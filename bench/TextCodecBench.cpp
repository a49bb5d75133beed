#include <benchmark/benchmark.h>

#include <string>

#include "tovi/platform/TextCodec.h"

using Tovi::Platform::TextCodec;

// Window titles, clipboard text and every system-font text are converted.
static void BM_Cp1252ToUtf8(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 1024; ++i) text += char(32 + i % 224);
    for (auto _ : state) benchmark::DoNotOptimize(TextCodec::Cp1252ToUtf8(text));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_Cp1252ToUtf8);
