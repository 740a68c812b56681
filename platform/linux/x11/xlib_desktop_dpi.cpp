#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cstdlib>

#include "platform/linux/backend.h"
#include "platform/window.h"

namespace {

// The Xft.dpi resource, which desktops set for their DPI and toolkits follow; 0 where it is not
// set or says nothing usable.
int resourceDpi(Display* display) {
    const char* resources = XResourceManagerString(display);
    if (resources == nullptr)
        return 0;
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    char* type = nullptr;
    XrmValue value{};
    int dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr)
        dpi = int(std::strtod(value.addr, nullptr) + 0.5);
    XrmDestroyDatabase(database);
    return dpi > 0 ? dpi : 0;
}

} // namespace

int32_t desktopDpi() {
    auto* display = static_cast<Display*>(dialogConnection());
    if (display == nullptr)
        return 96;
    if (const int dpi = resourceDpi(display))
        return dpi;
    // The screen's pixels across its width in millimetres; a server that gives no size, 96.
    const int screen = DefaultScreen(display);
    const int millimetres = DisplayWidthMM(display, screen);
    if (millimetres <= 0)
        return 96;
    return int32_t((DisplayWidth(display, screen) * 254 + millimetres * 5) / (millimetres * 10));
}
