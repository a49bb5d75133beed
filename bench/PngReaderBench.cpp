// Loading a 1024 x 1024 PNG with alpha through the framework's reader, beside
// a bare libpng read of the same file into RGBA rows.
#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchFiles.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"
#include "tovi/platform/Files.h"

using namespace Tovi::ImageLib;

namespace {

// A picture with gradients, a little noise and varying alpha, so that it
// compresses as a real sprite sheet would rather than to nothing.
const std::string& SamplePath() {
    // Built once, on the first call, and shared by the three benchmarks. They call SamplePath
    // before their timing loops, so drawing and encoding the picture is never timed.
    static const std::string path = [] {
        auto image = Image::Create(1024, 1024);
        uint32_t seed = 12345;
        uint32_t* bits = image->GetBits();
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x) {
                // The seed wraps modulo 2^32, and its fixed start gives the same picture in each
                // run. The noise comes from bits 28 to 30, so 0 to 7, as a generator of this kind
                // varies least in its low bits.
                seed = seed * 1664525u + 1013904223u;
                uint32_t noise = (seed >> 28) & 7;
                uint32_t alpha = uint32_t((x ^ y) & 0xFF);
                // Near the right edge x / 4 + noise can pass 255: x = 1020 with noise 5 gives 260,
                // which the mask stores as 4. Unmasked, the carry would spill into the alpha bits.
                bits[y * 1024 + x] = alpha << 24 | uint32_t((x / 4 + noise) & 0xFF) << 16 |
                                     uint32_t((y / 4 + noise) & 0xFF) << 8 | uint32_t(((x + y) / 8) & 0xFF);
            }
        std::string bytes;
        EncodePNG(*image, bytes);
        return BenchFiles::WriteTemp("zubo-bench-1024.png", bytes);
    }();
    return path;
}

void BM_FrameworkPngReader(benchmark::State& state) {
    const std::string& path = SamplePath();
    for (auto _ : state) {
        auto image = LoadPNGImage(path);
        if (!image) state.SkipWithError("PNG not read");
        benchmark::DoNotOptimize(image->GetBits());
    }
}
BENCHMARK(BM_FrameworkPngReader)->Unit(benchmark::kMillisecond);

void BareRead(benchmark::State& state, bool bgr) {
    const std::string& path = SamplePath();
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "rb");
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports an error by jumping back here, so this stands before the first read.
        if (setjmp(png_jmpbuf(png))) {
            state.SkipWithError("libpng failed");
            break;
        }
        png_init_io(png, f);
        png_read_info(png, info);
        // These four calls bring any PNG kind to four 8-bit channels; filler adds opaque alpha
        // only where there is none. The buffer's four bytes a pixel depend on them.
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        if (bgr) png_set_bgr(png);
        // Takes the transforms into account for the rows, so it follows all of them and precedes
        // the first row.
        png_read_update_info(png, info);
        png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
        std::vector<uint8_t> pixels(size_t(width) * height * 4);
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels.data() + size_t(y) * width * 4, nullptr);
        png_read_end(png, nullptr);
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        benchmark::DoNotOptimize(pixels.data());
    }
}
void BM_BareLibpngRgba(benchmark::State& state) {
    BareRead(state, false);
}
void BM_BareLibpngBgra(benchmark::State& state) {
    BareRead(state, true);
}
BENCHMARK(BM_BareLibpngRgba)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibpngBgra)->Unit(benchmark::kMillisecond);

}  // namespace
