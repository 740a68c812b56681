#include "platform/frame.h"

#include <cstdint>

#include "platform/recording/record.h"
#include "platform/recording/recording.h"

// Logged with what changed: whole (1) or not, and how many rectangles.
void swapBuffers(DeviceContext deviceContext, const WindowRegion& changed) {
    recordCall("swapBuffers", {recordedHandle(deviceContext), changed.whole, changed.count});
}

// Not logged, as frameCanBeSeen.
int32_t backBufferAge(DeviceContext) {
    return recordingBackBufferAge;
}

// Not logged: the loop asks in every pass, and what it does with the answer is in the log.
bool frameCanBeSeen(DeviceContext) {
    return pumpCount < recordingVisibility.hiddenFromPump ||
           pumpCount >= recordingVisibility.shownAtPump;
}
