#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/linux/backend.h"
#include "platform/window.h"

// The ICC profile colour managers (colord, GNOME's and KDE's, xcalib, dispwin) publish for the
// first monitor: a property of 8-bit CARDINAL items on the root window.
std::vector<uint8_t> monitorColourProfile(size_t maxBytes) {
    auto* display = static_cast<Display*>(dialogConnection());
    if (display == nullptr)
        return {};
    const Atom name = XInternAtom(display, "_ICC_PROFILE", True);
    if (name == None)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    // Asked for one byte more than the most that is taken, so that a larger one is seen as such
    // without the server sending it whole; a length is counted in 32-bit units.
    const long units = long(maxBytes / 4 + 1);
    std::vector<uint8_t> profile;
    if (XGetWindowProperty(display, DefaultRootWindow(display), name, 0, units, False,
                           AnyPropertyType, &type, &format, &items, &left, &data) == Success &&
        data != nullptr && format == 8 && (type == XA_CARDINAL || type == XA_INTEGER) &&
        left == 0 && items <= maxBytes)
        profile.assign(data, data + items);
    if (data != nullptr)
        XFree(data);
    return profile;
}
