#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/queue.h"

// Window operations shared by the launch dialog and the display window.

// Connects to the desktop's display; false, with nothing printed, when there is none. Called
// once, first of all, before any window is made. From then on an error the display reports for
// one request (a window that went away meanwhile, a change it refused) never ends the process;
// losing the connection to the display ends it with one line on stderr and status 1.
bool openDisplay();

// What the user can check where openDisplay fails, in the desktop's own words.
const char* displayAdvice();

// A window's icon: 32 x 32 pixels, each a 4-bit index into 16 RGB colours, two pixels a byte
// (the left one in the high nibble), the top row first.
struct IconImage {
    uint8_t palette[16][3];
    uint8_t pixels[32 * 32 / 2];
};

// The desktop's own window, behind every other (on X11 the root window): the window a screensaver
// draws on when it is given none. Its id, as createWindow's parent takes it.
uint64_t desktopWindow();

// Why a show cannot draw in the window of that id, another program's: a line for the user, such as
// "there is no window 0x1ffffff0 on the display" or that the window is input-only; nullptr where
// it can (the window is there, takes drawing, and its visual is of true colour, as OpenGL needs).
const char* foreignWindowProblem(uint64_t id);

// Window styles, with the bits the original platform gives them.
inline constexpr uint32_t WS_CHILD = 0x40000000;
inline constexpr uint32_t WS_VISIBLE = 0x10000000;
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_TABSTOP = 0x00010000;
inline constexpr uint32_t WS_POPUP = 0x80000000;
inline constexpr uint32_t WS_BORDER = 0x00800000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended window styles.
inline constexpr uint32_t WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr uint32_t WS_EX_TOPMOST = 0x00000008;
inline constexpr uint32_t WS_EX_APPWINDOW = 0x00040000;

inline constexpr int32_t SM_CXSCREEN = 0;
inline constexpr int32_t SM_CYSCREEN = 1;
inline constexpr int32_t SM_CYCAPTION = 4;
inline constexpr int32_t SM_CXDLGFRAME = 7;
inline constexpr int32_t SM_CYDLGFRAME = 8;

inline constexpr int32_t SW_HIDE = 0;
inline constexpr int32_t SW_SHOWNORMAL = 1;
inline constexpr int32_t SW_SHOW = 5;

// A screen or window-frame measure in pixels. The desktop draws window decorations outside the
// client area, so the frame and caption measures are 0 and windows are sized by their client area;
// the screen measures are those of the primary monitor, whose top-left corner is where window
// coordinates count from.
int32_t systemMetric(int32_t index);

// The desktop's resolution in dots per inch, which a dialog's font and layout follow: what the
// desktop is set to (on X, the Xft.dpi resource), else what the screen's pixels and physical size
// give, else 96.
int32_t desktopDpi();

// The colour profile the desktop publishes for its monitor, as colour managers set it (on X, the
// ICC profile in the _ICC_PROFILE property of the default screen's root window): its
// bytes, at most maxBytes of them. Empty where none is published, or where what is published is
// larger or of another form; any client can write it, so it is outside input to its reader.
std::vector<uint8_t> monitorColourProfile(size_t maxBytes);

// A rectangle of pixels.
struct PixelRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The part of the window's client area that lies on its monitor at the mode the monitor runs in
// now, in pixels from the client area's top left; it may reach beyond the client area, which
// only the window itself bounds. All of it on a monitor that holds the whole window.
PixelRect visibleClientArea(WindowHandle window);

// Shows (SW_SHOW, SW_SHOWNORMAL: also raises and activates) or hides (SW_HIDE) the window.
void showWindow(WindowHandle window, int32_t command);

// Places the window at (x, y) with the given size, both of its client area (see systemMetric);
// repaint redraws it at once.
void moveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint);

// Gives the keyboard focus to the window; a window not shown yet takes it when it is shown (and is
// not shown for it).
void setFocus(WindowHandle window);

// Takes the window and its controls off the screen and frees them; the handle is dead afterwards.
void destroyWindow(WindowHandle window);
