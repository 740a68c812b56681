#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/photo_catalog.h"
#include "library/photo_walk.h"
#include "library/photo_watch.h"

// A photo library's catalog and its walk over the working folder, as the library's own thread
// keeps them, called here step by step: watched through inotify where asked, else looked at
// periodically.
struct Library {
    PhotoCatalog catalog;
    PhotoWatch watch{-1, {}, 0};
    PhotoWalk walk{catalog, watch};
    Library(PhotoOrder order, uint32_t seed, bool watched = false);
    ~Library();
};

using Paths = std::vector<std::string>;

// The paths of the photos the round holds, in its order: as walked, in the first round.
Paths roundPaths(const PhotoCatalog& catalog);

// Every photo the round hands out from now on, in order.
Paths handOut(PhotoCatalog& catalog);

// The paths of every photo in the catalog, in byte order.
Paths catalogPaths(const PhotoCatalog& catalog);

// Writes `bytes` to `path`, making the folders on its way, its time of modification an hour ago
// (`age` alone does that to a file written already): a file that is whole, not one still being
// written.
void writeOld(const std::string& path, const std::vector<uint8_t>& bytes);
void age(const std::string& path);

// A 16 x 16 PNG of one colour, red and green as given, blue 0.
std::vector<uint8_t> pngOfColour(uint8_t red, uint8_t green = 0);

// The first bytes of a PNG file: a picture to the walk, which reads no further.
const std::vector<uint8_t>& pngSignature();
