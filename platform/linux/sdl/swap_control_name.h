#pragma once

#include <string>

// A GLX extension string as the show's model names it: the same, with "WGL_EXT_swap_control"
// added where GLX offers swap control under any of its names (GLX_EXT_, GLX_MESA_ or
// GLX_SGI_swap_control, a plain substring search as the model's).
std::string withSwapControlName(const char* glxExtensions);
