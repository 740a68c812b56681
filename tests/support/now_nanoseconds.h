#pragma once

#include <ctime>

// The wall clock in nanoseconds since the epoch, as `date +%s%N` reads it: the one clock that the
// probes, the benchmarks' preloaded timers and their scripts compare times by.
inline long long nowNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}
