#include <fcntl.h>
#include <systemd/sd-bus.h>

#include "platform/linux/backend.h"

namespace {

// The inhibitor lock: logind holds off suspend for as long as this descriptor is open, which is
// until the process ends.
int sleepLock = -1;

// A bus that is there but slow to answer must not hold up the show's start.
constexpr uint64_t callTimeoutMicroseconds = 1'000'000;

} // namespace

void refuseSleep() {
    if (sleepLock >= 0)
        return;
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0)
        return;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int fd;
    if (sd_bus_message_new_method_call(bus, &call, "org.freedesktop.login1",
                                       "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                                       "Inhibit") >= 0 &&
        sd_bus_message_append(call, "ssss", "sleep", "Ovelin", "The show is running", "block") >=
            0 &&
        sd_bus_call(bus, call, callTimeoutMicroseconds, &error, &reply) >= 0 &&
        sd_bus_message_read(reply, "h", &fd) >= 0) {
        // The reply owns fd; a copy outlives it.
        sleepLock = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_flush_close_unref(bus);
}
