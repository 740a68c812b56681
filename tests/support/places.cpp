// places: where the program puts what the desktop tests look for, from the program's own layout
// code, so that the tests' shell scripts repeat none of it.
//
// places control NAME QUARTERS: prints "X Y WIDTH HEIGHT" of the launch dialog's client area
//   (client) or of its control NAME (run, exit, group, fullscreen, windowed) in that area, with
//   the dialog drawn at QUARTERS quarters of its design.
// places fitted X Y WIDTH HEIGHT: prints "X Y WIDTH HEIGHT" of the drawing area on the screen, as
//   the show fits it into a window there of that size.
// places wayland-window TITLE: reads weston's scene graph (weston-debug scene-graph) on stdin and
//   prints the size, "WIDTHxHEIGHT", of the one top-level window titled TITLE; exits 1 without one.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "render/drawing_viewport.h"
#include "shell/launch_dialog_layout.h"

namespace {

int control(const char* name, int32_t scale) {
    const int32_t width = scaledDesign(launchDialogDesignWidth, scale);
    const int32_t height = scaledDesign(launchDialogDesignHeight, scale);
    if (std::strcmp(name, "client") == 0)
        return std::printf("0 0 %d %d\n", width, height) < 0;
    const struct {
        const char* name;
        uint32_t id;
    } names[] = {{"run", runButtonId},
                 {"exit", exitButtonId},
                 {"group", videoModeGroupId},
                 {"fullscreen", fullscreenButtonId},
                 {"windowed", windowedButtonId}};
    for (const auto& named : names) {
        if (std::strcmp(name, named.name) != 0)
            continue;
        for (const ControlPlace& place : controlLayout) {
            if (place.id == named.id)
                return std::printf("%d %d %d %d\n", scaledDesign(place.x, scale),
                                   scaledDesign(place.y, scale),
                                   width - scaledDesign(place.widthLess, scale),
                                   height - scaledDesign(place.heightLess, scale)) < 0;
        }
    }
    return 2;
}

int fitted(int32_t x, int32_t y, int32_t width, int32_t height) {
    const Viewport area = drawingViewport({width, height}, {0, 0, width, height});
    // The viewport counts from the window's bottom edge, the screen from its top.
    return std::printf("%d %d %d %d\n", x + area.x, y + height - area.y - area.height, area.width,
                       area.height) < 0;
}

// A view's entry in the scene graph names its role and title on one line and its place,
// "position: (X1, Y1) -> (X2, Y2)", on the next.
int waylandWindow(const std::string& title) {
    const std::string named = "top-level window '" + title + "'";
    int found = 0;
    int width = 0, height = 0;
    for (std::string line, next; std::getline(std::cin, line);) {
        if (line.find("role xdg_toplevel, ") == std::string::npos ||
            line.find(named) == std::string::npos || !std::getline(std::cin, next))
            continue;
        const size_t at = next.find("position: (");
        int x1, y1, x2, y2;
        if (at != std::string::npos &&
            std::sscanf(next.c_str() + at, "position: (%d, %d) -> (%d, %d)", &x1, &y1, &x2, &y2) ==
                4) {
            ++found;
            width = x2 - x1;
            height = y2 - y1;
        }
    }
    if (found != 1)
        return 1;
    return std::printf("%dx%d\n", width, height) < 0;
}

} // namespace

int main(int argc, char** argv) {
    auto number = [&](int i) { return int32_t(std::atoi(argv[i])); };
    if (argc == 4 && std::strcmp(argv[1], "control") == 0)
        return control(argv[2], number(3));
    if (argc == 6 && std::strcmp(argv[1], "fitted") == 0)
        return fitted(number(2), number(3), number(4), number(5));
    if (argc == 3 && std::strcmp(argv[1], "wayland-window") == 0)
        return waylandWindow(argv[2]);
    return 2;
}
