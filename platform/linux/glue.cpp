// Where the backend's two toolkits meet: the events of both, and the end signals, become one
// pumpEvents; showWindow goes to the toolkit that made the window.
#include "platform/events.h"

#include "platform/linux/backend.h"
#include "platform/messages.h"
#include "platform/window.h"

void pumpEvents() {
    pumpDialogEvents();
    pumpDisplayEvents();
    // An end signal is a close request to the show's window; one that comes while no window is
    // there (the dialog has ended, the display window is not made yet) waits for the next.
    WindowHandle target = madeDisplayWindow();
    if (target == nullptr)
        target = shownDialog();
    if (target != nullptr && takeEndSignal())
        postMessage(target, WM_CLOSE, 0, 0);
}

// Only the dialog's loop waits; the frame loop polls.
void waitEvents() {
    waitDialogEvents();
}

// The dialog's windows are FLTK's, the display window SDL's.
void showWindow(WindowHandle window, int32_t command) {
    if (window->kind == displayWindowKind) {
        showDisplayWindow(window, command);
    } else {
        showDialogWindow(window, command);
    }
}
