/*
 * Drives a photo catalog step by step for tests and prepares the picture files it is to find.
 * `roundPaths`, `handOut` and `catalogPaths` turn the catalog's indices into paths that a test can
 * compare. `handOut` uses up the round, while the other two leave the catalog as it was.
 */
#include "library_fixture.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "library/photo_round.h"
#include "scratch_folder.h"
#include "tools/png_writer/png_writer.h"

Library::Library(PhotoOrder order, uint32_t seed, bool watched) {
    startCatalog(catalog, order, seed);
    walk.random.seed(seed);
    if (watched)
        startWatch(watch);
}

// Without watching, the descriptor stays at -1 and there is nothing to close.
Library::~Library() {
    if (watch.inotify >= 0)
        close(watch.inotify);
}

Paths roundPaths(const PhotoCatalog& catalog) {
    Paths paths;
    for (const uint32_t photo : catalog.round.order)
        paths.push_back(photoPath(catalog, photo));
    return paths;
}

Paths handOut(PhotoCatalog& catalog) {
    Paths paths;
    PhotoEntry entry;
    while (nextPhoto(catalog, entry))
        paths.push_back(entry.path);
    return paths;
}

Paths catalogPaths(const PhotoCatalog& catalog) {
    Paths paths;
    for (uint32_t p = 0; p < catalog.photos.size(); ++p) {
        // A photo without a folder keeps its index but has no path to list.
        if (catalog.photos[p].folder != noFolder)
            paths.push_back(photoPath(catalog, p));
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

void age(const std::string& path) {
    // The access time is left alone, and a symbolic link is aged itself, not its target.
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void writeOld(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeBytes(path, bytes);
    age(path);
}

std::vector<uint8_t> pngOfColour(uint8_t red, uint8_t green) {
    std::vector<uint8_t> pixels(16 * 16 * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = red;
        pixels[i + 1] = green;
        pixels[i + 2] = 0;
        pixels[i + 3] = 255;
    }
    // `mkstemp` fills in the six X's in place, so the name must be a writable array.
    char name[] = "/tmp/ovelin-library-png-XXXXXX";
    const int fd = mkstemp(name);
    close(fd);
    EXPECT_TRUE(writePng(name, pixels.data(), 16, 16, 0));
    std::vector<uint8_t> bytes = readBytes(name);
    unlink(name);
    return bytes;
}

const std::vector<uint8_t>& pngSignature() {
    static const std::vector<uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return signature;
}
