/*
 * Lists a folder tree depth first and feeds each regular file to the round as soon as it is found,
 * so the loader can start before the walk ends. Folders are known by device and inode, not by
 * path, which is what stops links from making the recursion endless. The set of them is filled
 * with the folder's ancestors first and then grows as the walk descends.
 */
#include "library/photo_walk.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "picture/exif_date.h"

namespace {

using FolderId = std::pair<dev_t, ino_t>;

struct Walk {
    PhotoRound& round;
    bool datesTaken;
    std::set<FolderId> folders; // walked already, or holding the walk's own folder
};

// `prefix` is empty for the working folder and otherwise ends in a slash, so a name can be
// appended as it is.
void walkFolder(Walk& walk, const std::string& prefix) {
    DIR* folder = opendir(prefix.empty() ? "." : prefix.c_str());
    if (folder == nullptr)
        return;
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.')
            names.emplace_back(entry->d_name);
    }
    // Closed before descending, so a deep tree does not hold one descriptor open for each level.
    closedir(folder);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        const std::string path = prefix + name;
        struct stat status;
        if (stat(path.c_str(), &status) != 0)
            continue;
        if (S_ISDIR(status.st_mode)) {
            // The insertion is also the test: it fails for a folder already in the set.
            if (walk.folders.insert({status.st_dev, status.st_ino}).second)
                walkFolder(walk, path + "/");
        } else if (S_ISREG(status.st_mode)) {
            int64_t taken = 0;
            if (walk.datesTaken) {
                // O_NONBLOCK keeps the open from hanging if the path has become a FIFO since the
                // stat.
                const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    taken = dateTaken(fd);
                    close(fd);
                }
            }
            // The time falls back to whole seconds, while `modified` is in nanoseconds: 1.5 s
            // gives 1500000000.
            addPhoto(walk.round,
                     {path, taken != 0 ? taken : int64_t(status.st_mtime), uint64_t(status.st_size),
                      int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec});
        }
    }
}

} // namespace

void walkPhotos(PhotoRound& round, bool datesTaken) {
    Walk walk{round, datesTaken, {}};
    // The folder and every folder above it, up to the root: a link to one of them would walk the
    // library again, or much more than it.
    std::string up = ".";
    // The root's parent is the root itself, so its second insertion fails and ends the climb: from
    // /a/b the set gets /a/b, /a and /.
    for (int level = 0; level < 4096; ++level, up += "/..") {
        struct stat status;
        if (stat(up.c_str(), &status) != 0 ||
            !walk.folders.insert({status.st_dev, status.st_ino}).second)
            break;
    }
    walkFolder(walk, "");
    // Reached even when the folder could not be opened; without it nextPhoto would wait forever
    // once the files ran out.
    endWalk(round);
}
