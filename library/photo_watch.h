#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

// The library's folders watched through inotify: which of them have changed (a file written,
// moved in or out, made or removed).
struct PhotoWatch {
    int inotify;                               // -1 where none can be had
    std::unordered_map<int, uint32_t> folders; // each watch's folder in the catalog
    size_t most;                               // folders watched at once at most
};

// Opens the watch; where it cannot be opened (the limit of inotify instances reached) every
// folder is looked at periodically instead. At most half the watches the user may have are
// taken, the rest left to the desktop's other programs (file managers, editors, sync clients).
void startWatch(PhotoWatch& watch);

// Watches the folder at `path`, `folder` in the catalog; its watch, or -1 where it cannot be
// watched (the watch's own limit reached, or the kernel's).
int watchFolder(PhotoWatch& watch, const std::string& path, uint32_t folder);

// No longer watches through `descriptor` (-1: nothing).
void forgetWatch(PhotoWatch& watch, int descriptor);

// Waits until a watched folder has changed or `until` has come, and adds the folders that have to
// `changed`. True where the kernel's queue overflowed: any folder may have changed.
bool waitForChanges(PhotoWatch& watch, std::chrono::steady_clock::time_point until,
                    std::vector<uint32_t>& changed);
