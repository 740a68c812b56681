#pragma once

#include "platform/linux/guardian/restore_plan.h"

// The screen layout over an X connection of its own, opened for each call so that the screen's
// size is the server's present one.

// Reads the default screen's layout; false where there is no display or no RandR 1.2.
bool readScreenLayout(ScreenLayout& layout);

// Carries the plan out inside a server grab, so that nobody sees the screen half restored, and
// waits until the server has done it. False where there is no display.
bool applyRestorePlan(const RestorePlan& plan);
