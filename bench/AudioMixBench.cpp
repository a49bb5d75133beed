#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tovi/platform/Audio.h"

using namespace Tovi::Platform;

// The effects mixer at full load: 32 voices at different pitches, one second of
// output per iteration. "x_realtime" is how many seconds are mixed per second.
static void BM_Mix32VoicesOneSecond(benchmark::State& state) {
    Audio::SetOfflineMode(true);
    auto engine = Audio::Acquire();
    std::vector<std::shared_ptr<AudioVoice>> voices;
    for (int v = 0; v < 32; ++v) {
        auto pcm = std::make_shared<PcmData>();
        pcm->channels = uint16_t(v % 2 ? 2 : 1);
        pcm->bits = uint16_t(v % 3 ? 16 : 8);
        pcm->rate = v % 2 ? 44100 : 22050;
        pcm->bytes.resize(size_t(pcm->rate) * pcm->BlockAlign() / 4);
        for (size_t i = 0; i < pcm->bytes.size(); ++i) pcm->bytes[i] = uint8_t(i * 7 + v);
        auto voice = engine->NewVoice(pcm);
        voice->SetFrequency(uint32_t(pcm->rate * std::pow(1.0594630943592953, v % 12 - 4)));
        voice->SetVolume(-300 * (v % 5));
        voice->SetPan(-5000 + 300 * v);
        voice->Play(true);
        voices.push_back(voice);
    }
    std::vector<int16_t> out(size_t(Audio::kRate) * 2);
    for (auto _ : state) {
        engine->Render(out.data(), Audio::kRate);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    voices.clear();
    engine.reset();
    Audio::SetOfflineMode(false);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);
