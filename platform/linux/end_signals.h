#pragma once

// SIGINT, SIGTERM and SIGHUP end the show the way a close request does, so that the desktop is
// given back in the usual order. The handler only notes the signal, wakes the event loop and ends
// a warning box that is up; the event pump turns the note into WM_CLOSE.

// Installs the handlers, where the signal is not ignored already; once, before any window is made.
void catchEndSignals();

// Whether an end signal has arrived since the last call that returned true.
bool takeEndSignal();

// Whether an end signal has arrived that takeEndSignal has not taken yet.
bool endSignalPending();

// A descriptor that turns readable when an end signal arrives, for an event loop that waits.
int endSignalWakeup();

// Empties endSignalWakeup once its loop has woken.
void drainEndSignalWakeup();
