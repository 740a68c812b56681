#include "shell/program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "core/frame_loop.h"
#include "picture/colour_profile.h"
#include "platform/window.h"
#include "render/render_state.h"
#include "render/textures.h"
#include "shell/display_window.h"
#include "shell/failure.h"
#include "shell/launch_dialog.h"
#include "shell/picture_folder.h"
#include "shell/window_proc.h"

namespace {

// xscreensaver's GL hacks pace themselves, a delay after each frame, to about 30 frames a second;
// a screensaver's show does as they do unless told another rate. Its scene moves at the same pace
// at any rate.
constexpr float saverFrameRate = 30.0f;

} // namespace

void programEntry(const ShowStart& start) {
    // Without a display the toolkits would end the process with their own words, or hang.
    if (!openDisplay()) {
        tellFailure({"cannot open the display", displayAdvice()});
        std::exit(1);
    }
    // Read once, before any picture is decoded: every picture is shown in the monitor's colours.
    displayColourProfile = monitorColourProfile(maxColourProfileBytes);
    const LaunchMode mode =
        start.mode != 0 ? start.mode : runLaunchDialog(pictureSource.photoLibrary);
    if (mode == Exit)
        std::exit(0);
    // The named five of the working folder: a show started with no folder.
    if (!pictureSource.photoLibrary && mode != GivenWindow)
        tellIfNoPicturesHere();
    uint64_t parent = 0;
    if (mode == GivenWindow) {
        parent = start.window != 0 ? start.window : desktopWindow();
        if (const char* problem = foreignWindowProblem(parent)) {
            tellFailure({problem, ""});
            std::exit(1);
        }
        // A screensaver's show: a failed picture is told on stderr only, and the machine, idle
        // while it runs, is left idle between frames.
        warnsInBox = false;
        frameLoop.waitsBetweenFrames = true;
        frameLoop.frameRate = saverFrameRate;
    }
    if (start.frameRate != 0)
        frameLoop.frameRate = start.frameRate;
    // A screensaver's manager ends the show on any key: it steers nothing there.
    keysSteerShow = pictureSource.photoLibrary && mode != GivenWindow;
    const WindowHandle window = createDisplayWindow(mode, parent, pictureSource.photoLibrary);
    if (window == nullptr) {
        tellFailure(startFailure);
        restoreDesktop(mode);
        std::exit(1);
    }
    glInit(window);
    runFrameLoop(windowDC);
    // The window, its context and the textures go with the process.
    restoreDesktop(mode);
    std::exit(0);
}
