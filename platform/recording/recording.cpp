/*
 * Holds the settings and scripts the recording backend answers from, and returns them to their
 * defaults.
 */
#include "platform/recording/recording.h"

#include "platform/recording/record.h"

RecordingClock recordingClock;
std::deque<int64_t> scriptedReadings;
RecordingScreen recordingScreen;
RecordingVisibleArea recordingVisibleArea;
std::vector<uint8_t> recordingColourProfile;
std::vector<ScriptedMessage> scriptedMessages;
RecordingVisibility recordingVisibility;
int32_t recordingBackBufferAge;
int pumpCount;

void scriptMessage(int atPump, WindowHandle window, uint32_t code, WParam wParam, LParam lParam) {
    scriptedMessages.push_back({atPump, {window, code, wParam, lParam}});
}

void scriptReadings(std::initializer_list<int64_t> readings) {
    scriptedReadings.insert(scriptedReadings.end(), readings);
}

void resetRecording() {
    // Emptied before the queue is drained, because takeMessage lets the backend pump events, and a
    // script still in place could post further messages during the drain.
    scriptedMessages.clear();
    Message leftOver;
    while (takeMessage(leftOver)) {
    }
    // Zeroed after the drain, whose own pumps would otherwise be counted.
    pumpCount = 0;
    recordingVisibility = {};
    recordingBackBufferAge = 0;
    recordingClock = {10'000'000, 0, 0, 0};
    scriptedReadings.clear();
    recordingScreen = {1024, 768, 0, 0, 0, 96};
    recordingVisibleArea = {0, 0, 65536, 65536};
    recordingColourProfile.clear();
    clearRecord();
}
