#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/linux/backend.h"
#include "platform/linux/fltk/fltk_window.h"
#include "platform/window.h"

// FLTK's connection to the display, and its event loop over it. FLTK handles its events by
// calling the widgets' callbacks, which post the dialog's messages.

namespace {

bool displayOpen = false;

} // namespace

// FLTK, left to open the display itself, prints its own line and exits when there is none; so
// the connection is made first and handed to it. The dialog's loop wakes for the end signals, where
// they are caught.
const char* displayAdvice() {
    return "DISPLAY is unset or names no running X server";
}

bool openDisplay() {
    auto* display = static_cast<Display*>(openXDisplay());
    if (display == nullptr) {
        return false;
    }
    fl_open_display(display);
    displayOpen = true;
    if (endSignalWakeup() >= 0) {
        Fl::add_fd(endSignalWakeup(), FL_READ, [](int, void*) { drainEndSignalWakeup(); });
    }
    return true;
}

bool fltkDisplayOpen() {
    return displayOpen;
}

void* dialogConnection() {
    return fl_display;
}

void syncDialogConnection() {
    syncXDisplay(fl_display);
}

void pumpDialogEvents() {
    if (Fl::first_window() != nullptr) {
        Fl::check();
    }
}

void waitDialogEvents() {
    if (Fl::first_window() != nullptr) {
        Fl::wait();
    }
}
