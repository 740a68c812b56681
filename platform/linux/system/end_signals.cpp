// The end signals, SIGINT, SIGTERM and SIGHUP: the handler only notes the signal, wakes the event
// loop and ends a warning box that is up; pumpEvents turns the note into WM_CLOSE.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/linux/backend.h"
#include "platform/process.h"

namespace {

volatile sig_atomic_t endSignalled;
int wakeup[2] = {-1, -1};

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP};

// Only async-signal-safe calls here: no X, no SDL, no allocation.
void noteEndSignal(int) {
    const int savedErrno = errno;
    endSignalled = 1;
    [[maybe_unused]] const ssize_t written = write(wakeup[1], "", 1);
    endWarningBox();
    errno = savedErrno;
}

} // namespace

void catchEndSignals() {
    if (wakeup[0] >= 0)
        return;
    if (pipe2(wakeup, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = noteEndSignal;
    sigemptyset(&action.sa_mask);
    // Reads of the picture files and the like carry on where the signal found them.
    action.sa_flags = SA_RESTART;
    for (int signal : endSignals) {
        // A signal ignored from the start stays so, as a shell's background job or nohup wants.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

bool takeEndSignal() {
    if (endSignalled == 0)
        return false;
    endSignalled = 0;
    return true;
}

bool endSignalPending() {
    return endSignalled != 0;
}

int endSignalWakeup() {
    return wakeup[0];
}

void drainEndSignalWakeup() {
    char bytes[64];
    while (read(wakeup[0], bytes, sizeof bytes) > 0) {
    }
}
