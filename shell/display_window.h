#pragma once

#include <cstdint>

#include "platform/display_mode.h"
#include "platform/display_window.h"
#include "platform/frame.h"
#include "platform/gl_context.h"
#include "platform/queue.h"
#include "shell/launch_dialog.h"

// The display window's device context, fetched once when the window is made and never released.
extern DeviceContext windowDC;

// The swap-interval entry point found when the window was made; null where there was none.
extern SwapIntervalFunction swapIntervalEntry;

// The full-screen mode request, filled anew by each switchToFullscreen.
extern DisplayModeRequest fullscreenModeRequest;

// Makes the display window for `mode` (Fullscreen, Windowed or GivenWindow): the pointer hidden
// and the display mode changed first in Fullscreen, the window then at 800 x 600; where the mode
// cannot be changed, or for a photo library (`photoLibrary`), shown at the monitor's own mode, the
// window covers the display as it is and the frames are drawn to fit it; then the class "OGL", the
// window "Ovelin" (in GivenWindow a child that fills `parent`, a window of another program, and
// leaves the desktop as it is), its pixel format and a current OpenGL context, and a swap interval
// of 1 where the window system offers one. Leaves the device context in windowDC and returns the
// shown window. Null, with startFailure set (shell/failure.h), when there is no such parent, or no
// pixel format, context or current context can be had; the desktop is then to be restored as after
// a show.
WindowHandle createDisplayWindow(LaunchMode mode, uint64_t parent = 0, bool photoLibrary = false);

// Asks for a temporary switch of the display to width x height at 32 bits per pixel and 60 Hz.
// 1 when the platform reports it done, 0 otherwise.
int32_t switchToFullscreen(int32_t width, int32_t height);

// Whether a window system's extension string names swap control, "WGL_EXT_swap_control", anywhere
// in it (a longer name that holds it passes too).
bool offersSwapControl(const char* extensions);

// Undoes what createDisplayWindow changed outside its window: in Fullscreen the display mode,
// then the pointer; in every mode the class "OGL" is released.
void restoreDesktop(LaunchMode mode);
