#include "platform/clock.h"

#include "platform/recording/record.h"
#include "platform/recording/recording.h"

int64_t counterFrequency() {
    return recordingClock.frequency;
}

// Every reading is logged with its value, so a test sees how many were taken and in which order
// with the other calls.
int64_t counterNow() {
    int64_t reading;
    if (!scriptedReadings.empty()) {
        reading = scriptedReadings.front();
        scriptedReadings.pop_front();
    } else {
        reading = recordingClock.counter;
        recordingClock.counter += recordingClock.counterStep;
    }
    recordCall("counterNow", {reading});
    return reading;
}

uint32_t tickCount() {
    return recordingClock.tickCount;
}
