#include "library/photo_watch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What tells of a photo that lands or leaves: a file written and closed, moved in or out, made
// (a hard link, a folder), removed; and the folder itself removed or moved away.
constexpr uint32_t watchedEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                   IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR |
                                   IN_EXCL_UNLINK;

} // namespace

void startWatch(PhotoWatch& watch) {
    watch.inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    watch.folders.clear();
    // The user's limit (its namespace's), else the least a kernel has.
    unsigned long limit = 8192;
    if (FILE* file = std::fopen("/proc/sys/user/max_inotify_watches", "re")) {
        if (std::fscanf(file, "%lu", &limit) != 1)
            limit = 8192;
        std::fclose(file);
    }
    watch.most = limit / 2;
}

int watchFolder(PhotoWatch& watch, const std::string& path, uint32_t folder) {
    if (watch.inotify < 0 || watch.folders.size() >= watch.most)
        return -1;
    const int descriptor = inotify_add_watch(watch.inotify, path.c_str(), watchedEvents);
    if (descriptor >= 0)
        watch.folders[descriptor] = folder;
    return descriptor;
}

void forgetWatch(PhotoWatch& watch, int descriptor) {
    if (descriptor < 0 || watch.folders.erase(descriptor) == 0)
        return;
    inotify_rm_watch(watch.inotify, descriptor);
}

bool waitForChanges(PhotoWatch& watch, std::chrono::steady_clock::time_point until,
                    std::vector<uint32_t>& changed) {
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    pollfd ready = {watch.inotify, POLLIN, 0};
    // Without inotify, poll only waits.
    if (poll(&ready, watch.inotify >= 0 ? 1 : 0, int(std::max<int64_t>(0, left.count()))) <= 0)
        return false;
    bool overflowed = false;
    alignas(inotify_event) char events[64 << 10];
    ssize_t got;
    while ((got = read(watch.inotify, events, sizeof events)) > 0 || (got < 0 && errno == EINTR)) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                overflowed = true;
                continue;
            }
            const auto folder = watch.folders.find(event->wd);
            if (folder == watch.folders.end())
                continue;
            // A hidden name is no part of the library.
            if (event->len == 0 || event->name[0] != '.')
                changed.push_back(folder->second);
            if (event->mask & IN_IGNORED)
                watch.folders.erase(folder);
        }
    }
    return overflowed;
}
