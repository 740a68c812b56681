#pragma once

#include "platform/queue.h"

// Shows a modal warning with a single OK button and returns once the user has dismissed it.
// The box stacks above `owner` (which may be full-screen and top-most) so it is never hidden
// behind it; a null owner gives a free-standing box.
void showWarningBox(WindowHandle owner, const char* text, const char* caption);
