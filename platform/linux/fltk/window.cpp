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

int32_t systemMetric(int32_t index) {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    switch (index) {
    case SM_CXSCREEN:
        Fl::screen_xywh(x, y, width, height, 0);
        return width;
    case SM_CYSCREEN:
        Fl::screen_xywh(x, y, width, height, 0);
        return height;
    default:
        return 0;
    }
}

void showDialogWindow(WindowHandle window, int32_t command) {
    const FltkWindow* record = fltkWindow(window);
    if (command == SW_HIDE) {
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
    setWindowManagerHints(fl_display, fl_xid(dialog), record->style, record->extendedStyle);
    ungrabXServer(fl_display);
}

void moveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint) {
    if (window->kind != dialogWindowKind) {
        return;
    }
    Fl_Widget* widget = fltkWidget(window);
    widget->resize(x, y, width, height);
    if (repaint) {
        widget->redraw();
    }
}

void setFocus(WindowHandle window) {
    if (window->kind == dialogWindowKind) {
        Fl::focus(fltkWidget(window));
    }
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
