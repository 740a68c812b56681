#include "platform/warning_box.h"

#include <cstdint>

#include "platform/recording/record.h"

// Logs the owner and both texts ("text|caption"); returns at once, as if dismissed.
void showWarningBox(WindowHandle owner, const char* text, const char* caption) {
    recordCall("showWarningBox", {recordedHandle(owner)}, std::string(text) + "|" + caption);
}
