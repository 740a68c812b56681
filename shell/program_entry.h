#pragma once

#include "shell/command_line.h"

// The whole life of the program: the launch dialog (unless `start` names the mode), the display
// window, the render set-up, the frame loop and the shutdown. Never returns: the process ends
// with status 0 (1, after one line on stderr, when there is no display, no OpenGL or no given
// window to show anything with).
[[noreturn]] void programEntry(const ShowStart& start);
