#pragma once

#include <cstdint>

#include "platform/frame.h"
#include "platform/queue.h"
#include "platform/window.h"

// The display window: its class, the window itself and what it lets the screen do.

// Window class styles.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_OWNDC = 0x0020;

struct WindowClass {
    uint32_t style;
    WindowProcedure procedure;
    const IconImage* icon;
    const char* className;
};

// Makes the class known under its name, so that createWindow can make windows of it. One class
// at a time: registering another replaces it. False when the name is already registered.
// Starts the display window's video system (on Linux, SDL's video and its own connection to the
// display) unless it runs already: the first of registerWindowClass, choosePixelFormat,
// showCursor and changeDisplayMode to be called does.
bool registerWindowClass(const WindowClass& windowClass);

// Forgets the class of that name; later createWindow calls with it fail. Windows already made
// keep working.
void unregisterWindowClass(const char* className);

// Makes the display window (one per process), of a registered class: its messages go to the
// class's procedure, it carries the class's icon and the title. x, y, width and height are those
// of its client area (see systemMetric). WS_CAPTION gives it a caption with a close box (and a
// minimise box with WS_MINIMIZEBOX); without a caption it has no border either; without
// WS_THICKFRAME it cannot be resized; WS_EX_TOPMOST keeps it above all other windows;
// WS_VISIBLE shows it as soon as its surface exists (setPixelFormat): the window is on the screen
// only from then on. A full-screen mode that changeDisplayMode took goes to it. A captioned window
// follows a request to the window manager, from its user or another program, to make it full
// screen or to end that, whatever its fixed size says. Before it returns, the window's procedure
// is asked, by sent messages, whether it lets the screen saver (WM_SYSCOMMAND, SC_SCREENSAVE), the
// monitor's power-down (SC_MONITORPOWER) and a suspend (WM_POWERBROADCAST, PBT_APMQUERYSUSPEND)
// happen, and what it refuses is held off from then on for as long as the process runs (on Linux,
// a suspend through a lock taken from logind). Null for an unknown class.
// With WS_CHILD and a `parent` (the id of a window of another program, such as a screensaver's;
// 0 otherwise) it is made in that window instead: it covers the parent's client area whatever x,
// y, width and height say and follows its size (WM_SIZE, as for a window of its own); it gets no
// caption, icon or title of its own, is never raised or given the keyboard, and is not asked
// about the screen saver, power-down or suspend (only a top-level window is); when the process
// ends the parent is left as it was, not destroyed. Should the parent be destroyed, the window
// gets WM_CLOSE. Null when there is no window `parent`.
WindowHandle createWindow(uint32_t extendedStyle, const char* className, const char* title,
                          uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint64_t parent);

// The window's own device context: the same one on every call, never to be released.
DeviceContext getDC(WindowHandle window);

// Brings the window in front of the others and gives it the keyboard, at once or, where the
// desktop shows the window some time after it was made, as soon as it is on the screen.
void setForegroundWindow(WindowHandle window);

// The default handling of the screen saver's and the monitor power-down's commands
// (WM_SYSCOMMAND with SC_SCREENSAVE or SC_MONITORPOWER): lets the screen blank. A display window
// whose procedure keeps both commands from the default handling keeps the screen on.
void allowScreenBlanking();
