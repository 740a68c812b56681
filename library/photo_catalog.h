#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// What a photo library holds: its folders, the photos in them and the round the show is in. A
// photo costs about 60 bytes here whatever the library's size, its name and its failures
// included: the names lie in one block of bytes, a photo is a few numbers. The walk
// (photo_walk.h) changes the catalog on its thread, the loader takes from it on another; every
// change, and everything the loader reads, holds `lock`. The walk reads its own changes without.

// How the show orders a round: shuffled (each photo once, a new order each round and each
// process), by path, or by the time each photo was taken.
enum class PhotoOrder { Shuffled, Name, Date };

inline constexpr uint32_t noFolder = UINT32_MAX;

struct LibraryFolder {
    uint32_t parent; // noFolder for the library's own folder
    uint32_t name;   // where its name starts in the catalog's names
    dev_t device;
    ino_t inode;
    bool inUse;
    // The walk's alone: the folder's time of change (ns) when it was last looked at, 0 to look
    // again, and its inotify watch, or -1 where it is looked at periodically.
    int64_t modified;
    int watch;
};

struct LibraryPhoto {
    uint32_t folder; // noFolder for a place not in use
    uint32_t name;   // where its name starts in the catalog's names
    // Its size, time and file as the walk last looked at it (0 for not yet): tells a change. The
    // walk's alone, as the loader has its own of the file it failed to decode.
    uint32_t stamp;
    uint32_t failedAt;
    uint32_t round; // the round that handed it out last; 0 for none
    int64_t time;   // for the date order: when it was taken (EXIF), else its modification
    bool failed;    // its last decode failed
    bool told;      // a failure of it has been told on stderr
};

// The round the show is in: each photo once, in the round's order; photos that came after the
// round began are handed first.
struct PhotoRound {
    std::vector<uint32_t> order; // the photos the round began with, and those the walk found
    size_t taken;                // order[0, taken) have been handed out or passed over
    std::vector<uint32_t> fresh; // new since the round began, oldest first
    uint32_t number;             // counts from 1
    bool sorted;                 // order stands in the round's order (by name or date)
    std::mt19937 random;
};

struct PhotoCatalog {
    std::mutex lock;
    std::condition_variable changed; // a photo added or to be tried again, the walk done
    PhotoOrder order;
    std::vector<LibraryFolder> folders;
    std::vector<LibraryPhoto> photos;
    std::vector<uint32_t> unusedFolders; // places in folders and photos to take again
    std::vector<uint32_t> unusedPhotos;
    std::string names;  // every name, each ending in a 0 byte
    size_t unusedNames; // bytes of names whose folder or photo is gone
    PhotoRound round;
    bool walkDone; // the first walk of the library is over
    // Until then, a shuffled pick waits for the first walk's end: the first photo is drawn from
    // the whole library, unless the walk takes long.
    std::chrono::steady_clock::time_point pickBy;
};

// How long a shuffled pick waits for the first walk to end before it takes from what it found.
inline constexpr auto firstWalkWait = std::chrono::seconds(1);

// Empties the catalog for a library shown in `order`, its shuffles drawn from `seed`, the first
// round begun.
void startCatalog(PhotoCatalog& catalog, PhotoOrder order, uint32_t seed);

// A folder in `parent` (noFolder: the library's own folder); its place.
uint32_t addFolder(PhotoCatalog& catalog, uint32_t parent, std::string_view name, dev_t device,
                   ino_t inode);

// Takes out the folder, every folder in it and their photos; each folder taken out is added to
// `removed` (its record stays as it was until the place is taken again).
void removeFolder(PhotoCatalog& catalog, uint32_t folder, std::vector<uint32_t>& removed);

// A photo in `folder`; its place. During the first walk it joins the round; after it, it is
// fresh: handed before the rest of the round.
uint32_t addPhoto(PhotoCatalog& catalog, uint32_t folder, std::string_view name, uint32_t stamp,
                  int64_t time);

// The photo's file has changed: its new stamp and time. A photo that failed is tried again,
// before the rest of the round.
void changePhoto(PhotoCatalog& catalog, uint32_t photo, uint32_t stamp, int64_t time);

// The photo's file is gone from the library.
void removePhoto(PhotoCatalog& catalog, uint32_t photo);

// The first walk of the library is over.
void endWalk(PhotoCatalog& catalog);

// A name of the catalog's, from where it starts.
std::string_view nameAt(const PhotoCatalog& catalog, uint32_t name);

// The path of a folder, relative to the library's, with a '/' after it; empty for the library's.
std::string folderPath(const PhotoCatalog& catalog, uint32_t folder);

// The path of a photo, relative to the library's folder.
std::string photoPath(const PhotoCatalog& catalog, uint32_t photo);
