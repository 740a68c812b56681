#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "platform/queue.h"

// What a test sets in the recording backend: the counter's answers, the screen's measures and
// the desktop events that arrive while the code under test runs. resetRecording() puts every one
// of them back to the defaults noted here.

struct RecordingClock {
    int64_t frequency;   // counterFrequency's answer: 10,000,000
    int64_t counter;     // the next counterNow answer once scriptedReadings is used up: 0
    int64_t counterStep; // added to counter after each such answer: 0
    uint32_t tickCount;  // tickCount's answer: 0
};
extern RecordingClock recordingClock;

// counterNow answers these first, oldest first, one per call; empty by default.
extern std::deque<int64_t> scriptedReadings;

// systemMetric's answers.
struct RecordingScreen {
    int32_t width;             // SM_CXSCREEN: 1024
    int32_t height;            // SM_CYSCREEN: 768
    int32_t captionHeight;     // SM_CYCAPTION: 0
    int32_t dialogFrameWidth;  // SM_CXDLGFRAME: 0
    int32_t dialogFrameHeight; // SM_CYDLGFRAME: 0
    int32_t dpi;               // desktopDpi's answer: 96
};
extern RecordingScreen recordingScreen;

// monitorColourProfile's answer: empty.
extern std::vector<uint8_t> recordingColourProfile;

// visibleClientArea's answer, from the client area's top left: 0, 0, 65536, 65536 (a monitor
// larger than any window).
struct RecordingVisibleArea {
    int32_t x, y, width, height;
};
extern RecordingVisibleArea recordingVisibleArea;

// A desktop event: `message` is posted by the `atPump`-th call of pumpEvents after the reset
// (1 for the first). A loop that takes one message per pass thus sees it in pass `atPump`.
struct ScriptedMessage {
    int atPump;
    Message message;
};
extern std::vector<ScriptedMessage> scriptedMessages; // empty by default

// frameCanBeSeen answers false from the `hiddenFromPump`-th call of pumpEvents after the reset
// until before the `shownAtPump`-th: never, by default (both 0).
struct RecordingVisibility {
    int hiddenFromPump;
    int shownAtPump;
};
extern RecordingVisibility recordingVisibility;

// backBufferAge's answer: 0 (not known).
extern int32_t recordingBackBufferAge;

// pumpEvents calls since the reset.
extern int pumpCount;

// Appends a desktop event to scriptedMessages.
void scriptMessage(int atPump, WindowHandle window, uint32_t code, WParam wParam = 0,
                   LParam lParam = 0);

// Appends counter readings to scriptedReadings.
void scriptReadings(std::initializer_list<int64_t> readings);

// Puts the controls above back to their defaults, empties the calling thread's queue and clears
// the call log.
void resetRecording();
