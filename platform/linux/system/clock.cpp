#include "platform/clock.h"

#include <ctime>

namespace {

constexpr int64_t ticksPerSecond = 10'000'000;
constexpr int64_t nanosecondsPerTick = 1'000'000'000 / ticksPerSecond;

int64_t monotonicNanoseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The counter counts from the process's start, not from boot, so that the frame clock's 32-bit
// float readings stay small and fine-grained however long the machine has been up.
int64_t processStart() {
    static const int64_t start = monotonicNanoseconds();
    return start;
}

// Takes the start reading while the program starts, before anything asks for the counter.
[[maybe_unused]] const int64_t startReading = processStart();

} // namespace

int64_t counterFrequency() {
    return ticksPerSecond;
}

int64_t counterNow() {
    return (monotonicNanoseconds() - processStart()) / nanosecondsPerTick;
}

uint32_t tickCount() {
    return static_cast<uint32_t>(monotonicNanoseconds() / 1'000'000);
}
