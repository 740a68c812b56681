#pragma once

// The process's own life, beyond its windows: how the desktop's requests to end reach the show,
// and the parts of the backend that run outside the show's process.

// From this call on SIGINT, SIGTERM and SIGHUP (the terminal's interrupt, a session's or a
// service manager's end, a closed terminal) are close requests: each arrives as WM_CLOSE, posted
// to the show's window (the display window once it exists, else the launch dialog, else the next
// of them to be shown), so the show ends in its usual order and gives the desktop back. A box that
// is up is ended first. A signal that was ignored when the program started stays ignored, as a
// background job or nohup wants. Called once, before the display is opened.
void catchEndSignals();

// Some of the backend's work runs in a copy of the program started with an internal option, out
// of the show's reach (on Linux: the guardian that gives the display its mode back however the
// show ends). Called first of all, with the program's own arguments: true when this process is
// such a copy, its work done and its exit status in `status`; false for the program itself, which
// goes on.
bool runInternalProcess(int argc, const char* const* argv, int& status);
