/*
 * Answers window queries from the values a test has set, and logs the operations that would act on
 * a window. Nothing is shown, moved or freed, so a window's state never changes here and a test
 * judges such calls by the log alone.
 */
#include "platform/window.h"

#include "platform/recording/record.h"
#include "platform/recording/recording.h"

int32_t systemMetric(int32_t index) {
    switch (index) {
    case SM_CXSCREEN:
        return recordingScreen.width;
    case SM_CYSCREEN:
        return recordingScreen.height;
    case SM_CYCAPTION:
        return recordingScreen.captionHeight;
    case SM_CXDLGFRAME:
        return recordingScreen.dialogFrameWidth;
    case SM_CYDLGFRAME:
        return recordingScreen.dialogFrameHeight;
    default:
        return 0;
    }
}

PixelRect visibleClientArea(WindowHandle) {
    return {recordingVisibleArea.x, recordingVisibleArea.y, recordingVisibleArea.width,
            recordingVisibleArea.height};
}

void showWindow(WindowHandle window, int32_t command) {
    recordCall("showWindow", {recordedHandle(window), command});
}

void moveWindow(WindowHandle window, int32_t x, int32_t y, int32_t width, int32_t height,
                bool repaint) {
    // The flag joins the numbers as 1 or 0, last of the six.
    recordCall("moveWindow", {recordedHandle(window), x, y, width, height, repaint});
}

void setFocus(WindowHandle window) {
    recordCall("setFocus", {recordedHandle(window)});
}

void destroyWindow(WindowHandle window) {
    recordCall("destroyWindow", {recordedHandle(window)});
}

int32_t desktopDpi() {
    return recordingScreen.dpi;
}

std::vector<uint8_t> monitorColourProfile(size_t maxBytes) {
    // An oversized profile gives an empty result, not a cut one: 5 bytes with maxBytes 4 yield
    // none, with maxBytes 5 all five.
    if (recordingColourProfile.size() > maxBytes)
        return {};
    return recordingColourProfile;
}

// Every window of another program is there; the desktop's own is 0x100.
uint64_t desktopWindow() {
    recordCall("desktopWindow");
    return 0x100;
}

const char* foreignWindowProblem(uint64_t id) {
    // The log keeps signed numbers and a braced list refuses an implicit narrowing, hence the
    // cast.
    recordCall("foreignWindowProblem", {static_cast<int64_t>(id)});
    return id != 0 ? nullptr : "there is no window 0x0 on the display";
}
