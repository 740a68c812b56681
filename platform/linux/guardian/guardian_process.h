#pragma once

#include <sys/types.h>

// The internal option under which the program starts its guardian: "ovelin --display-guardian
// PID". Not for users.
inline constexpr const char* displayGuardianOption = "--display-guardian";

// Whether the process is a display guardian of this program: the same executable as this
// process's, started with the guardian's option. False for a process that has gone, or that this
// user may not look at.
bool isDisplayGuardianProcess(pid_t pid);
