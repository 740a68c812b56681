#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

#include "platform/linux/backend.h"
#include "platform/linux/x11/window_hints.h"

namespace {

// A property of the root window of 32-bit values; empty where there is none.
std::vector<long> rootCardinals(Display* x, const char* name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<long> values;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, name, False), 0, 1024, False,
                           XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* numbers = reinterpret_cast<const long*>(data);
        values.assign(numbers, numbers + count);
    }
    XFree(data);
    return values;
}

// A window manager with a desktop on each monitor (i3's workspaces) puts a new window on the
// desktop that has the focus, whatever monitor the window asks for; it follows the window's own
// desktop (_NET_WM_DESKTOP) where the window names one. The desktops' viewports tell where each
// lies: where the one with the focus is not on the monitor, the first that is is named.
void nameMonitorsDesktop(Display* x, Window window, const MonitorRect& monitor) {
    const std::vector<long> viewports = rootCardinals(x, "_NET_DESKTOP_VIEWPORT");
    const std::vector<long> current = rootCardinals(x, "_NET_CURRENT_DESKTOP");
    auto onMonitor = [&](size_t desktop) {
        return 2 * desktop + 1 < viewports.size() && viewports[2 * desktop] == monitor.x &&
               viewports[2 * desktop + 1] == monitor.y;
    };
    if (current.empty() || onMonitor(size_t(current[0])))
        return;
    for (size_t desktop = 0; 2 * desktop + 1 < viewports.size(); ++desktop) {
        if (!onMonitor(desktop))
            continue;
        const long number = long(desktop);
        XChangeProperty(x, window, XInternAtom(x, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&number), 1);
        return;
    }
}

} // namespace

void setWindowManagerHints(void* display, unsigned long window, uint32_t style,
                           uint32_t extendedStyle, const MonitorRect& monitor) {
    auto* x = static_cast<Display*>(display);
    const WindowManagerHints hints = windowManagerHints(style, extendedStyle);
    const long motif[5] = {MWM_HINTS_FUNCTIONS | MWM_HINTS_DECORATIONS, long(hints.functions),
                           long(hints.decorations), 0, 0};
    const Atom motifHints = XInternAtom(x, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x, window, motifHints, motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    const Atom type = XInternAtom(
        x, hints.dialog ? "_NET_WM_WINDOW_TYPE_DIALOG" : "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(x, window, XInternAtom(x, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    const Atom netState = XInternAtom(x, "_NET_WM_STATE", False);
    if (hints.skipTaskbar) {
        const Atom skip = XInternAtom(x, "_NET_WM_STATE_SKIP_TASKBAR", False);
        XChangeProperty(x, window, netState, XA_ATOM, 32, PropModeAppend,
                        reinterpret_cast<const unsigned char*>(&skip), 1);
    }
    // Windows are placed by their client area: the frame goes around it, not at its place.
    XSizeHints sizeHints{};
    long supplied = 0;
    XGetWMNormalHints(x, window, &sizeHints, &supplied);
    sizeHints.flags |= PWinGravity;
    sizeHints.win_gravity = StaticGravity;
    XSetWMNormalHints(x, window, &sizeHints);
    // One family for every window of the program, whichever toolkit made it.
    char name[] = "ovelin";
    char className[] = "Ovelin";
    XClassHint classHint{name, className};
    XSetClassHint(x, window, &classHint);
    nameMonitorsDesktop(x, window, monitor);
}
