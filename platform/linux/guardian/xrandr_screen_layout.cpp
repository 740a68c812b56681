#include "platform/linux/guardian/xrandr_screen_layout.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <vector>

namespace {

// A CRTC the server will not set as asked is no reason to end the process, as Xlib's own handler
// would: what can be restored still is.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

Display* openScreen(XRRScreenResources*& resources) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return nullptr;
    XSetErrorHandler(ignoreError);
    int eventBase, errorBase, major = 0, minor = 0;
    if (XRRQueryExtension(display, &eventBase, &errorBase) &&
        XRRQueryVersion(display, &major, &minor) && (major > 1 || minor >= 2))
        resources = XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    if (resources == nullptr) {
        XCloseDisplay(display);
        return nullptr;
    }
    return display;
}

} // namespace

bool readScreenLayout(ScreenLayout& layout) {
    XRRScreenResources* resources = nullptr;
    Display* display = openScreen(resources);
    if (display == nullptr)
        return false;
    // A fresh connection's setup holds the screen's present size and millimetres.
    const int screen = DefaultScreen(display);
    layout = {{DisplayWidth(display, screen), DisplayHeight(display, screen),
               DisplayWidthMM(display, screen), DisplayHeightMM(display, screen)},
              {}};
    for (int i = 0; i < resources->ncrtc; ++i) {
        XRRCrtcInfo* info = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (info == nullptr)
            continue;
        layout.crtcs.push_back(
            {resources->crtcs[i], info->mode, info->x, info->y, info->width, info->height,
             info->rotation, std::vector<uint64_t>(info->outputs, info->outputs + info->noutput)});
        XRRFreeCrtcInfo(info);
    }
    XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return true;
}

bool applyRestorePlan(const RestorePlan& plan) {
    XRRScreenResources* resources = nullptr;
    Display* display = openScreen(resources);
    if (display == nullptr)
        return false;
    const ::Window root = DefaultRootWindow(display);
    XGrabServer(display);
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
    XUngrabServer(display);
    XSync(display, False);
    XRRFreeScreenResources(resources);
    XCloseDisplay(display);
    return true;
}
