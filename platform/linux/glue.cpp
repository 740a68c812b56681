// Where the backend's two toolkits meet: the events of both, and the end signals, become one
// pumpEvents, and the frame loop waits for them; showWindow goes to the toolkit that made the
// window; the monitor the windows of both go on.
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

// The dialog's loop waits in FLTK.
void waitEvents() {
    waitDialogEvents();
}

// The frame loop's wait between frames: for the display window's connection or an end signal,
// until the next frame is due.
void waitEventsUntil(int64_t deadline) {
    // Emptied first, so that only a signal from here on wakes the wait; one that came before is
    // seen in the flag.
    drainEndSignalWakeup();
    if (endSignalPending())
        return;
    int descriptors[2] = {endSignalWakeup(), -1};
    if (void* display = displayWindowConnection(); display != nullptr) {
        descriptors[1] = xEventsDescriptor(display);
        if (descriptors[1] < 0)
            return;
    }
    waitForInput(descriptors, 2, deadline);
}

// The dialog's windows are FLTK's, the display window SDL's.
void showWindow(WindowHandle window, int32_t command) {
    if (window->kind == displayWindowKind) {
        showDisplayWindow(window, command);
    } else {
        showDialogWindow(window, command);
    }
}

namespace {

bool holds(const MonitorRect& monitor, int32_t x, int32_t y) {
    return x >= monitor.x && x < monitor.x + monitor.width && y >= monitor.y &&
           y < monitor.y + monitor.height;
}

} // namespace

MonitorRect showMonitor() {
    bool primaryNamed = false;
    const std::vector<MonitorRect> monitors = listMonitors(dialogConnection(), primaryNamed);
    MonitorRect dialog;
    if (!primaryNamed && lastDialogPlace(dialog)) {
        for (const MonitorRect& monitor : monitors) {
            if (holds(monitor, dialog.x + dialog.width / 2, dialog.y + dialog.height / 2))
                return monitor;
        }
    }
    return monitors.front();
}
