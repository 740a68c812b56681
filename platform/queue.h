#pragma once

#include <atomic>
#include <cstdint>

// The window-message model: a queue of posted messages per thread, a take that never waits, a
// wait, dispatch to the window's procedure and the default handling. Written once, platform-free;
// backends feed it by turning desktop events into posted or delivered messages.

using WParam = uint32_t;
using LParam = int32_t;
using LResult = int32_t;

struct WindowRecord;
using WindowHandle = WindowRecord*;
using WindowProcedure = LResult (*)(WindowHandle window, uint32_t message, WParam wParam,
                                    LParam lParam);

// A window of the show, as the backend made it: the procedure its messages go to, and the
// backend's own object behind it. `kind` tells a backend that makes windows with more than one
// toolkit which of them made this one.
struct WindowRecord {
    WindowProcedure procedure;
    void* native;
    uint32_t kind;
};

struct Message {
    WindowHandle window; // null for a message to the thread itself (postQuitMessage)
    uint32_t code;
    WParam wParam;
    LParam lParam;
};

// Appends a message to the calling thread's queue, behind those already there. Never calls a
// procedure. False, and nothing queued, when the queue is full.
bool postMessage(WindowHandle window, uint32_t code, WParam wParam, LParam lParam);

// Posts WM_QUIT, with no window and wParam = exitCode, to the calling thread's queue.
void postQuitMessage(int32_t exitCode);

// Lets the backend turn the desktop events that are waiting into messages, then takes the oldest
// message off the queue into `message`. Never waits: false, and `message` untouched, when none is
// queued.
bool takeMessage(Message& message);

// Like takeMessage, but waits for the desktop until a message is there. Returns false when the
// message taken is WM_QUIT, true for any other.
bool waitMessage(Message& message);

// Keeps the thread's messages flowing (taken and dispatched, the desktop waited for in between)
// until `done` is true, which another thread sets: for a step that waits on work done beside it,
// so that an end request reaches the show however long the work takes. Work done within 50 ms,
// half the time an end may take, is waited for without taking a message, and its events are left
// to whoever takes messages next (weston placing a full-screen window while they were taken here
// left the show drawing a part of it, now and then). `done` is looked at every 10 ms at least.
// True once `done`; false when WM_QUIT was taken first, which is then posted again, so that the
// loop that follows ends after its first pass.
bool serveMessagesUntil(const std::atomic<bool>& done);

// Hands the message to the procedure of the window it is addressed to and returns its result;
// a message with no window, or to a window without a procedure, gives 0.
LResult dispatchMessage(const Message& message);

// Calls the window's procedure at once, bypassing the queue; 0 for a window without one.
LResult sendMessage(WindowHandle window, uint32_t code, WParam wParam, LParam lParam);

// What a window procedure hands on for the messages it does not answer itself. A close command
// (WM_SYSCOMMAND with SC_CLOSE, low four bits ignored) becomes WM_CLOSE sent to the window;
// WM_CLOSE destroys the window; the screen saver's and the monitor power-down's commands
// (SC_SCREENSAVE, SC_MONITORPOWER) let the screen blank (allowScreenBlanking). Always 0; everything
// else does nothing.
LResult defaultWindowProc(WindowHandle window, uint32_t code, WParam wParam, LParam lParam);
