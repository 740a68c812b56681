#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/linux/backend.h"
#include "platform/linux/guardian/guardian_process.h"
#include "platform/linux/guardian/published_layout.h"
#include "platform/linux/guardian/shared_desktop.h"

namespace {

// The guardian's end of the pipe on which it hands its show the claim it made: the claim's window,
// then the desktop's layout, in 32-bit words; it closes the pipe when it has written them all, or
// at once when it could make no claim.
constexpr int claimDescriptor = 3;

// Long enough for a copy of the program to start and read the screen on a loaded machine.
constexpr int claimTimeoutMilliseconds = 5000;

// The show's side: the claim its guardian made.
bool claimHeld;
DesktopClaim showClaim;

// Everything the guardian writes until it closes its end; nothing when it does not within the
// timeout.
std::vector<uint32_t> readClaimWords(int descriptor) {
    const int64_t ticksPerMillisecond = counterFrequency() / 1000;
    const int64_t deadline = counterNow() + claimTimeoutMilliseconds * ticksPerMillisecond;
    std::vector<unsigned char> bytes;
    for (;;) {
        const int64_t left = (deadline - counterNow()) / ticksPerMillisecond;
        pollfd readable{descriptor, POLLIN, 0};
        const int ready = left > 0 ? poll(&readable, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return {};
        unsigned char chunk[4096];
        const ssize_t got = read(descriptor, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    if (bytes.size() % sizeof(uint32_t) != 0)
        return {};
    std::vector<uint32_t> words(bytes.size() / sizeof(uint32_t));
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

} // namespace

// A fresh copy of the program, not a fork (startProgramCopy): the show's address space holds SDL's
// and FLTK's X connections and their locks, which a forked child could neither use nor safely let
// go. The copy gets none of the show's descriptors but its stderr, so the show's windows go with
// the show.
void startDisplayGuardian() {
    int claimPipe[2];
    if (pipe2(claimPipe, O_CLOEXEC) != 0)
        return;
    const pid_t guardian = startProgramCopy(displayGuardianOption, claimPipe[1], claimDescriptor);
    const bool started = guardian > 0;
    close(claimPipe[1]);
    // The mode may change only once the guardian holds the desktop's layout; a guardian that
    // cannot claim it says nothing, and the show goes on unguarded.
    if (started) {
        // A guardian that ends before the show (killed, or its server gone) is reaped at once
        // rather than left a zombie for the rest of the show.
        watchChild(guardian);
        const std::vector<uint32_t> words = readClaimWords(claimPipe[0]);
        if (!words.empty()) {
            const std::optional<ScreenLayout> desktop =
                layoutFromWords(words.data() + 1, words.size() - 1);
            if (desktop) {
                showClaim = {words[0], guardian, *desktop};
                claimHeld = true;
            }
        }
    }
    close(claimPipe[0]);
}

bool giveDisplayBack() {
    if (!claimHeld)
        return false;
    claimHeld = false;
    ScreenConnection screen;
    if (openScreenConnection(screen)) {
        giveBackDesktop(screen, showClaim);
        closeScreenConnection(screen);
    }
    return true;
}

namespace {

void handOverClaim(const DesktopClaim& claim) {
    std::vector<uint32_t> words{claim.token};
    const std::vector<uint32_t> layout = layoutWords(claim.desktop);
    words.insert(words.end(), layout.begin(), layout.end());
    const char* bytes = reinterpret_cast<const char*>(words.data());
    size_t left = words.size() * sizeof(uint32_t);
    while (left > 0) {
        const ssize_t written = write(claimDescriptor, bytes, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        bytes += written;
        left -= size_t(written);
    }
    close(claimDescriptor);
}

// Waits until the show has ended, following the server's notices meanwhile (a server that goes
// ends the guardian: endSilentlyWithTheServer), and keeping the claim listed and published. After
// a keepClaim, whose replies may have brought events in that no poll would wake for, it looks
// again at once, the show's end first: another client may change the list without a pause.
void waitUntilEnded(int pidfd, ScreenConnection& screen, const DesktopClaim& claim) {
    bool eventsTaken = false;
    for (;;) {
        pollfd watched[] = {{pidfd, POLLIN, 0}, {screenConnectionDescriptor(screen), POLLIN, 0}};
        if (poll(watched, 2, eventsTaken ? 0 : -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (watched[0].revents != 0)
            return;
        eventsTaken = (eventsTaken || watched[1].revents != 0) && takeScreenNotices(screen);
        if (eventsTaken)
            keepClaim(screen, claim);
    }
}

} // namespace

int runDisplayGuardian(pid_t showPid) {
    // The terminal's keys are for the show; its end is what the guardian waits for, even when it
    // ends before the claim is handed over.
    signal(SIGINT, SIG_IGN);
    signal(SIGQUIT, SIG_IGN);
    signal(SIGHUP, SIG_IGN);
    signal(SIGPIPE, SIG_IGN);
    const int show = static_cast<int>(syscall(SYS_pidfd_open, showPid, 0));
    // Started by the show, so the show is the parent until it ends.
    if (show < 0 || getppid() != showPid)
        return 1;
    endSilentlyWithTheServer();
    ScreenConnection screen;
    if (!openScreenConnection(screen))
        return 1;
    DesktopClaim claim;
    if (!claimDesktop(screen, claim))
        return 1;
    handOverClaim(claim);
    waitUntilEnded(show, screen, claim);
    // After an orderly end the show has given the claim back itself, and this finds the screen as
    // it was claimed.
    giveBackDesktop(screen, claim);
    closeScreenConnection(screen);
    return 0;
}
