#include <FL/Fl.H>

#include "platform/linux/desktop.h"

// FLTK handles its events by calling the widgets' callbacks, which post the dialog's messages.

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
