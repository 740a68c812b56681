/*
 * Lists the monitors' rectangles with the primary in front, and falls back to the whole screen at
 * 0, 0, so the list is never empty.
 */
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

#include "platform/linux/backend.h"

std::vector<MonitorRect> listMonitors(void* connection, bool& primaryNamed) {
    auto* display = static_cast<Display*>(connection);
    std::vector<MonitorRect> monitors;
    primaryNamed = false;
    int eventBase, errorBase, count = 0;
    XRRMonitorInfo* found = nullptr;
    // Without the extension count stays 0 and found null, which skips the loop and leads to the
    // fallback below.
    if (XRRQueryExtension(display, &eventBase, &errorBase))
        found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    for (int i = 0; i < count; ++i) {
        monitors.push_back({found[i].x, found[i].y, found[i].width, found[i].height});
        // The primary goes first, the others keep their order behind it.
        if (found[i].primary && !primaryNamed) {
            // Brings the entry just added to the front: with A and B listed and C the primary, A B
            // C becomes C A B.
            std::rotate(monitors.begin(), monitors.end() - 1, monitors.end());
            primaryNamed = true;
        }
    }
    if (found != nullptr)
        XRRFreeMonitors(found);
    // Without RandR's monitors the screen is the one monitor.
    if (monitors.empty()) {
        const int screen = DefaultScreen(display);
        monitors.push_back({0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)});
    }
    return monitors;
}
