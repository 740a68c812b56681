// hostile_client: writes where the display guardians keep their claims, as any client of the
// display may, to show that the guardians trust none of it.
//
// hostile_client delete: deletes the root window's list of claims.
// hostile_client string: puts 1000 bytes of text in the list's place (STRING, 8 bits).
// hostile_client ids COUNT: puts COUNT window ids in the list's place, of windows that are not
//   there (WINDOW, 32 bits).
// hostile_client hammer: does each of those in turn, over and over; prints "hammering" once it
//   has begun, and goes on until it is killed.
// hostile_client forge LAYOUT: publishes a layout of its own, as a guardian does, on a window of
//   its connection, and lists that window beside the others; prints "forged" and keeps the window
//   until it is killed. LAYOUT: WIDTHxHEIGHT, the screen at one of its modes of that size; off,
//   every monitor off; or a framebuffer of WIDTHxHEIGHT+ with the monitors as they are.
// hostile_client tamper LAYOUT: puts such a layout in place of the one each listed window
//   publishes.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/linux/guardian/published_layout.h"
#include "platform/linux/guardian/xrandr_screen_layout.h"

namespace {

constexpr const char* claimsName = "_OVELIN_DISPLAY_GUARDIANS";
constexpr const char* layoutName = "_OVELIN_DESKTOP_LAYOUT";

std::mt19937 randomBits(25);

Atom claims(Display* display) {
    return XInternAtom(display, claimsName, False);
}

void writeIds(Display* display, size_t count) {
    std::vector<long> ids(count);
    for (long& id : ids)
        id = long(randomBits() & 0x1fffffff);
    XChangeProperty(display, DefaultRootWindow(display), claims(display), XA_WINDOW, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(ids.data()),
                    int(ids.size()));
}

void writeText(Display* display) {
    std::string text;
    while (text.size() < 1000)
        text += "not a list of windows ";
    XChangeProperty(display, DefaultRootWindow(display), claims(display), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                    int(text.size()));
}

// The screen as it is, changed as LAYOUT says; false for a LAYOUT the screen has no mode for.
bool forgedLayout(ScreenConnection& screen, const char* how, ScreenLayout& layout) {
    if (!readScreenLayout(screen, layout))
        return false;
    unsigned width = 0, height = 0;
    char framebuffer = 0;
    if (std::strcmp(how, "off") == 0) {
        for (CrtcLayout& crtc : layout.crtcs)
            crtc = {crtc.crtc, 0, 0, 0, 0, 0, 1, {}};
        return true;
    }
    if (std::sscanf(how, "%ux%u%c", &width, &height, &framebuffer) < 2)
        return false;
    layout.size = {int32_t(width), int32_t(height), int32_t(width * 254 / 960),
                   int32_t(height * 254 / 960)};
    if (framebuffer == '+')
        return true;
    Display* display = screen.display;
    XRRScreenResources* resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    uint64_t mode = 0;
    for (int i = 0; i < resources->nmode; ++i) {
        if (resources->modes[i].width == width && resources->modes[i].height == height)
            mode = resources->modes[i].id;
    }
    XRRFreeScreenResources(resources);
    bool first = true;
    for (CrtcLayout& crtc : layout.crtcs) {
        if (crtc.mode == 0)
            continue;
        crtc = first ? CrtcLayout{crtc.crtc, mode, 0, 0, width, height, 1, crtc.outputs}
                     : CrtcLayout{crtc.crtc, 0, 0, 0, 0, 0, 1, {}};
        first = false;
    }
    return mode != 0;
}

void publish(Display* display, ::Window window, const ScreenLayout& layout) {
    const std::vector<uint32_t> words = layoutWords(layout);
    const std::vector<long> items(words.begin(), words.end());
    XChangeProperty(display, window, XInternAtom(display, layoutName, False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(items.data()),
                    int(items.size()));
}

// forge and tamper: on a connection whose X errors (a listed window that is gone) are passed over.
int forge(const char* how, bool ownWindow) {
    ScreenConnection screen;
    ScreenLayout layout;
    if (!openScreenConnection(screen) || !forgedLayout(screen, how, layout)) {
        std::fprintf(stderr, "hostile_client: no layout %s to forge\n", how);
        return 1;
    }
    Display* display = screen.display;
    const ::Window root = DefaultRootWindow(display);
    if (!ownWindow) {
        Atom type;
        int format;
        unsigned long count, left;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, root, claims(display), 0, 1024, False, XA_WINDOW, &type,
                           &format, &count, &left, &data);
        for (unsigned long i = 0; type == XA_WINDOW && i < count; ++i)
            publish(display, ::Window(reinterpret_cast<const long*>(data)[i]), layout);
        XFree(data);
        XSync(display, False);
        return 0;
    }
    const ::Window window =
        XCreateWindow(display, root, -1, -1, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, nullptr);
    publish(display, window, layout);
    const long listed = long(window);
    XChangeProperty(display, root, claims(display), XA_WINDOW, 32, PropModeAppend,
                    reinterpret_cast<const unsigned char*>(&listed), 1);
    XSync(display, False);
    std::printf("forged\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

} // namespace

int main(int argc, char** argv) {
    const std::string command = argc > 1 ? argv[1] : "";
    if ((command == "forge" || command == "tamper") && argc == 3)
        return forge(argv[2], command == "forge");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "hostile_client: no display\n");
        return 1;
    }
    if (command == "delete" && argc == 2) {
        XDeleteProperty(display, DefaultRootWindow(display), claims(display));
    } else if (command == "string" && argc == 2) {
        writeText(display);
    } else if (command == "ids" && argc == 3) {
        writeIds(display, size_t(std::atol(argv[2])));
    } else if (command == "hammer" && argc == 2) {
        std::printf("hammering\n");
        std::fflush(stdout);
        for (;;) {
            XDeleteProperty(display, DefaultRootWindow(display), claims(display));
            writeText(display);
            writeIds(display, 3);
            XSync(display, False);
        }
    } else {
        std::fprintf(
            stderr,
            "usage: hostile_client delete|string|ids COUNT|hammer|forge LAYOUT|tamper LAYOUT\n");
        return 2;
    }
    XCloseDisplay(display);
    return 0;
}
