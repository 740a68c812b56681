/*
 * Turns window style bits into the functions and decorations to ask of an X window manager; the
 * result depends on the two style words alone, and no display is touched.
 */
#include "platform/linux/x11/window_hints.h"

#include "platform/dialog.h"
#include "platform/window.h"

WindowManagerHints windowManagerHints(uint32_t style, uint32_t extendedStyle) {
    WindowManagerHints hints{MWM_FUNC_CLOSE, 0, false, false};
    // WS_CAPTION spans more than one bit, so the whole mask is compared: a style with only its
    // border bit gets neither a title nor the move function.
    if ((style & WS_CAPTION) == WS_CAPTION) {
        hints.functions |= MWM_FUNC_MOVE;
        hints.decorations |= MWM_DECOR_BORDER | MWM_DECOR_TITLE;
    }
    if ((style & WS_SYSMENU) != 0)
        hints.decorations |= MWM_DECOR_MENU;
    if ((style & WS_MINIMIZEBOX) != 0) {
        hints.functions |= MWM_FUNC_MINIMIZE;
        hints.decorations |= MWM_DECOR_MINIMIZE;
    }
    if ((style & WS_MAXIMIZEBOX) != 0) {
        hints.functions |= MWM_FUNC_MAXIMIZE;
        hints.decorations |= MWM_DECOR_MAXIMIZE;
    }
    if ((style & WS_THICKFRAME) != 0) {
        hints.functions |= MWM_FUNC_RESIZE;
        hints.decorations |= MWM_DECOR_RESIZEH;
    }
    // A dialog's frame; a tool window has no taskbar button.
    hints.dialog = (style & DS_MODALFRAME) != 0;
    hints.skipTaskbar = (extendedStyle & WS_EX_TOOLWINDOW) != 0;
    return hints;
}
