#include "platform/linux/guardian/guardian_process.h"

#include "platform/linux/backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

bool sameFile(const char* a, const char* b) {
    struct stat first, second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The process's second argument, as /proc has its arguments: each ends in a zero byte.
std::string secondArgument(const std::string& folder) {
    const int fd = open((folder + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char bytes[256];
    ssize_t got;
    do {
        got = read(fd, bytes, sizeof bytes - 1);
    } while (got < 0 && errno == EINTR);
    close(fd);
    if (got <= 0)
        return {};
    bytes[got] = '\0';
    const size_t first = strnlen(bytes, size_t(got));
    return first < size_t(got) ? std::string(bytes + first + 1) : std::string();
}

} // namespace

bool isDisplayGuardianProcess(pid_t pid) {
    if (pid <= 0)
        return false;
    const std::string folder = "/proc/" + std::to_string(pid);
    // The executable itself, not its name: a copy elsewhere, or another program named so, is not
    // ours.
    return sameFile((folder + "/exe").c_str(), ownExecutable()) &&
           secondArgument(folder) == displayGuardianOption;
}
