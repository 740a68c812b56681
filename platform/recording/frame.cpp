#include "platform/frame.h"

#include <cstdint>

#include "platform/recording/record.h"

void swapBuffers(DeviceContext deviceContext) {
    recordCall("swapBuffers", {recordedHandle(deviceContext)});
}
