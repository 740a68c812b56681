#include "library/photo_library.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/printable_name.h"
#include "library/photo_round.h"
#include "library/photo_walk.h"
#include "picture/decode_aside.h"
#include "picture/exif_date.h"

namespace {

struct PhotoLibrary {
    ShownSize shown;
    bool withDates;     // each photo is handed with the date it was taken
    std::string folder; // for the lines on stderr
    PhotoCatalog catalog;
    PhotoWatch watch;
    PhotoWalk walk{catalog, watch};
    std::mutex lock; // guards shown, wanted, ready and the photo asked for again
    std::condition_variable changed;
    int32_t wanted; // pictures the show has room for and that are not decoded yet
    std::deque<ReadyPhoto> ready;
    std::string askedAgain; // the file to decode before the round's next; empty for none
    bool handingAgain;      // from the ask until that file is ready: nothing else is handed
    std::atomic<bool> settled;
};

// Never destroyed: its threads may still be decoding while the process ends.
PhotoLibrary& library = *new PhotoLibrary{};

// How long a round that had nothing to show waits for a new photo before the next (where a
// failed file changes without a word from the file system, the next round tries it again).
constexpr auto emptyRoundPause = std::chrono::seconds(30);

// How long a look at a changed folder waits for the changes that come with the first; how long
// one waits where a file was still being written; how often the folders that are not watched
// are looked at.
constexpr auto gatherTime = std::chrono::seconds(1);
constexpr auto unsettledTime = std::chrono::seconds(2);
constexpr auto periodicLook = std::chrono::seconds(30);

// Decodes the file for the drawing area as the show has it now.
bool decodeForShow(const std::string& path, DecodedPicture& picture, PictureFailure& failure) {
    ShownSize shown;
    {
        std::lock_guard<std::mutex> hold(library.lock);
        shown = library.shown;
    }
    // Decoded by the one thread that decodes beside the show, this one waiting.
    const auto decode = decodeAside(path.c_str(), shown);
    decode->done.wait(false);
    if (!decode->decoded) {
        failure = decode->failure;
        return false;
    }
    picture = std::exchange(decode->picture, {});
    return true;
}

// Decodes the entry, or passes it over (told on stderr once, where it looks like a picture: its
// content or its name says so); false when passed over. One that failed before is tried again
// only once its file has changed: the walk sees that where the folder is watched, a look at the
// file here where it is not.
bool decodeEntry(PhotoEntry& entry, DecodedPicture& picture) {
    struct stat status;
    if (entry.failed) {
        if (stat(entry.path.c_str(), &status) != 0 || fileStamp(status) == entry.failedAt)
            return false;
    }
    PictureFailure failure{};
    if (decodeForShow(entry.path, picture, failure))
        return true;
    // A photo removed since the walk saw it (or a link's target) is dropped without a word.
    if (stat(entry.path.c_str(), &status) == 0)
        entry.failedAt = fileStamp(status);
    else if (errno == ENOENT || errno == ENOTDIR)
        return false;
    const bool tell = !entry.told && (hasPictureName(entry.path) || !failure.notAPicture);
    if (tell)
        std::fprintf(stderr, "ovelin: %s in %s: %s, passed over\n",
                     printableName(entry.path).c_str(), library.folder.c_str(),
                     printableName(failure.reason).c_str());
    photoFailed(library.catalog, entry, tell);
    return false;
}

// When the photo of the file `path` was taken, as ReadyPhoto keeps it: its EXIF date, else the
// time the file was written, as the local clock read it; 0 where the show does not want it.
int64_t dateOf(const std::string& path) {
    if (!library.withDates)
        return 0;
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int64_t taken = dateTaken(fd);
    struct stat status;
    std::tm local{};
    if (taken == 0 && fstat(fd, &status) == 0 && localtime_r(&status.st_mtime, &local) != nullptr)
        taken = int64_t(timegm(&local));
    close(fd);
    return taken;
}

void handPhoto(const PhotoEntry& entry, DecodedPicture& picture) {
    ReadyPhoto photo{picture, entry.path, dateOf(entry.path), entry.fresh};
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
    DecodedPicture picture{};
    PictureFailure failure{};
    // It was shown before: where it fails now (removed since, say), it is passed over silently.
    const bool decoded = decodeForShow(path, picture, failure);
    ReadyPhoto photo{picture, path, decoded ? dateOf(path) : 0, false};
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

// Walks the library, then keeps its catalog as the folder is: a look at each folder that
// inotify tells has changed, once the changes that come with it are in, and a periodic look at
// those that are not watched.
void keepLibrary() {
    using Clock = std::chrono::steady_clock;
    PhotoWalk& walk = library.walk;
    walkPhotos(walk);
    std::vector<uint32_t> changed;
    Clock::time_point lookBy = Clock::time_point::max();
    Clock::time_point periodicBy = Clock::now() + periodicLook;
    for (;;) {
        if (!walk.unsettled.empty()) {
            changed.insert(changed.end(), walk.unsettled.begin(), walk.unsettled.end());
            walk.unsettled.clear();
            lookBy = std::min(lookBy, Clock::now() + unsettledTime);
        }
        const size_t waiting = changed.size();
        if (waitForChanges(library.watch, std::min(lookBy, periodicBy), changed)) {
            for (uint32_t f = 0; f < library.catalog.folders.size(); ++f) {
                if (library.catalog.folders[f].inUse)
                    changed.push_back(f);
            }
        }
        const Clock::time_point now = Clock::now();
        if (changed.size() > waiting)
            lookBy = std::min(lookBy, now + gatherTime);
        if (now >= periodicBy) {
            unwatchedChanges(walk, changed);
            periodicBy = now + periodicLook;
            if (!changed.empty())
                lookBy = now;
        }
        if (now >= lookBy) {
            lookAgain(walk, std::move(changed));
            changed.clear();
            lookBy = Clock::time_point::max();
        }
    }
}

// Hands the show a picture each time it has room for one, round after round.
void loadPhotos() {
    // Where the library cannot be kept beside the loading, it is walked once, before it.
    try {
        std::thread(keepLibrary).detach();
    } catch (const std::system_error&) {
        walkPhotos(library.walk);
    }
    bool toldEmpty = false;
    for (;;) {
        int handed = 0;
        PhotoEntry entry;
        for (;;) {
            waitForRoom();
            if (!nextPhoto(library.catalog, entry))
                break;
            DecodedPicture picture{};
            if (decodeEntry(entry, picture)) {
                handPhoto(entry, picture);
                ++handed;
            }
        }
        if (handed == 0) {
            if (!toldEmpty)
                std::fprintf(stderr, "ovelin: no picture in %s: nothing to show\n",
                             library.folder.c_str());
            toldEmpty = true;
            library.settled.store(true);
            waitForFresh(library.catalog, emptyRoundPause);
        }
        startRound(library.catalog);
    }
}

} // namespace

void startPhotoLibrary(PhotoOrder order, ShownSize shown, bool withDates) {
    library.shown = shown;
    library.withDates = withDates;
    char folder[PATH_MAX];
    library.folder = printableName(getcwd(folder, sizeof folder) ? folder : "the working folder");
    // Seeded for each process, so that two shows of one folder show different pictures.
    std::random_device seeds;
    startCatalog(library.catalog, order, seeds());
    library.walk.random.seed(seeds());
    startWatch(library.watch);
    try {
        std::thread(loadPhotos).detach();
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
