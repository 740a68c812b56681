#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/queue.h"

// What the Linux backend's parts ask of each other. Each folder here speaks to one library: sdl/
// (the display window, its mode, GL context and events, the warning box), fltk/ (the launch
// dialog, its font and events, the display connection), x11/ (Xlib itself: the connection and
// the window manager's hints), guardian/ (the display guardian and RandR), decode_helper/ (the
// decode helper, its sandbox through libseccomp), system/ (the clock, the end signals, logind,
// the backend's children). Only this header passes between them.

// A rectangle of the screen, in its pixels.
struct MonitorRect {
    int32_t x, y, width, height;
};

// The monitor the program's windows go on, the platform's primary monitor: RandR's primary output
// where the desktop names one; else the monitor that holds the launch dialog (where it is shown,
// or was when it ended); else the first. Its top-left corner is the origin of the platform's
// window coordinates, and its size the screen's size (systemMetric), as they are on the original
// platform.
MonitorRect showMonitor();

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
// fltk/: the display connection FLTK runs on (an Xlib Display*); null before openDisplay.
void* dialogConnection();
// fltk/: where the launch dialog's client area is on the screen while it is shown, or was when it
// was last hidden; false before it first showed.
bool lastDialogPlace(MonitorRect& place);

// sdl/: turns every SDL event that is waiting into messages, without waiting.
void pumpDisplayEvents();
// sdl/: the display window once createWindow has made it, else null.
WindowHandle madeDisplayWindow();
// sdl/: the display side of showWindow.
void showDisplayWindow(WindowHandle window, int32_t command);
// sdl/: the display window's X connection (an Xlib Display*), or null before the window is made
// or where SDL draws through another window system.
void* displayWindowConnection();
// sdl/: ends a warning box that is up, as if it had been dismissed; nothing when none is. Safe to
// call from a signal handler.
void endWarningBox();

// x11/: the program's own handlers of X errors, for every connection of the process (Xlib keeps
// one pair for all): an error the server reports for a request is ignored; a lost connection ends
// the process with one line on stderr and status 1. Installed by openXDisplay, and again by
// whatever puts handlers of its own in their place (SDL's video does, when it starts).
void installXErrorHandlers();
// x11/: a fresh connection to the display of DISPLAY (an Xlib Display*), or null when there is
// none; the program's X error handlers are in place from then on.
void* openXDisplay();
// x11/: sends the connection's queued requests and waits until the server has carried them out.
void syncXDisplay(void* display);
// x11/: whether the window and all its ancestors are mapped, so that it can take the keyboard
// focus: a window manager may map its frame some time after the window itself.
bool xWindowViewable(void* display, unsigned long window);
// x11/: where the window's client area is on the screen; false when the window is gone.
bool xClientArea(void* display, unsigned long window, MonitorRect& area);
// x11/: where the pointer is on the screen; false when it is on another screen of the display.
bool xPointer(void* display, int32_t& x, int32_t& y);
// x11/: moves the pointer to (x, y) of the screen.
void warpPointer(void* display, int32_t x, int32_t y);
// x11/: the monitors of the connection's screen, RandR's primary first where it names one
// (primaryNamed); the whole screen as one where RandR names none.
std::vector<MonitorRect> listMonitors(void* display, bool& primaryNamed);
// x11/: holds the server for this connection alone, until ungrabXServer, which also sends what
// was asked in between.
void grabXServer(void* display);
void ungrabXServer(void* display);
// x11/: writes the hints for a top-level window of these styles (WS_*, WS_EX_*), the program's
// WM_CLASS and a static gravity (the window is placed by its client area) onto an X window; where
// the window manager keeps a desktop on each monitor, it names the one on `monitor` as the
// window's, so that the window goes there rather than to the monitor that has the focus.
// Written before the window is mapped, or inside a server grab, the window manager never sees the
// window without them.
void setWindowManagerHints(void* display, unsigned long window, uint32_t style,
                           uint32_t extendedStyle, const MonitorRect& monitor);

// x11/: asks the window manager again to make the window full screen, with no less than width x
// height as its least size.
void askForFullscreen(void* display, unsigned long window, int32_t width, int32_t height);
// x11/: from now on the connection gets the requests that any client makes of the window manager
// about any window, a full-screen request among them (see fullscreenRequest).
void watchFullscreenRequests(void* display);
// x11/: what an X event (an XEvent*) asks of the window manager about the window's full screen.
enum class FullscreenRequest { NotAsked, Enter, Leave, Toggle };
FullscreenRequest fullscreenRequest(void* display, const void* event, unsigned long window);

// x11/: asks, on this connection and on top of what it asks already, for a window's structure
// and visibility events: its size changes, its end, its maps and unmaps, how much of it other
// windows cover, and the parts of it uncovered (which SDL tells as its window being exposed). The
// window may be another program's.
void followWindow(void* display, unsigned long window);
// x11/: whether an X event (an XEvent*) says that the window was destroyed.
bool destroysWindow(const void* event, unsigned long window);
// x11/: whether an X event (an XEvent*) tells that the window can now be seen (mapped, or less
// than wholly covered) or cannot (unmapped, or wholly covered); `seen` is set to which.
bool changesVisibility(const void* event, unsigned long window, bool& seen);
// x11/: sends the connection's queued requests; then -1 when events have arrived that nobody has
// read yet (there is nothing to wait for), else the descriptor that turns readable when some do.
int xEventsDescriptor(void* display);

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

// guardian/: the guardian's whole life, in the copy of the program started for the show with
// process id `show`; returns its exit status.
int runDisplayGuardian(pid_t show);

// decode_helper/: the decode helper's whole life, in the copy of the program started for the
// show with process id `show` (platform/linux/decode_helper/helper_wire.h): decodes what the
// show asks until the show has gone. Ends the process.
[[noreturn]] void runDecodeHelper(pid_t show);
// decode_helper/: shuts the calling process off from everything a decode does not need (files,
// sockets, other programs and processes, its own limits); false, with why, where it cannot be.
bool enterDecodeSandbox(std::string& why);

// system/: starts a copy of the program for the backend's own work, "ovelin OPTION PID" with this
// process's id: a fresh process of the program's executable, never a fork of the show (whose
// address space holds the display's connections and the locks of threads in mid-work), in a
// process group of its own (out of reach of the terminal's signals), with no signal blocked and
// SIGINT, SIGTERM and SIGHUP at their defaults, its standard input and output on /dev/null, this
// process's stderr, `descriptor` as its descriptor `at`, and no other. Its process id, or -1 with
// errno set.
pid_t startProgramCopy(const char* option, int descriptor, int at);
// system/: the backend's own children (the display guardian, the decode helper) are reaped by
// the process's SIGCHLD handler as soon as they end, so that none is ever left a zombie, and
// nobody else's child is (the warning box's is SDL's to wait for). watchChild takes a child just
// started and returns its slot (-1 where all are taken); childEnded says whether it has ended,
// and its wait status; forgetChild frees the slot of one that has ended, once its owner has
// looked.
int watchChild(pid_t child);
bool childEnded(int slot, int& status);
void forgetChild(int slot);

// system/: whether an end signal has arrived since the last call that returned true.
bool takeEndSignal();
// system/: whether an end signal has arrived that takeEndSignal has not taken yet.
bool endSignalPending();
// system/: a descriptor that turns readable when an end signal arrives, for an event loop that
// waits; drainEndSignalWakeup empties it once the loop has woken.
int endSignalWakeup();
void drainEndSignalWakeup();
// system/: waits until one of the descriptors (-1 entries are skipped) turns readable, a signal
// arrives, or counterNow() reads `deadline` or more.
void waitForInput(const int* descriptors, int count, int64_t deadline);
// system/: holds off suspend for the rest of the process where logind allows it; silently nothing
// where there is no system bus or the lock is refused.
void refuseSleep();
