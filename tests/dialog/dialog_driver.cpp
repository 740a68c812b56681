// Runs the launch dialog on the desktop and prints the mode chosen, one word on stdout.
#include <cstdio>

#include "platform/window.h"
#include "shell/launch_dialog.h"

int main() {
    if (!openDisplay()) {
        std::fputs("dialog_driver: cannot open the display\n", stderr);
        return 1;
    }
    const char* names[] = {"?", "Fullscreen", "Windowed", "Exit"};
    LaunchMode mode = runLaunchDialog();
    std::puts(mode >= Fullscreen && mode <= Exit ? names[mode] : names[0]);
    return 0;
}
