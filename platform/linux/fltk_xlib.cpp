// What needs Xlib's headers, in a file of its own: they name a type `Window`, as the platform
// layer does, so this file includes none of ours. It defines openDisplay (platform/window.h) and
// the functions fltk_window.h declares.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "platform/linux/end_signals.h"
#include "platform/linux/window_hints.h"

namespace {

bool displayOpen = false;

} // namespace

// FLTK, left to open the display itself, prints its own line and exits when there is none; so
// the connection is made here and handed to it. From here on the end signals are close requests;
// the dialog's loop wakes for them.
bool openDisplay() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    fl_open_display(display);
    displayOpen = true;
    catchEndSignals();
    Fl::add_fd(endSignalWakeup(), FL_READ, [](int, void*) { drainEndSignalWakeup(); });
    return true;
}

bool fltkDisplayOpen() {
    return displayOpen;
}

// FLTK maps the window as it makes it; the grab keeps the window manager from reading its
// properties before the hints are there.
void showDialogWindow(Fl_Widget* dialog, uint32_t style, uint32_t extendedStyle) {
    auto* window = dialog->as_window();
    const bool made = window->shown();
    if (!made)
        XGrabServer(fl_display);
    window->show();
    if (!made) {
        setWindowManagerHints(fl_display, fl_xid(window), windowManagerHints(style, extendedStyle));
        XUngrabServer(fl_display);
    }
    XFlush(fl_display);
}

void syncDialogConnection() {
    XSync(fl_display, False);
}

void measureLetters(Fl_Font face, Fl_Fontsize size, int& averageWidth, int& lineHeight) {
    const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int letterCount = sizeof letters - 1;
    fl_font(face, size);
    averageWidth = (int(fl_width(letters)) + letterCount / 2) / letterCount;
    lineHeight = fl_height();
}
