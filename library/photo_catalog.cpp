/*
 * Keeps the records of a photo library's folders and photos, and feeds the round from which photos
 * are handed out. Records refer to each other by index and to their names by offset into one
 * block, so a place given out stays the same until it is removed, after which it is used again.
 * The functions that change the catalog take its lock themselves, while the helpers above them and
 * the three that read names and paths take none. startCatalog comes first; additions join the
 * round's order until endWalk, and its fresh list from then on.
 */
#include "library/photo_catalog.h"

#include <algorithm>

namespace {

// An offset is returned, not a pointer, because the block may move as it grows. A name must hold
// no 0 byte, as nameAt would end it there.
uint32_t addName(PhotoCatalog& catalog, std::string_view name) {
    const uint32_t at = uint32_t(catalog.names.size());
    catalog.names.append(name);
    catalog.names.push_back('\0');
    return at;
}

// The names of folders and photos that are gone are left in place until they are half of the
// block: then the block is written again with the names in use alone.
void dropName(PhotoCatalog& catalog, uint32_t name) {
    // The 1 is for the name's closing 0 byte. The block is rewritten only once at least 64 KiB are
    // unused and these make up half of it: of 200 KiB, 90 unused are left and 100 set it off.
    catalog.unusedNames += nameAt(catalog, name).size() + 1;
    if (catalog.unusedNames < (size_t{64} << 10) || catalog.unusedNames * 2 < catalog.names.size())
        return;
    std::string names;
    names.reserve(catalog.names.size() - catalog.unusedNames);
    // Each record in use gets its new offset here, so offsets copied elsewhere and views from
    // nameAt no longer hold after a rewrite.
    auto keep = [&](uint32_t& at) {
        const std::string_view name = nameAt(catalog, at);
        at = uint32_t(names.size());
        names.append(name);
        names.push_back('\0');
    };
    for (LibraryFolder& folder : catalog.folders) {
        if (folder.inUse)
            keep(folder.name);
    }
    for (LibraryPhoto& photo : catalog.photos) {
        if (photo.folder != noFolder)
            keep(photo.name);
    }
    catalog.names = std::move(names);
    catalog.unusedNames = 0;
}

void dropPhoto(PhotoCatalog& catalog, uint32_t photo) {
    LibraryPhoto& gone = catalog.photos[photo];
    // Must come before dropName, which keeps the name of every photo that still has a folder. The
    // photo's index stays in round.order, so an entry there may point at a place not in use.
    gone.folder = noFolder;
    catalog.unusedPhotos.push_back(photo);
    std::vector<uint32_t>& fresh = catalog.round.fresh;
    fresh.erase(std::remove(fresh.begin(), fresh.end(), photo), fresh.end());
    dropName(catalog, gone.name);
}

// A place taken again still holds its former record, so the caller has to overwrite all of it. The
// place freed last is taken first.
template <typename Record>
uint32_t place(std::vector<Record>& records, std::vector<uint32_t>& unused) {
    if (unused.empty()) {
        records.emplace_back();
        return uint32_t(records.size() - 1);
    }
    const uint32_t at = unused.back();
    unused.pop_back();
    return at;
}

} // namespace

void startCatalog(PhotoCatalog& catalog, PhotoOrder order, uint32_t seed) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    catalog.order = order;
    catalog.folders.clear();
    catalog.photos.clear();
    catalog.unusedFolders.clear();
    catalog.unusedPhotos.clear();
    catalog.names.clear();
    catalog.unusedNames = 0;
    catalog.round.order.clear();
    catalog.round.taken = 0;
    catalog.round.fresh.clear();
    catalog.round.number = 1;
    // Only a round by date starts out as not yet sorted.
    catalog.round.sorted = order != PhotoOrder::Date;
    catalog.round.random.seed(seed);
    catalog.walkDone = false;
    catalog.pickBy = std::chrono::steady_clock::now() + firstWalkWait;
}

uint32_t addFolder(PhotoCatalog& catalog, uint32_t parent, std::string_view name, dev_t device,
                   ino_t inode) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    const uint32_t at = place(catalog.folders, catalog.unusedFolders);
    // The record starts in use, with 0 for its time of change and -1 for no watch.
    catalog.folders[at] = {parent, addName(catalog, name), device, inode, true, 0, -1};
    return at;
}

void removeFolder(PhotoCatalog& catalog, uint32_t folder, std::vector<uint32_t>& removed) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    std::vector<LibraryFolder>& folders = catalog.folders;
    // A folder goes with the one given where that one is on its way up.
    std::vector<bool> goes(folders.size(), false);
    // The folders to go are all marked before any is taken out. With 5 in 3 and 3 in 2, removing 2
    // marks 2, 3 and 5. Places not in use are skipped, as their parents are out of date.
    for (uint32_t f = 0; f < folders.size(); ++f) {
        if (!folders[f].inUse)
            continue;
        for (uint32_t up = f; up != noFolder; up = folders[up].parent) {
            if (up == folder) {
                goes[f] = true;
                break;
            }
        }
    }
    for (uint32_t p = 0; p < catalog.photos.size(); ++p) {
        const uint32_t in = catalog.photos[p].folder;
        // noFolder is tested first, since as an index it would lie far outside `goes`.
        if (in != noFolder && goes[in])
            dropPhoto(catalog, p);
    }
    for (uint32_t f = 0; f < folders.size(); ++f) {
        if (!goes[f])
            continue;
        // Cleared before dropName, which may rewrite the block. Marked folders whose turn has not
        // come are still in use, so a rewrite keeps their names and their offsets stay right for
        // their own dropName.
        folders[f].inUse = false;
        catalog.unusedFolders.push_back(f);
        removed.push_back(f);
        dropName(catalog, folders[f].name);
    }
}

uint32_t addPhoto(PhotoCatalog& catalog, uint32_t folder, std::string_view name, uint32_t stamp,
                  int64_t time) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    const uint32_t at = place(catalog.photos, catalog.unusedPhotos);
    catalog.photos[at] = {folder, addName(catalog, name), stamp, 0, 0, time, false, false};
    PhotoRound& round = catalog.round;
    // The loader waits for an addition only once it has taken everything.
    const bool awaited = round.taken == round.order.size() && round.fresh.empty();
    (catalog.walkDone ? round.fresh : round.order).push_back(at);
    // `awaited` was worked out before the photo was added: with 5 of 5 taken and nothing fresh the
    // loader is woken, with 3 of 5 taken it is not.
    if (awaited)
        catalog.changed.notify_all();
    return at;
}

void changePhoto(PhotoCatalog& catalog, uint32_t photo, uint32_t stamp, int64_t time) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    LibraryPhoto& changed = catalog.photos[photo];
    changed.stamp = stamp;
    changed.time = time;
    // A photo whose last decode did not fail keeps its standing in the round, and nobody is woken
    // for it.
    if (!changed.failed)
        return;
    changed.failed = false;
    // 0 makes it count as not yet handed out, so the current round can have it again.
    changed.round = 0;
    std::vector<uint32_t>& fresh = catalog.round.fresh;
    // Several changes before the loader takes the photo leave it in the list once.
    if (std::find(fresh.begin(), fresh.end(), photo) == fresh.end())
        fresh.push_back(photo);
    catalog.changed.notify_all();
}

void removePhoto(PhotoCatalog& catalog, uint32_t photo) {
    // dropPhoto takes no lock itself, and the mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> hold(catalog.lock);
    dropPhoto(catalog, photo);
}

void endWalk(PhotoCatalog& catalog) {
    std::lock_guard<std::mutex> hold(catalog.lock);
    // Set under the lock, so a waiter cannot miss it between its test and its wait.
    catalog.walkDone = true;
    catalog.changed.notify_all();
}

// The view runs to the name's 0 byte and points into the block itself, so it holds only until a
// name is added or dropped.
std::string_view nameAt(const PhotoCatalog& catalog, uint32_t name) {
    return catalog.names.c_str() + name;
}

std::string folderPath(const PhotoCatalog& catalog, uint32_t folder) {
    std::vector<std::string_view> names;
    // Climbs until the library's own folder, whose name is left out. The names come innermost
    // first and are joined in reverse: "b" in "a" gives "a/b/".
    for (uint32_t f = folder; catalog.folders[f].parent != noFolder; f = catalog.folders[f].parent)
        names.push_back(nameAt(catalog, catalog.folders[f].name));
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        path.append(*name);
        path.push_back('/');
    }
    return path;
}

std::string photoPath(const PhotoCatalog& catalog, uint32_t photo) {
    // The photo must be in use: a removed one has noFolder, which folderPath cannot look up.
    const LibraryPhoto& p = catalog.photos[photo];
    std::string path = folderPath(catalog, p.folder);
    path.append(nameAt(catalog, p.name));
    return path;
}
