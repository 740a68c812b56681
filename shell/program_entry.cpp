#include "shell/program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "core/frame_loop.h"
#include "platform/window.h"
#include "render/render_state.h"
#include "render/textures.h"
#include "shell/display_window.h"
#include "shell/failure.h"
#include "shell/launch_dialog.h"
#include "shell/window_proc.h"

void programEntry(const ShowStart& start) {
    // Without a display the toolkits would end the process with their own words, or hang.
    if (!openDisplay()) {
        tellFailure({"cannot open the display", displayAdvice()});
        std::exit(1);
    }
    const LaunchMode mode = start.mode != 0 ? start.mode : runLaunchDialog();
    if (mode == Exit)
        std::exit(0);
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
    }
    frameLoop.frameRate = start.frameRate;
    // A screensaver's manager ends the show on any key: it steers nothing there.
    keysSteerShow = pictureSource.photoLibrary && mode != GivenWindow;
    const WindowHandle window = createDisplayWindow(mode, parent);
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
