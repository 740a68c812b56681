/*
 * Reads and changes the X server's CRTC layout through RandR on a private Xlib connection. Opening
 * it selects screen change notices and takes a starting size; from then on takeScreenNotices keeps
 * that size current in ScreenConnection, and readScreenLayout drains the notices itself before
 * copying it. A plan is meant to be applied between grabScreen and ungrabScreen, on the same
 * connection that holds the grab. The error handlers belong to the process, not to the connection,
 * so opening and closing must be paired.
 */
#include "platform/linux/guardian/xrandr_screen_layout.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <vector>

namespace {

// One slot for the whole process: a second open before the close would store ignoreError here, and
// the program's own handler would be lost.
XErrorHandler previousErrorHandler;

// A CRTC the server will not set as asked, or a window that has gone, is no reason to end the
// process, as Xlib's own handler would: the caller sees the request's status.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

int endSilently(Display*) {
    // Xlib ends the process itself if this handler returns; _exit leaves first, running no exit
    // handlers and flushing no stdio buffers.
    _exit(1);
}

// A fresh connection's setup holds the screen's present size and millimetres.
bool readFreshScreenSize(ScreenSize& size) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    const int screen = DefaultScreen(display);
    size = {DisplayWidth(display, screen), DisplayHeight(display, screen),
            DisplayWidthMM(display, screen), DisplayHeightMM(display, screen)};
    XCloseDisplay(display);
    return true;
}

} // namespace

bool openScreenConnection(ScreenConnection& screen) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return false;
    int errorBase, major = 0, minor = 0;
    // Version 1.1 is refused, 1.2 and 2.0 pass: CRTC requests came with 1.2. The event base is
    // kept because extension events are numbered from it at run time.
    if (!XRRQueryExtension(display, &screen.randrEventBase, &errorBase) ||
        !XRRQueryVersion(display, &major, &minor) || major < 1 || (major == 1 && minor < 2)) {
        XCloseDisplay(display);
        return false;
    }
    // Replaced only after the checks, so the early failures above leave the program's handler in
    // place.
    previousErrorHandler = XSetErrorHandler(ignoreError);
    screen.display = display;
    // Every change from the selection on arrives as a notice; the fresh connection, made after it,
    // holds whatever changed before.
    XRRSelectInput(display, DefaultRootWindow(display), RRScreenChangeNotifyMask);
    // The selection must have reached the server before the second connection opens; otherwise a
    // change between the two would show in neither.
    XSync(display, False);
    if (!readFreshScreenSize(screen.size)) {
        closeScreenConnection(screen);
        return false;
    }
    return true;
}

void closeScreenConnection(ScreenConnection& screen) {
    // Closing still syncs with the server and can deliver late errors, so the tolerant handler
    // stays until after it.
    XCloseDisplay(screen.display);
    screen.display = nullptr;
    XSetErrorHandler(previousErrorHandler);
}

int screenConnectionDescriptor(const ScreenConnection& screen) {
    // Events Xlib has already read into its queue no longer make the descriptor readable, so drain
    // them with takeScreenNotices before waiting.
    return ConnectionNumber(screen.display);
}

bool takeScreenNotices(ScreenConnection& screen) {
    Display* display = screen.display;
    bool taken = false;
    // XPending flushes pending requests and does not block. The increment also runs on continue,
    // so an event that is passed over still counts as taken.
    for (; XPending(display) > 0; taken = true) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != screen.randrEventBase + RRScreenChangeNotify)
            continue;
        // Xlib's own bookkeeping of the notice, which knows how the server gives a rotated screen.
        XRRUpdateConfiguration(&event);
        const int number = DefaultScreen(display);
        screen.size = {DisplayWidth(display, number), DisplayHeight(display, number),
                       DisplayWidthMM(display, number), DisplayHeightMM(display, number)};
    }
    return taken;
}

void endSilentlyWithTheServer() {
    // Applies to every Xlib connection of the process, and closeScreenConnection does not undo it.
    XSetIOErrorHandler(endSilently);
}

void grabScreen(ScreenConnection& screen) {
    XGrabServer(screen.display);
}

void ungrabScreen(ScreenConnection& screen) {
    XUngrabServer(screen.display);
    // Without this the ungrab could sit in Xlib's output buffer, with all other clients still held
    // up.
    XSync(screen.display, False);
}

bool readScreenLayout(ScreenConnection& screen, ScreenLayout& layout) {
    Display* display = screen.display;
    // Every notice of a change the server made before this point is in once the sync returns.
    XSync(display, False);
    // Brings screen.size up to date for the copy below. Notices consumed here are not reported by
    // a later takeScreenNotices.
    takeScreenNotices(screen);
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr)
        return false;
    layout = {screen.size, {}};
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr)
            continue;
        // A disabled CRTC is listed too, with mode None and no outputs. The outputs are copied
        // because freeing info frees their array.
        layout.crtcs.push_back(
            {resources->crtcs[i], info->mode, info->x, info->y, info->width, info->height,
             info->rotation, std::vector<uint64_t>(info->outputs, info->outputs + info->noutput)});
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return true;
}

bool readScreenLimits(ScreenConnection& screen, ScreenLimits& limits) {
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    limits = {};
    if (!XRRGetScreenSizeRange(display, root, &limits.minWidth, &limits.minHeight, &limits.maxWidth,
                               &limits.maxHeight))
        return false;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr)
        return false;
    for (int i = 0; i < resources->nmode; ++i) {
        const XRRModeInfo& mode = resources->modes[i];
        limits.modes.push_back({mode.id, mode.width, mode.height});
    }
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr)
            continue;
        // These are the rotations the CRTC supports, as a mask, where readScreenLayout stores the
        // one in use.
        limits.crtcs.push_back(
            {resources->crtcs[i], info->rotations,
             std::vector<uint64_t>(info->possible, info->possible + info->npossible)});
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    return true;
}

void applyRestorePlan(ScreenConnection& screen, const RestorePlan& plan) {
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr)
        return;
    // The server refuses a screen size that cuts off an active CRTC. Shrinking from 3840 to 1920
    // wide, a CRTC at x 1920 has to be off first; those to be set come last, since they must fit
    // inside the new size.
    for (uint64_t crtc : plan.crtcsToDisable)
        XRRSetCrtcConfig(display, resources, crtc, CurrentTime, 0, 0, None, RR_Rotate_0, nullptr,
                         0);
    if (plan.screenSize)
        XRRSetScreenSize(display, root, plan.screenSize->width, plan.screenSize->height,
                         plan.screenSize->mmWidth, plan.screenSize->mmHeight);
    for (const CrtcLayout& crtc : plan.crtcsToSet) {
        std::vector<RROutput> outputs(crtc.outputs.begin(), crtc.outputs.end());
        XRRSetCrtcConfig(display, resources, crtc.crtc, CurrentTime, crtc.x, crtc.y, crtc.mode,
                         crtc.rotation, outputs.data(), int(outputs.size()));
    }
    XSync(display, False);
    XRRFreeScreenResources(resources);
}
