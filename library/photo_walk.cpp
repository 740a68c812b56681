#include "library/photo_walk.h"

#include <algorithm>
#include <ctime>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "picture/exif_date.h"
#include "picture/picture_format.h"

namespace {

// A file changed less than this long ago may still be being written.
constexpr int64_t settleNanoseconds = 2'000'000'000;

int64_t nanoseconds(const timespec& time) {
    return int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// How long ago a file or folder was last modified, in ns; negative where its time is ahead of
// ours (another machine's clock).
int64_t age(const struct stat& status) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now) - nanoseconds(status.st_mtim);
}

// A folder's time of modification as a look leaves it: 0, to look again, where it changed so
// lately that a change after the look may keep the same time (the file system's clock ticks
// coarsely), and the periodic look would never see it.
int64_t lookedAt(const struct stat& folder) {
    const int64_t ago = age(folder);
    return ago >= 0 && ago < settleNanoseconds ? 0 : nanoseconds(folder.st_mtim);
}

// An entry of a folder, as readdir gives it.
struct Listed {
    std::string name;
    unsigned char type; // DT_REG, DT_DIR, ...
};

// The entries of the folder at `path`, hidden ones left out; none where it cannot be read.
std::vector<Listed> listFolder(const std::string& path) {
    std::vector<Listed> names;
    DIR* folder = opendir(path.c_str());
    if (folder == nullptr)
        return names;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.')
            names.push_back({entry->d_name, entry->d_type});
    }
    closedir(folder);
    return names;
}

void sortByName(std::vector<Listed>& names) {
    std::sort(names.begin(), names.end(),
              [](const Listed& a, const Listed& b) { return a.name < b.name; });
}

// The path to open a folder by: "." for the library's own.
std::string openable(const std::string& prefix) {
    return prefix.empty() ? "." : prefix;
}

FileSystemKind kindOf(PhotoWalk& walk, const std::string& path, dev_t device) {
    const auto known = walk.kinds.find(device);
    if (known != walk.kinds.end())
        return known->second;
    return walk.kinds[device] = fileSystemKind(path.c_str(), device);
}

enum class Found { Nothing, Unsettled, Picture, Folder };

// Whether a regular file that a look after the first walk meets may still be being written.
bool unsettled(const PhotoWalk& walk, const struct stat& status) {
    // (A time ahead of ours is another machine's clock, not a file being written.)
    const int64_t ago = age(status);
    return walk.catalog.walkDone && ago >= 0 && ago < settleNanoseconds;
}

// What a folder's entry at `path` is to the library: nothing (no regular file or folder, gone,
// no picture, on a kernel's file system), a file still being written, a picture (with its stamp
// and time), or a folder (with its status). Only a regular file is opened, and one named as a
// picture only in the date order, for its EXIF date: the others are told from their first bytes,
// each file once a walk.
Found lookAt(PhotoWalk& walk, const std::string& path, unsigned char type, dev_t folderDevice,
             struct stat& status, uint32_t& stamp, int64_t& time) {
    const bool named = hasPictureName(path) && walk.catalog.order != PhotoOrder::Date;
    // The first walk of a library by name or shuffled reads its folders alone: a regular file
    // named as a picture needs no more (its stamp is taken at a later look, or a failure).
    if (type == DT_REG && named && !walk.catalog.walkDone) {
        stamp = 0;
        time = 0;
        return Found::Picture;
    }
    if (type != DT_REG || named) {
        if (type != DT_REG && type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN)
            return Found::Nothing;
        if (stat(path.c_str(), &status) != 0)
            return Found::Nothing;
        if (S_ISDIR(status.st_mode))
            return Found::Folder;
        if (!S_ISREG(status.st_mode) ||
            (status.st_dev != folderDevice &&
             kindOf(walk, path, status.st_dev) == FileSystemKind::Kernel))
            return Found::Nothing;
        if (unsettled(walk, status))
            return Found::Unsettled;
        if (named) {
            stamp = fileStamp(status);
            time = int64_t(status.st_mtime);
            return Found::Picture;
        }
    }
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                          (type == DT_REG ? O_NOFOLLOW : 0));
    if (fd < 0)
        return Found::Nothing;
    Found found = Found::Nothing;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        found = Found::Nothing;
    } else if (unsettled(walk, status)) {
        found = Found::Unsettled;
    } else if (hasPictureName(path) || pictureFormat(fd) != PictureFormat::Unknown) {
        found = Found::Picture;
        stamp = fileStamp(status);
        time = int64_t(status.st_mtime);
        if (walk.catalog.order == PhotoOrder::Date) {
            const int64_t taken = dateTaken(fd);
            time = taken != 0 ? taken : time;
        }
    }
    close(fd);
    return found;
}

// The folder has a file still being written: looked at again soon.
void unsettle(PhotoWalk& walk, uint32_t folder) {
    walk.catalog.folders[folder].modified = 0;
    if (std::find(walk.unsettled.begin(), walk.unsettled.end(), folder) == walk.unsettled.end())
        walk.unsettled.push_back(folder);
}

// Takes a folder out of the catalog, with all it holds, and stops watching them.
void forgetFolder(PhotoWalk& walk, uint32_t folder) {
    std::vector<uint32_t> removed;
    removeFolder(walk.catalog, folder, removed);
    for (const uint32_t gone : removed) {
        const LibraryFolder& record = walk.catalog.folders[gone];
        forgetWatch(walk.watch, record.watch);
        walk.folders.erase({record.device, record.inode});
    }
}

// Whether the catalog's folder still lies at its path.
bool liesWhereItDid(PhotoWalk& walk, uint32_t folder) {
    const LibraryFolder& record = walk.catalog.folders[folder];
    struct stat status;
    return stat(openable(folderPath(walk.catalog, folder)).c_str(), &status) == 0 &&
           status.st_dev == record.device && status.st_ino == record.inode;
}

void walkFolder(PhotoWalk& walk, uint32_t folder, const std::string& prefix);

// A folder of the library at `path`, `name` in `parent`: into the catalog, watched, walked.
void addFolderAt(PhotoWalk& walk, uint32_t parent, const std::string& name, const std::string& path,
                 const struct stat& status, FileSystemKind kind) {
    const uint32_t folder = addFolder(walk.catalog, parent, name, status.st_dev, status.st_ino);
    walk.folders[{status.st_dev, status.st_ino}] = folder;
    ++walk.foldersAdded;
    // Watched before it is read, so that no change after the read goes unseen.
    walk.catalog.folders[folder].watch =
        kind == FileSystemKind::Local ? watchFolder(walk.watch, path, folder) : -1;
    walk.catalog.folders[folder].modified = lookedAt(status);
    walkFolder(walk, folder, parent == noFolder ? "" : path + "/");
}

// A folder met at `path`, `name` in `parent`: walked, unless the walk has it already or it lies
// on one of the kernel's file systems. One that the catalog has elsewhere, but that no longer
// lies there, has moved here.
void meetFolder(PhotoWalk& walk, uint32_t parent, const std::string& name, const std::string& path,
                const struct stat& status) {
    const FolderId id{status.st_dev, status.st_ino};
    if (walk.above.count(id) != 0)
        return;
    const auto known = walk.folders.find(id);
    if (known != walk.folders.end()) {
        if (liesWhereItDid(walk, known->second))
            return;
        forgetFolder(walk, known->second);
    }
    const FileSystemKind kind = kindOf(walk, path, status.st_dev);
    if (kind != FileSystemKind::Kernel)
        addFolderAt(walk, parent, name, path, status, kind);
}

// What a walk or a look found at `path`, `name` in `folder`, that the catalog does not have.
void addFound(PhotoWalk& walk, uint32_t folder, const Listed& entry, const std::string& path) {
    struct stat status;
    uint32_t stamp = 0;
    int64_t time = 0;
    switch (
        lookAt(walk, path, entry.type, walk.catalog.folders[folder].device, status, stamp, time)) {
    case Found::Picture:
        addPhoto(walk.catalog, folder, entry.name, stamp, time);
        break;
    case Found::Folder:
        meetFolder(walk, folder, entry.name, path, status);
        break;
    case Found::Unsettled:
        unsettle(walk, folder);
        break;
    case Found::Nothing:
        break;
    }
}

// Names in the walk's order: byte order; shuffled in a shuffled library, names that end as a
// picture's first.
void walkOrder(PhotoWalk& walk, std::vector<Listed>& names) {
    if (walk.catalog.order != PhotoOrder::Shuffled) {
        sortByName(names);
        return;
    }
    std::shuffle(names.begin(), names.end(), walk.random);
    std::stable_partition(names.begin(), names.end(),
                          [](const Listed& entry) { return hasPictureName(entry.name); });
}

void walkFolder(PhotoWalk& walk, uint32_t folder, const std::string& prefix) {
    std::vector<Listed> names = listFolder(openable(prefix));
    walkOrder(walk, names);
    for (const Listed& entry : names)
        addFound(walk, folder, entry, prefix + entry.name);
}

// A photo the catalog has, at `path`, looked at again: changed, removed, or kept as it is.
void lookAgainAtPhoto(PhotoWalk& walk, uint32_t folder, uint32_t photo, const Listed& entry,
                      const std::string& path) {
    PhotoCatalog& catalog = walk.catalog;
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        fileStamp(status) == catalog.photos[photo].stamp)
        return;
    uint32_t stamp = 0;
    int64_t time = 0;
    switch (lookAt(walk, path, entry.type, catalog.folders[folder].device, status, stamp, time)) {
    case Found::Picture:
        changePhoto(catalog, photo, stamp, time);
        break;
    case Found::Unsettled:
        unsettle(walk, folder);
        break;
    case Found::Folder:
        removePhoto(catalog, photo);
        meetFolder(walk, folder, entry.name, path, status);
        break;
    case Found::Nothing:
        removePhoto(catalog, photo);
        break;
    }
}

// A folder the catalog has, at `path`, looked at again: kept where it lies there still, else
// removed, and what lies there now walked.
void lookAgainAtFolder(PhotoWalk& walk, uint32_t folder, uint32_t sub, const Listed& entry,
                       const std::string& path) {
    const LibraryFolder& record = walk.catalog.folders[sub];
    struct stat status;
    if (stat(path.c_str(), &status) == 0 && status.st_dev == record.device &&
        status.st_ino == record.inode)
        return;
    forgetFolder(walk, sub);
    addFound(walk, folder, entry, path);
}

// A folder of the catalog as a look at its parent found it.
struct Subfolder {
    uint32_t place;
    FolderId id;
    std::string name;
};

// Whether the catalog's folder at the subfolder's place is still that subfolder: the look may
// have moved it elsewhere, and another may have taken its place.
bool isThere(const PhotoCatalog& catalog, uint32_t parent, const Subfolder& sub) {
    const LibraryFolder& folder = catalog.folders[sub.place];
    return folder.inUse && folder.parent == parent && folder.device == sub.id.first &&
           folder.inode == sub.id.second && nameAt(catalog, folder.name) == sub.name;
}

// The folder looked at again, `held` its photos in the catalog.
void lookAgainAt(PhotoWalk& walk, uint32_t folder, std::vector<uint32_t> held) {
    PhotoCatalog& catalog = walk.catalog;
    const LibraryFolder record = catalog.folders[folder];
    const std::string prefix = folderPath(catalog, folder);
    struct stat status;
    if (stat(openable(prefix).c_str(), &status) != 0 || status.st_dev != record.device ||
        status.st_ino != record.inode) {
        if (record.parent != noFolder)
            forgetFolder(walk, folder);
        return;
    }
    catalog.folders[folder].modified = lookedAt(status);
    std::vector<Listed> names = listFolder(openable(prefix));
    sortByName(names);
    std::vector<Subfolder> subfolders;
    for (uint32_t f = 0; f < catalog.folders.size(); ++f) {
        const LibraryFolder& sub = catalog.folders[f];
        if (sub.inUse && sub.parent == folder)
            subfolders.push_back(
                {f, {sub.device, sub.inode}, std::string(nameAt(catalog, sub.name))});
    }
    std::sort(subfolders.begin(), subfolders.end(),
              [](const Subfolder& a, const Subfolder& b) { return a.name < b.name; });
    auto forgetSubfolder = [&](const Subfolder& sub) {
        if (isThere(catalog, folder, sub))
            forgetFolder(walk, sub.place);
    };
    // Names are read afresh from the catalog each time: a removal may move them.
    auto photoName = [&](uint32_t photo) { return nameAt(catalog, catalog.photos[photo].name); };
    std::sort(held.begin(), held.end(),
              [&](uint32_t a, uint32_t b) { return photoName(a) < photoName(b); });
    size_t h = 0, s = 0;
    for (const Listed& entry : names) {
        while (h < held.size() && photoName(held[h]) < entry.name)
            removePhoto(catalog, held[h++]);
        while (s < subfolders.size() && subfolders[s].name < entry.name)
            forgetSubfolder(subfolders[s++]);
        const std::string path = prefix + entry.name;
        if (h < held.size() && photoName(held[h]) == entry.name) {
            lookAgainAtPhoto(walk, folder, held[h++], entry, path);
        } else if (s < subfolders.size() && subfolders[s].name == entry.name) {
            if (isThere(catalog, folder, subfolders[s]))
                lookAgainAtFolder(walk, folder, subfolders[s].place, entry, path);
            else
                addFound(walk, folder, entry, path);
            ++s;
        } else {
            addFound(walk, folder, entry, path);
        }
    }
    for (; h < held.size(); ++h)
        removePhoto(catalog, held[h]);
    for (; s < subfolders.size(); ++s)
        forgetSubfolder(subfolders[s]);
}

// The photos of each of `folders` (in order, each once), from one pass over them all.
std::vector<std::vector<uint32_t>> photosIn(const PhotoCatalog& catalog,
                                            const std::vector<uint32_t>& folders) {
    std::vector<std::vector<uint32_t>> held(folders.size());
    for (uint32_t p = 0; p < catalog.photos.size(); ++p) {
        const uint32_t folder = catalog.photos[p].folder;
        const auto in = std::lower_bound(folders.begin(), folders.end(), folder);
        if (in != folders.end() && *in == folder)
            held[size_t(in - folders.begin())].push_back(p);
    }
    return held;
}

} // namespace

void walkPhotos(PhotoWalk& walk) {
    // The folder and every folder above it, up to the root: a link to one of them would walk the
    // library again, or much more than it.
    std::string up = ".";
    for (int level = 0; level < 4096; ++level, up += "/..") {
        struct stat status;
        if (stat(up.c_str(), &status) != 0 ||
            !walk.above.insert({status.st_dev, status.st_ino}).second)
            break;
    }
    struct stat status;
    if (stat(".", &status) == 0) {
        const FileSystemKind kind = kindOf(walk, ".", status.st_dev);
        if (kind != FileSystemKind::Kernel)
            addFolderAt(walk, noFolder, "", ".", status, kind);
    }
    endWalk(walk.catalog);
}

void lookAgain(PhotoWalk& walk, std::vector<uint32_t> folders) {
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    std::vector<std::vector<uint32_t>> held = photosIn(walk.catalog, folders);
    uint64_t added = walk.foldersAdded;
    for (size_t i = 0; i < folders.size(); ++i) {
        if (!walk.catalog.folders[folders[i]].inUse)
            continue;
        // A folder walked since may have taken the place of one to look at, and its photos the
        // places of that one's.
        if (walk.foldersAdded != added) {
            held = photosIn(walk.catalog, folders);
            added = walk.foldersAdded;
        }
        lookAgainAt(walk, folders[i], std::move(held[i]));
    }
}

void unwatchedChanges(PhotoWalk& walk, std::vector<uint32_t>& changed) {
    const PhotoCatalog& catalog = walk.catalog;
    for (uint32_t f = 0; f < catalog.folders.size(); ++f) {
        const LibraryFolder& folder = catalog.folders[f];
        if (!folder.inUse || folder.watch >= 0)
            continue;
        struct stat status;
        if (stat(openable(folderPath(catalog, f)).c_str(), &status) != 0 ||
            nanoseconds(status.st_mtim) != folder.modified)
            changed.push_back(f);
    }
}

bool hasPictureName(std::string_view name) {
    static const char* const endings[] = {".jpg",  ".jpeg", ".jpe", ".png", ".webp", ".heic",
                                          ".heif", ".avif", ".gif", ".tif", ".tiff"};
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || name.find('/', dot) != std::string_view::npos)
        return false;
    std::string ending(name.substr(dot));
    for (char& c : ending)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    for (const char* known : endings) {
        if (ending == known)
            return true;
    }
    return false;
}

uint32_t fileStamp(const struct stat& status) {
    // FNV-1a over the three.
    uint64_t hash = 14695981039346656037u;
    for (const uint64_t part : {uint64_t(status.st_size), uint64_t(nanoseconds(status.st_mtim)),
                                uint64_t(status.st_ino)}) {
        hash ^= part;
        hash *= 1099511628211u;
    }
    return uint32_t(hash ^ (hash >> 32));
}
