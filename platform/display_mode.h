#pragma once

#include <cstdint>

// The display's mode and the mouse pointer, for a full-screen show.

// Hides (false) or shows (true) the mouse pointer over the show's windows. Starts the video system
// (see registerWindowClass). A full-screen window (its mode changed, or over the whole of its
// monitor as it is) keeps the pointer on its part of the monitor while it has the keyboard, the
// pointer taken there from wherever the user left it; showing the pointer again gives it back,
// free, where the user left it.
void showCursor(bool show);

// A display mode as asked for; `fields` says which of the other values count.
struct DisplayModeRequest {
    uint32_t size;
    uint32_t fields;
    uint32_t bitsPerPel;
    uint32_t pelsWidth;
    uint32_t pelsHeight;
    uint32_t displayFrequency;
};

inline constexpr uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr uint32_t DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr int32_t DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr int32_t DISP_CHANGE_FAILED = -1;

// Asks for a temporary change of the primary monitor to the mode, for a full-screen window; the
// other monitors keep theirs. DISP_CHANGE_SUCCESSFUL when the monitor runs in that mode or offers
// it: it switches when the next window made shows, and where it then does not run in the mode that
// window covers the monitor as it is; a pointer that the user left on that monitor stays over the
// window there, as near as it can to where it was (see showCursor). DISP_CHANGE_FAILED, and nothing
// changed, otherwise. Starts the video system (see registerWindowClass). However the process then
// ends, the display gets its own mode back: restoreDisplayMode on an orderly end; on any other (a
// crash, SIGKILL, the out-of-memory killer) the backend does it from outside the process (see
// platform/process.h). The display's own mode is the one it had before the first of the
// full-screen shows on it changed it, whichever of them ends last.
int32_t changeDisplayMode(const DisplayModeRequest& request);

// Puts the display back in its own mode; nothing when it was not changed, or while another
// full-screen show on the display still runs in the mode (the last of them puts it back).
void restoreDisplayMode();
