#include <SDL.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "platform/linux/backend.h"
#include "platform/warning_box.h"

// SDL shows its X11 message box from a child process that it forks, and waits for that child. So
// that the box neither outlives the show nor keeps the show's X connections (and so its windows)
// alive after the show was killed, the child is tied to the show's life as it forks; and so that
// a signal can end the box, the child says which process it is.

namespace {

// Shared with the child across the fork.
struct BoxChild {
    std::atomic<pid_t> pid; // the box's process while it is up, else 0
    std::atomic<bool> ending;
};
BoxChild* boxChild;
pid_t showPid;
bool showingBox; // copied into the child with the rest of memory

void tieForkedBox() {
    if (!showingBox)
        return;
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // The show may have died before the line above.
    if (getppid() != showPid)
        _exit(1);
    boxChild->pid.store(getpid());
    // An end that came before the pid was known is not missed: it is seen here.
    if (boxChild->ending.load())
        _exit(1);
}

void prepareBoxChild() {
    if (boxChild != nullptr)
        return;
    void* page =
        mmap(nullptr, sizeof(BoxChild), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (page == MAP_FAILED)
        return;
    boxChild = new (page) BoxChild{};
    showPid = getpid();
    pthread_atfork(nullptr, nullptr, tieForkedBox);
}

} // namespace

void showWarningBox(WindowHandle owner, const char* text, const char* caption) {
    // As the owner's child the box stacks above it, even above a top-most full-screen window.
    SDL_Window* parent = owner != nullptr && owner->kind == displayWindowKind
                             ? static_cast<SDL_Window*>(owner->native)
                             : nullptr;
    const SDL_MessageBoxButtonData ok = {
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"};
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_WARNING, parent, caption, text, 1, &ok, nullptr};
    prepareBoxChild();
    // The show is ending: no box to wait for.
    if (endSignalPending() || (boxChild != nullptr && boxChild->ending.load()))
        return;
    showingBox = true;
    int pressed;
    SDL_ShowMessageBox(&box, &pressed);
    showingBox = false;
    if (boxChild != nullptr)
        boxChild->pid.store(0);
}

void endWarningBox() {
    if (boxChild == nullptr)
        return;
    boxChild->ending.store(true);
    // SIGKILL: the child carries the show's handlers, which would only note a gentler signal.
    if (const pid_t pid = boxChild->pid.load(); pid > 0)
        kill(pid, SIGKILL);
}
