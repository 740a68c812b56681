// x_probe: looks at an X display the way the desktop tests need, robust against windows that come
// and go while it looks (it ignores the X errors that a vanished window causes). Every waiting
// command polls until its condition holds or SECONDS have passed; it then exits 1.
//
// x_probe find TITLE SECONDS: waits for a viewable window titled TITLE (WM_NAME or _NET_WM_NAME),
//   at any depth, so also inside a window manager's frame; prints its id.
// x_probe gone TITLE SECONDS: waits until no window titled TITLE is left on the server at all.
// x_probe count TITLE: prints how many viewable windows are titled TITLE.
// x_probe alone TITLE OTHER SECONDS: waits for a window titled TITLE to exist; exits 0 if at that
//   very moment (the server grabbed) no window titled OTHER exists and the window manager's list
//   names none, 1 otherwise.
// x_probe watch TITLE SECONDS: prints "watching" once it watches, then "seen" if a window titled
//   TITLE exists within SECONDS, "unseen" otherwise; SIGTERM ends the watch early, once the
//   windows made before it have been looked at.
// x_probe maps TITLE: prints "watching" once it watches, then a line "WIDTH HEIGHT CLASS" each
//   time a window titled TITLE is mapped (its size, and its WM_CLASS class, "-" for none, as they
//   are at that moment), until it is killed. A window on the root that is gone before it can be
//   read may have been titled so: it is reported with its size when made and the class "gone".
// x_probe cursor hidden|shown SECONDS: waits until the pointer shows (or shows no) visible pixel.
// x_probe focus TITLE SECONDS: waits until the keyboard focus is in the window titled TITLE.
// x_probe above UPPER LOWER: exits 0 when window UPPER is stacked above window LOWER.
// x_probe lit X Y SECONDS: waits until the screen pixel at (X, Y) is no longer black, then prints
//   the wall-clock time in nanoseconds.
// x_probe frames X Y WIDTH HEIGHT COUNT SECONDS: waits until the screen's pixels in the rectangle
//   have changed COUNT times, that is until COUNT frames have been presented since it started.
// x_probe still X Y WIDTH HEIGHT STILL SECONDS: waits until the screen's pixels in the rectangle
//   have stood unchanged for STILL seconds on end, looked at all the while: each change starts the
//   count again.
// x_probe shows SECONDS REGION...: waits until one capture of the screen shows every REGION,
//   written X,Y,WIDTH,HEIGHT,COLOUR,SHARE: at least SHARE (0 to 1) of the region's pixels are of
//   the COLOUR, one of red, white, black, sunset (the warm orange of the first demo picture) and
//   sun (the yellow of its sun).
// x_probe geometry WINDOW: prints where the window's client area is on the screen and its size,
//   "X Y WIDTH HEIGHT".
// x_probe ink X Y WIDTH HEIGHT BX BY: prints the bounding box "X Y WIDTH HEIGHT" of the screen's
//   pixels in the rectangle that differ from the pixel at (BX, BY); "none" when none do.
// x_probe dark X Y WIDTH HEIGHT: prints how many of the screen's pixels in the rectangle are dark
//   (each channel below 0x50).
// x_probe press WINDOW X Y: a click of the first button at (X, Y) of the window, sent to it as
//   events: where a window manager places the window in its own time (weston's), without
//   racing it for the window's place on the screen.
// x_probe destroy WINDOW: destroys the window, as any client of the display may, so that every
//   request its owner makes on it afterwards is refused with an X error.
// x_probe monitors: prints each monitor of the screen, "X Y WIDTH HEIGHT", RandR's primary first
//   (the first where none is primary), one a line.
// x_probe root: prints the root window's id.
// x_probe holding PROPERTY: exits 0 when a window on the root holds the property PROPERTY.
// x_probe managed: exits 0 when a window manager runs: another client holds the root window's
//   structure requests (for one that publishes nothing of itself, as xmonad by default).
// x_probe screen: prints the screen's size in pixels and millimetres, "1024x768 270x203".
// x_probe window WIDTHxHEIGHT [input-only]: puts up a plain window of that size at the top left of
//   the screen, of the screen's default visual and a mid-grey background that the server paints,
//   prints its id once it shows and keeps it up until it is killed (as a screensaver's manager or
//   a settings dialog's preview gives a window to draw in); or an input-only window, which
//   nothing can be drawn in.
// x_probe snapshot FILE: writes the screen's pixels to FILE.
// x_probe same FILE SECONDS: waits until the screen's pixels are those of the snapshot in FILE.
// x_probe like X Y FILE DISTANCE SECONDS: waits until the screen's pixels from (X, Y), as many as
//   the binary PPM picture FILE has, lie within DISTANCE of its pixels: the root of the mean
//   square difference of their channels, from 0 to 1.
// x_probe panel: puts up a desktop panel, a dock window 24 pixels high across the top of the
//   screen that reserves its strip, prints its id and keeps it up until it is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "tests/support/now_nanoseconds.h"

namespace {

Display* display;
// Where the screen's pixels are read: the display itself, or the server named by SCREEN_DISPLAY
// that shows it (a Wayland compositor's window: Xwayland keeps no picture of its screen).
Display* screenDisplay;

int ignoreError(Display*, XErrorEvent*) {
    return 0; // a window gone before it was looked at
}

bool refused;

int noteRefusal(Display*, XErrorEvent* error) {
    refused = refused || error->error_code == BadAccess;
    return 0;
}

void pause(long microseconds) {
    const timespec time{0, microseconds * 1000};
    nanosleep(&time, nullptr);
}

// Polls `done` until it holds (exit 0) or `seconds` have passed (exit 1).
int waitFor(int seconds, const std::function<bool()>& done) {
    const long long deadline = nowNanoseconds() + seconds * 1'000'000'000LL;
    for (;;) {
        if (done())
            return 0;
        if (nowNanoseconds() >= deadline)
            return 1;
        pause(2000);
    }
}

std::string textProperty(::Window window, Atom property) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string text;
    if (XGetWindowProperty(display, window, property, 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data != nullptr && format == 8)
        text.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return text;
}

bool titled(::Window window, const char* title) {
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    return textProperty(window, netName) == title || textProperty(window, XA_WM_NAME) == title;
}

bool viewable(::Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// Every window below `parent`, depth first.
void descendants(::Window parent, std::vector<::Window>& found) {
    ::Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count))
        return;
    std::vector<::Window> level(children, children + count);
    XFree(children);
    for (::Window child : level) {
        found.push_back(child);
        descendants(child, found);
    }
}

std::vector<::Window> windowsTitled(const char* title, bool onlyViewable) {
    std::vector<::Window> all, matching;
    descendants(DefaultRootWindow(display), all);
    for (::Window window : all) {
        if (titled(window, title) && (!onlyViewable || viewable(window)))
            matching.push_back(window);
    }
    return matching;
}

std::vector<::Window> windowManagerList() {
    const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::vector<::Window> windows;
    if (XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 4096, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success &&
        data != nullptr && format == 32) {
        const auto* ids = reinterpret_cast<const unsigned long*>(data);
        windows.assign(ids, ids + count);
    }
    XFree(data);
    return windows;
}

int find(const char* title, int seconds) {
    ::Window found = 0;
    const int status = waitFor(seconds, [&] {
        const std::vector<::Window> windows = windowsTitled(title, true);
        found = windows.empty() ? 0 : windows.front();
        return found != 0;
    });
    if (status == 0)
        std::printf("0x%lx\n", found);
    return status;
}

int alone(const char* title, const char* other, int seconds) {
    bool otherThere = false;
    const int status = waitFor(seconds, [&] {
        XGrabServer(display);
        const bool there = !windowsTitled(title, false).empty();
        if (there) {
            otherThere = !windowsTitled(other, false).empty();
            for (::Window window : windowManagerList())
                otherThere = otherThere || titled(window, other);
        }
        XUngrabServer(display);
        XSync(display, False);
        return there;
    });
    if (status != 0)
        return 2;
    return otherThere ? 1 : 0;
}

volatile sig_atomic_t watchEnded;

// Events rather than polling: a window that lives for a moment is seen too.
int watch(const char* title, int seconds) {
    const ::Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::signal(SIGTERM, [](int) { watchEnded = 1; });
    std::puts("watching");
    std::fflush(stdout);
    bool seen = !windowsTitled(title, false).empty();
    waitFor(seconds, [&] {
        // Told to end: what the server did before is in the queue once a round trip is over.
        const bool ending = watchEnded != 0;
        if (ending)
            XSync(display, False);
        while (!seen && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                // The title may come later: follow the window's properties, and look once now.
                XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
                seen = titled(event.xcreatewindow.window, title);
            } else if (event.type == PropertyNotify) {
                seen = titled(event.xproperty.window, title);
            }
        }
        return seen || ending;
    });
    std::puts(seen ? "seen" : "unseen");
    return 0;
}

int maps(const char* title) {
    const ::Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    std::puts("watching");
    std::fflush(stdout);
    std::map<::Window, std::pair<int, int>> madeSizes;
    // Whether each window is mapped, as far as its events have told: the root's report of a child
    // and the child's own report of the same map count once.
    std::map<::Window, bool> mapped;
    auto report = [&](::Window window) {
        if (mapped[window])
            return;
        mapped[window] = true;
        XWindowAttributes attributes;
        const bool there = XGetWindowAttributes(display, window, &attributes) != 0;
        // A window gone before it could be read may be one of the title's: it counts.
        if (there && !titled(window, title))
            return;
        const std::pair<int, int> size =
            there ? std::pair{attributes.width, attributes.height} : madeSizes[window];
        XClassHint hint{};
        const bool hasClass = there && XGetClassHint(display, window, &hint) != 0;
        std::printf("%d %d %s\n", size.first, size.second,
                    hasClass ? hint.res_class
                    : there  ? "-"
                             : "gone");
        std::fflush(stdout);
        if (hasClass) {
            XFree(hint.res_name);
            XFree(hint.res_class);
        }
    };
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            // A window made on the root is followed wherever a window manager puts it; one mapped
            // before that took hold sends no event of it, and is seen mapped now.
            const ::Window window = event.xcreatewindow.window;
            madeSizes[window] = {event.xcreatewindow.width, event.xcreatewindow.height};
            XSelectInput(display, window, StructureNotifyMask);
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, window, &attributes) &&
                attributes.map_state != IsUnmapped)
                report(window);
        } else if (event.type == MapNotify) {
            report(event.xmap.window);
        } else if (event.type == UnmapNotify) {
            mapped[event.xunmap.window] = false;
        }
    }
}

bool cursorHidden() {
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (image == nullptr)
        return false;
    bool visible = false;
    for (int i = 0; i < image->width * image->height; ++i)
        visible = visible || (image->pixels[i] >> 24) != 0;
    XFree(image);
    return !visible;
}

// Whether `inner` is `outer` or lies inside it.
bool within(::Window inner, ::Window outer) {
    while (inner != 0 && inner != PointerRoot) {
        if (inner == outer)
            return true;
        ::Window root, parent, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, inner, &root, &parent, &children, &count))
            return false;
        XFree(children);
        if (inner == root)
            return false;
        inner = parent;
    }
    return false;
}

bool focusIn(const char* title) {
    ::Window focus;
    int revert;
    XGetInputFocus(display, &focus, &revert);
    for (::Window window : windowsTitled(title, true)) {
        if (within(focus, window))
            return true;
    }
    return false;
}

// The top-level window (a child of the root) that holds `window`.
::Window topLevel(::Window window) {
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

int above(::Window upper, ::Window lower) {
    upper = topLevel(upper);
    lower = topLevel(lower);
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

// The screen's pixels in the rectangle, one 32-bit value each.
std::vector<unsigned long> pixels(int x, int y, int width, int height) {
    std::vector<unsigned long> values;
    XImage* image = XGetImage(screenDisplay, DefaultRootWindow(screenDisplay), x, y, width, height,
                              AllPlanes, ZPixmap);
    if (image == nullptr)
        return values;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column)
            values.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    }
    XDestroyImage(image);
    return values;
}

struct Patch {
    int x, y, width, height;
    std::string colour;
    double share;
};

bool ofColour(unsigned long pixel, const std::string& colour) {
    const double r = ((pixel >> 16) & 0xFF) / 255.0;
    const double g = ((pixel >> 8) & 0xFF) / 255.0;
    const double b = (pixel & 0xFF) / 255.0;
    if (colour == "red")
        return r > 0.7 && g < 0.25 && b < 0.25;
    if (colour == "white")
        return r > 0.9 && g > 0.9 && b > 0.9;
    if (colour == "black")
        return r < 0.05 && g < 0.05 && b < 0.05;
    if (colour == "sun")
        return r > 0.9 && g > 0.8 && b < 0.4;
    if (colour == "sunset")
        return r > 0.8 && g > 0.35 && g < 0.8 && b < 0.35;
    return false;
}

bool shown(const Patch& region) {
    const std::vector<unsigned long> values =
        pixels(region.x, region.y, region.width, region.height);
    if (values.empty())
        return false;
    size_t matching = 0;
    for (unsigned long pixel : values)
        matching += ofColour(pixel, region.colour) ? 1 : 0;
    return matching >= region.share * values.size();
}

int shows(int seconds, const std::vector<Patch>& regions) {
    return waitFor(seconds, [&] {
        XGrabServer(screenDisplay);
        bool all = true;
        for (const Patch& region : regions)
            all = all && shown(region);
        XUngrabServer(screenDisplay);
        XSync(screenDisplay, False);
        return all;
    });
}

int lit(int x, int y, int seconds) {
    const int status =
        waitFor(seconds, [&] { return pixels(x, y, 1, 1) != std::vector<unsigned long>{0}; });
    if (status == 0)
        std::printf("%lld\n", nowNanoseconds());
    return status;
}

int frames(int x, int y, int width, int height, int count, int seconds) {
    std::vector<unsigned long> last = pixels(x, y, width, height);
    int changes = 0;
    return waitFor(seconds, [&] {
        std::vector<unsigned long> now = pixels(x, y, width, height);
        if (now != last) {
            ++changes;
            last = std::move(now);
        }
        return changes >= count;
    });
}

int still(int x, int y, int width, int height, int stillSeconds, int seconds) {
    std::vector<unsigned long> last = pixels(x, y, width, height);
    long long since = nowNanoseconds();
    return waitFor(seconds, [&] {
        std::vector<unsigned long> now = pixels(x, y, width, height);
        if (now != last || now.empty()) {
            last = std::move(now);
            since = nowNanoseconds();
        }
        return nowNanoseconds() - since >= stillSeconds * 1'000'000'000LL;
    });
}

int geometry(::Window window) {
    XWindowAttributes attributes;
    ::Window child;
    int x = 0, y = 0;
    if (!XGetWindowAttributes(display, window, &attributes) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return 1;
    std::printf("%d %d %d %d\n", x, y, attributes.width, attributes.height);
    return 0;
}

int ink(int x, int y, int width, int height, int backgroundX, int backgroundY) {
    const std::vector<unsigned long> background = pixels(backgroundX, backgroundY, 1, 1);
    const std::vector<unsigned long> values = pixels(x, y, width, height);
    if (background.empty() || values.empty())
        return 1;
    int left = width, top = height, right = -1, bottom = -1;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            if (values[size_t(row) * width + column] == background[0])
                continue;
            left = std::min(left, column);
            right = std::max(right, column);
            top = std::min(top, row);
            bottom = std::max(bottom, row);
        }
    }
    if (right < 0)
        std::puts("none");
    else
        std::printf("%d %d %d %d\n", x + left, y + top, right - left + 1, bottom - top + 1);
    return 0;
}

int dark(int x, int y, int width, int height) {
    const std::vector<unsigned long> values = pixels(x, y, width, height);
    if (values.empty())
        return 1;
    size_t count = 0;
    for (unsigned long pixel : values)
        count +=
            ((pixel >> 16) & 0xFF) < 0x50 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50;
    std::printf("%zu\n", count);
    return 0;
}

int press(::Window window, int x, int y) {
    for (int type : {ButtonPress, ButtonRelease}) {
        XEvent event{};
        event.xbutton = {type,
                         0,
                         True,
                         display,
                         window,
                         DefaultRootWindow(display),
                         0,
                         CurrentTime,
                         x,
                         y,
                         x,
                         y,
                         type == ButtonPress ? 0u : Button1Mask,
                         Button1,
                         True};
        XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
    }
    XSync(display, False);
    return 0;
}

int monitors() {
    int count = 0;
    XRRMonitorInfo* found = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        const std::string line = std::to_string(found[i].x) + " " + std::to_string(found[i].y) +
                                 " " + std::to_string(found[i].width) + " " +
                                 std::to_string(found[i].height);
        lines.insert(found[i].primary ? lines.begin() : lines.end(), line);
    }
    if (found != nullptr)
        XRRFreeMonitors(found);
    for (const std::string& line : lines)
        std::puts(line.c_str());
    return lines.empty() ? 1 : 0;
}

int holding(const char* name) {
    const Atom property = XInternAtom(display, name, True);
    ::Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (property == None ||
        !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 1;
    bool held = false;
    for (unsigned i = 0; i < count && !held; ++i) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        held = XGetWindowProperty(display, children[i], property, 0, 0, False, AnyPropertyType,
                                  &type, &format, &items, &after, &value) == Success &&
               type != None;
        if (value != nullptr)
            XFree(value);
    }
    if (children != nullptr)
        XFree(children);
    return held ? 0 : 1;
}

// Only one client at a time may redirect the root's structure requests: the window manager.
int managed() {
    refused = false;
    XSetErrorHandler(noteRefusal);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    XSync(display, False);
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    XSync(display, False);
    XSetErrorHandler(ignoreError);
    return refused ? 0 : 1;
}

int screen() {
    const int number = DefaultScreen(display);
    std::printf("%dx%d %dx%d\n", DisplayWidth(display, number), DisplayHeight(display, number),
                DisplayWidthMM(display, number), DisplayHeightMM(display, number));
    return 0;
}

// Names and shows the window, prints its id once it is viewable and keeps it until killed.
int keepUp(::Window window, const char* name) {
    XStoreName(display, window, name);
    XMapWindow(display, window);
    XSync(display, False);
    if (waitFor(10, [&] { return viewable(window); }) != 0)
        return 1;
    std::printf("0x%lx\n", window);
    std::fflush(stdout);
    for (;;)
        pause(1'000'000 - 1);
}

int window(int width, int height, bool inputOnly) {
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x808080;
    return keepUp(XCreateWindow(display, DefaultRootWindow(display), 0, 0, width, height, 0,
                                inputOnly ? 0 : CopyFromParent, inputOnly ? InputOnly : InputOutput,
                                CopyFromParent, inputOnly ? 0 : CWBackPixel, &attributes),
                  "x_probe window");
}

std::vector<unsigned long> wholeScreen() {
    const int number = DefaultScreen(display);
    return pixels(0, 0, DisplayWidth(display, number), DisplayHeight(display, number));
}

int snapshot(const char* file) {
    const std::vector<unsigned long> values = wholeScreen();
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(values.data()),
              std::streamsize(values.size() * sizeof values[0]));
    return values.empty() || !out ? 1 : 0;
}

int same(const char* file, int seconds) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<unsigned long> saved(bytes.size() / sizeof(unsigned long));
    std::memcpy(saved.data(), bytes.data(), saved.size() * sizeof saved[0]);
    return waitFor(seconds, [&] { return !saved.empty() && wholeScreen() == saved; });
}

int like(int x, int y, const char* file, double distance, int seconds) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    in.get();
    std::vector<unsigned char> picture(size_t(width) * height * 3);
    in.read(reinterpret_cast<char*>(picture.data()), std::streamsize(picture.size()));
    if (magic != "P6" || maximum != 255 || !in || picture.empty())
        return 2;
    return waitFor(seconds, [&] {
        const std::vector<unsigned long> screen = pixels(x, y, width, height);
        if (screen.size() * 3 != picture.size())
            return false;
        double sum = 0;
        for (size_t i = 0; i < screen.size(); ++i) {
            for (int channel = 0; channel < 3; ++channel) {
                const int shown = int(screen[i] >> (16 - 8 * channel)) & 0xFF;
                const double d = (shown - picture[i * 3 + channel]) / 255.0;
                sum += d * d;
            }
        }
        return std::sqrt(sum / double(picture.size())) <= distance;
    });
}

int panel() {
    const int number = DefaultScreen(display);
    const int width = DisplayWidth(display, number);
    const ::Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, width,
                                                24, 0, 0, WhitePixel(display, number));
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&type), 1);
    const long strut[12] = {0, 0, 24, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(strut),
                    12);
    return keepUp(window, "panel");
}

bool is(const char* command, const char* name, int argc, int wanted) {
    return std::strcmp(command, name) == 0 && argc == wanted;
}

} // namespace

int main(int argc, char** argv) {
    display = XOpenDisplay(nullptr);
    const char* screenName = std::getenv("SCREEN_DISPLAY");
    screenDisplay = screenName != nullptr ? XOpenDisplay(screenName) : display;
    if (display == nullptr || screenDisplay == nullptr || argc < 2)
        return 2;
    XSetErrorHandler(ignoreError);
    const char* command = argv[1];
    auto number = [&](int i) { return std::atoi(argv[i]); };
    if (is(command, "find", argc, 4))
        return find(argv[2], number(3));
    if (is(command, "gone", argc, 4))
        return waitFor(number(3), [&] { return windowsTitled(argv[2], false).empty(); });
    if (is(command, "count", argc, 3))
        return std::printf("%zu\n", windowsTitled(argv[2], true).size()) > 0 ? 0 : 2;
    if (is(command, "alone", argc, 5))
        return alone(argv[2], argv[3], number(4));
    if (is(command, "watch", argc, 4))
        return watch(argv[2], number(3));
    if (is(command, "maps", argc, 3))
        return maps(argv[2]);
    if (is(command, "cursor", argc, 4)) {
        const bool hidden = std::strcmp(argv[2], "hidden") == 0;
        return waitFor(number(3), [&] { return cursorHidden() == hidden; });
    }
    if (is(command, "focus", argc, 4))
        return waitFor(number(3), [&] { return focusIn(argv[2]); });
    if (is(command, "above", argc, 4))
        return above(std::strtoul(argv[2], nullptr, 0), std::strtoul(argv[3], nullptr, 0));
    if (is(command, "lit", argc, 5))
        return lit(number(2), number(3), number(4));
    if (is(command, "frames", argc, 8))
        return frames(number(2), number(3), number(4), number(5), number(6), number(7));
    if (is(command, "still", argc, 8))
        return still(number(2), number(3), number(4), number(5), number(6), number(7));
    if (std::strcmp(command, "shows") == 0 && argc >= 4) {
        std::vector<Patch> regions;
        for (int i = 3; i < argc; ++i) {
            Patch region;
            char colour[16];
            if (std::sscanf(argv[i], "%d,%d,%d,%d,%15[a-z],%lf", &region.x, &region.y,
                            &region.width, &region.height, colour, &region.share) != 6)
                return 2;
            region.colour = colour;
            regions.push_back(region);
        }
        return shows(number(2), regions);
    }
    if (is(command, "geometry", argc, 3))
        return geometry(std::strtoul(argv[2], nullptr, 0));
    if (is(command, "ink", argc, 8))
        return ink(number(2), number(3), number(4), number(5), number(6), number(7));
    if (is(command, "dark", argc, 6))
        return dark(number(2), number(3), number(4), number(5));
    if (is(command, "press", argc, 5))
        return press(std::strtoul(argv[2], nullptr, 0), number(3), number(4));
    if (is(command, "destroy", argc, 3)) {
        XDestroyWindow(display, std::strtoul(argv[2], nullptr, 0));
        XSync(display, False);
        return 0;
    }
    if (is(command, "monitors", argc, 2))
        return monitors();
    if (is(command, "root", argc, 2))
        return std::printf("0x%lx\n", DefaultRootWindow(display)) > 0 ? 0 : 2;
    if (is(command, "holding", argc, 3))
        return holding(argv[2]);
    if (is(command, "managed", argc, 2))
        return managed();
    if (is(command, "screen", argc, 2))
        return screen();
    if (is(command, "like", argc, 7))
        return like(number(2), number(3), argv[4], std::atof(argv[5]), number(6));
    if (is(command, "panel", argc, 2))
        return panel();
    if (is(command, "window", argc, 3) ||
        (is(command, "window", argc, 4) && std::strcmp(argv[3], "input-only") == 0)) {
        int width = 0, height = 0;
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2)
            return 2;
        return window(width, height, argc == 4);
    }
    if (is(command, "snapshot", argc, 3))
        return snapshot(argv[2]);
    if (is(command, "same", argc, 4))
        return same(argv[2], number(3));
    return 2;
}
