// Windows that other programs made: the root, whether a show can draw in one, and following one's
// size, end and visibility, for a show that draws in a screensaver's window (and in its own).
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/linux/backend.h"
#include "platform/window.h"

namespace {

bool requestFailed;

int noteFailure(Display*, XErrorEvent*) {
    requestFailed = true;
    return 0;
}

} // namespace

uint64_t desktopWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 0;
    const uint64_t root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

// On a connection of its own, so that the error for a window that is not there reaches the
// handler here and no other.
const char* foreignWindowProblem(uint64_t id) {
    static char problem[120];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return "the display cannot be opened";
    requestFailed = false;
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(noteFailure);
    XWindowAttributes attributes;
    const bool found = XGetWindowAttributes(display, id, &attributes) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    const char* format = nullptr;
    if (!found || requestFailed)
        format = "there is no window 0x%llx on the display";
    else if (attributes.c_class == InputOnly)
        format = "the window 0x%llx is input-only: nothing can be drawn in it";
    else if (attributes.visual->c_class != TrueColor && attributes.visual->c_class != DirectColor)
        format = "the window 0x%llx has no true-colour visual, which OpenGL needs to draw in it";
    // The visual is the connection's: looked at before it goes.
    XCloseDisplay(display);
    if (format == nullptr)
        return nullptr;
    std::snprintf(problem, sizeof problem, format, static_cast<unsigned long long>(id));
    return problem;
}

// Another program may destroy its window at any moment, and the windows around it (a
// screensaver's manager takes all of its windows down when it unblanks), even while a frame is
// presented or SDL looks at the window: a request that names a window just gone fails, which the
// program's error handler passes over (installXErrorHandlers), and the DestroyNotify that follows
// ends the show.
void followWindow(void* display, unsigned long window) {
    auto* x = static_cast<Display*>(display);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, window, &attributes) != 0)
        XSelectInput(x, window,
                     attributes.your_event_mask | StructureNotifyMask | VisibilityChangeMask |
                         ExposureMask);
}

bool destroysWindow(const void* event, unsigned long window) {
    const auto* x = static_cast<const XEvent*>(event);
    return x->type == DestroyNotify && x->xdestroywindow.window == window;
}

// A window that is mapped again is taken as seen until its visibility says otherwise; the server
// tells that only once the window and its ancestors are all mapped.
bool changesVisibility(const void* event, unsigned long window, bool& seen) {
    // By the window the event is about, not the one it was reported on: the root's child
    // windows report on the root too.
    const auto* x = static_cast<const XEvent*>(event);
    if (x->type == MapNotify && x->xmap.window == window)
        seen = true;
    else if (x->type == UnmapNotify && x->xunmap.window == window)
        seen = false;
    else if (x->type == VisibilityNotify && x->xvisibility.window == window)
        seen = x->xvisibility.state != VisibilityFullyObscured;
    else
        return false;
    return true;
}

int xEventsDescriptor(void* display) {
    auto* x = static_cast<Display*>(display);
    return XEventsQueued(x, QueuedAfterFlush) > 0 ? -1 : ConnectionNumber(x);
}
