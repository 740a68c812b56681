#pragma once

#include <sys/types.h>

#include <cstdint>

#include "platform/linux/guardian/restore_plan.h"
#include "platform/linux/guardian/xrandr_screen_layout.h"

// The desktop's own layout, shared by every full-screen show on a display. The guardian of the
// first show saves the screen before its show changes the mode; a guardian that comes while
// another is still there takes the layout that one saved, not the screen as the other show has
// made it. Each guardian publishes the layout on a window of its own connection, never mapped,
// and the root window lists those windows.
//
// Any client of the display can write those properties, so the list only says where to look: a
// listed window counts as a claim only where the X server says that its client is a live display
// guardian of this program (a process on this machine), and a published layout is taken only
// where the screen can have it. A list of another type, or longer than any number of shows at once
// would make, is none. Each guardian keeps the layout it claimed in its own process and gives that
// back, whatever became of the list. Every step runs inside a server grab, so two shows that start
// or end at once see each other's claims whole, and none makes a request for each listed window.

struct DesktopClaim {
    uint32_t token;       // the guardian's window
    pid_t guardian;       // the guardian's process
    ScreenLayout desktop; // the layout to give back
};

// Takes the layout a live claim holds, else the screen as it is now, and claims it on a new window
// of this connection, for this process as the guardian. False where the screen cannot be read.
// From then on the connection has an event for each change of the list or of the claim's layout.
bool claimDesktop(ScreenConnection& screen, DesktopClaim& claim);

// Lists the claim again where it is no longer listed, and publishes its layout again where it was
// changed, as another client may have done; so that a show started later still finds it. Nothing
// where both are as they were: two guardians that keep their claims never undo each other's work.
void keepClaim(ScreenConnection& screen, const DesktopClaim& claim);

// Takes the claim off the list, with every listed window that is not a live claim, and where no
// other guardian's live claim is left, gives the screen the claim's layout back (nothing where it
// has it already: the claim was given back before).
void giveBackDesktop(ScreenConnection& screen, const DesktopClaim& claim);
