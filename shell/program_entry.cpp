#include "shell/program_entry.h"

#include <cstdio>
#include <cstdlib>

#include "core/frame_loop.h"
#include "platform/window.h"
#include "render/render_state.h"
#include "shell/display_window.h"
#include "shell/launch_dialog.h"

void programEntry() {
    // Without a display the toolkits would end the process with their own words, or hang.
    if (!openDisplay()) {
        std::fputs(
            "ovelin: cannot open the display (DISPLAY is unset or names no running X server)\n",
            stderr);
        std::exit(1);
    }
    const LaunchMode mode = runLaunchDialog();
    if (mode == Exit)
        std::exit(0);
    const WindowHandle window = createDisplayWindow(mode);
    if (window == nullptr) {
        std::fprintf(stderr,
                     "ovelin: %s (check that the X server offers GLX and that an OpenGL driver is "
                     "installed: glxinfo -B)\n",
                     displayWindowProblem);
        restoreDesktop(mode);
        std::exit(1);
    }
    glInit(window);
    runFrameLoop(windowDC);
    // The window, its context and the textures go with the process.
    restoreDesktop(mode);
    std::exit(0);
}
