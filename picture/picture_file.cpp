#include "picture/picture_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "picture/decoded_pixels.h"

namespace {

// Whether the file may be read; if not, the reason.
bool mayBeRead(const struct stat& status, PictureFailure& failure) {
    if (!S_ISREG(status.st_mode))
        return writeReason(failure, "not a regular file");
    if (uint64_t(status.st_size) > maxPictureFileBytes)
        return writeReason(failure, "%llu bytes, more than the %llu MiB a picture file may have",
                           (unsigned long long)status.st_size,
                           (unsigned long long)(maxPictureFileBytes >> 20));
    if (status.st_size == 0)
        return writeReason(failure, "empty");
    return true;
}

// A name that ls lists but stat cannot follow is a symlink whose target is gone: say so, and
// where it points, rather than "not found".
void describeError(const char* fileName, int error, PictureFailure& failure) {
    struct stat link;
    char target[160];
    ssize_t length = 0;
    if (error == ENOENT && lstat(fileName, &link) == 0 && S_ISLNK(link.st_mode) &&
        (length = readlink(fileName, target, sizeof target - 1)) >= 0) {
        target[length] = '\0';
        writeReason(failure, "a dangling link to '%s'", target);
        return;
    }
    writeReason(failure, "%s", error == ENOENT ? "not found" : std::strerror(error));
}

} // namespace

int openPictureFile(const char* fileName, uint64_t& fileBytes, PictureFailure& failure) {
    // Looked at before the open, so that no device is ever opened; looked at again after it, in
    // case the name was changed in between.
    struct stat status;
    if (stat(fileName, &status) != 0) {
        describeError(fileName, errno, failure);
        return -1;
    }
    if (!mayBeRead(status, failure)) {
        return -1;
    }
    int fd = open(fileName, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        describeError(fileName, errno, failure);
        return -1;
    }
    if (fstat(fd, &status) != 0) {
        describeError(fileName, errno, failure);
        close(fd);
        return -1;
    }
    if (!mayBeRead(status, failure)) {
        close(fd);
        return -1;
    }
    fileBytes = uint64_t(status.st_size);
    return fd;
}

bool readPictureFile(int fd, uint64_t fileBytes, std::vector<uint8_t>& bytes,
                     PictureFailure& failure) {
    bytes.resize(size_t(fileBytes));
    size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t got = pread(fd, bytes.data() + have, bytes.size() - have, off_t(have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return writeReason(failure, "%s",
                               got < 0 ? std::strerror(errno) : "shorter than its size said");
        have += size_t(got);
    }
    return true;
}
