#pragma once

#include <cstdint>

#include "platform/queue.h"
#include "platform/window.h"

// Dialogs made from templates, their controls and their fonts.

// Dialog styles, with the bits the original platform gives them.
inline constexpr uint32_t DS_FIXEDSYS = 0x0008;
inline constexpr uint32_t DS_SETFONT = 0x0040;
inline constexpr uint32_t DS_MODALFRAME = 0x0080;

// Button styles: the low four bits of a button's style say which kind of button it is.
inline constexpr uint32_t BS_TYPEMASK = 0x000F;
inline constexpr uint32_t BS_PUSHBUTTON = 0x0000;
inline constexpr uint32_t BS_GROUPBOX = 0x0007;
inline constexpr uint32_t BS_AUTORADIOBUTTON = 0x0009;

// The predefined button class, the only control class templates name here.
inline constexpr uint16_t buttonClass = 0x0080;

inline constexpr uint32_t BST_CHECKED = 1;

inline constexpr int32_t FW_NORMAL = 400;
inline constexpr int32_t FW_BOLD = 700;

// One control of a dialog template. Rectangles are in dialog units: a quarter of the template
// font's average character width across, an eighth of its height down.
struct DialogItemTemplate {
    uint32_t helpId;
    uint32_t exStyle;
    uint32_t style;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    uint32_t id;
    uint16_t windowClass;
    const char* title;
};

// A dialog template: the dialog's own styles, rectangle, caption, font and icon, and its items in
// tab and z order. It has no menu and is of the standard dialog class.
struct DialogTemplate {
    uint16_t dlgVer;
    uint16_t signature;
    uint32_t helpId;
    uint32_t exStyle;
    uint32_t style;
    uint16_t itemCount;
    int16_t x;
    int16_t y;
    int16_t cx;
    int16_t cy;
    const char* title;
    uint16_t pointSize;
    uint16_t weight;
    uint8_t italic;
    uint8_t charset;
    const char* typeface;
    const DialogItemTemplate* items;
    const IconImage* icon; // what the caption and the desktop show for the dialog; null for none
};

// A font made by createFont; the backend's own record.
struct FontRecord;
using FontHandle = FontRecord*;

// Makes a modeless dialog from the template and returns at once: the caller's message loop runs
// it. The dialog is hidden (no template here has WS_VISIBLE); its items are its controls, at the
// template's rectangles, in the template's font, each a window of its own. `procedure` is the
// dialog's window procedure; it is sent WM_INITDIALOG (wParam 0, lParam 0) before this returns.
// While the dialog lives:
// - a click on a push button or a radio button posts WM_COMMAND to the dialog, wParam
//   (BN_CLICKED << 16) | id, lParam 0, on every click; a group box posts nothing;
// - automatic radio buttons move the check mark among the dialog's radio buttons themselves;
// - the close box, or any close request of the desktop, posts WM_CLOSE to the dialog;
// - keys do nothing: no focus moves between controls, Enter and Escape press nothing and close
//   nothing.
// Null, and nothing made, when the dialog cannot be made (no display open).
WindowHandle createDialog(const DialogTemplate& dialogTemplate, WindowProcedure procedure);

// The dialog's control with the given id; null if it has none.
WindowHandle dialogItem(WindowHandle dialog, uint32_t id);

// Makes a font of the face, its characters `characterHeight` pixels high (the em height, without
// the leading above it), of the weight (FW_NORMAL, FW_BOLD), upright, not underlined. Where the
// face is not installed the desktop's font matching puts a proportional sans face in its place.
// The font lasts until the process ends.
FontHandle createFont(int32_t characterHeight, int32_t weight, const char* face);

// Makes the window draw its text in the font; redraw repaints it at once.
void setWindowFont(WindowHandle window, FontHandle font, bool redraw);

// Sets the check mark of the dialog's button with that id (state BST_CHECKED), or clears it (any
// other state). The other buttons keep theirs.
void checkDlgButton(WindowHandle dialog, uint32_t id, uint32_t state);

// Gives the dialog's control with that id the text (a copy of it), drawn in place of its own;
// nothing when the dialog has no such control.
void setDlgItemText(WindowHandle dialog, uint32_t id, const char* text);

// Ends the dialog from inside its procedure: the dialog is hidden at once and stays, with its
// controls, until destroyWindow. A modeless dialog has no caller waiting for a result, so
// none is passed.
void endDialog(WindowHandle dialog);
