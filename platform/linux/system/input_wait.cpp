// A wait on descriptors with the counter's deadline, for the frame loop between frames.
#include <poll.h>

#include "platform/clock.h"
#include "platform/linux/backend.h"

void waitForInput(const int* descriptors, int count, int64_t deadline) {
    const int64_t remaining = deadline - counterNow();
    if (remaining <= 0)
        return;
    constexpr int most = 4;
    pollfd watched[most];
    nfds_t watchedCount = 0;
    for (int i = 0; i < count && watchedCount < most; ++i) {
        if (descriptors[i] >= 0)
            watched[watchedCount++] = {descriptors[i], POLLIN, 0};
    }
    const int64_t frequency = counterFrequency();
    const timespec timeout{static_cast<time_t>(remaining / frequency),
                           static_cast<long>(remaining % frequency * 1'000'000'000 / frequency)};
    // A signal ends the wait as well (EINTR): the caller looks at what it brought.
    ppoll(watched, watchedCount, &timeout, nullptr);
}
