#include "platform/decode_apart.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "picture/colour_profile.h"
#include "picture/decode_limits.h"
#include "picture/decoded_pixels.h"
#include "picture/picture_file.h"
#include "picture/size_product.h"
#include "platform/linux/backend.h"
#include "platform/linux/decode_helper/helper_wire.h"

// The show's side of the decode helper (helper_wire.h): starting it, handing it each picture
// under the limits that picture allows, and ending it where it fails.

namespace {

// AddressSanitizer holds freed memory back for a while and pads every allocation, and its checks
// slow every decode down: a sanitizer build's helper is given room for that.
#ifdef __SANITIZE_ADDRESS__
constexpr uint64_t sanitizerFactor = 3;
constexpr uint64_t sanitizerBytes = uint64_t{1} << 30;
#else
constexpr uint64_t sanitizerFactor = 1;
constexpr uint64_t sanitizerBytes = 0;
#endif

// From the start of a helper to its word that it is ready: a copy of the program loads every
// library the show links, on a machine that may be busy.
constexpr int64_t startMilliseconds = 20000;

struct Helper {
    pid_t pid;
    int pidfd;  // tells its end, and takes a signal for it alone
    int socket; // -1 while no helper runs
    int child;  // its slot among the backend's children
};

struct DecodingApart {
    std::mutex lock; // one decode at a time
    Helper helper{0, -1, -1, -1};
    bool inProcess; // no helper can be had
};

// Never destroyed: a decode may be under way while the process ends.
DecodingApart& apart = *new DecodingApart{};

int64_t millisecondsNow() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Whether a packet has come on the socket (or its other end has gone) before the deadline.
bool readableBefore(int socket, int64_t deadline) {
    for (;;) {
        const int64_t left = deadline - millisecondsNow();
        if (left <= 0)
            return false;
        pollfd readable{socket, POLLIN, 0};
        const int ready = poll(&readable, 1, int(std::min<int64_t>(left, 1 << 30)));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

bool helperEnded(const Helper& helper) {
    pollfd ended{helper.pidfd, POLLIN, 0};
    return poll(&ended, 1, 0) > 0;
}

// Kills the helper where it still runs, waits until it is reaped, and gives its wait status.
int endHelper(Helper& helper) {
    syscall(SYS_pidfd_send_signal, helper.pidfd, SIGKILL, nullptr, 0);
    close(helper.socket);
    int status = 0;
    while (!childEnded(helper.child, status)) {
        pollfd ended{helper.pidfd, POLLIN, 0};
        poll(&ended, 1, 100);
    }
    forgetChild(helper.child);
    close(helper.pidfd);
    helper = {0, -1, -1, -1};
    return status;
}

// A memory file holding the display's colour profile, for the helper's start; -1, with the
// reason, where none can be made.
int settingsFile(std::string& why) {
    const int memory = memfd_create("ovelin-settings", MFD_CLOEXEC);
    const size_t bytes = displayColourProfile.size();
    if (memory < 0 ||
        (bytes > 0 && pwrite(memory, displayColourProfile.data(), bytes, 0) != ssize_t(bytes))) {
        why = std::string("no memory file for its settings: ") + std::strerror(errno);
        if (memory >= 0)
            close(memory);
        return -1;
    }
    return memory;
}

// A fresh copy of the program (startProgramCopy), with its end of the socket pair and nothing else
// of the show's (the stderr it is given, it puts on /dev/null once it has started).
bool startHelper(Helper& helper, std::string& why) {
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        why = std::string("no socket: ") + std::strerror(errno);
        return false;
    }
    const pid_t pid = startProgramCopy(decodeHelperOption, pair[1], helperDescriptor);
    close(pair[1]);
    if (pid < 0) {
        why = std::string("it cannot be started: ") + std::strerror(errno);
        close(pair[0]);
        return false;
    }
    helper = {pid, int(syscall(SYS_pidfd_open, pid, 0)), pair[0], watchChild(pid)};
    if (helper.pidfd < 0 || helper.child < 0) {
        why = "it cannot be watched";
        forgetChild(helper.child);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (helper.pidfd >= 0)
            close(helper.pidfd);
        close(helper.socket);
        helper = {0, -1, -1, -1};
        return false;
    }
    const int profile = settingsFile(why);
    if (profile < 0) {
        endHelper(helper);
        return false;
    }
    const HelperStart start{helperStartMagic, uint32_t(displayColourProfile.size())};
    HelperReady ready{};
    int count;
    const bool sent = sendPacket(helper.socket, &start, sizeof start, &profile, 1);
    close(profile);
    if (!sent || !readableBefore(helper.socket, millisecondsNow() + startMilliseconds) ||
        receivePacket(helper.socket, &ready, sizeof ready, nullptr, 0, count) !=
            ssize_t(sizeof ready) ||
        !ready.ready) {
        ready.reason[sizeof ready.reason - 1] = '\0';
        why = ready.reason[0] != '\0' ? ready.reason : "it ended as it started";
        endHelper(helper);
        return false;
    }
    return true;
}

// The helper's address space now, from the kernel's account of it; 0 where it cannot be read.
uint64_t addressSpace(pid_t pid) {
    const std::string name = "/proc/" + std::to_string(pid) + "/statm";
    const int file = open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[64] = {};
    const ssize_t got = read(file, text, sizeof text - 1);
    close(file);
    return got > 0 ? std::strtoull(text, nullptr, 10) * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

// Sets the soft limit of one of the helper's resources, under its hard one.
void limitHelper(pid_t pid, __rlimit_resource resource, uint64_t value) {
    rlimit limit;
    if (prlimit(pid, resource, nullptr, &limit) != 0)
        return;
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? value : std::min(value, limit.rlim_max);
    prlimit(pid, resource, &limit, nullptr);
}

// The next decode's limits, from what the helper holds and has used so far. The helper cannot
// set them itself (its filter refuses it), so a decode that goes wrong cannot lift them.
void limitNextDecode(const Helper& helper, const DecodeLimits& limits) {
    if (const uint64_t held = addressSpace(helper.pid); held != 0)
        limitHelper(helper.pid, RLIMIT_AS, held + limits.memoryBytes);
    clockid_t clock;
    timespec used;
    if (clock_getcpuclockid(helper.pid, &clock) == 0 && clock_gettime(clock, &used) == 0)
        limitHelper(helper.pid, RLIMIT_CPU, uint64_t(used.tv_sec) + 1 + limits.cpuSeconds);
    limitHelper(helper.pid, RLIMIT_FSIZE, limits.pictureBytes);
}

// What ended the helper, as the reason a picture failed.
bool failForEnd(int status, const DecodeLimits& limits, PictureFailure& failure) {
    if (!WIFSIGNALED(status))
        return writeReason(failure, "its decoder ended (status %d)", WEXITSTATUS(status));
    const int signal = WTERMSIG(status);
    if (signal == SIGXCPU)
        return writeReason(failure, "its decoder used up its %u s of processor time",
                           limits.cpuSeconds);
    if (signal == SIGKILL)
        return writeReason(failure, "its decoder was killed");
    const char* name = sigabbrev_np(signal);
    return name != nullptr ? writeReason(failure, "its decoder crashed (SIG%s)", name)
                           : writeReason(failure, "its decoder crashed (signal %d)", signal);
}

// The answer's pixels, out of the memory file into memory of the show's own; every size in the
// answer is the helper's word, checked before it is used.
bool takePixels(const DecodeAnswer& answer, int memory, const DecodeLimits& limits,
                DecodedPicture& picture, PictureFailure& failure) {
    size_t bytes = 0;
    if (answer.width == 0 || answer.height == 0 || answer.shapeWidth == 0 ||
        answer.shapeHeight == 0 || !sizeProduct(answer.width, answer.height, 4, bytes) ||
        bytes > limits.pictureBytes)
        return writeReason(failure, "its decoder answered %u x %u pixels", answer.width,
                           answer.height);
    auto* pixels = static_cast<uint8_t*>(std::malloc(bytes));
    if (pixels == nullptr)
        return writeReason(failure, "out of memory for %u x %u pixels", answer.width,
                           answer.height);
    size_t have = 0;
    while (have < bytes) {
        const ssize_t got = pread(memory, pixels + have, bytes - have, off_t(have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += size_t(got);
    }
    if (have < bytes) {
        std::free(pixels);
        return writeReason(failure, "its decoder handed over less than its picture");
    }
    picture = {answer.width, answer.height, answer.width * 4,
               pixels,       pixels,        {answer.shapeWidth, answer.shapeHeight}};
    return true;
}

// Hands the open file to the helper and takes its answer; the helper is ended where it fails.
bool decodeInHelper(Helper& helper, int file, uint64_t fileBytes, ShownSize shown,
                    DecodedPicture& picture, PictureFailure& failure) {
    DecodeLimits limits = decodeLimits(fileBytes, shown);
    limits.memoryBytes = limits.memoryBytes * sanitizerFactor + sanitizerBytes;
    limits.cpuSeconds *= sanitizerFactor;
    limits.wallSeconds *= sanitizerFactor;
    limitNextDecode(helper, limits);
    const int memory = memfd_create("ovelin-picture", MFD_CLOEXEC);
    if (memory < 0)
        return writeReason(failure, "no memory to decode it in: %s", std::strerror(errno));
    const DecodeRequest request{fileBytes,          shown.width,       shown.height,
                                int32_t(shown.fit), shown.largestSide, int32_t(shown.sides)};
    const int descriptors[] = {file, memory};
    DecodeAnswer answer{};
    int count;
    bool decoded = false;
    if (!sendPacket(helper.socket, &request, sizeof request, descriptors, 2) ||
        !readableBefore(helper.socket, millisecondsNow() + int64_t(limits.wallSeconds) * 1000)) {
        const bool late = !helperEnded(helper);
        const int status = endHelper(helper);
        if (late)
            writeReason(failure, "its decoder took longer than %u s", limits.wallSeconds);
        else
            failForEnd(status, limits, failure);
    } else if (receivePacket(helper.socket, &answer, sizeof answer, nullptr, 0, count) !=
               ssize_t(sizeof answer)) {
        failForEnd(endHelper(helper), limits, failure);
    } else if (answer.decoded) {
        decoded = takePixels(answer, memory, limits, picture, failure);
    } else {
        std::memcpy(failure.reason, answer.reason, sizeof failure.reason);
        failure.reason[sizeof failure.reason - 1] = '\0';
        failure.notAPicture = answer.notAPicture != 0;
    }
    close(memory);
    return decoded;
}

} // namespace

bool decodePictureApart(const char* fileName, ShownSize shown, DecodedPicture& picture,
                        PictureFailure& failure) {
    std::lock_guard<std::mutex> hold(apart.lock);
    if (apart.inProcess)
        return decodePicture(fileName, shown, picture, failure);
    uint64_t fileBytes = 0;
    const int file = openPictureFile(fileName, fileBytes, failure);
    if (file < 0)
        return false;
    Helper& helper = apart.helper;
    // One that ended while it waited (killed from outside) is replaced.
    if (helper.socket >= 0 && helperEnded(helper))
        endHelper(helper);
    std::string why;
    bool decoded;
    if (helper.socket >= 0 || startHelper(helper, why)) {
        decoded = decodeInHelper(helper, file, fileBytes, shown, picture, failure);
    } else {
        std::fprintf(stderr,
                     "ovelin: pictures are decoded in the show's own process: no decode helper "
                     "(%s)\n",
                     why.c_str());
        apart.inProcess = true;
        decoded = decodeOpenPicture(file, fileBytes, shown, picture, failure);
    }
    close(file);
    return decoded;
}
