#pragma once

#include <cstdint>

// Starts the display guardian for this show and returns once it has saved the screen as it is
// now (or could not: then the show goes on without one). To be called before the display mode
// changes. The guardian is a separate process that waits for the show to end, however it ends,
// a SIGKILL included, and then gives the screen back its saved size, millimetres and modes where
// they differ; then it ends too.
void startDisplayGuardian();

// The internal option under which the program starts its guardian: "ovelin --display-guardian
// PID". Not for users; the program entry hands it to runDisplayGuardian before anything else.
inline constexpr const char* displayGuardianOption = "--display-guardian";

// The guardian's whole life, for the show with process id showPid; returns its exit status.
int runDisplayGuardian(int32_t showPid);
