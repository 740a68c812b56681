#include "platform/window.h"

#include "platform/linux/backend.h"

// The dialog's windows are FLTK's, the display window SDL's.
void showWindow(WindowHandle window, int32_t command) {
    if (window->kind == displayWindowKind) {
        showDisplayWindow(window, command);
    } else {
        showDialogWindow(window, command);
    }
}
