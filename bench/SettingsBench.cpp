#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tovi/platform/Settings.h"

namespace fs = std::filesystem;
using Tovi::Platform::Settings;

namespace {

// A settings file of about 15 MiB: the application's values and a large
// key of others (what a store that grew for years looks like).
// Its folder, removed at exit.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "zubo-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        path = mkdtemp(name.data());
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

const fs::path& LargeStore() {
    static BenchFolder folder;
    static fs::path file = [] {
        Settings::Tree tree;
        Settings::Key& app = tree["software\\ombrix\\zubo"];
        app.path = "SOFTWARE\\Ombrix\\Zubo";
        for (const char* value : {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX",
                                  "PreferredY", "CustomCursors", "InProgress", "WaitForVSync"})
            app.values[value] = {value, Settings::kNumber, std::string(4, '\0')};
        Settings::Key& big = tree["software\\ombrix\\zubo\\history"];
        big.path = "SOFTWARE\\Ombrix\\Zubo\\History";
        for (int i = 0; big.values.size() < 200000; ++i) {
            std::string n = "Entry" + std::to_string(i);
            big.values[n] = {n, Settings::kText, std::string(60, char('a' + i % 26)) + '\0'};
        }
        std::string text = Settings::Format(tree);
        fs::path file = folder.path / "large.settings";
        FILE* f = fopen(file.c_str(), "wb");
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        return file;
    }();
    return file;
}

// The settings a run reads at start-up.
void ReadRunSettings(Settings& store) {
    int32_t n = 0;
    for (const char* value : {"MusicVolume", "SfxVolume", "Muted", "ScreenMode", "PreferredX", "PreferredY",
                              "CustomCursors", "WaitForVSync", "InProgress", "Is3D"})
        benchmark::DoNotOptimize(store.ReadNumber("SOFTWARE\\Ombrix\\Zubo", value, n));
}

// The settings a run saves at its end, one changed.
void SaveRunSettings(Settings& store, int32_t changed) {
    store.BeginBatch();
    for (const char* value : {"SfxVolume", "Muted", "ScreenMode", "PreferredX", "PreferredY", "CustomCursors",
                              "InProgress", "WaitForVSync"})
        store.WriteNumber("SOFTWARE\\Ombrix\\Zubo", value, 0);
    store.WriteNumber("SOFTWARE\\Ombrix\\Zubo", "MusicVolume", changed);
    store.CommitBatch();
}

}  // namespace

// Start-up on a file changed since the last read: one read and parse.
static void BM_SettingsStartUpLargeFile(benchmark::State& state) {
    Settings store(LargeStore());
    for (auto _ : state) {
        fs::last_write_time(store.File(), fs::file_time_type::clock::now() - std::chrono::hours(1));
        ReadRunSettings(store);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(store.File())));
}
BENCHMARK(BM_SettingsStartUpLargeFile)->Unit(benchmark::kMillisecond);

// Reads of a file that did not change: from memory.
static void BM_SettingsReadsUnchangedLargeFile(benchmark::State& state) {
    Settings store(LargeStore());
    ReadRunSettings(store);
    for (auto _ : state) ReadRunSettings(store);
}
BENCHMARK(BM_SettingsReadsUnchangedLargeFile)->Unit(benchmark::kMicrosecond);

// The save at the end of a run: one write of the whole file.
static void BM_SettingsSaveOneChangeLargeFile(benchmark::State& state) {
    Settings store(LargeStore());
    int32_t n = 0;
    for (auto _ : state) SaveRunSettings(store, ++n);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(fs::file_size(store.File())));
}
BENCHMARK(BM_SettingsSaveOneChangeLargeFile)->Unit(benchmark::kMillisecond);

// The second save of a run (at shut-down), when nothing changed: no write.
static void BM_SettingsSaveNothingChangedLargeFile(benchmark::State& state) {
    Settings store(LargeStore());
    SaveRunSettings(store, 7);
    for (auto _ : state) SaveRunSettings(store, 7);
}
BENCHMARK(BM_SettingsSaveNothingChangedLargeFile)->Unit(benchmark::kMicrosecond);
