#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

struct _XDisplay;

// For each window id, the process id of the client whose ids it is of, as the X server knows it
// through its X-Resource extension: only for a client on this machine, and 0 where the server
// does not say (a remote client, no such client, no extension). The window itself may be gone:
// the id names its client all the same. Two requests in all, however many ids.
std::vector<pid_t> windowOwnerPids(_XDisplay* display, const std::vector<uint32_t>& windows);
