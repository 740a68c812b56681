/*
 * Stands in for the window, display mode and OpenGL context operations: they log their arguments,
 * then answer from recordingDisplay or hand out one of two static records, and no real screen is
 * touched. The class kept by registerWindowClass decides whether createWindow succeeds. Logging
 * comes before the outcome, so refused calls are in the log too. recordingDisplay starts out all
 * zero, so its defaults hold only after resetRecordingDisplay has run.
 */
#include "platform/display_mode.h"
#include "platform/display_window.h"
#include "platform/gl_context.h"

#include <string>

#include "platform/recording/display.h"
#include "platform/recording/record.h"

// A device context stands for its window here; nothing draws.
struct DeviceContextRecord {
    WindowHandle window;
};

RecordingDisplay recordingDisplay;

namespace {

WindowClass registeredClass;
// Own copy of the class name, so later comparisons go by its characters and not by the caller's
// pointer.
std::string registeredName;
WindowRecord recordedWindow;
DeviceContextRecord recordedDC;

bool recordSwapInterval(int32_t interval) {
    recordCall("swapInterval", {interval});
    return true;
}

} // namespace

void resetRecordingDisplay() {
    // Values go by position in RecordingDisplay, so a field added or moved there must be matched
    // here.
    recordingDisplay = {DISP_CHANGE_SUCCESSFUL, 1, nullptr, true, true, true, true};
    registeredClass = {};
    registeredName.clear();
}

bool registerWindowClass(const WindowClass& windowClass) {
    recordCall("registerWindowClass", {windowClass.style, recordedHandle(windowClass.icon)},
               windowClass.className);
    registeredClass = windowClass;
    registeredName = windowClass.className;
    return true;
}

void unregisterWindowClass(const char* className) {
    recordCall("unregisterWindowClass", {}, className);
    // Another name leaves the class registered. The name itself stays behind, but createWindow
    // still refuses it because the emptied class has no procedure.
    if (registeredName == className)
        registeredClass = {};
}

WindowHandle createWindow(uint32_t extendedStyle, const char* className, const char* title,
                          uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint64_t parent) {
    // The numbers are 64-bit, so a style such as WS_POPUP (0x80000000) is logged as 2147483648,
    // not as a negative. Neither className nor title may be null, since both are joined into a
    // std::string.
    recordCall("createWindow",
               {extendedStyle, style, x, y, width, height, static_cast<int64_t>(parent)},
               std::string(className) + "|" + title);
    if (registeredClass.procedure == nullptr || registeredName != className)
        return nullptr;
    // There is one record for all windows: a second createWindow overwrites the first window's
    // data and returns the same handle.
    recordedWindow = {registeredClass.procedure, nullptr, 0};
    return &recordedWindow;
}

DeviceContext getDC(WindowHandle window) {
    recordCall("getDC", {recordedHandle(window)});
    // Also a single record, so the handle is the same for every window and the latest call decides
    // which window it stands for.
    recordedDC = {window};
    return &recordedDC;
}

void setForegroundWindow(WindowHandle window) {
    recordCall("setForegroundWindow", {recordedHandle(window)});
}

void showCursor(bool show) {
    recordCall("showCursor", {show});
}

int32_t changeDisplayMode(const DisplayModeRequest& request) {
    recordCall("changeDisplayMode",
               {request.size, request.fields, request.bitsPerPel, request.pelsWidth,
                request.pelsHeight, request.displayFrequency});
    return recordingDisplay.modeChangeResult;
}

void restoreDisplayMode() {
    recordCall("restoreDisplayMode");
}

int32_t choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request) {
    recordCall("choosePixelFormat",
               {recordedHandle(dc), request.size, request.version, request.flags, request.pixelType,
                request.colorBits, request.alphaBits, request.accumBits, request.depthBits,
                request.stencilBits, request.auxBuffers, request.layerType});
    return recordingDisplay.pixelFormatIndex;
}

bool setPixelFormat(DeviceContext dc, int32_t index, const PixelFormatRequest& request) {
    recordCall("setPixelFormat", {recordedHandle(dc), index, request.flags, request.depthBits});
    return recordingDisplay.pixelFormatSet;
}

GLContext createGLContext(DeviceContext dc) {
    recordCall("createGLContext", {recordedHandle(dc)});
    // The address serves only as a non-null token; it is logged as the same number as a device
    // context from getDC.
    return recordingDisplay.contextMade ? reinterpret_cast<GLContext>(&recordedDC) : nullptr;
}

bool makeCurrent(DeviceContext dc, GLContext context) {
    recordCall("makeCurrent", {recordedHandle(dc), recordedHandle(context)});
    return recordingDisplay.contextCurrent;
}

const char* windowSystemExtensions(DeviceContext dc) {
    recordCall("windowSystemExtensions", {recordedHandle(dc)});
    return recordingDisplay.extensions;
}

const char* openGLAdvice() {
    return "the recording gives no OpenGL";
}

SwapIntervalFunction lookupSwapInterval() {
    recordCall("lookupSwapInterval");
    return recordingDisplay.swapIntervalOffered ? recordSwapInterval : nullptr;
}

void allowScreenBlanking() {
    recordCall("allowScreenBlanking");
}
