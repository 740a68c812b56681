#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "platform/linux/backend.h"
#include "platform/process.h"

extern char** environ;

pid_t startProgramCopy(const char* option, int descriptor, int at) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&files, descriptor, at);
    posix_spawn_file_actions_addclosefrom_np(&files, at + 1);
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
    std::string internal = option;
    char* arguments[] = {name, internal.data(), show.data(), nullptr};
    const std::string program = programExecutable();
    pid_t copy;
    const int spawned = program.empty() ? ENOENT
                                        : posix_spawn(&copy, program.c_str(), &files, &attributes,
                                                      arguments, environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        errno = spawned;
        return -1;
    }
    return copy;
}
