#pragma once

#include <SDL.h>

#include "platform/linux/window_hints.h"

// Writes the window manager hints onto an SDL window that has not been shown yet; nothing where
// SDL does not draw through X11.
void setDisplayWindowHints(SDL_Window* window, const WindowManagerHints& hints);
