#pragma once

#include <cstdint>

#include "platform/queue.h"

// The display window's procedure: Escape and every close request end the show by way of WM_CLOSE
// and WM_QUIT; other keys are swallowed; the screen saver, the monitor's power-down and suspend
// are refused; a new size of the window, and the part of it the user sees, is what the frames are
// drawn to fit (displayWindowSize, displayWindowShown);
// everything else gets the default handling.
LResult windowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);
