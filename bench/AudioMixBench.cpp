#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "tovi/platform/sdl/Audio.h"

using namespace Tovi::Platform;

// The effects mixer at full load: 32 voices, each at a pitch of its own (from
// 0.31 to 1.89 times its sound's rate, sounds at 22050 and 44100 Hz, 8 and 16
// bits, mono and stereo, looping), one second of 44100 Hz stereo output per
// iteration, on the calling thread only. "x_realtime" is the seconds of output
// mixed per second of that thread's processor time: the goal is 500 or more.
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
        // Semitones -20 .. +11 around the sound's rate.
        if (!voice->SetFrequency(uint32_t(pcm->rate * std::pow(2.0, (v - 20) / 12.0))) ||
            !voice->SetVolume(-300 * (v % 5)) || !voice->SetPan(-5000 + 300 * v)) {
            state.SkipWithError("voice setting refused");
            return;
        }
        voice->Play(true);
        voices.push_back(voice);
    }
    std::vector<int16_t> out(size_t(Audio::kRate) * 2);
    for (auto _ : state) {
        engine->Render(out.data(), Audio::kRate);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    for (const auto& voice : voices) {
        if (!voice->IsPlaying()) state.SkipWithError("a voice stopped");
    }
    state.counters["voices"] = double(voices.size());
    // One second of output per iteration; rates divide by processor time.
    state.counters["x_realtime"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    voices.clear();
    engine.reset();
    Audio::SetOfflineMode(false);
}
BENCHMARK(BM_Mix32VoicesOneSecond)->Unit(benchmark::kMillisecond);
