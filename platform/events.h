#pragma once

// Where the queue gets the desktop's events from. Each backend implements these two; the queue
// calls them and nothing else does.

// Turns every desktop event that is waiting into messages (posted, or sent to a procedure).
// Never waits.
void pumpEvents();

// Blocks until at least one desktop event has arrived, or returns at once when there is nothing
// that could ever deliver one.
void waitEvents();
