#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/queue.h"

class Fl_Widget;

// The record behind every FLTK widget of a dialog, the dialog's own window included: the
// WindowRecord comes first, so a WindowHandle of kind dialogWindowKind points at one of these, and
// the widget's user data points back at it.
struct FltkWindow {
    WindowRecord window;
    uint32_t id;         // the control's id; 0 for the dialog itself
    WindowHandle dialog; // the dialog the control belongs to; the dialog itself for the dialog
    uint32_t style, extendedStyle; // the dialog's own, from its template; 0 for a control
    WindowHandle focusWhenShown;   // the dialog's: what setFocus asked for before it showed
};

inline FltkWindow* fltkWindow(WindowHandle window) {
    return reinterpret_cast<FltkWindow*>(window);
}

inline Fl_Widget* fltkWidget(WindowHandle window) {
    return static_cast<Fl_Widget*>(window->native);
}

// Whether openDisplay has connected FLTK to the display; nothing of FLTK's that needs the display
// may run before, or FLTK's own handler ends the process.
bool fltkDisplayOpen();

// Sends FLTK's queued X requests and waits until the server has carried them out. FLTK sends them
// only while its event loop runs, and nothing runs it once the dialog is gone, so a hidden or
// destroyed dialog would otherwise stay on the screen.
void syncDialogConnection();

// The average width of the Latin letters, rounded, and the line height of a font made by
// createFont: the measures a dialog unit is a quarter and an eighth of.
void dialogBaseUnits(FontHandle font, int& across, int& down);
