#pragma once

// The whole life of the program: the launch dialog, the display window, the render set-up, the
// frame loop and the shutdown. Never returns: the process ends with status 0 (1, after one line on
// stderr, when there is no display or no OpenGL to show anything with).
[[noreturn]] void programEntry();
