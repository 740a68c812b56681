#pragma once

#include <cstdint>

#include "platform/dialog.h"
#include "platform/queue.h"

// The launch dialog "Intro Setup": the user picks the video mode and starts the show or leaves.

// What the user chose in the launch dialog.
enum LaunchMode : int32_t {
    Fullscreen = 1, // full screen at 800 x 600 ("800x600x32")
    Windowed = 2,   // a captioned window ("Windowed")
    Exit = 3,       // leave without showing anything
    // Never the dialog's: a show in a window that another program gives (a screensaver's), as
    // the command line asks.
    GivenWindow = 4,
};

// A window rectangle: its top-left corner and its size, in pixels.
struct LaunchDialogRect {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

// The choice so far: Fullscreen at start, then what the dialog's controls make it.
extern LaunchMode launchChoice;

// The design size of the dialog's client area (0, 0, 248, 160), at the desktop's scale from the
// start of runLaunchDialog on, until it places the dialog; then the outer rectangle it was given.
extern LaunchDialogRect launchDialogRect;

// The font of the dialog's five controls, made when the dialog initialises; held for the run.
extern FontHandle launchDialogFont;

// How large the dialog is drawn, in quarters of its design at 96 DPI: 4 until runLaunchDialog reads
// the desktop's DPI. Every size of the design (the client area, each control's place, the font's
// height) is multiplied by it, so the dialog keeps its proportions at any DPI.
extern int32_t launchDialogScale;

// The scale for a desktop of that many dots per inch: a quarter more for each full 24 DPI above
// 96 (120 DPI: 5, 144: 6, 192: 8), never less than the design (4).
int32_t dialogScaleFor(int32_t dpi);

// The dialog's procedure: lays out and dresses the controls on WM_INITDIALOG and follows the
// user's clicks into launchChoice; "Run", "Exit" and a close request end the dialog and post
// WM_QUIT. Returns 0 for every message.
LResult launchDialogProc(WindowHandle dialog, uint32_t message, WParam wParam, LParam lParam);

// The outer rectangle of a dialog whose client area has the size of `client`: the frame on each
// side and the caption on top added, then centred on the screen by that outer size, halving
// toward zero (a screen 15 pixels too narrow gives x = -7).
LaunchDialogRect centredDialogRect(LaunchDialogRect client, int32_t frameWidth, int32_t frameHeight,
                                   int32_t captionHeight, int32_t screenWidth,
                                   int32_t screenHeight);

// Shows the dialog in the middle of the screen, at the desktop's scale, runs its message loop until
// the user ends it, destroys it and returns the choice. The WM_QUIT that ends the loop is taken
// from the queue, so no later loop sees it. Exit when the dialog cannot be made. For a photo
// library (`photoLibrary`), whose full screen keeps the monitor's own mode, the full-screen entry
// says so (libraryFullscreenText). Called once, before any other window exists.
LaunchMode runLaunchDialog(bool photoLibrary = false);
