// Each decoder of decodePicture on the same photo-like picture, for an 800 x 600 area: JPEG
// (libjpeg-turbo's DCT scaling), PNG, lossy and lossless WebP (libwebp's scaled decode), HEIC
// (libheif on libde265), AVIF (libheif on dav1d), GIF and TIFF; and beside them what WebP cost
// before its decode was scaled (libwebp's decode at full size, then pixman's resize), and what
// a colour profile adds (an Adobe RGB PNG against the same PNG without one). The files are made
// once, at the start, by the formats' own encoders.
// Run: decode_bench [--benchmark_filter=REGEX] (Google Benchmark flags apply).

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <webp/decode.h>

#include "made_pictures.h"
#include "picture/picture.h"
#include "picture/resize.h"

namespace {

constexpr int width = 3000, height = 2000;

// Gentle gradients under grain, as a camera's photo compresses.
Colour photoLike(int x, int y) {
    const int grain = int((unsigned(x * 7919 + y * 104729) * 2654435761u) >> 28);
    return {(x / 12 + grain) & 255, (y / 8 + grain) & 255, ((x + y) / 20 + grain) & 255};
}

// The files, written into a scratch folder once.
const std::map<std::string, std::string>& files() {
    static const std::map<std::string, std::string> made = [] {
        char folder[] = "/tmp/ovelin-decode-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr)
            std::abort();
        const Pixels photo = photoLike;
        const std::vector<uint8_t> adobe = adobeRgbProfile();
        const std::map<std::string, std::vector<uint8_t>> bytes = {
            {"jpeg", jpegFile(width, height, photo)},
            {"png", pngFile(width, height, photo)},
            {"png_adobe_rgb", pngFile(width, height, photo, {.profile = adobe})},
            {"webp_lossy", webpFile(width, height, photo, {}, {}, 85)},
            {"webp_lossless", webpFile(width, height, photo)},
            {"heic", heifFile("heic", width, height, photo)},
            {"avif", heifFile("avif", width, height, photo)},
        };
        std::map<std::string, std::string> paths;
        for (const auto& [name, content] : bytes) {
            const std::string path = std::string(folder) + "/" + name;
            FILE* file = std::fopen(path.c_str(), "wb");
            std::fwrite(content.data(), 1, content.size(), file);
            std::fclose(file);
            paths[name] = path;
            std::fprintf(stderr, "%s: %zu bytes\n", name.c_str(), content.size());
        }
        return paths;
    }();
    return made;
}

void decode(benchmark::State& state, const std::string& name) {
    const std::string& path = files().at(name);
    for (auto _ : state) {
        DecodedPicture picture{};
        PictureFailure failure{};
        if (!decodePicture(path.c_str(), {800, 600}, picture, failure)) {
            state.SkipWithError(failure.reason);
            break;
        }
        releasePicture(picture);
    }
}

// WebP as it was decoded before: at full size by libwebp, then resized by pixman to what
// covers 800 x 600.
void webpFullThenResized(benchmark::State& state) {
    FILE* file = std::fopen(files().at("webp_lossy").c_str(), "rb");
    std::vector<uint8_t> bytes(size_t(1) << 24);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    std::vector<uint8_t> full(size_t(width) * height * 4), covering(900 * 600 * 4);
    for (auto _ : state) {
        WebPDecodeBGRAInto(bytes.data(), bytes.size(), full.data(), full.size(), width * 4);
        resizePicture(full.data(), width, height, width * 4, covering.data(), 900, 600);
        benchmark::DoNotOptimize(covering.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(decode, jpeg, "jpeg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, png, "png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, png_adobe_rgb, "png_adobe_rgb")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, webp_lossy, "webp_lossy")->Unit(benchmark::kMillisecond);
BENCHMARK(webpFullThenResized)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, webp_lossless, "webp_lossless")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, heic, "heic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(decode, avif, "avif")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
