// Loading a 1024 x 1024 photo-like JPEG through the framework's loader, side
// by side with a bare libjpeg load of the same file into its own RGB rows.
// Both run in the same loop, one call each in turn, each timed by the thread's
// processor clock, so that a busy machine weighs on both alike. The counters
// give each side's time per load and the ratio (framework over libjpeg; below
// 1.1 is the goal).
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "BenchFiles.h"
#include "SideBySide.h"
#include "tovi/graphics/ImageLib/ImageFiles.h"

using namespace Tovi::ImageLib;

namespace {

using BenchSideBySide::ThreadSeconds;

// Smooth light, a few soft shapes, fine texture and a little noise: it codes
// at about 1.3 bits a pixel, as a photograph does, rather than to nothing.
const std::string& SamplePath() {
    static const std::string path = [] {
        const int n = 1024;
        auto image = Image::Create(n, n);
        uint32_t seed = 2026;
        uint32_t* bits = image->GetBits();
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                seed = seed * 1664525u + 1013904223u;
                double noise = double(seed >> 28) - 7.5;
                double light = 90 + 60 * std::sin(x * 0.004) * std::cos(y * 0.003);
                double dx = x - 600, dy = y - 420;
                double disc = dx * dx + dy * dy < 200.0 * 200.0 ? 50 : 0;
                double texture = 12 * std::sin(x * 0.21 + std::sin(y * 0.05) * 3) * std::cos(y * 0.17);
                auto channel = [&](double v) { return uint32_t(std::clamp(v + noise, 0.0, 255.0)); };
                bits[size_t(y) * n + size_t(x)] = 0xFF000000u | channel(light + disc + texture) << 16 |
                                                  channel(light * 0.8 + texture + 30) << 8 |
                                                  channel(light * 0.6 - disc * 0.5 + 20);
            }
        std::string bytes;
        EncodeJPEG(*image, bytes);
        return BenchFiles::WriteTemp("zubo-bench-1024.jpg", bytes);
    }();
    return path;
}

// What a program using libjpeg alone does: the file through the standard
// source, the default RGB output read a few rows at a time into one buffer.
bool BareLibjpegLoad(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * size_t(cinfo.output_components);
    std::unique_ptr<JSAMPLE[]> pixels(new JSAMPLE[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW rows[8];
        JDIMENSION count = std::min<JDIMENSION>(8, cinfo.output_height - cinfo.output_scanline);
        for (JDIMENSION i = 0; i < count; ++i) rows[i] = pixels.get() + (cinfo.output_scanline + i) * stride;
        jpeg_read_scanlines(&cinfo, rows, count);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(f);
    benchmark::DoNotOptimize(pixels.get());
    return true;
}

void BM_JpegLoadFrameworkBesideLibjpeg(benchmark::State& state) {
    const std::string& path = SamplePath();
    double framework = 0, bare = 0;
    bool frameworkFirst = true;
    for (auto _ : state) {
        // Each side goes first every other time.
        std::unique_ptr<Image> image;
        bool read = true;
        for (int side = 0; side < 2; ++side) {
            double start = ThreadSeconds();
            if ((side == 0) == frameworkFirst) {
                image = LoadJPEGImage(path);
                framework += ThreadSeconds() - start;
            } else {
                read = BareLibjpegLoad(path);
                bare += ThreadSeconds() - start;
            }
        }
        frameworkFirst = !frameworkFirst;
        if (!image || !read) {
            state.SkipWithError("JPEG not read");
            break;
        }
        benchmark::DoNotOptimize(image->GetBits());
    }
    const double loads = double(state.iterations());
    state.counters["tovi_ms"] = framework / loads * 1e3;
    state.counters["libjpeg_ms"] = bare / loads * 1e3;
    state.counters["ratio"] = bare > 0 ? framework / bare : 0;
}
BENCHMARK(BM_JpegLoadFrameworkBesideLibjpeg)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
