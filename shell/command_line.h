#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "library/photo_round.h"
#include "picture/picture_fit.h"
#include "render/caption_text.h"
#include "shell/launch_dialog.h"

// The program's command line: `ovelin [OPTION...] [FOLDER]`. Some options run in place of the
// show (--help, --version); the others say how the show starts: straight into a mode without the
// dialog, or in a window that another program gives, as a screensaver's hack is started.

// How the show starts: mode 0 when the launch dialog is to ask; otherwise Fullscreen, Windowed
// or GivenWindow, without the dialog.
struct ShowStart {
    LaunchMode mode;
    uint64_t window; // GivenWindow: the window's id; 0 for the desktop's own window (the root)
    float frameRate; // frames per second at most; 0 for the show's own 60
};

struct CommandLine;

// An option: its name and the other spelling it is known by (null for none), the name of the
// value that follows it (null when it takes none), its line in the usage, and what it does: runs in
// place of the show, returning the exit status; or starts the show in `start`; or takes its value
// into the command line (setting its error where the value is not one it takes). A screensaver's
// manager passes its options whole: those are matched only so (`whole`), and a start of a name
// ("--win") stands for the options people type.
struct ProgramOption {
    const char* name;
    const char* otherName;
    const char* value;
    const char* summary;
    int (*run)();
    LaunchMode start;
    void (*take)(CommandLine& commandLine, const char* value);
    bool whole = false;
};

// What a command line asks for.
struct CommandLine {
    const ProgramOption* option; // the option to run instead of the show; null for the show
    ShowStart start;             // how the show starts
    const char* folder;          // the folder whose pictures to show; null for the default one
    // The folder came after --folder, where a settings dialog's file chooser may have named a
    // file in it.
    bool folderMayBeFile;
    PictureFit fit;            // how the pictures are laid into the drawing area; 0 when not said
    PhotoOrder order;          // a photo library's order (--order); shuffled by default
    std::optional<float> hold; // seconds each picture stands clear (--hold); none when not said
    PhotoCaption caption;      // what a library photo's caption tells (--caption); none by default
    std::string error;         // why the command line is refused; empty when it is not
};

// Reads the arguments after the program's name, left to right, as GNU's programs do: a long
// option by its whole name or, unless it is matched only whole, by any start of it that no other
// option's name has ("--wind"), its value after '=' in the same argument or as the next one;
// xscreensaver's single-dash spellings (-root, -window-id) and -h whole. An option that runs in
// place of the show is the answer, whatever follows it; an argument that starts with '-' and is no
// option, a start of several options' names, a value given to an option that takes none, an option
// without its value, a second folder (on its own or by --folder), or two different ways to start
// refuse the command line. After "--" every argument is a folder. --root draws in the window that
// `saverWindow` (the value of XSCREENSAVER_WINDOW, null when it is unset) names, on the desktop's
// own window when there is none; --window-id names the window itself and wins over --root, as a
// screensaver's preview passes both. Does not look at the folder or the window: whether they are
// there is known only when they are used.
CommandLine parseCommandLine(int argc, const char* const* argv, const char* saverWindow);

// The folder a show in a given window takes its pictures from when none is given: the install's
// demo pictures, found from the folder that holds the program.
std::string installedPictures(const std::string& programFolder);

// How the pictures are laid into the drawing area: as `given` (--fit), else the named five
// stretched, as the show has always drawn them, and a photo library's photos in their own
// proportions.
PictureFit chosenFit(PictureFit given, bool library);

// How long each picture stands clear before its rolls fall, in seconds: as `given` (--hold), else
// none for the named five, as the show has always run, and a few seconds for a photo library's
// photos, to look at each.
float chosenHold(std::optional<float> given, bool library);

// Writes how to call the program, with the options meant for users, to `stream`.
void printUsage(std::FILE* stream);
