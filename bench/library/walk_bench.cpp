// A photo library's walk and its periodic look, on folders made once under $TMPDIR (kept for the
// next run): the walk of 100,000 and 1,000,000 photos in folders of 1,000, with what the catalog
// holds for each photo; the periodic look at 100,000 photos that are not watched, when nothing
// has changed and when a photo has landed in one folder; and the first photo of a shuffled show
// of 3 photos among 1,000,000 other files, with the walk's whole time. Run: walk_bench (Google
// Benchmark flags apply; --benchmark_filter=100000 leaves the large folders out).

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "library/photo_catalog.h"
#include "library/photo_round.h"
#include "library/photo_walk.h"
#include "library/photo_watch.h"

namespace {

struct Library {
    PhotoCatalog catalog;
    PhotoWatch watch{-1, {}, 0};
    PhotoWalk walk{catalog, watch};
};

void makeFile(const std::string& path, const char* bytes) {
    const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || write(fd, bytes, std::strlen(bytes)) < 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
    close(fd);
}

// A folder under $TMPDIR, made once: `photos` JPEG-named files in folders of 1,000, or, with
// `others`, 3 photos among that many text files in one folder.
std::string folderOf(int photos, int others) {
    const std::string folder =
        std::filesystem::temp_directory_path() /
        ("ovelin-walk-bench-" + std::to_string(photos) + "-" + std::to_string(others));
    if (std::filesystem::exists(folder + "/done"))
        return folder;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The first bytes of a JPEG file: all the walk reads.
    const char* jpeg = "\xFF\xD8\xFF\xE0";
    for (int i = 0; i < others; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/file%07d.txt", i);
        makeFile(folder + name, "notes\n");
    }
    for (int i = 0; i < photos; ++i) {
        const std::string sub = folder + "/" + std::to_string(i / 1000);
        if (i % 1000 == 0 && others == 0)
            std::filesystem::create_directory(sub);
        makeFile((others == 0 ? sub : folder) + "/IMG_" + std::to_string(i) + ".JPG", jpeg);
    }
    makeFile(folder + "/done", "");
    return folder;
}

// The bytes the catalog holds for its photos and folders, and for the round.
size_t catalogBytes(const PhotoCatalog& catalog) {
    return catalog.photos.capacity() * sizeof(LibraryPhoto) + catalog.names.capacity() +
           catalog.round.order.capacity() * sizeof(uint32_t) +
           catalog.folders.capacity() * sizeof(LibraryFolder);
}

void walk(benchmark::State& state) {
    const std::string folder = folderOf(int(state.range(0)), 0);
    if (chdir(folder.c_str()) != 0)
        state.SkipWithError("no folder");
    double bytes = 0, photos = 0;
    for (auto _ : state) {
        Library library;
        startCatalog(library.catalog, PhotoOrder::Shuffled, 1);
        walkPhotos(library.walk);
        photos = double(library.catalog.round.order.size());
        bytes = double(catalogBytes(library.catalog));
    }
    state.counters["photos"] = photos;
    state.counters["bytes a photo"] = bytes / photos;
}
BENCHMARK(walk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The look every 30 s at folders that are not watched: each folder's status, and a look at
// those whose time has moved (with `landing`, one photo a time).
void periodicLook(benchmark::State& state, bool landing) {
    const std::string folder = folderOf(int(state.range(0)), 0);
    if (chdir(folder.c_str()) != 0)
        state.SkipWithError("no folder");
    Library library;
    startCatalog(library.catalog, PhotoOrder::Shuffled, 1);
    walkPhotos(library.walk);
    int landed = 0;
    for (auto _ : state) {
        if (landing) {
            state.PauseTiming();
            // Written an hour ago, as a photo moved in keeps its time.
            const std::string path = "7/landed-" + std::to_string(landed++) + ".jpg";
            makeFile(path, "\xFF\xD8\xFF\xE0");
            const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
            utimensat(AT_FDCWD, path.c_str(), times, 0);
            state.ResumeTiming();
        }
        std::vector<uint32_t> changed;
        unwatchedChanges(library.walk, changed);
        lookAgain(library.walk, changed);
    }
    for (int i = 0; i < landed; ++i)
        unlink(("7/landed-" + std::to_string(i) + ".jpg").c_str());
    state.counters["photos"] = double(library.catalog.round.order.size());
}
BENCHMARK_CAPTURE(periodicLook, unchanged, false)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(periodicLook, a_photo_landed, true)->Arg(100000)->Unit(benchmark::kMillisecond);

// A shuffled show's first photo, the walk beside it as the library runs it.
void firstPhotoAmongOthers(benchmark::State& state) {
    const std::string folder = folderOf(3, int(state.range(0)));
    if (chdir(folder.c_str()) != 0)
        state.SkipWithError("no folder");
    double walked = 0;
    for (auto _ : state) {
        Library library;
        startCatalog(library.catalog, PhotoOrder::Shuffled, 1);
        const auto begun = std::chrono::steady_clock::now();
        std::thread walker([&] {
            walkPhotos(library.walk);
            walked =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        });
        PhotoEntry entry;
        nextPhoto(library.catalog, entry);
        state.PauseTiming();
        walker.join();
        state.ResumeTiming();
    }
    state.counters["whole walk (s)"] = walked;
}
BENCHMARK(firstPhotoAmongOthers)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
