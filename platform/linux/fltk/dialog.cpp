#include <cstdlib>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Round_Button.H>

#include "platform/dialog.h"
#include "platform/icon_pixels.h"
#include "platform/linux/backend.h"
#include "platform/linux/fltk/fltk_window.h"
#include "platform/messages.h"

// Dialogs as FLTK windows: each template item becomes a widget, each widget gets a record, and
// the widgets' callbacks post the messages the dialog's procedure reads.

namespace {

FltkWindow* makeRecord(Fl_Widget* widget, WindowProcedure procedure, uint32_t id,
                       WindowHandle dialog) {
    auto* record = new FltkWindow{{procedure, widget, dialogWindowKind}, id, dialog, 0, 0, nullptr};
    widget->user_data(record);
    return record;
}

// Called on every release of the mouse over a button, a radio button already checked included;
// a press dragged off the button before its release clicks nothing.
void buttonReleased(Fl_Widget* widget, void* data) {
    if (Fl::event_inside(widget)) {
        auto* control = static_cast<FltkWindow*>(data);
        postMessage(control->dialog, WM_COMMAND, (BN_CLICKED << 16) | control->id, 0);
    }
}

// FLTK calls a window's callback for Escape as well as for the desktop's close request; only the
// close request closes the dialog.
void windowCallback(Fl_Widget*, void* data) {
    if (Fl::event() == FL_CLOSE) {
        postMessage(&static_cast<FltkWindow*>(data)->window, WM_CLOSE, 0, 0);
    }
}

int pixels(int units, int baseUnit, int unitsPerBase) {
    return (units * baseUnit + unitsPerBase / 2) / unitsPerBase;
}

Fl_Widget* makeControl(const DialogItemTemplate& item, int across, int down) {
    const int x = pixels(item.x, across, 4);
    const int y = pixels(item.y, down, 8);
    const int width = pixels(item.cx, across, 4);
    const int height = pixels(item.cy, down, 8);
    if ((item.style & BS_TYPEMASK) == BS_GROUPBOX) {
        auto* box = new Fl_Box(FL_ENGRAVED_FRAME, x, y, width, height, item.title);
        box->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        return box;
    }
    Fl_Button* button = (item.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON
                            ? new Fl_Round_Button(x, y, width, height, item.title)
                            : new Fl_Button(x, y, width, height, item.title);
    if ((item.style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        button->type(FL_RADIO_BUTTON);
        // FLTK redraws a boxless button on every click without clearing behind it, so its label
        // would thicken with each click; a box in the dialog's own colour clears it.
        button->box(FL_FLAT_BOX);
    }
    button->when(FL_WHEN_RELEASE_ALWAYS);
    button->callback(buttonReleased);
    return button;
}

// Widgets made from here on never take the keyboard focus: no Tab, Space or Return on them. FLTK
// 1.3 reads its options from the user's preferences the first time one is set or asked for, and
// writes ~/.fltk/fltk.org/fltk.prefs back, making it, though nothing changed. The show keeps
// nothing between runs: for that one read HOME names a file, under which no folder can be made.
void turnOffVisibleFocus() {
    const char* home = std::getenv("HOME");
    const std::string saved = home != nullptr ? home : "";
    setenv("HOME", "/dev/null", 1);
    Fl::visible_focus(0);
    if (home != nullptr) {
        setenv("HOME", saved.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

} // namespace

WindowHandle createDialog(const DialogTemplate& dialogTemplate, WindowProcedure procedure) {
    if (!fltkDisplayOpen()) {
        return nullptr;
    }
    turnOffVisibleFocus();
    // The template's size is in points, at the desktop's pixels per inch.
    FontHandle font = createFont((dialogTemplate.pointSize * desktopDpi() + 36) / 72,
                                 dialogTemplate.weight, dialogTemplate.typeface);
    int across = 0;
    int down = 0;
    dialogBaseUnits(font, across, down);

    auto* window =
        new Fl_Double_Window(pixels(dialogTemplate.x, across, 4), pixels(dialogTemplate.y, down, 8),
                             pixels(dialogTemplate.cx, across, 4),
                             pixels(dialogTemplate.cy, down, 8), dialogTemplate.title);
    // Resizing the dialog leaves its controls where they are.
    window->resizable(nullptr);
    if (dialogTemplate.icon != nullptr) {
        // FLTK copies the image into the window's icon.
        const IconPixels pixels = iconPixels(*dialogTemplate.icon);
        const Fl_RGB_Image icon(pixels.data(), iconSide, iconSide, 4);
        window->icon(&icon);
    }
    window->callback(windowCallback);
    FltkWindow* record = makeRecord(window, procedure, 0, nullptr);
    record->dialog = &record->window;
    record->style = dialogTemplate.style;
    record->extendedStyle = dialogTemplate.exStyle;
    WindowHandle dialog = &record->window;
    for (int i = 0; i < dialogTemplate.itemCount; ++i) {
        const DialogItemTemplate& item = dialogTemplate.items[i];
        Fl_Widget* widget = makeControl(item, across, down);
        setWindowFont(&makeRecord(widget, nullptr, item.id, dialog)->window, font, false);
        if ((item.style & WS_VISIBLE) == 0) {
            widget->hide();
        }
    }
    window->end();
    sendMessage(dialog, WM_INITDIALOG, 0, 0);
    return dialog;
}

WindowHandle dialogItem(WindowHandle dialog, uint32_t id) {
    auto* window = static_cast<Fl_Double_Window*>(fltkWidget(dialog));
    for (int i = 0; i < window->children(); ++i) {
        auto* control = static_cast<FltkWindow*>(window->child(i)->user_data());
        if (control->id == id) {
            return &control->window;
        }
    }
    return nullptr;
}

void checkDlgButton(WindowHandle dialog, uint32_t id, uint32_t state) {
    WindowHandle control = dialogItem(dialog, id);
    if (auto* button = control ? dynamic_cast<Fl_Button*>(fltkWidget(control)) : nullptr) {
        button->value(state == BST_CHECKED);
    }
}

void setDlgItemText(WindowHandle dialog, uint32_t id, const char* text) {
    if (WindowHandle control = dialogItem(dialog, id)) {
        fltkWidget(control)->copy_label(text);
        fltkWidget(control)->redraw();
    }
}

void endDialog(WindowHandle dialog) {
    showDialogWindow(dialog, SW_HIDE);
}
