// The X11 side of SDL's windows, apart from the rest of the backend: SDL_syswm.h brings Xlib's
// headers, which name a type `Window`, as the platform layer does.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/linux/sdl_x11.h"

void setDisplayWindowHints(SDL_Window* window, const WindowManagerHints& hints) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        setWindowManagerHints(info.info.x11.display, info.info.x11.window, hints);
}
