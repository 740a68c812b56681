#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "library/photo_catalog.h"

// The rounds of a photo library: which photo the show gets next. Each round hands every photo of
// the catalog once: shuffled (each pick drawn evenly from what the round has not handed yet), or
// by path or by date; photos that came after the round began are handed before the rest of it.

// A photo as the loader is handed it.
struct PhotoEntry {
    std::string path;  // relative to the library's folder
    uint32_t photo;    // its place in the catalog
    bool failed;       // its last decode failed, and the walk has not seen it change since
    uint32_t failedAt; // the stamp of the file that failed
    bool told;         // a failure of it has been told
    bool fresh;        // it came into the library since the show began
};

// The round's next photo, into `entry`; false once the round has handed every photo it holds.
// Waits while the first walk may still find one; shuffled, while that walk may still end before
// the catalog's pickBy, so that the first photo is drawn from the whole library; by date, until
// that walk is over. A photo that is gone, or that the round handed already, is passed over.
bool nextPhoto(PhotoCatalog& catalog, PhotoEntry& entry);

// Begins the next round: every photo the catalog holds, once, shuffled in a new order (the
// generator goes on from the round before), by path, or by date.
void startRound(PhotoCatalog& catalog);

// The entry's decode failed, the file as `entry.failedAt` says; `told` when that has been told.
// Nothing when its place holds another photo by now.
void photoFailed(PhotoCatalog& catalog, const PhotoEntry& entry, bool told);

// Waits until a photo is fresh in the catalog, or `timeout` has passed.
void waitForFresh(PhotoCatalog& catalog, std::chrono::milliseconds timeout);
