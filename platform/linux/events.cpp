#include "platform/events.h"

#include "platform/linux/backend.h"
#include "platform/messages.h"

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
