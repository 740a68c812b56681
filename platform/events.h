#pragma once

#include <cstdint>

// Where the queue gets the desktop's events from, and how a loop waits for them. Each backend
// implements these; the queue calls the first two, the frame loop the third.

// Turns every desktop event that is waiting into messages (posted, or sent to a procedure).
// Never waits.
void pumpEvents();

// Blocks until at least one desktop event has arrived, or returns at once when there is nothing
// that could ever deliver one.
void waitEvents();

// Blocks until a desktop event has arrived (one that pumpEvents would turn into a message), an
// end signal has come (see catchEndSignals), or counterNow() reads `deadline` or more, whichever
// comes first; returns at once when one of them is so already. Takes and posts no message: the
// pumpEvents that follows does.
void waitEventsUntil(int64_t deadline);
