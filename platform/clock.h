#pragma once

#include <cstdint>

// Ticks per second of counterNow: 10,000,000, the same for the whole run.
int64_t counterFrequency();

// Counter ticks since the process started; never decreases.
int64_t counterNow();

// Milliseconds of a monotonic clock, wrapping at 2^32.
uint32_t tickCount();
