// What needs Xlib's headers, in a file of its own: they name a type `Window`, as the platform
// layer does, so this file includes none of ours. It defines openDisplay (platform/window.h) and
// the two functions fltk_window.h declares.
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace {

bool displayOpen = false;

} // namespace

// FLTK, left to open the display itself, prints its own line and exits when there is none; so
// the connection is made here and handed to it.
bool openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    fl_open_display(display);
    displayOpen = true;
    return true;
}

bool fltkDisplayOpen() {
    return displayOpen;
}

void measureLetters(Fl_Font face, Fl_Fontsize size, int& averageWidth, int& lineHeight) {
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int letterCount = sizeof letters - 1;
    fl_font(face, size);
    averageWidth = (int(fl_width(letters)) + letterCount / 2) / letterCount;
    lineHeight = fl_height();
}
