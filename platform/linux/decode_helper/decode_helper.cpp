#include <malloc.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "picture/colour_profile.h"
#include "picture/picture.h"
#include "platform/linux/backend.h"
#include "platform/linux/decode_helper/helper_wire.h"

// The helper's side: a copy of the program that decodes the show's pictures, one request at a
// time, shut off from everything but the descriptors it is handed. It ends with _exit, never
// through exit: nothing of the program's own end (LeakSanitizer's check among it, whose tracer
// the filter refuses) is for it.

namespace {

// The picture's rows, back to back, into the memory file from its start.
bool handOver(const DecodedPicture& picture, int memory, PictureFailure& failure) {
    const size_t rowBytes = size_t(picture.width) * 4;
    const size_t bytes = rowBytes * picture.height;
    if (ftruncate(memory, off_t(bytes)) != 0) {
        std::snprintf(failure.reason, sizeof failure.reason, "cannot be handed over: %s",
                      std::strerror(errno));
        return false;
    }
    void* mapped = mmap(nullptr, bytes, PROT_WRITE, MAP_SHARED, memory, 0);
    if (mapped == MAP_FAILED) {
        std::snprintf(failure.reason, sizeof failure.reason, "cannot be handed over: %s",
                      std::strerror(errno));
        return false;
    }
    for (uint32_t row = 0; row < picture.height; ++row)
        std::memcpy(static_cast<uint8_t*>(mapped) + row * rowBytes,
                    picture.pixels + size_t(row) * picture.pitch, rowBytes);
    munmap(mapped, bytes);
    return true;
}

// Decodes one request and answers it; false when the helper must end after it (its memory ran
// out where a library throws, which may leave a library's state half made).
bool answer(int socket, const DecodeRequest& request, int file, int memory) {
    DecodedPicture picture{};
    PictureFailure failure{};
    DecodeAnswer answer{};
    bool goesOn = true;
    const ShownSize shown{request.width, request.height, PictureFit(request.fit),
                          request.largestSide, TextureSides(request.sides)};
    try {
        answer.decoded = decodeOpenPicture(file, request.fileBytes, shown, picture, failure) &&
                         handOver(picture, memory, failure);
    } catch (const std::bad_alloc&) {
        std::snprintf(failure.reason, sizeof failure.reason, "out of memory");
        goesOn = false;
    }
    if (answer.decoded) {
        answer.width = picture.width;
        answer.height = picture.height;
        answer.shapeWidth = picture.shape.width;
        answer.shapeHeight = picture.shape.height;
    }
    releasePicture(picture);
    answer.notAPicture = failure.notAPicture;
    std::memcpy(answer.reason, failure.reason, sizeof answer.reason);
    answer.reason[sizeof answer.reason - 1] = '\0';
    return sendPacket(socket, &answer, sizeof answer, nullptr, 0) && goesOn;
}

} // namespace

void runDecodeHelper(pid_t show) {
    // Ends with the show however the show ends, and takes none of the terminal's signals (it
    // runs in a process group of its own): only the show ends it.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != show)
        _exit(1);
    std::signal(SIGPIPE, SIG_IGN);
    // A picture larger than its limit fails to be handed over rather than ending the helper.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // What the format libraries print of a damaged file (dav1d's "Error parsing OBU data") is not
    // for the show's stderr: the show tells each failed picture in its one line. Its stdout is
    // /dev/null already. (The sanitizers' reports go to the files their log_path names.)
    dup2(STDOUT_FILENO, STDERR_FILENO);
    // The decoders' threads share the process's arenas rather than each reserving 64 MiB of the
    // limited address space.
    mallopt(M_ARENA_MAX, 2);
    const int socket = helperDescriptor;
    HelperStart start{};
    int profile;
    int count;
    if (receivePacket(socket, &start, sizeof start, &profile, 1, count) != ssize_t(sizeof start) ||
        count != 1 || start.magic != helperStartMagic || start.profileBytes > maxColourProfileBytes)
        _exit(1);
    displayColourProfile.resize(start.profileBytes);
    const bool profileRead = pread(profile, displayColourProfile.data(), start.profileBytes, 0) ==
                             ssize_t(start.profileBytes);
    close(profile);
    if (!profileRead)
        _exit(1);
    HelperReady ready{};
    std::string why;
    ready.ready = enterDecodeSandbox(why);
    std::snprintf(ready.reason, sizeof ready.reason, "%s", why.c_str());
    if (!sendPacket(socket, &ready, sizeof ready, nullptr, 0) || !ready.ready)
        _exit(1);
    for (;;) {
        DecodeRequest request;
        int descriptors[2];
        const ssize_t got = receivePacket(socket, &request, sizeof request, descriptors, 2, count);
        // The show has gone, or speaks nonsense.
        if (got != ssize_t(sizeof request) || count != 2)
            _exit(got == 0 ? 0 : 1);
        const bool goesOn = answer(socket, request, descriptors[0], descriptors[1]);
        close(descriptors[0]);
        close(descriptors[1]);
        if (!goesOn)
            _exit(1);
        // What the decode held goes back to the system before the next request's limit is set.
        malloc_trim(0);
    }
}
