#pragma once

// The whole life of the program: the launch dialog, the display window, the render set-up, the
// frame loop and the shutdown. Never returns: the process ends with status 0 (1 when there is no
// display to show anything on).
[[noreturn]] void programEntry();
