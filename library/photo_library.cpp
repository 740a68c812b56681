#include "library/photo_library.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/printable_name.h"
#include "library/photo_walk.h"
#include "picture/exif_date.h"

namespace {

struct PhotoLibrary {
    PhotoOrder order;
    ShownSize shown;
    std::string folder; // for the lines on stderr
    PhotoRound round;
    std::mutex lock; // guards shown, wanted, ready and the photo asked for again
    std::condition_variable changed;
    int32_t wanted; // pictures the show has room for and that are not decoded yet
    std::deque<ReadyPhoto> ready;
    std::string askedAgain; // the file to decode before the round's next; empty for none
    bool handingAgain;      // from the ask until that file is ready: nothing else is handed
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
    PictureFailure failure{};
    ShownSize shown;
    {
        std::lock_guard<std::mutex> hold(library.lock);
        shown = library.shown;
    }
    if (decodePicture(entry.path.c_str(), shown, picture, failure))
        return true;
    const bool told = seen != library.passedOver.end();
    library.passedOver[entry.path] = {entry.size, entry.modified};
    if (!told && (hasPictureName(entry.path) || (!failure.notAPicture && entry.size > 0)))
        std::fprintf(stderr, "ovelin: %s in %s: %s, passed over\n",
                     printableName(entry.path).c_str(), library.folder.c_str(),
                     printableName(failure.reason).c_str());
    return false;
}

// When the entry's photo was taken, as ReadyPhoto keeps it.
int64_t dateOf(const PhotoEntry& entry) {
    int64_t taken = 0;
    const int fd = open(entry.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        taken = dateTaken(fd);
        close(fd);
    }
    const time_t written = time_t(entry.modified / 1000000000);
    std::tm local{};
    if (taken == 0 && localtime_r(&written, &local) != nullptr)
        taken = int64_t(timegm(&local));
    return taken;
}

void hand(const PhotoEntry& entry, DecodedPicture& picture) {
    ReadyPhoto photo{picture, entry.path, dateOf(entry)};
    {
        std::lock_guard<std::mutex> hold(library.lock);
        library.ready.push_back(std::move(photo));
        --library.wanted;
    }
    library.settled.store(true);
}

// The file asked for again, decoded and handed ahead of every picture that is ready: the show
// has no room of its own for it, it takes the place of one it holds.
void handAgain(const std::string& path) {
    PhotoEntry entry{path, 0, 0, 0};
    DecodedPicture picture{};
    if (struct stat status; stat(path.c_str(), &status) == 0) {
        entry.size = uint64_t(status.st_size);
        entry.modified = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        decodeEntry(entry, picture);
    }
    ReadyPhoto photo{picture, path, picture.pixels != nullptr ? dateOf(entry) : 0};
    std::lock_guard<std::mutex> hold(library.lock);
    library.ready.push_front(std::move(photo));
    library.handingAgain = false;
}

// Waits until the show has room for a picture, decoding meanwhile whatever it asks for again.
void waitForRoom() {
    std::unique_lock<std::mutex> hold(library.lock);
    for (;;) {
        library.changed.wait(hold,
                             [] { return library.wanted > 0 || !library.askedAgain.empty(); });
        if (library.askedAgain.empty())
            return;
        const std::string path = std::exchange(library.askedAgain, {});
        hold.unlock();
        handAgain(path);
        hold.lock();
    }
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
                hand(entry, picture);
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

void askForPhotoAgain(const std::string& path) {
    {
        std::lock_guard<std::mutex> hold(library.lock);
        library.askedAgain = path;
        library.handingAgain = true;
    }
    library.changed.notify_all();
}

bool takePhoto(ReadyPhoto& photo) {
    std::lock_guard<std::mutex> hold(library.lock);
    if (library.handingAgain || library.ready.empty())
        return false;
    photo = std::move(library.ready.front());
    library.ready.pop_front();
    return true;
}

const std::atomic<bool>& photoLibrarySettled() {
    return library.settled;
}
