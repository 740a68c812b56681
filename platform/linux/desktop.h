#pragma once

// The desktop backend's two event sources, which platform/linux/events.cpp puts together:
// FLTK while the launch dialog lives, SDL once the display window exists.

// Handles every FLTK event that is waiting, without waiting.
void pumpDialogEvents();
// Waits until FLTK has an event; returns at once when no FLTK window is open.
void waitDialogEvents();
// Turns every SDL event that is waiting into messages, without waiting.
void pumpDisplayEvents();
