#include "shell/window_proc.h"

#include <algorithm>

#include "core/display_config.h"
#include "core/scene.h"
#include "platform/messages.h"
#include "platform/window.h"

bool keysSteerShow;

namespace {

// A key that steers the show, held down or not: one step or pause a press.
void steerShow(WParam key) {
    switch (key) {
    case VK_RIGHT:
    case VK_DOWN:
    case VK_NEXT:
    case VK_N:
        askForSteps(1);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_PRIOR:
    case VK_P:
        askForSteps(-1);
        break;
    case VK_SPACE:
        switchPause();
        break;
    }
}

} // namespace

LResult windowProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case WM_CLOSE:
        // Never handed on: a close only ends the frame loop, the window stays until the process
        // ends.
        postMessage(window, WM_QUIT, 0, 0);
        return 0;
    case WM_KEYDOWN:
        if (wParam > 255)
            break;
        if (wParam == VK_ESCAPE)
            postMessage(window, WM_CLOSE, 0, 0);
        else if (keysSteerShow && (lParam & KEY_PREVIOUSLY_DOWN) == 0)
            steerShow(wParam);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)
            return 0;
        break;
    case WM_POWERBROADCAST:
        return BROADCAST_QUERY_DENY;
    case WM_PAINT:
        // A paused show draws nothing until it is told.
        showSteering.drawAgain = 1;
        break;
    case WM_SIZE: {
        // The frames are drawn to fit the window it is now. A minimised window keeps the size it
        // had: there is nothing to draw into.
        const int32_t width = lParam & 0xFFFF;
        const int32_t height = (static_cast<uint32_t>(lParam) >> 16) & 0xFFFF;
        if (width <= 0 || height <= 0)
            return 0;
        displayWindowSize = {width, height};
        // Of a window larger than its monitor, only what lies on the monitor is seen.
        const PixelRect visible = visibleClientArea(window);
        const int32_t left = std::max(visible.x, 0);
        const int32_t top = std::max(visible.y, 0);
        const int32_t right = std::min(visible.x + visible.width, width);
        const int32_t bottom = std::min(visible.y + visible.height, height);
        displayWindowShown = left < right && top < bottom
                                 ? WindowPart{left, top, right - left, bottom - top}
                                 : WindowPart{0, 0, width, height};
        return 0;
    }
    }
    return defaultWindowProc(window, message, wParam, lParam);
}
