// One frame at 800 x 600 for three states of the rolls, and at moments of the show's cycle drawn
// three ways (the show's, whole, a bare driver's); the load step for five pictures of two
// sizes; the load of one picture of four sizes, sequential and progressive, and of the
// decoder's refused regression files (a decompression bomb and the costly files), each with the
// growth of the process's peak memory. Run: render_bench (Google Benchmark flags apply).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <GL/osmesa.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "core/display_config.h"
#include "core/random.h"
#include "core/scene.h"
#include "render/draw_scene.h"
#include "render/frame_damage.h"
#include "render/render_state.h"
#include "render/still_layer.h"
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

// Three kinds of picture: detail everywhere, the decoder's worst case (6.6 bits a pixel at
// quality 90), a photo-like one, smooth shading under a fine grain (about 2 bits a pixel), and the
// same progressive.
enum Content { detailed = 0, photoLike = 1, progressivePhotoLike = 2 };

void writePicture(const std::string& fileName, int width, int height, Content content) {
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        if (content == detailed) {
            rgb[i] = (unsigned char)((i * 7) ^ (i / 3000) ^ (i >> 11));
        } else {
            size_t pixel = i / 3, x = pixel % size_t(width), y = pixel / size_t(width);
            unsigned grain = unsigned(pixel * 2654435761u) >> 28;
            rgb[i] = (unsigned char)((i % 3 == 0   ? x * 200 / size_t(width)
                                      : i % 3 == 1 ? y * 180 / size_t(height)
                                                   : (x + y) * 90 / size_t(width + height)) +
                                     grain);
        }
    }
    writeFile(fileName, encodeJpeg(rgb.data(), width, height, TJPF_RGB, TJSAMP_420, 90,
                                   content == progressivePhotoLike ? TJFLAG_PROGRESSIVE : 0));
}

// A scratch working directory holding Image1.jpg to Image<count>.jpg of the given size.
std::filesystem::path pictureFolder(int width, int height, Content content = detailed,
                                    int count = pictureCount) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("render-bench-" + std::to_string(width) + "x" + std::to_string(height) +
                   (content == detailed    ? ""
                    : content == photoLike ? "-photo"
                                           : "-progressive"));
    std::filesystem::create_directories(folder);
    for (int i = 1; i <= count; ++i) {
        auto file = folder / ("Image" + std::to_string(i) + ".jpg");
        if (!std::filesystem::exists(file)) {
            writePicture(file.string(), width, height, content);
        }
    }
    return folder;
}

// A field of /proc/self/status, in KiB.
long statusKibibytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    long value = 0;
    while (status >> name) {
        if (name == field + ":") {
            status >> value;
            return value;
        }
        status.ignore(1 << 20, '\n');
    }
    return 0;
}

// The process's peak memory from here on: Linux resets the peak to the present size on request,
// so each run of a case measures its own peak, however often Google Benchmark runs it.
long startPeak() {
    // Memory that earlier cases freed goes back first, so that it does not hide this one's.
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKibibytes("VmRSS");
}

double peakGrowthMiB(long start) {
    return double(statusKibibytes("VmHWM") - start) / 1024;
}

void deleteTextures() {
    glDeleteTextures(pictureCount, textureTable.names);
    textureTable = {};
}

void loadStep(benchmark::State& state) {
    makeContext();
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(pictureFolder(int(state.range(0)), int(state.range(1))));
    long start = startPeak();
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
    state.counters["peak_growth_MiB"] = peakGrowthMiB(start);
    std::filesystem::current_path(old);
}

// Loads `fileName` of the working directory into slot 0; `loads` says whether it should.
void loadOnePicture(benchmark::State& state, const char* fileName, bool loads) {
    long start = startPeak();
    for (auto _ : state) {
        bool loaded = loadTexture(nullptr, fileName, 0) == 1;
        glFinish();
        state.PauseTiming();
        if (loaded != loads) {
            state.SkipWithError(loads ? "the picture did not load" : "the file loaded");
        }
        deleteTextures();
        state.ResumeTiming();
    }
    state.counters["peak_growth_MiB"] = peakGrowthMiB(start);
}

void loadOne(benchmark::State& state) {
    makeContext();
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(
        pictureFolder(int(state.range(0)), int(state.range(1)), Content(state.range(2)), 1));
    loadOnePicture(state, "Image1.jpg", true);
    std::filesystem::current_path(old);
}

// A file of the regressions, refused, with its line on stderr, which is kept out of the
// benchmark's output.
void loadRefused(benchmark::State& state, const char* fileName) {
    makeContext();
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(REGRESSIONS_FOLDER);
    int savedStderr = dup(2);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    loadOnePicture(state, fileName, false);
    dup2(savedStderr, 2);
    close(null);
    close(savedStderr);
    std::filesystem::current_path(old);
}

// The render state and five 800 x 600 pictures, as glInit leaves them before the first frame.
void initFrames() {
    makeContext();
    auto old = std::filesystem::current_path();
    std::filesystem::current_path(pictureFolder(800, 600));
    glInit(nullptr);
    std::filesystem::current_path(old);
}

void frame(benchmark::State& state) {
    initFrames();
    float length = float(state.range(0));
    for (Roll& roll : rollField.rolls) {
        roll.length = length;
        roll.y = rollHeightAt(length);
    }
    for (auto _ : state) {
        drawScene();
        glFinish();
    }
    deleteTextures();
}

// How a frame is drawn: as the show draws it, over the layer of what stays still; whole, every
// frame from the clear, as the show drew before it had the layer; by a bare driver, the whole
// frame's GL calls replayed from a display list, which is what the renderer alone needs for the
// same pixels, with none of the program's work.
enum FrameWay { overLayer = 0, whole = 1, bare = 2 };

// The frame at a moment of the cycle, milliseconds after the rolls were placed (seed 1, 60
// updates a second): rolls fresh (300), unrolling (2500), some at rest (4500), most at rest
// (6000), all at rest under the fade (7500). The layer is made before the timing, as the show
// makes it once per change.
void phase(benchmark::State& state) {
    initFrames();
    showState = {};
    seedRandom(1);
    resetRolls();
    for (int64_t update = 0; update < state.range(0) * 60 / 1000; ++update)
        updateScene(1.0f / 60);
    const auto way = FrameWay(state.range(1));
    stillLayer = {};
    stillLayer.usable = way == overLayer ? 0 : -1;
    GLuint list = 0;
    if (way == bare) {
        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        drawScene();
        glEndList();
    }
    drawScene();
    for (auto _ : state) {
        if (way == bare)
            glCallList(list);
        else
            drawScene();
        glFinish();
    }
    int atRest = 0;
    for (const Roll& roll : rollField.rolls)
        atRest += rollAtRest(roll);
    state.counters["atRest"] = atRest;
    state.counters["fade"] = showState.fadeLevel;
    if (list != 0)
        glDeleteLists(list, 1);
    deleteTextures();
}

// One whole cycle of the show, from fresh rolls to the next picture's rolls falling into view, at
// 30 updates a second (a screensaver's pace) in a window of WIDTH x HEIGHT, each frame drawn over
// the layer into a back buffer that holds the frame before (WAY 0, as under a present of only what
// changed), over one whose content is not known (1: the layer copied whole), or whole (2). The
// time is a cycle's; the counters give the mean milliseconds of a frame, of those that change the
// layer and of the others, how many frames change it, and how many change nothing (and present
// nothing where a part can be presented).
enum CycleWay { frameBefore = 0, notKnown = 1, drawnWhole = 2 };

void cycle(benchmark::State& state) {
    initFrames();
    // The pictures are made again for a larger drawing area, from their files.
    const auto old = std::filesystem::current_path();
    std::filesystem::current_path(pictureFolder(800, 600));
    const int width = int(state.range(0)), height = int(state.range(1));
    std::vector<unsigned char> surface(size_t(width) * height * 4);
    OSMesaMakeCurrent(OSMesaGetCurrentContext(), surface.data(), GL_UNSIGNED_BYTE, width, height);
    displayWindowSize = {width, height};
    displayWindowShown = {0, 0, width, height};
    const auto way = CycleWay(state.range(2));
    double remadeSeconds = 0, overSeconds = 0;
    long long frames = 0, remade = 0, unchanged = 0;
    for (auto _ : state) {
        showState = {};
        seedRandom(1);
        resetRolls();
        stillLayer = {};
        stillLayer.usable = way == drawnWhole ? -1 : 0;
        frameDamage = {};
        bool faded = false;
        while (!(faded && showState.transitionActive == 0)) {
            updateScene(1.0f / 30);
            faded = faded || showState.transitionActive == 1;
            const bool remakes = stillLayer.usable != -1 && !stillLayerHoldsScene();
            const auto start = std::chrono::steady_clock::now();
            const WindowRegion& changed = drawScene(way == frameBefore ? 1 : 0);
            glFinish();
            unchanged += !changed.whole && changed.count == 0;
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            (remakes ? remadeSeconds : overSeconds) += seconds;
            remade += remakes;
            ++frames;
        }
    }
    state.counters["msPerFrame"] = 1000 * (remadeSeconds + overSeconds) / double(frames);
    state.counters["msRemade"] = remade > 0 ? 1000 * remadeSeconds / double(remade) : 0;
    state.counters["msOver"] = frames > remade ? 1000 * overSeconds / double(frames - remade) : 0;
    state.counters["remadePerCycle"] = double(remade) / double(state.iterations());
    state.counters["framesPerCycle"] = double(frames) / double(state.iterations());
    state.counters["unchangedPerCycle"] = double(unchanged) / double(state.iterations());
    displayWindowSize = {displayConfig.width, displayConfig.height};
    displayWindowShown = {0, 0, displayConfig.width, displayConfig.height};
    OSMesaMakeCurrent(OSMesaGetCurrentContext(), frameBuffer.data(), GL_UNSIGNED_BYTE,
                      displayConfig.width, displayConfig.height);
    std::filesystem::current_path(old);
    deleteTextures();
}

} // namespace

BENCHMARK(loadStep)->Args({800, 600})->Args({4000, 3000})->Unit(benchmark::kMillisecond);
// Width, height, content.
BENCHMARK(loadOne)
    ->ArgsProduct({{800}, {600}, {detailed, photoLike}})
    ->ArgsProduct({{6000}, {4000}, {detailed, photoLike, progressivePhotoLike}})
    ->Args({12288, 8192, progressivePhotoLike})
    ->ArgsProduct({{16384}, {16384}, {detailed, photoLike, progressivePhotoLike}})
    ->Unit(benchmark::kMillisecond);
// 213 bytes, arithmetic-coded, declaring 16384 x 16384.
BENCHMARK_CAPTURE(loadRefused, bomb, "arithmetic-16384x16384.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadRefused, costly_100_scans, "costly-100-scans-8192x8192.jpg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadRefused, costly_100_scans_padded, "costly-100-scans-9728x9728-padded.jpg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(loadRefused, costly_64784x240, "costly-64784x240.jpg")
    ->Unit(benchmark::kMillisecond);
// Fresh rolls (720), half unrolled (360), all at rest (-1).
BENCHMARK(frame)->Arg(720)->Arg(360)->Arg(-1)->Unit(benchmark::kMillisecond);
// Milliseconds into the cycle, the way it is drawn.
BENCHMARK(phase)
    ->ArgsProduct({{300, 2500, 4500, 6000, 7500}, {overLayer, whole, bare}})
    ->Unit(benchmark::kMillisecond);
// Width, height, the way it is drawn.
BENCHMARK(cycle)
    ->ArgsProduct({{800}, {600}, {frameBefore, notKnown, drawnWhole}})
    ->ArgsProduct({{1920}, {1080}, {frameBefore, notKnown, drawnWhole}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_MAIN();
