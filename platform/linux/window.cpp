#include "platform/window.h"

#include <FL/Fl.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Widget.H>

#include "platform/linux/desktop.h"
#include "platform/linux/fltk_window.h"

// The window operations: the dialog's windows through FLTK, the display window through SDL.
// openDisplay is in fltk_xlib.cpp, away from Xlib's clashing names.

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

void showWindow(Window window, int32_t command) {
    if (window->kind == displayWindowKind) {
        showDisplayWindow(window, command);
    } else if (command == SW_HIDE) {
        fltkWidget(window)->hide();
        syncDialogConnection();
    } else if (const FltkWindow* record = fltkWindow(window); record->dialog == window) {
        showDialogWindow(fltkWidget(window), record->style, record->extendedStyle);
    } else {
        fltkWidget(window)->show();
    }
}

// Only the dialog's windows are moved, focused and destroyed this way; the display window is
// placed when it is made and lives as long as the process.

void moveWindow(Window window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint) {
    if (window->kind != dialogWindowKind) {
        return;
    }
    Fl_Widget* widget = fltkWidget(window);
    widget->resize(x, y, width, height);
    if (repaint) {
        widget->redraw();
    }
}

void setFocus(Window window) {
    if (window->kind == dialogWindowKind) {
        Fl::focus(fltkWidget(window));
    }
}

void destroyWindow(Window window) {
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
