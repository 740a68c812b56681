#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <csignal>

#include "platform/linux/backend.h"

namespace {

// A child of the backend's: its process id (0 for a free slot) and, once it has been reaped,
// its wait status (stillRunning until then).
constexpr int stillRunning = -1;
struct WatchedChild {
    std::atomic<pid_t> pid;
    std::atomic<int> status;
};
WatchedChild watched[8];
std::atomic<bool> handlerInstalled;

// Reaps each watched child that has ended, and only those: any other child (the warning box's)
// is its owner's to wait for. Only async-signal-safe calls.
void reapWatched(int) {
    const int savedErrno = errno;
    for (WatchedChild& child : watched) {
        const pid_t pid = child.pid.load();
        int status;
        if (pid > 0 && child.status.load() == stillRunning && waitpid(pid, &status, WNOHANG) == pid)
            child.status.store(status);
    }
    errno = savedErrno;
}

} // namespace

int watchChild(pid_t child) {
    if (!handlerInstalled.exchange(true)) {
        struct sigaction action {};
        action.sa_handler = reapWatched;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART | SA_NOCLDSTOP;
        sigaction(SIGCHLD, &action, nullptr);
    }
    for (int slot = 0; slot < int(std::size(watched)); ++slot) {
        pid_t free = 0;
        if (watched[slot].pid.compare_exchange_strong(free, child)) {
            watched[slot].status.store(stillRunning);
            // One that ended before it was watched had its SIGCHLD come and go.
            reapWatched(0);
            return slot;
        }
    }
    return -1;
}

bool childEnded(int slot, int& status) {
    if (slot < 0)
        return false;
    reapWatched(0);
    status = watched[slot].status.load();
    return status != stillRunning;
}

void forgetChild(int slot) {
    if (slot >= 0)
        watched[slot].pid.store(0);
}
