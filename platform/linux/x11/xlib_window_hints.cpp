#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/linux/backend.h"
#include "platform/linux/x11/window_hints.h"

void setWindowManagerHints(void* display, unsigned long window, uint32_t style,
                           uint32_t extendedStyle) {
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
}
