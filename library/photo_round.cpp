#include "library/photo_round.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// A photo's path in two parts: its folder's path and its name.
struct SplitPath {
    std::string_view folder;
    std::string_view name;
    size_t size() const {
        return folder.size() + name.size();
    }
    // Byte i, with '/' below every other byte: paths then sort in the order that a walk meets
    // them which takes each folder's names in byte order ("a/b" before "a-c").
    int at(size_t i) const {
        const unsigned char c = i < folder.size() ? folder[i] : name[i - folder.size()];
        return c == '/' ? 0 : c + 1;
    }
};

bool walkedBefore(const SplitPath& a, const SplitPath& b) {
    if (a.folder.data() == b.folder.data())
        return a.name < b.name;
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a.at(i) != b.at(i))
            return a.at(i) < b.at(i);
    }
    return a.size() < b.size();
}

// Puts what the round has not handed yet in its order: by path, or by date and then path.
void sortRound(PhotoCatalog& catalog) {
    std::vector<std::string> folders(catalog.folders.size());
    for (uint32_t f = 0; f < folders.size(); ++f) {
        if (catalog.folders[f].inUse)
            folders[f] = folderPath(catalog, f);
    }
    auto path = [&](uint32_t photo) {
        const LibraryPhoto& p = catalog.photos[photo];
        return SplitPath{folders[p.folder], nameAt(catalog, p.name)};
    };
    PhotoRound& round = catalog.round;
    // A photo that is gone since the walk is passed over when its turn comes: it goes last.
    const auto inUse =
        std::partition(round.order.begin() + ptrdiff_t(round.taken), round.order.end(),
                       [&](uint32_t photo) { return catalog.photos[photo].folder != noFolder; });
    const bool byDate = catalog.order == PhotoOrder::Date;
    std::sort(round.order.begin() + ptrdiff_t(round.taken), inUse, [&](uint32_t a, uint32_t b) {
        if (byDate && catalog.photos[a].time != catalog.photos[b].time)
            return catalog.photos[a].time < catalog.photos[b].time;
        return walkedBefore(path(a), path(b));
    });
    round.sorted = true;
}

// The fresh photo to hand next: evenly drawn, shuffled; else the oldest.
uint32_t takeFresh(PhotoCatalog& catalog) {
    std::vector<uint32_t>& fresh = catalog.round.fresh;
    if (catalog.order != PhotoOrder::Shuffled) {
        const uint32_t photo = fresh.front();
        fresh.erase(fresh.begin());
        return photo;
    }
    std::uniform_int_distribution<size_t> pick(0, fresh.size() - 1);
    std::swap(fresh[pick(catalog.round.random)], fresh.back());
    const uint32_t photo = fresh.back();
    fresh.pop_back();
    return photo;
}

// One step of Fisher and Yates's shuffle over what the round has not handed yet (which the first
// walk may still be adding to), or the next in order.
uint32_t takeNext(PhotoCatalog& catalog) {
    PhotoRound& round = catalog.round;
    if (catalog.order == PhotoOrder::Shuffled) {
        std::uniform_int_distribution<size_t> pick(round.taken, round.order.size() - 1);
        std::swap(round.order[round.taken], round.order[pick(round.random)]);
    }
    return round.order[round.taken++];
}

} // namespace

bool nextPhoto(PhotoCatalog& catalog, PhotoEntry& entry) {
    std::unique_lock<std::mutex> hold(catalog.lock);
    PhotoRound& round = catalog.round;
    for (;;) {
        if (!catalog.walkDone && catalog.order == PhotoOrder::Date) {
            catalog.changed.wait(hold);
            continue;
        }
        if (!catalog.walkDone && catalog.order == PhotoOrder::Shuffled &&
            std::chrono::steady_clock::now() < catalog.pickBy) {
            catalog.changed.wait_until(hold, catalog.pickBy);
            continue;
        }
        if (!round.sorted && catalog.walkDone)
            sortRound(catalog);
        uint32_t photo;
        const bool fresh = !round.fresh.empty();
        if (fresh) {
            photo = takeFresh(catalog);
        } else if (round.taken < round.order.size()) {
            photo = takeNext(catalog);
        } else if (catalog.walkDone) {
            return false;
        } else {
            catalog.changed.wait(hold);
            continue;
        }
        LibraryPhoto& p = catalog.photos[photo];
        if (p.folder == noFolder || p.round == round.number)
            continue;
        p.round = round.number;
        entry = {photoPath(catalog, photo), photo, p.failed, p.failedAt, p.told, fresh};
        return true;
    }
}

void startRound(PhotoCatalog& catalog) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    PhotoRound& round = catalog.round;
    round.order.clear();
    for (uint32_t p = 0; p < catalog.photos.size(); ++p) {
        if (catalog.photos[p].folder != noFolder)
            round.order.push_back(p);
    }
    round.taken = 0;
    ++round.number;
    round.sorted = catalog.order == PhotoOrder::Shuffled;
    // By name, what the walk adds still comes in order after what it has found.
    if (catalog.order == PhotoOrder::Name || catalog.walkDone)
        sortRound(catalog);
}

void photoFailed(PhotoCatalog& catalog, const PhotoEntry& entry, bool told) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    LibraryPhoto& p = catalog.photos[entry.photo];
    if (p.folder == noFolder || photoPath(catalog, entry.photo) != entry.path)
        return;
    p.failed = true;
    p.failedAt = entry.failedAt;
    p.told = p.told || told;
}

void waitForFresh(PhotoCatalog& catalog, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> hold(catalog.lock);
    catalog.changed.wait_for(hold, timeout, [&] { return !catalog.round.fresh.empty(); });
}
