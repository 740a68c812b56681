// x_probe cursor: prints "hidden" when the pointer shows no visible pixel where it is, else
// "shown".
// x_probe above UPPER LOWER: exits 0 when window UPPER is stacked above window LOWER.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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

} // namespace

int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || argc < 2)
        return 2;
    if (std::strcmp(argv[1], "cursor") == 0)
        return cursor(display);
    if (std::strcmp(argv[1], "above") == 0 && argc == 4)
        return above(display, std::strtoul(argv[2], nullptr, 0), std::strtoul(argv[3], nullptr, 0));
    return 2;
}
