// Full-screen requests through the window manager (EWMH's _NET_WM_STATE_FULLSCREEN): the
// program's own, asked again, and those another client (a window manager's key, a pager, wmctrl)
// makes of the program's window.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/linux/backend.h"

namespace {

constexpr long netWmStateRemove = 0;
constexpr long netWmStateAdd = 1;
constexpr long netWmStateToggle = 2;

} // namespace

void askForFullscreen(void* display, unsigned long window, int32_t width, int32_t height) {
    auto* x = static_cast<Display*>(display);
    // A window manager that keeps windows within their size hints gives no less than this.
    XSizeHints hints{};
    long supplied = 0;
    XGetWMNormalHints(x, window, &hints, &supplied);
    hints.flags |= PMinSize;
    hints.min_width = width;
    hints.min_height = height;
    XSetWMNormalHints(x, window, &hints);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(x, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = netWmStateAdd;
    event.xclient.data.l[1] = long(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1; // from an application
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(x);
}

// Such requests go to the root window, to whoever selects its structure events: the window
// manager, and here the program too.
void watchFullscreenRequests(void* display) {
    auto* x = static_cast<Display*>(display);
    const Window root = DefaultRootWindow(x);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(x, root, &attributes) != 0)
        XSelectInput(x, root, attributes.your_event_mask | SubstructureNotifyMask);
}

FullscreenRequest fullscreenRequest(void* display, const void* event, unsigned long window) {
    auto* x = static_cast<Display*>(display);
    const auto* message = &static_cast<const XEvent*>(event)->xclient;
    if (message->type != ClientMessage || message->window != window || message->format != 32 ||
        message->message_type != XInternAtom(x, "_NET_WM_STATE", True))
        return FullscreenRequest::NotAsked;
    const long fullscreen = long(XInternAtom(x, "_NET_WM_STATE_FULLSCREEN", True));
    if (message->data.l[1] != fullscreen && message->data.l[2] != fullscreen)
        return FullscreenRequest::NotAsked;
    switch (message->data.l[0]) {
    case netWmStateRemove:
        return FullscreenRequest::Leave;
    case netWmStateAdd:
        return FullscreenRequest::Enter;
    case netWmStateToggle:
        return FullscreenRequest::Toggle;
    default:
        return FullscreenRequest::NotAsked;
    }
}
