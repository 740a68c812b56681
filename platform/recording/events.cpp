#include "platform/events.h"

#include "platform/recording/record.h"
#include "platform/recording/recording.h"

void pumpEvents() {
    ++pumpCount;
    for (const ScriptedMessage& scripted : scriptedMessages) {
        if (scripted.atPump == pumpCount) {
            const Message& m = scripted.message;
            postMessage(m.window, m.code, m.wParam, m.lParam);
        }
    }
}

// Waiting lets time run on to the next scripted event: the pumpEvents that follows delivers it.
// With none left to come, returns at once.
void waitEvents() {
    int next = 0;
    for (const ScriptedMessage& scripted : scriptedMessages) {
        if (scripted.atPump > pumpCount && (next == 0 || scripted.atPump < next))
            next = scripted.atPump;
    }
    if (next != 0)
        pumpCount = next - 1;
}

// Logged with its deadline. Time runs on to the deadline: the counter, where no scripted reading
// comes first, reads at least that much afterwards.
void waitEventsUntil(int64_t deadline) {
    recordCall("waitEventsUntil", {deadline});
    if (scriptedReadings.empty() && recordingClock.counter < deadline)
        recordingClock.counter = deadline;
}
