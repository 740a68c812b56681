#pragma once

#include "platform/dialog.h"

// Dialog template 1000: the launch dialog "Intro Setup".
extern const DialogTemplate launchDialogTemplate;

// The text of the full-screen entry (1004) when the pictures are a photo library, which is shown
// at the monitor's own mode: it names no mode that will not be set.
extern const char* const libraryFullscreenText;
