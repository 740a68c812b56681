#include "core/frame_clock.h"

#include "platform/clock.h"

FrameClock frameClock;

void clockStart() {
    frameClock.frequency = static_cast<float>(counterFrequency());
    frameClock.lastReading = static_cast<float>(counterNow());
}

float clockTick() {
    const float reading = static_cast<float>(counterNow());
    // In double the difference of two floats is exact, so dt is rounded once, at the end.
    const float dt = static_cast<float>(
        (static_cast<double>(reading) - static_cast<double>(frameClock.lastReading)) /
        static_cast<double>(frameClock.frequency));
    frameClock.lastReading = reading;
    return dt;
}
