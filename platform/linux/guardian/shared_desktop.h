#pragma once

#include <cstdint>

#include "platform/linux/guardian/restore_plan.h"
#include "platform/linux/guardian/xrandr_screen_layout.h"

// The desktop's own layout, shared by every full-screen show on a display. The guardian of the
// first show saves the screen before its show changes the mode; a guardian that comes while
// another is still there takes the layout that one saved, not the screen as the other show has
// made it. Each guardian publishes the layout on a window of its own connection, never mapped,
// and the root window lists those windows. A window lasts exactly as long as its guardian's
// connection, so a killed guardian, or a session that crashed, leaves nothing that a later show
// would take for the desktop: a listed window that is gone is passed over, and a claim comes off
// the list only by its own show or guardian (or with the list, when the last live claim is given
// back). Every step runs inside a server grab, so two shows that start or end at once see each
// other's claims whole.

struct DesktopClaim {
    uint32_t token;       // the guardian's window
    ScreenLayout desktop; // the layout to give back
};

// Takes the layout a live claim holds, else the screen as it is now, and claims it on a new window
// of this connection. False where the screen cannot be read.
bool claimDesktop(ScreenConnection& screen, DesktopClaim& claim);

// Takes the claim off the list and, where no live claim is left on it, gives the screen the
// desktop's layout back. Nothing where the claim is no longer listed: it was given back already.
void giveBackDesktop(ScreenConnection& screen, const DesktopClaim& claim);
