#include <SDL.h>

#include "platform/display_mode.h"
#include "platform/linux/backend.h"
#include "platform/linux/sdl/sdl_display.h"

namespace {

SDL_DisplayMode takenMode;
bool modeTaken;

bool meets(const SDL_DisplayMode& mode, const DisplayModeRequest& request) {
    if ((request.fields & DM_PELSWIDTH) != 0 && mode.w != static_cast<int>(request.pelsWidth))
        return false;
    if ((request.fields & DM_PELSHEIGHT) != 0 && mode.h != static_cast<int>(request.pelsHeight))
        return false;
    // SDL counts the padding byte of a 32-bit pixel as a byte, not as bits.
    if ((request.fields & DM_BITSPERPEL) != 0 &&
        SDL_BYTESPERPIXEL(mode.format) * 8u != request.bitsPerPel)
        return false;
    // 0 is a refresh the display does not report; it is taken for any.
    if ((request.fields & DM_DISPLAYFREQUENCY) != 0 && mode.refresh_rate != 0 &&
        mode.refresh_rate != static_cast<int>(request.displayFrequency))
        return false;
    return true;
}

// SDL's display for the monitor the program's windows go on: the one at its place, else the first.
int showDisplay() {
    const MonitorRect monitor = showMonitor();
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && bounds.x == monitor.x &&
            bounds.y == monitor.y && bounds.w == monitor.width && bounds.h == monitor.height)
            return i;
    }
    return 0;
}

} // namespace

void showCursor(bool show) {
    startVideo();
    if (show)
        givePointerBack();
    SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

int32_t changeDisplayMode(const DisplayModeRequest& request) {
    startVideo();
    // The display's list holds its present mode too.
    const int display = showDisplay();
    SDL_DisplayMode mode;
    const int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
        if (SDL_GetDisplayMode(display, i, &mode) == 0 && meets(mode, request)) {
            takenMode = mode;
            modeTaken = true;
            return DISP_CHANGE_SUCCESSFUL;
        }
    }
    return DISP_CHANGE_FAILED;
}

bool fullscreenModeTaken(SDL_DisplayMode& mode) {
    mode = takenMode;
    return modeTaken;
}

void restoreDisplayMode() {
    // SDL would put back the mode it found, which is another show's where that show had changed
    // it first; the guardian's claim holds the desktop's own, and leaves the mode to a show that
    // still runs.
    if (!modeTaken || giveDisplayBack())
        return;
    SDL_Window* window = nativeDisplayWindow();
    if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0)
        SDL_SetWindowFullscreen(window, 0);
}
