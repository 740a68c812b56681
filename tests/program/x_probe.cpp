// x_probe cursor: prints "hidden" when the pointer shows no visible pixel where it is, else
// "shown".
// x_probe above UPPER LOWER: exits 0 when window UPPER is stacked above window LOWER.
// x_probe lit X Y SECONDS: waits until the screen pixel at (X, Y) is no longer black, then
// prints the wall-clock time in nanoseconds; exits 1 if that takes longer than SECONDS.
// x_probe watch NAME SECONDS: prints "seen" if a top-level window titled NAME is made within
// SECONDS (or is there already), "unseen" otherwise. Prints "watching" once it is watching.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int cursor(Display* display) {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return 2;
    bool visible = false;
    for (int i = 0; i < image->width * image->height; ++i)
        visible = visible || (image->pixels[i] >> 24) != 0;
    std::puts(visible ? "shown" : "hidden");
    XFree(image);
    return 0;
}

// The top-level window (a child of the root) that holds `window`.
::Window topLevel(Display* display, ::Window window) {
    for (;;) {
        ::Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        XFree(children);
        if (parent == root)
            return window;
        window = parent;
    }
}

int above(Display* display, ::Window upper, ::Window lower) {
    upper = topLevel(display, upper);
    lower = topLevel(display, lower);
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    // XQueryTree lists the children from the bottom of the stack to the top.
    int upperAt = -1, lowerAt = -1;
    for (unsigned int i = 0; i < count; ++i) {
        if (children[i] == upper)
            upperAt = static_cast<int>(i);
        if (children[i] == lower)
            lowerAt = static_cast<int>(i);
    }
    XFree(children);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt ? 0 : 1;
}

long long nowNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

int lit(Display* display, int x, int y, int seconds) {
    const long long deadline = nowNanoseconds() + seconds * 1'000'000'000LL;
    while (nowNanoseconds() < deadline) {
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image != nullptr ? XGetPixel(image, 0, 0) : 0;
        if (image != nullptr)
            XDestroyImage(image);
        if ((pixel & 0xFFFFFF) != 0) {
            std::printf("%lld\n", nowNanoseconds());
            return 0;
        }
        const timespec pause{0, 500'000};
        nanosleep(&pause, nullptr);
    }
    return 1;
}

bool titled(Display* display, ::Window window, const char* name) {
    char* title = nullptr;
    const bool same =
        XFetchName(display, window, &title) && title != nullptr && std::strcmp(title, name) == 0;
    XFree(title);
    return same;
}

int handleError(Display*, XErrorEvent*) {
    return 0; // a window gone before it was looked at
}

int watch(Display* display, const char* name, int seconds) {
    XSetErrorHandler(handleError);
    const ::Window rootWindow = DefaultRootWindow(display);
    XSelectInput(display, rootWindow, SubstructureNotifyMask);
    XSync(display, False);
    std::puts("watching");
    std::fflush(stdout);
    ::Window root, parent, *children = nullptr;
    unsigned int count = 0;
    bool seen = false;
    if (XQueryTree(display, rootWindow, &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            seen = seen || titled(display, children[i], name);
        XFree(children);
    }
    const time_t end = time(nullptr) + seconds;
    while (!seen && time(nullptr) < end) {
        while (!seen && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                // The title may come later: follow the window's properties, and look once now.
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
                seen = titled(display, event.xcreatewindow.window, name);
            } else if (event.type == PropertyNotify) {
                seen = titled(display, event.xproperty.window, name);
            }
        }
        const timespec pause{0, 10'000'000};
        nanosleep(&pause, nullptr);
    }
    std::puts(seen ? "seen" : "unseen");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || argc < 2)
        return 2;
    if (std::strcmp(argv[1], "cursor") == 0)
        return cursor(display);
    if (std::strcmp(argv[1], "above") == 0 && argc == 4)
        return above(display, std::strtoul(argv[2], nullptr, 0), std::strtoul(argv[3], nullptr, 0));
    if (std::strcmp(argv[1], "lit") == 0 && argc == 5)
        return lit(display, std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]));
    if (std::strcmp(argv[1], "watch") == 0 && argc == 4)
        return watch(display, argv[2], std::atoi(argv[3]));
    return 2;
}
