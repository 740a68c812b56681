#include <X11/Xlib.h>
#include <unistd.h>

#include "platform/linux/backend.h"

namespace {

// An error the server reports for one request (a window the window manager unmapped or destroyed
// in between, a mode it refused) leaves the program able to go on. Xlib's own handler would
// end the process, and SDL's makes RandR requests from inside Xlib's error path, where they wait
// for a reply that cannot come.
int ignoreRequestError(Display*, XErrorEvent*) {
    return 0;
}

// The connection itself is gone: nothing of the show can be drawn or undone through it any more.
// Only write and _exit: the Xlib and toolkit state is not to be touched again.
int endOnLostConnection(Display*) {
    constexpr char line[] = "ovelin: lost the connection to the display\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line, sizeof line - 1);
    _exit(1);
}

} // namespace

void installXErrorHandlers() {
    XSetErrorHandler(ignoreRequestError);
    XSetIOErrorHandler(endOnLostConnection);
}

void* openXDisplay() {
    installXErrorHandlers();
    return XOpenDisplay(nullptr);
}

void syncXDisplay(void* display) {
    XSync(static_cast<Display*>(display), False);
}

void grabXServer(void* display) {
    XGrabServer(static_cast<Display*>(display));
}

void ungrabXServer(void* display) {
    XUngrabServer(static_cast<Display*>(display));
    XFlush(static_cast<Display*>(display));
}

bool xClientArea(void* display, unsigned long window, MonitorRect& area) {
    auto* x = static_cast<Display*>(display);
    XWindowAttributes attributes;
    Window child;
    if (XGetWindowAttributes(x, window, &attributes) == 0 ||
        !XTranslateCoordinates(x, window, attributes.root, 0, 0, &area.x, &area.y, &child))
        return false;
    area.width = attributes.width;
    area.height = attributes.height;
    return true;
}

bool xPointer(void* display, int32_t& x, int32_t& y) {
    auto* connection = static_cast<Display*>(display);
    Window root, child;
    int windowX, windowY;
    unsigned int buttons;
    return XQueryPointer(connection, DefaultRootWindow(connection), &root, &child, &x, &y, &windowX,
                         &windowY, &buttons) != 0;
}

void warpPointer(void* display, int32_t x, int32_t y) {
    auto* connection = static_cast<Display*>(display);
    XWarpPointer(connection, 0, DefaultRootWindow(connection), 0, 0, 0, 0, x, y);
    XFlush(connection);
}

bool xWindowViewable(void* display, unsigned long window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(static_cast<Display*>(display), window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}
