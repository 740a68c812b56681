#pragma once

#include <cstdint>

#include "platform/queue.h"

// Whether the keys steer the show, set before it starts: a photo library's, in a window of its
// own (not in another program's, where a screensaver's manager ends the show on any key). False
// by default.
extern bool keysSteerShow;

// The display window's procedure: Escape and every close request end the show by way of WM_CLOSE
// and WM_QUIT; where keysSteerShow, Right, Down, Page Down and N ask for the next photo, Left,
// Up, Page Up and P for the one before, and Space pauses the scene or lets it go on (a key's
// auto-repeat does none of these); other keys are swallowed; the screen saver, the monitor's
// power-down and suspend are refused; a new size of the window, and the part of it the user sees,
// is what the frames are drawn to fit (displayWindowSize, displayWindowShown); a part seen again
// has the next frame drawn even while the scene is paused; everything else gets the default
// handling.
LResult windowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
