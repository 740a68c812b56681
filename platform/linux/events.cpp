#include "platform/events.h"

#include "platform/linux/desktop.h"

void pumpEvents() {
    pumpDialogEvents();
    pumpDisplayEvents();
}

// Only the dialog's loop waits; the frame loop polls.
void waitEvents() {
    waitDialogEvents();
}
