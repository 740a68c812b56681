#include "library/photo_library.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <unistd.h>

#include "core/printable_name.h"
#include "library/photo_walk.h"
#include "picture/decode_aside.h"

namespace {

struct PhotoLibrary {
    PhotoOrder order;
    ShownSize shown;
    std::string folder; // for the lines on stderr
    PhotoRound round;
    std::mutex lock; // guards shown, wanted and ready
    std::condition_variable changed;
    int32_t wanted; // pictures the show has room for and that are not decoded yet
    std::deque<DecodedPicture> ready;
    std::atomic<bool> settled;
    // Files passed over, with the size and time they had then (the loader's thread only).
    std::map<std::string, std::pair<uint64_t, int64_t>> passedOver;
};

// Never destroyed: its threads may still be decoding while the process ends.
PhotoLibrary& library = *new PhotoLibrary{};

// How long a round that found no picture waits before the next walk.
constexpr auto emptyRoundPause = std::chrono::seconds(2);

bool hasPictureName(const std::string& path) {
    static const char* const endings[] = {".jpg",  ".jpeg", ".jpe", ".png", ".webp", ".heic",
                                          ".heif", ".avif", ".gif", ".tif", ".tiff"};
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return false;
    std::string ending = path.substr(dot);
    for (char& c : ending)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* known : endings) {
        if (ending == known)
            return true;
    }
    return false;
}

// Decodes the entry, or passes it over (told on stderr where it looks like a picture: its
// content or its name says so); false when passed over.
bool decodeEntry(const PhotoEntry& entry, DecodedPicture& picture) {
    const auto seen = library.passedOver.find(entry.path);
    if (seen != library.passedOver.end() &&
        seen->second == std::make_pair(entry.size, entry.modified))
        return false;
    ShownSize shown;
    {
        std::lock_guard<std::mutex> hold(library.lock);
        shown = library.shown;
    }
    // Decoded by the one thread that decodes beside the show, this one waiting.
    const auto decode = decodeAside(entry.path.c_str(), shown);
    decode->done.wait(false);
    if (decode->decoded) {
        picture = decode->picture;
        decode->picture = {};
        return true;
    }
    const PictureFailure& failure = decode->failure;
    const bool told = seen != library.passedOver.end();
    library.passedOver[entry.path] = {entry.size, entry.modified};
    if (!told && (hasPictureName(entry.path) || (!failure.notAPicture && entry.size > 0)))
        std::fprintf(stderr, "ovelin: %s in %s: %s, passed over\n",
                     printableName(entry.path).c_str(), library.folder.c_str(),
                     printableName(failure.reason).c_str());
    return false;
}

// The picture is ready for the show to take; the show has room for one fewer.
void queueForShow(DecodedPicture& picture) {
    {
        std::lock_guard<std::mutex> hold(library.lock);
        library.ready.push_back(picture);
        --library.wanted;
    }
    library.settled.store(true);
}

void waitForRoom() {
    std::unique_lock<std::mutex> hold(library.lock);
    library.changed.wait(hold, [] { return library.wanted > 0; });
}

void loadRounds() {
    // Seeded for each process, so that two shows of one folder show different pictures.
    std::mt19937 random(std::random_device{}());
    bool toldEmpty = false;
    for (;;) {
        startRound(library.round);
        // Beside the decoding, or before it where no thread can be had.
        std::thread walker;
        try {
            walker =
                std::thread(walkPhotos, std::ref(library.round), library.order == PhotoOrder::date);
        } catch (const std::system_error&) {
            walkPhotos(library.round, library.order == PhotoOrder::date);
        }
        int decoded = 0;
        PhotoEntry entry;
        while (nextPhoto(library.round, library.order, random, entry)) {
            waitForRoom();
            DecodedPicture picture{};
            if (decodeEntry(entry, picture)) {
                queueForShow(picture);
                ++decoded;
            }
        }
        if (walker.joinable())
            walker.join();
        if (decoded == 0) {
            if (!toldEmpty)
                std::fprintf(stderr, "ovelin: no picture in %s: nothing to show\n",
                             library.folder.c_str());
            toldEmpty = true;
            library.settled.store(true);
            std::this_thread::sleep_for(emptyRoundPause);
        }
    }
}

} // namespace

void startPhotoLibrary(PhotoOrder order, ShownSize shown) {
    library.order = order;
    library.shown = shown;
    char folder[PATH_MAX];
    library.folder = printableName(getcwd(folder, sizeof folder) ? folder : "the working folder");
    try {
        std::thread(loadRounds).detach();
    } catch (const std::system_error& error) {
        std::fprintf(stderr, "ovelin: the photo library cannot be loaded: %s\n", error.what());
        library.settled.store(true);
    }
}

void setPhotoSize(ShownSize shown) {
    std::lock_guard<std::mutex> hold(library.lock);
    library.shown = shown;
}

void askForPhotos(int32_t count) {
    {
        std::lock_guard<std::mutex> hold(library.lock);
        library.wanted += count;
    }
    library.changed.notify_all();
}

bool takePhoto(DecodedPicture& picture) {
    std::lock_guard<std::mutex> hold(library.lock);
    if (library.ready.empty())
        return false;
    picture = library.ready.front();
    library.ready.pop_front();
    return true;
}

const std::atomic<bool>& photoLibrarySettled() {
    return library.settled;
}
