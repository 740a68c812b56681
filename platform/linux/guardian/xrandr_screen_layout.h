#pragma once

#include "platform/linux/guardian/layout_limits.h"
#include "platform/linux/guardian/restore_plan.h"

struct _XDisplay;

// The screen layout over an X connection of its own, on which the layout can be read and changed
// also while this connection holds the server grabbed. The screen's size and millimetres are
// followed through RandR's notices, since Xlib keeps only those the connection started with. One
// such connection at a time in a process: while it is open, X errors (a window gone, a CRTC the
// server will not set) are not fatal to the process, as they would be by Xlib's own handler.
struct ScreenConnection {
    _XDisplay* display;
    int randrEventBase;
    ScreenSize size; // as the server's latest notice has it
};

// False where there is no display or no RandR 1.2.
bool openScreenConnection(ScreenConnection& screen);
void closeScreenConnection(ScreenConnection& screen);

// The connection's descriptor, to wait on for the server's notices; takeScreenNotices handles
// those that have come, without waiting, and passes over every other event. Whether any event
// had come.
int screenConnectionDescriptor(const ScreenConnection& screen);
bool takeScreenNotices(ScreenConnection& screen);

// From now on a connection to the server that breaks ends this process at once, with status 1
// and without a word: the screen it would have restored has gone with the server.
void endSilentlyWithTheServer();

// Holds the server for this connection alone; ungrabScreen lets it go once the server has carried
// out everything asked in between.
void grabScreen(ScreenConnection& screen);
void ungrabScreen(ScreenConnection& screen);

// Reads the default screen's layout as it is now.
bool readScreenLayout(ScreenConnection& screen, ScreenLayout& layout);

// What the default screen can be set to.
bool readScreenLimits(ScreenConnection& screen, ScreenLimits& limits);

// Carries the plan out and waits until the server has done it; inside a grab, nobody sees the
// screen half restored.
void applyRestorePlan(ScreenConnection& screen, const RestorePlan& plan);
