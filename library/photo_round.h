#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <vector>

// One round of a photo library: the files a walk of its folder finds, and which of them the show
// has taken so far. The walk adds to it on its thread while the loader takes from it on another.

// How the show orders a round: shuffled (each file once, a new order each round and each
// process), by path, or by the time each file was taken.
enum class PhotoOrder { shuffled, name, date };

struct PhotoEntry {
    std::string path; // relative to the library's folder
    int64_t time;     // for the date order: when it was taken (EXIF), else its modification
    uint64_t size;    // with modified, tells a changed file from the one seen before
    int64_t modified;
};

struct PhotoRound {
    std::mutex lock;
    std::condition_variable changed; // an entry added, or the walk done
    std::vector<PhotoEntry> found;   // in the order walked: by path
    size_t taken;                    // found[0, taken) have been handed out, in that order
    bool walkDone;
};

// Empties the round for a new walk.
void startRound(PhotoRound& round);

// Adds what a walk found; wakes a waiting nextPhoto.
void addPhoto(PhotoRound& round, PhotoEntry entry);

// Marks the walk over; wakes a waiting nextPhoto.
void endWalk(PhotoRound& round);

// The round's next file in `order`, into `entry`: waits while the walk may still find one; false
// once every file found has been taken. Shuffled, each file is drawn from those found and not yet
// taken, so the first one found can be shown before the walk is over; the date order waits for the
// whole walk.
bool nextPhoto(PhotoRound& round, PhotoOrder order, std::mt19937& random, PhotoEntry& entry);
