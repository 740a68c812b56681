/*
 * Records the primary display's CRTC settings ahead of time, so that the crash path has only to
 * send them back. saveModeForCrash fills the one static record, whose display pointer doubles as
 * the sign that it holds something: it is null until a save succeeds, and restoreModeAfterCrash
 * does nothing while it is.
 */
#include "platform/linux/sdl_crash_restore.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

namespace {

// The CRTC showing the primary display, as it was before the change.
struct SavedMode {
    Display* display; // private: the crashed thread may hold SDL's connection's lock
    XRRScreenResources* resources;
    RRCrtc crtc;
    int x, y;
    RRMode mode;
    Rotation rotation;
    RROutput outputs[16];
    int outputCount;
};

SavedMode saved;

// Falls back to the first CRTC when no primary output is set or the primary one is driven by none;
// None when the screen has no CRTCs.
RRCrtc primaryCrtc(Display* display, XRRScreenResources* resources) {
    const RROutput primary = XRRGetOutputPrimary(display, DefaultRootWindow(display));
    if (primary != None) {
        if (XRROutputInfo* output = XRRGetOutputInfo(display, resources, primary)) {
            const RRCrtc crtc = output->crtc;
            XRRFreeOutputInfo(output);
            if (crtc != None)
                return crtc;
        }
    }
    return resources->ncrtc > 0 ? resources->crtcs[0] : None;
}

} // namespace

void saveModeForCrash() {
    // The first record is kept: a later call, perhaps made with the mode already changed, must not
    // replace it.
    if (saved.display != nullptr)
        return;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    int eventBase, errorBase;
    XRRScreenResources* resources = nullptr;
    if (XRRQueryExtension(display, &eventBase, &errorBase))
        resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    const RRCrtc crtc = resources != nullptr ? primaryCrtc(display, resources) : None;
    XRRCrtcInfo* info = crtc != None ? XRRGetCrtcInfo(display, resources, crtc) : nullptr;
    // Reached with no RandR, no CRTC or a failed query; saved stays untouched, so a later call
    // tries afresh.
    if (info == nullptr) {
        if (resources != nullptr)
            XRRFreeScreenResources(resources);
        XCloseDisplay(display);
        return;
    }
    // The connection and the resources stay for the handler, which must not allocate.
    saved = {display, resources, crtc, info->x, info->y, info->mode, info->rotation, {}, 0};
    for (int i = 0; i < info->noutput && i < 16; ++i)
        saved.outputs[saved.outputCount++] = info->outputs[i];
    XRRFreeCrtcInfo(info);
}

void restoreModeAfterCrash() {
    if (saved.display == nullptr)
        return;
    XRRSetCrtcConfig(saved.display, saved.resources, saved.crtc, CurrentTime, saved.x, saved.y,
                     saved.mode, saved.rotation, saved.outputs, saved.outputCount);
    XSync(saved.display, False);
}
