#include "platform/frame.h"

#include <cstdint>

#include "platform/recording/record.h"
#include "platform/recording/recording.h"

void swapBuffers(DeviceContext deviceContext) {
    recordCall("swapBuffers", {recordedHandle(deviceContext)});
}

// Not logged: the loop asks in every pass, and what it does with the answer is in the log.
bool frameCanBeSeen(DeviceContext) {
    return pumpCount < recordingVisibility.hiddenFromPump ||
           pumpCount >= recordingVisibility.shownAtPump;
}
