#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/display_mode.h"
#include "platform/display_window.h"
#include "platform/frame.h"
#include "platform/queue.h"

// What the SDL side of the desktop backend keeps between its operations.

// The display window (one per process). SDL fixes a window's OpenGL surface when it makes the
// window, so the SDL window is made when the pixel format is set; until then the record holds
// what createWindow was asked for. window.native is the SDL_Window once it exists.
struct DeviceContextRecord {
    WindowRecord window;
    uint32_t style;
    uint32_t extendedStyle;
    int32_t x, y, width, height;
    uint64_t parent; // another program's window that this one is made in; 0 for a top-level one
    char title[64];
    const IconImage* icon;
    bool foregroundWanted; // setForegroundWindow was asked and has not been done yet
    uint64_t shownIn;      // the X window the frames show in (the parent, or the SDL window's
                           // own); 0 where SDL draws through another window system
    bool unseen;           // shownIn is unmapped or wholly covered, as its last events told
    bool exposed;          // the desktop took some of its pixels since the last present
    int32_t swapInterval;  // as last set; 0 before
};

extern DeviceContextRecord displayWindow;

// The SDL window behind the display window, or null before the pixel format is set.
SDL_Window* nativeDisplayWindow();

// Starts SDL's video once; every display operation calls it first.
void startVideo();

// Makes the SDL window for the display window with the OpenGL attributes now set. False, and
// nothing made, when SDL has no surface for them.
bool makeNativeDisplayWindow();

// Brings the display window in front with the keyboard, as setForegroundWindow asked, once it
// can take the keyboard; nothing when it was not asked or the window cannot take it yet.
void bringWantedForeground();

// Once the full-screen window is made and each time its place or size changes: where a window
// manager keeps it smaller than its monitor, asks again for the whole monitor; keeps the pointer
// on the show's part of the monitor while the show has the keyboard, put back where the user left
// it before the mode changed where that was on the monitor, else in the middle of the show.
// Nothing for any other window.
void fullscreenWindowPlaced();

// The full-screen window's end: the pointer is free again, and where the user left it before the
// show took it. Nothing for any other window.
void givePointerBack();

// A request that another client (the window manager at its user's request, a pager) makes of the
// window manager to make the windowed display window full screen, or to end that: the window
// follows it, its fixed size lifted meanwhile. `event` is an XEvent*; nothing for other events.
void followFullscreenRequest(const void* event);

// Sends the display window's procedure its client area's size in pixels (WM_SIZE), as the window
// has it now.
void reportWindowSize();

// The full-screen mode that changeDisplayMode took, for the window made next; false when none.
bool fullscreenModeTaken(SDL_DisplayMode& mode);
