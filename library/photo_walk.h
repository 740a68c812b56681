#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "library/file_system_kind.h"
#include "library/photo_catalog.h"
#include "library/photo_watch.h"

// The walk of a photo library's folder (the working folder) into its catalog, and the looks
// that keep the catalog as the folder is: every picture at any depth, told by its first bytes
// whatever its name. Hidden files and folders (a name that starts with '.') are passed over;
// links are followed, to files and to folders, but no folder is walked twice (a link to one
// walked already, or to the library's folder or one that holds it, such as .. or /, is passed
// over), and none on the kernel's own file systems (proc, sysfs, devtmpfs, ...) is walked at all,
// wherever a link points. A file named as a picture (.jpg, .png, ...; in any case) is taken as
// one, for the loader to tell what is wrong with it where it is not; any other file is opened,
// only where it is a regular file, and told from its first bytes, once a walk: one that is no
// picture never enters the catalog. Entries that cannot be read are passed over silently: they are
// no picture the show could take. After the first walk, a file written in the last two seconds is
// left for a later look: it may still be being written (one moved in, or a new hard link, keeps
// its time and is taken at once).

using FolderId = std::pair<dev_t, ino_t>;

struct PhotoWalk {
    PhotoCatalog& catalog;
    PhotoWatch& watch;
    std::mt19937 random = {};      // the order of each folder's names, in a shuffled library
    std::set<FolderId> above = {}; // the library's folder and every folder above it
    std::map<FolderId, uint32_t> folders = {}; // the folders in the catalog
    std::map<dev_t, FileSystemKind> kinds = {};
    uint64_t foldersAdded = 0; // counts the folders walked
    // Folders where a look met a file still being written: to be looked at again soon.
    std::vector<uint32_t> unsettled = {};
};

// Walks the working folder into the catalog, then ends the catalog's first walk. Each folder is
// watched (on a local file system) before it is read. Its names are taken in byte order, so that
// a library by name finds its photos in the order it shows them, or shuffled, so that a
// shuffled show that starts before the walk is over favours no folder by its name; there, names
// that end as a picture's are taken before the others of their folder (a folder of a few photos
// among many other files finds its photos first).
void walkPhotos(PhotoWalk& walk);

// Looks at each folder of `folders` (places in the catalog, in any order, repeats allowed) again,
// and brings the catalog in line with it: new photos and folders are added, those that are gone
// are removed, photos whose files have changed are changed. A folder that no longer lies where
// it did is removed with all it held; the walk of a folder that now lies there comes from a look
// at the folder that holds it.
void lookAgain(PhotoWalk& walk, std::vector<uint32_t> folders);

// Adds to `changed` the folders that are not watched and whose time of change has moved since they
// were last looked at: what a periodic look takes.
void unwatchedChanges(PhotoWalk& walk, std::vector<uint32_t>& changed);

// Whether a file's name ends as a picture's does (.jpg, .png, .heic, ...), in any case.
bool hasPictureName(std::string_view name);

// What tells a file changed from the one looked at before: its size, time of change and inode.
uint32_t fileStamp(const struct stat& status);
