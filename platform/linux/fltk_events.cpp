#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include "platform/linux/desktop.h"
#include "platform/linux/fltk_window.h"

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

Window shownDialog() {
    Fl_Window* window = Fl::first_window();
    return window != nullptr ? &static_cast<FltkWindow*>(window->user_data())->window : nullptr;
}
