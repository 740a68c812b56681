// Preloaded into the program by the tests that wait for the show to go through its pictures: the
// monotonic clocks run FAST_CLOCK times as fast as they really do, so that the show's cycle of
// pictures passes in a fraction of its time while everything else about the program stays real.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace {

using ClockGettime = int (*)(clockid_t, timespec*);

long long nanoseconds(const timespec& time) {
    return time.tv_sec * 1'000'000'000LL + time.tv_nsec;
}

// Scaled from the first reading of each clock, so that the clock does not jump ahead at once.
// Any thread may take that first reading.
long long scaled(long long now, std::atomic<long long>& start) {
    static const long long factor = [] {
        const char* text = std::getenv("FAST_CLOCK");
        const long long value = text != nullptr ? std::atoll(text) : 1;
        return value > 0 ? value : 1;
    }();
    long long first = 0;
    start.compare_exchange_strong(first, now);
    first = start.load();
    return first + (now - first) * factor;
}

} // namespace

extern "C" int clock_gettime(clockid_t clock, timespec* time) {
    static const auto real = reinterpret_cast<ClockGettime>(dlsym(RTLD_NEXT, "clock_gettime"));
    static std::atomic<long long> monotonicStart{0};
    static std::atomic<long long> rawStart{0};
    const int result = real(clock, time);
    if (result != 0 || (clock != CLOCK_MONOTONIC && clock != CLOCK_MONOTONIC_RAW))
        return result;
    const long long now =
        scaled(nanoseconds(*time), clock == CLOCK_MONOTONIC ? monotonicStart : rawStart);
    time->tv_sec = now / 1'000'000'000LL;
    time->tv_nsec = now % 1'000'000'000LL;
    return result;
}
