/*
 * Works on a copy of the list, which must not be null, and returns at the first match, so the name
 * is added once at most.
 */
#include "platform/linux/sdl/swap_control_name.h"

#include <cstring>

std::string withSwapControlName(const char* glxExtensions) {
    std::string named = glxExtensions;
    for (const char* name :
         {"GLX_EXT_swap_control", "GLX_MESA_swap_control", "GLX_SGI_swap_control"}) {
        if (std::strstr(glxExtensions, name) != nullptr)
            return named + " WGL_EXT_swap_control";
    }
    return named;
}
