#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "library/photo_catalog.h"
#include "picture/picture.h"

// A photo library: the pictures under the working folder, walked and decoded on threads of their
// own, beside the show. The show asks for as many pictures as it has room for and takes each when
// it is ready; nothing here waits on the show or makes a GL call.

// A picture ready for the show, with what a caption may tell of it.
struct ReadyPhoto {
    DecodedPicture picture;
    std::string path; // its file, relative to the library's folder
    // When it was taken: its EXIF date, else when its file was last written, in seconds from
    // 1970 of the clock where that was, read as UTC (as a camera's clock keeps no time zone);
    // 0 where neither is known, or where the library was started without dates.
    int64_t taken;
    // It came into the library since the show began: the show has it next, ahead of the photos
    // it holds already.
    bool fresh;
};

// Starts walking the working folder and decoding its pictures for `shown`, in `order`, round
// after round (photo_walk.h says what the walk takes and leaves). The folders are watched: a
// photo that lands in the library (written, moved in, in a new folder) is shown within about a
// minute, before the rest of the round, and one removed is dropped without a word (inotify where
// the file system tells of changes, a look every 30 s where it does not: on network shares, and
// beyond half of the user's inotify watches). A file that cannot be decoded is passed over with one
// line on stderr (once per file per run, its name's control bytes escaped), and is not tried again
// unless it changes. A round that has nothing to show says so on stderr, once per run, and waits
// for a new photo. Where no thread can be had, one line says so and the library stays empty.
// Each photo is handed with the date it was taken where `withDates` (for a caption that tells it;
// its file read once more for it), else with 0. Called once, before any other call here.
void startPhotoLibrary(PhotoOrder order, ShownSize shown, bool withDates);

// The pictures decoded from now on are made for `shown` (the screen's drawing area has changed
// size); those decoded already keep theirs.
void setPhotoSize(ShownSize shown);

// The show has room for `count` more pictures.
void askForPhotos(int32_t count);

// Asks for the file at `path` (relative to the library's folder, as ReadyPhoto names it) to be
// decoded again, before the round's next picture, for the show to step back to: takePhoto hands
// it before any other picture, and hands none until it is ready. A file that cannot be decoded
// now is handed with an empty picture (no pixels). One at a time: the next ask comes after it
// has been taken.
void askForPhotoAgain(const std::string& path);

// Moves the oldest picture that is ready into `photo` (the caller releases its picture); false,
// and `photo` untouched, when none is. Never waits.
bool takePhoto(ReadyPhoto& photo);

// Becomes true once a first picture is ready, or a whole round has found none: what the first
// frame waits for.
const std::atomic<bool>& photoLibrarySettled();
