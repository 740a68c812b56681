// What decoding apart from the show costs: each picture file named on the command line decoded
// for an 800 x 600 area, fitted, in this process (decodePicture) and through the decode helper
// (decodePictureApart, the helper already running); and the first decode of a fresh process each
// way, the second of which starts the helper (a copy of this program, which takes its internal
// option first). Run: decode_apart_bench [Google Benchmark flags] FILE...

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "picture/picture.h"
#include "platform/decode_apart.h"
#include "platform/process.h"

extern char** environ;

namespace {

constexpr ShownSize shown{800, 600, PictureFit::Fit, 16384};

bool decodeOnce(const char* file, bool apart) {
    DecodedPicture picture{};
    PictureFailure failure{};
    const bool decoded = apart ? decodePictureApart(file, shown, picture, failure)
                               : decodePicture(file, shown, picture, failure);
    if (!decoded)
        std::fprintf(stderr, "decode_apart_bench: %s: %s\n", file, failure.reason);
    releasePicture(picture);
    return decoded;
}

void decode(benchmark::State& state, const char* file, bool apart) {
    if (apart && !decodeOnce(file, true)) // the helper started before the timing
        state.SkipWithError("no decode");
    for (auto _ : state) {
        if (!decodeOnce(file, apart))
            state.SkipWithError("no decode");
    }
}

// The first decode of a fresh copy of this program ("--first in-process|apart FILE"), timed there
// and written to its stdout in nanoseconds.
int timeFirst(const char* way, const char* file) {
    const auto begun = std::chrono::steady_clock::now();
    if (!decodeOnce(file, std::strcmp(way, "apart") == 0))
        return 1;
    const auto took = std::chrono::steady_clock::now() - begun;
    std::printf("%lld\n", (long long)std::chrono::nanoseconds(took).count());
    return 0;
}

void first(benchmark::State& state, const char* file, const char* way) {
    for (auto _ : state) {
        int output[2];
        if (pipe(output) != 0)
            return state.SkipWithError("no pipe");
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_adddup2(&files, output[1], 1);
        char name[] = "decode_apart_bench";
        char option[] = "--first";
        std::string how = way, path = file;
        char* arguments[] = {name, option, how.data(), path.data(), nullptr};
        pid_t child;
        const int spawned =
            posix_spawn(&child, "/proc/self/exe", &files, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&files);
        close(output[1]);
        char text[32] = {};
        const ssize_t got = spawned == 0 ? read(output[0], text, sizeof text - 1) : -1;
        close(output[0]);
        int status = 1;
        if (spawned == 0)
            waitpid(child, &status, 0);
        if (got <= 0 || status != 0)
            return state.SkipWithError("no first decode");
        state.SetIterationTime(double(std::atoll(text)) / 1e9);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (int status; runInternalProcess(argc, argv, status))
        return status;
    if (argc == 4 && std::strcmp(argv[1], "--first") == 0)
        return timeFirst(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const std::string base = name.substr(name.rfind('/') + 1);
        for (const char* way : {"in-process", "apart"}) {
            benchmark::RegisterBenchmark(("decode/" + std::string(way) + "/" + base).c_str(),
                                         decode, argv[i], std::strcmp(way, "apart") == 0)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("first/" + std::string(way) + "/" + base).c_str(), first,
                                         argv[i], way)
                ->UseManualTime()
                ->Iterations(10)
                ->Unit(benchmark::kMillisecond);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
