#pragma once

#include <cstdint>

#include "platform/queue.h"

// What the Linux backend's parts ask of each other. Each folder here speaks to one library: sdl/
// (the display window, its mode, GL context and events, the warning box), fltk/ (the launch
// dialog, its font and events, the display connection), x11/ (Xlib itself: the connection and
// the window manager's hints), guardian/ (the display guardian and RandR), system/ (the clock,
// the end signals, logind). Only this header passes between them.

// WindowRecord::kind of this backend's windows.
inline constexpr uint32_t dialogWindowKind = 1;  // FLTK: the launch dialog and its controls
inline constexpr uint32_t displayWindowKind = 2; // SDL: the display window

// fltk/: handles every FLTK event that is waiting, without waiting.
void pumpDialogEvents();
// fltk/: waits until FLTK has an event; returns at once when no FLTK window is open.
void waitDialogEvents();
// fltk/: the launch dialog while it is shown, else null.
WindowHandle shownDialog();
// fltk/: the dialog side of showWindow, for the dialog and its controls.
void showDialogWindow(WindowHandle window, int32_t command);

// sdl/: turns every SDL event that is waiting into messages, without waiting.
void pumpDisplayEvents();
// sdl/: the display window once createWindow has made it, else null.
WindowHandle madeDisplayWindow();
// sdl/: the display side of showWindow.
void showDisplayWindow(WindowHandle window, int32_t command);
// sdl/: ends a warning box that is up, as if it had been dismissed; nothing when none is. Safe to
// call from a signal handler.
void endWarningBox();

// x11/: a fresh connection to the display of DISPLAY (an Xlib Display*), or null when there is
// none.
void* openXDisplay();
// x11/: sends the connection's queued requests and waits until the server has carried them out.
void syncXDisplay(void* display);
// x11/: holds the server for this connection alone, until ungrabXServer, which also sends what
// was asked in between.
void grabXServer(void* display);
void ungrabXServer(void* display);
// x11/: writes the hints for a top-level window of these styles (WS_*, WS_EX_*), the program's
// WM_CLASS and a static gravity (the window is placed by its client area) onto an X window.
// Written before the window is mapped, or inside a server grab, the window manager never sees the
// window without them.
void setWindowManagerHints(void* display, unsigned long window, uint32_t style,
                           uint32_t extendedStyle);

// guardian/: starts the display guardian for this show and returns once the guardian has claimed
// the desktop's layout (or could not: then the show goes on without one). Called before the
// display mode changes. The guardian is a process of its own that waits for the show to end,
// however it ends, and then, where no other full-screen show on the display still holds a claim,
// gives the screen back the desktop's size, millimetres and modes where they differ. The desktop's
// layout is the screen as the guardian found it, or, while another show's guardian holds a claim,
// the layout that one found: a show that starts after another has changed the mode gives back the
// desktop's, not that show's.
void startDisplayGuardian();
// guardian/: the orderly end's share of the same: gives the claim back now, from this process,
// restoring the desktop's layout where no other show holds a claim, and leaves the guardian
// nothing to do. False when the show holds no claim (no guardian was started, or it made none).
bool giveDisplayBack();

// system/: whether an end signal has arrived since the last call that returned true.
bool takeEndSignal();
// system/: whether an end signal has arrived that takeEndSignal has not taken yet.
bool endSignalPending();
// system/: a descriptor that turns readable when an end signal arrives, for an event loop that
// waits; drainEndSignalWakeup empties it once the loop has woken.
int endSignalWakeup();
void drainEndSignalWakeup();
// system/: holds off suspend for the rest of the process where logind allows it; silently nothing
// where there is no system bus or the lock is refused.
void refuseSleep();
