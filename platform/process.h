#pragma once

#include <cstdint>
#include <string>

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

// Descriptors 0, 1 and 2 are the program's own standard streams from the start: each that is
// closed is opened on /dev/null. Else the next descriptor a library opened (the X connection, a
// picture file) would take its number, and a line meant for stderr would go into it. Called first
// of all, before any library opens anything; false where /dev/null cannot be opened, and the
// program then ends with status 1 (it has nowhere to say why).
bool claimStandardStreams();

// A limit on the process's address space (ulimit -v) must not lead the libraries into an
// allocation that fails where they do not survive it: Mesa's software renderer ends the process
// from inside context creation. Under such a limit this fits the process to it before any library
// has started a thread (fewer malloc arenas, fewer rendering threads, as the limit needs); with no
// limit nothing changes. `fits` false: the limit leaves the show too little to run, and the
// program must end, saying so, before it opens the display.
struct AddressSpaceFit {
    bool fits;
    uint64_t limitMegabytes;  // the limit, where there is one
    uint64_t neededMegabytes; // the least the show runs in
};
AddressSpaceFit fitAddressSpaceLimit();

// The program's own executable, links resolved ("/usr/bin/ovelin"): what the copies of the
// program that the backend starts run, and where the install's other files are found from. Empty
// when it cannot be told. Told once and kept: the first call comes before the working folder
// changes, since where the system does not name the running file (no /proc), the path the program
// was started by may be relative to the folder it started in.
std::string programExecutable();

// The folder that holds the program's executable ("/usr/bin"); empty when it cannot be told.
std::string programFolder();
