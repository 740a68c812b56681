#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/linux/backend.h"
#include "platform/linux/guardian/xrandr_screen_layout.h"
#include "platform/process.h"

extern char** environ;

namespace {

// The internal option under which the program starts its guardian: "ovelin --display-guardian
// PID". Not for users.
constexpr const char* displayGuardianOption = "--display-guardian";

// The guardian's end of the pipe on which it says that it has saved the screen.
constexpr int readyDescriptor = 3;

// Long enough for a copy of the program to start and read the screen on a loaded machine.
constexpr int readyTimeoutMilliseconds = 5000;

void waitUntilEnded(int pidfd) {
    pollfd ended{pidfd, POLLIN, 0};
    while (poll(&ended, 1, -1) < 0 && errno == EINTR) {
    }
}

} // namespace

// A fresh copy of the program, not a fork: the show's address space holds SDL's and FLTK's X
// connections and their locks, which a forked child could neither use nor safely let go. The copy
// gets none of the show's descriptors, so the show's windows go with the show; and it runs in a
// process group of its own, out of reach of the terminal's signals.
void startDisplayGuardian() {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return;
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, ready[1], readyDescriptor);
    posix_spawn_file_actions_addclosefrom_np(&files, readyDescriptor + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);
    std::string show = std::to_string(getpid());
    char name[] = "ovelin";
    std::string option = displayGuardianOption;
    char* arguments[] = {name, option.data(), show.data(), nullptr};
    pid_t guardian;
    const bool started =
        posix_spawn(&guardian, "/proc/self/exe", &files, &attributes, arguments, environ) == 0;
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(ready[1]);
    // The mode may change only once the guardian holds the screen as it is now; a guardian that
    // cannot read it says nothing, and the show goes on unguarded.
    if (started) {
        pollfd saved{ready[0], POLLIN, 0};
        char byte;
        while (poll(&saved, 1, readyTimeoutMilliseconds) < 0 && errno == EINTR) {
        }
        [[maybe_unused]] const ssize_t got = read(ready[0], &byte, 1);
    }
    close(ready[0]);
}

namespace {

// The guardian's whole life, for the show with process id showPid; returns its exit status.
int runDisplayGuardian(pid_t showPid) {
    // The terminal's keys are for the show; its end is what the guardian waits for.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    const int show = static_cast<int>(syscall(SYS_pidfd_open, showPid, 0));
    // Started by the show, so the show is the parent until it ends.
    if (show < 0 || getppid() != showPid)
        return 1;
    ScreenLayout saved;
    if (!readScreenLayout(saved))
        return 1;
    [[maybe_unused]] const ssize_t written = write(readyDescriptor, "", 1);
    close(readyDescriptor);

    waitUntilEnded(show);
    ScreenLayout found;
    if (!readScreenLayout(found))
        return 1;
    const RestorePlan plan = planRestore(saved, found);
    if (!nothingToRestore(plan))
        applyRestorePlan(plan);
    return 0;
}

} // namespace

bool runInternalProcess(int argc, const char* const* argv, int& status) {
    if (argc != 3 || std::strcmp(argv[1], displayGuardianOption) != 0)
        return false;
    status = runDisplayGuardian(std::atoi(argv[2]));
    return true;
}
