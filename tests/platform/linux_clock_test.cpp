#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

#include "platform/clock.h"

namespace {

uint64_t monotonicMilliseconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_nsec) / 1000000;
}

TEST(LinuxClock, CountsTenMillionTicksASecond) {
    EXPECT_EQ(counterFrequency(), 10'000'000);
}

// Counted from the process's start: a test that has just begun reads well under a minute, however
// long the machine has been up.
TEST(LinuxClock, CounterStartsWithTheProcessAndNeverGoesBack) {
    int64_t previous = counterNow();
    EXPECT_GE(previous, 0);
    EXPECT_LT(previous, 60 * counterFrequency());
    for (int i = 0; i < 100000; ++i) {
        const int64_t now = counterNow();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(LinuxClock, TickCountIsMonotonicMilliseconds) {
    const uint32_t before = static_cast<uint32_t>(monotonicMilliseconds());
    const uint32_t ticks = tickCount();
    const uint32_t after = static_cast<uint32_t>(monotonicMilliseconds());
    EXPECT_LE(ticks - before, after - before); // between the two, modulo 2^32
}

// Both clocks run from the same source: over a pause they move alike. Each tick count is read
// between two counter readings, so the check holds however long the thread waits between reads.
TEST(LinuxClock, TickCountAndCounterMoveTogether) {
    const int64_t before0 = counterNow();
    const uint32_t ticks0 = tickCount();
    const int64_t after0 = counterNow();
    const timespec pause{0, 30'000'000};
    nanosleep(&pause, nullptr);
    const int64_t before1 = counterNow();
    const uint32_t ticks1 = tickCount();
    const int64_t after1 = counterNow();
    constexpr int64_t ticksPerMillisecond = 10'000;
    const int64_t ticks = static_cast<int64_t>(ticks1 - ticks0);
    // A millisecond either way for the tick count's rounding down.
    EXPECT_GE(ticks, (before1 - after0) / ticksPerMillisecond - 1);
    EXPECT_LE(ticks, (after1 - before0) / ticksPerMillisecond + 1);
    EXPECT_GE(ticks, 30);
}

} // namespace
