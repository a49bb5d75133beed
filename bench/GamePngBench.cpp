// Decoding the game's own pictures (every PNG of the built content, read into memory first)
// through the framework's reader, beside libpng's plain read of the same bytes into 32-bit
// pixels in the framework's layout (blue, green, red, alpha in memory), one side after the other
// in one loop. A call of a side decodes every picture (about a quarter of a second), which
// the benchmark library would take as enough after one call a side, the framework's always first;
// so a repetition makes four calls a side, each side first in two of them.
#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "SideBySide.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Files.h"
#include "tovi/platform/Paths.h"

namespace {

struct Source {
    const std::vector<std::string>* files;
    size_t file = 0;
    size_t at = 0;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    const std::string& bytes = (*source->files)[source->file];
    if (source->at + length > bytes.size()) png_error(png, "past the end");
    std::memcpy(out, bytes.data() + source->at, length);
    source->at += length;
}

// libpng's plain read: one picture, expanded to 8-bit BGRA rows.
size_t LibpngDecode(const std::vector<std::string>& files, size_t file, std::vector<uint8_t>& pixels) {
    Source source{&files, file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &source, &ReadFromMemory);
    png_read_info(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    pixels.resize(size_t(width) * height * 4);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y) png_read_row(png, pixels.data() + size_t(y) * width * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return size_t(width) * height;
}

void BM_GamePngsBesideLibpng(benchmark::State& state) {
    namespace fs = std::filesystem;
    const char* given = std::getenv("ZUBO_CONTENT_DIR");
    const fs::path content = given ? fs::path(given) : Tovi::Platform::Paths::ProgramDir() / ".." / "data";
    std::vector<fs::path> paths;
    if (fs::exists(content))
        for (const auto& entry : fs::recursive_directory_iterator(content))
            if (entry.is_regular_file() && entry.path().extension() == ".png") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> files;
    size_t bytes = 0;
    for (const fs::path& path : paths) {
        std::string data;
        if (!Tovi::Platform::Files::ReadFile(path.string(), data)) continue;
        bytes += data.size();
        files.push_back(std::move(data));
    }
    if (files.empty()) {
        state.SkipWithError("no built content (build the content, or set ZUBO_CONTENT_DIR)");
        return;
    }
    size_t toviPixels = 0, peerPixels = 0;
    std::vector<uint8_t> pixels;
    BenchSideBySide::Run(
        state,
        [&] {
            toviPixels = 0;
            for (const std::string& file : files) {
                auto image = Tovi::ImageLib::DecodePNGImage(reinterpret_cast<const uint8_t*>(file.data()), file.size());
                if (image) toviPixels += image->PixelCount();
                benchmark::DoNotOptimize(image.get());
            }
        },
        [&] {
            peerPixels = 0;
            for (size_t i = 0; i < files.size(); ++i) {
                peerPixels += LibpngDecode(files, i, pixels);
                benchmark::DoNotOptimize(pixels.data());
            }
        });
    // Each side's work: the pictures, their bytes and the pixels each decoded.
    state.counters["pictures"] = double(files.size());
    state.counters["bytes"] = double(bytes);
    state.counters["tovi_pixels"] = double(toviPixels);
    state.counters["peer_pixels"] = double(peerPixels);
}
BENCHMARK(BM_GamePngsBesideLibpng)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
