#pragma once

#include <cstdint>

// What a test sets in the recording backend's display operations. resetRecordingDisplay() puts
// every one back to the default noted here.
struct RecordingDisplay {
    int32_t modeChangeResult; // changeDisplayMode's answer: DISP_CHANGE_SUCCESSFUL
    int32_t pixelFormatIndex; // choosePixelFormat's answer: 1
    const char* extensions;   // windowSystemExtensions' answer: null
    bool swapIntervalOffered; // whether lookupSwapInterval finds an entry: true
    bool pixelFormatSet;      // setPixelFormat's answer: true
    bool contextMade;         // whether createGLContext gives a context: true
    bool contextCurrent;      // makeCurrent's answer: true
};
extern RecordingDisplay recordingDisplay;

void resetRecordingDisplay();
