#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include "platform/linux/backend.h"
#include "platform/linux/fltk/fltk_window.h"
#include "platform/window.h"

// The window operations on the dialog's windows. Only the dialog's windows are moved, focused
// and destroyed this way; the display window is placed when it is made and lives as long as the
// process.

namespace {

// Where the dialog was on the screen when it was last shown.
MonitorRect dialogPlace;
bool dialogPlaced = false;

void noteDialogPlace(const Fl_Widget* dialog) {
    dialogPlace = {dialog->x(), dialog->y(), dialog->w(), dialog->h()};
    dialogPlaced = true;
}

} // namespace

int32_t systemMetric(int32_t index) {
    switch (index) {
    case SM_CXSCREEN:
        return showMonitor().width;
    case SM_CYSCREEN:
        return showMonitor().height;
    default:
        return 0;
    }
}

bool lastDialogPlace(MonitorRect& place) {
    if (Fl_Window* shown = Fl::first_window())
        noteDialogPlace(shown);
    place = dialogPlace;
    return dialogPlaced;
}

void showDialogWindow(WindowHandle window, int32_t command) {
    const FltkWindow* record = fltkWindow(window);
    if (command == SW_HIDE) {
        if (fltkWidget(window)->visible() && record->dialog == window)
            noteDialogPlace(fltkWidget(window));
        fltkWidget(window)->hide();
        syncDialogConnection();
        return;
    }
    if (record->dialog != window) {
        fltkWidget(window)->show();
        return;
    }
    // FLTK maps the window as it makes it; the grab keeps the window manager from reading its
    // properties before the hints are there.
    Fl_Window* dialog = fltkWidget(window)->as_window();
    const bool made = dialog->shown();
    if (!made)
        grabXServer(fl_display);
    dialog->show();
    if (made) {
        syncDialogConnection();
        return;
    }
    setWindowManagerHints(fl_display, fl_xid(dialog), record->style, record->extendedStyle,
                          showMonitor());
    ungrabXServer(fl_display);
    if (WindowHandle focus = fltkWindow(window)->focusWhenShown) {
        fltkWindow(window)->focusWhenShown = nullptr;
        setFocus(focus);
    }
}

void moveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint) {
    if (window->kind != dialogWindowKind) {
        return;
    }
    Fl_Widget* widget = fltkWidget(window);
    // A dialog's place is counted from the corner of the monitor it goes on; a control's from the
    // corner of its dialog.
    if (widget->as_window() != nullptr) {
        const MonitorRect monitor = showMonitor();
        x += monitor.x;
        y += monitor.y;
    }
    widget->resize(x, y, width, height);
    if (repaint) {
        widget->redraw();
    }
}

// FLTK maps a window that is not shown yet when it, or a widget in it, gets the focus (where the
// window manager speaks no EWMH): the window would appear before its place, its size and its
// hints are set, and vanish again. So the focus waits until the dialog shows.
void setFocus(WindowHandle window) {
    if (window->kind != dialogWindowKind) {
        return;
    }
    Fl_Widget* widget = fltkWidget(window);
    Fl_Window* top = widget->as_window() != nullptr ? widget->as_window() : widget->window();
    if (top != nullptr && !top->shown()) {
        fltkWindow(fltkWindow(window)->dialog)->focusWhenShown = window;
        return;
    }
    Fl::focus(widget);
}

void destroyWindow(WindowHandle window) {
    if (window->kind != dialogWindowKind) {
        return;
    }
    Fl_Widget* widget = fltkWidget(window);
    if (Fl_Group* group = widget->as_group()) {
        for (int i = 0; i < group->children(); ++i) {
            delete static_cast<FltkWindow*>(group->child(i)->user_data());
        }
    }
    delete widget;
    delete fltkWindow(window);
    syncDialogConnection();
}

WindowHandle shownDialog() {
    Fl_Window* window = Fl::first_window();
    return window != nullptr ? &static_cast<FltkWindow*>(window->user_data())->window : nullptr;
}
