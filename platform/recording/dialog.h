#pragma once

#include "platform/queue.h"

// What a test sets in the recording backend's dialog operations.

// The window every successful createDialog returns, the same each time, so a test can script
// messages to it before the dialog exists.
WindowHandle recordingDialog();

// createDialog makes nothing and returns null while this is set; false by default.
extern bool recordingDialogFails;

// openDisplay's answer; true by default.
extern bool recordingDisplayOpens;

// Puts the two settings back to their defaults.
void resetRecordingDialog();
