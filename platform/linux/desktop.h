#pragma once

#include <cstdint>

#include "platform/queue.h"

// The desktop backend's two event sources, which platform/linux/events.cpp puts together:
// FLTK while the launch dialog lives, SDL once the display window exists.

// Handles every FLTK event that is waiting, without waiting.
void pumpDialogEvents();
// Waits until FLTK has an event; returns at once when no FLTK window is open.
void waitDialogEvents();
// Turns every SDL event that is waiting into messages, without waiting.
void pumpDisplayEvents();

// WindowRecord::kind of this backend's windows.
inline constexpr uint32_t dialogWindowKind = 1;  // FLTK: the launch dialog and its controls
inline constexpr uint32_t displayWindowKind = 2; // SDL: the display window

// The SDL side of showWindow, for the display window.
void showDisplayWindow(Window window, int32_t command);

// The display window once createWindow has made it, else null.
Window madeDisplayWindow();
// The launch dialog while it is shown, else null.
Window shownDialog();

// Ends a warning box that is up, as if it had been dismissed; nothing when none is. Safe to call
// from a signal handler.
void endWarningBox();
