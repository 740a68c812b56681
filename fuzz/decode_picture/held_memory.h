#pragma once

#include <cstdint>

// The heap a decode holds, counted on every thread through the sanitizers' allocation hooks, so
// that a decode holding more than its input's bytes allow is a finding at the allocation that
// crossed the line (its stack says whose it is), not only once the process's memory runs out.

// From now on, until stopHolding, an allocation that makes the heap held since this call larger
// than `limit` bytes ends the process with a report and that allocation's stack.
void startHolding(uint64_t limit);

// Ends the count that startHolding began.
void stopHolding();
