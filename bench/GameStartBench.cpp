// The game's cold start, headless, on the built content: from a new application object to the end
// of loading (the framework's start-up, the manifest and the first two groups, the data files, the
// ten groups of the loading thread, run here on the calling thread, and the play field's images).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "glintmoor/app/GlintmoorApp.h"
#include "tovi/platform/CommandLine.h"
#include "tovi/platform/Paths.h"

namespace {

void BM_GameColdStartToEndOfLoading(benchmark::State& state) {
    namespace fs = std::filesystem;
    const char* given = std::getenv("ZUBO_CONTENT_DIR");
    const fs::path content = given ? fs::path(given) : Tovi::Platform::Paths::ProgramDir() / ".." / "data";
    if (!fs::exists(content / "properties/resources.xml")) {
        state.SkipWithError("no built content (build the content, or set ZUBO_CONTENT_DIR)");
        return;
    }
    const fs::path scratch = fs::temp_directory_path() / ("zubo_start_bench_" + std::to_string(::getpid()));
    for (const char* sub : {"user", "config"}) fs::create_directories(scratch / sub);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ZUBO_CONFIG_DIR", (scratch / "config").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", scratch.c_str(), 1);
    Tovi::Platform::Paths::SetUserDir(scratch / "user");
    Tovi::Platform::Paths::SetContentDir(content);
    Tovi::Platform::CommandLine::Set(std::vector<std::string>{"zubo"});

    for (auto _ : state) {
        auto app = std::make_unique<Tovi::GlintmoorApp>();
        app->Init();
        app->LoadingThreadBody();
        if (app->mShutdownRequested || app->mLoadingDone != app->mLoadingTotal)
            state.SkipWithError("loading failed");
        state.PauseTiming();
        app.reset();
        state.ResumeTiming();
    }
    Tovi::Platform::Paths::SetUserDir({});
    Tovi::Platform::Paths::SetContentDir({});
    fs::remove_all(scratch);
}
BENCHMARK(BM_GameColdStartToEndOfLoading)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
