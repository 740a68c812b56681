#pragma once

// Putting the display's mode back when a crash ends the process in full screen. Kept apart from
// the rest of the SDL backend: it speaks RandR on an X connection of its own, and Xlib's headers
// name types that the platform layer names too.

// Notes the primary display's present mode on a private X connection, before the full-screen
// window changes it. Nothing where there is no X display or no RandR.
void saveModeForCrash();

// Sets the noted mode again over that connection and waits until the server has done it. Safe to
// call from a crash signal's handler while another X connection of the process is stuck
// mid-request: it allocates nothing and takes no lock that the rest of the process holds.
void restoreModeAfterCrash();
