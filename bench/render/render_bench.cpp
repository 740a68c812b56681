// One frame at 800 x 600 for three states of the rolls, and the load step for five pictures of
// two sizes. Run: render_bench (Google Benchmark flags apply).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <GL/osmesa.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <turbojpeg.h>

#include "core/display_config.h"
#include "core/scene.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "render/textures.h"
#include "tools/jpeg_writer/jpeg_writer.h"

namespace {

std::vector<unsigned char> frameBuffer;

// One context for the whole run, current on the main thread.
void makeContext() {
    static OSMesaContext context = nullptr;
    if (context) {
        return;
    }
    frameBuffer.resize(size_t(displayConfig.width) * displayConfig.height * 4);
    context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
    if (!context || !OSMesaMakeCurrent(context, frameBuffer.data(), GL_UNSIGNED_BYTE,
                                       displayConfig.width, displayConfig.height)) {
        std::fprintf(stderr, "render_bench: no OSMesa context\n");
        std::exit(1);
    }
}

// A picture with detail everywhere, so the decoder has real work to do.
void writePicture(const std::string& fileName, int width, int height) {
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        rgb[i] = (unsigned char)((i * 7) ^ (i / 3000) ^ (i >> 11));
    }
    writeFile(fileName, encodeJpeg(rgb.data(), width, height, TJPF_RGB, TJSAMP_420, 90));
}

// A scratch working directory holding Image1.jpg to Image5.jpg of the given size.
std::filesystem::path pictureFolder(int width, int height) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("render-bench-" + std::to_string(width) + "x" + std::to_string(height));
    std::filesystem::create_directories(folder);
    for (int i = 1; i <= pictureCount; ++i) {
        auto file = folder / ("Image" + std::to_string(i) + ".jpg");
        if (!std::filesystem::exists(file)) {
            writePicture(file.string(), width, height);
        }
    }
    return folder;
}

long peakKibibytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void deleteTextures() {
    glDeleteTextures(pictureCount, textureTable.names);
    textureTable = {};
}

void loadStep(benchmark::State& state) {
    makeContext();
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(pictureFolder(int(state.range(0)), int(state.range(1))));
    long before = peakKibibytes();
    for (auto _ : state) {
        loadPictures(nullptr);
        glFinish();
        state.PauseTiming();
        if (textureTable.names[pictureCount - 1] == 0) {
            state.SkipWithError("a picture did not load");
        }
        deleteTextures();
        state.ResumeTiming();
    }
    // The process's peak grows only past its earlier peaks: run the smaller pictures first.
    state.counters["peak_growth_MiB"] = double(peakKibibytes() - before) / 1024;
    std::filesystem::current_path(old);
}

void frame(benchmark::State& state) {
    makeContext();
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(pictureFolder(800, 600));
    glInit(nullptr);
    std::filesystem::current_path(old);
    float length = float(state.range(0));
    for (Roll& roll : rollField.rolls) {
        roll.length = length;
        roll.y = 49 - (720 - length) / 10;
    }
    for (auto _ : state) {
        drawScene();
        glFinish();
    }
    deleteTextures();
}

} // namespace

BENCHMARK(loadStep)->Args({800, 600})->Args({4000, 3000})->Unit(benchmark::kMillisecond);
// Fresh rolls (720), half unrolled (360), all at rest (-1).
BENCHMARK(frame)->Arg(720)->Arg(360)->Arg(-1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
