/*
 * Asks the user for a video mode in a small dialog and returns the answer to the caller.
 * runLaunchDialog scales the design, creates the dialog, centres it and pumps messages; the clicks
 * come back through launchDialogProc, which records them in launchChoice. The two share
 * launchDialogRect, so order matters: the controls are laid out from it while it holds the scaled
 * client size, before centring replaces that with the outer rectangle.
 */
#include "shell/launch_dialog.h"

#include "platform/messages.h"
#include "platform/window.h"
#include "res/launch_dialog_ids.h"
#include "res/launch_dialog_template.h"
#include "shell/launch_dialog_layout.h"

LaunchMode launchChoice = Fullscreen;
LaunchDialogRect launchDialogRect = {0, 0, launchDialogDesignWidth, launchDialogDesignHeight};
FontHandle launchDialogFont = nullptr;
int32_t launchDialogScale = 4;

namespace {

constexpr int controlCount = sizeof controlLayout / sizeof controlLayout[0];

// A size of the design at the dialog's scale.
int32_t scaled(int32_t pixels) {
    return scaledDesign(pixels, launchDialogScale);
}

// Needs launchDialogScale and the client size in launchDialogRect to be final. At scale 5 the
// client area is 310 x 200 and the Run button lands at (10, 160), 310 - 175 = 135 wide and 200 -
// 163 = 37 high.
void initialiseDialog(WindowHandle dialog) {
    setFocus(dialog);
    launchDialogFont = createFont(scaled(10), FW_NORMAL, "MS Sans Serif");
    WindowHandle controls[controlCount];
    for (int i = 0; i < controlCount; ++i) {
        controls[i] = dialogItem(dialog, controlLayout[i].id);
    }
    for (WindowHandle control : controls) {
        setWindowFont(control, launchDialogFont, true);
    }
    for (int i = 0; i < controlCount; ++i) {
        const ControlPlace& place = controlLayout[i];
        moveWindow(controls[i], scaled(place.x), scaled(place.y),
                   launchDialogRect.width - scaled(place.widthLess),
                   launchDialogRect.height - scaled(place.heightLess), true);
    }
}

// The posted quit message is what makes waitMessage return false and lets runLaunchDialog go on to
// destroy the dialog.
void endLaunchDialog(WindowHandle dialog) {
    endDialog(dialog);
    postQuitMessage(0);
}

} // namespace

// wParam is compared whole: a command counts only as a click (notification code 0) of the id.
LResult launchDialogProc(WindowHandle dialog, uint32_t message, WParam wParam, LParam) {
    switch (message) {
    case WM_INITDIALOG:
        initialiseDialog(dialog);
        break;
    case WM_COMMAND:
        // Run leaves launchChoice alone: the last mode clicked stands, or the initial Fullscreen.
        if (wParam == runButtonId) {
            endLaunchDialog(dialog);
        } else if (wParam == exitButtonId) {
            // Replaces whichever mode was clicked before.
            launchChoice = Exit;
            endLaunchDialog(dialog);
        } else if (wParam == fullscreenButtonId) {
            launchChoice = Fullscreen;
        } else if (wParam == windowedButtonId) {
            launchChoice = Windowed;
        }
        break;
    case WM_CLOSE:
        launchChoice = Exit;
        endLaunchDialog(dialog);
        break;
    }
    return 0;
}

int32_t dialogScaleFor(int32_t dpi) {
    // Multiplying first keeps the quarter steps: 144 * 4 / 96 is 6, while 144 / 96 * 4 would give
    // 4.
    return dpi > 96 ? dpi * 4 / 96 : 4;
}

LaunchDialogRect centredDialogRect(LaunchDialogRect client, int32_t frameWidth, int32_t frameHeight,
                                   int32_t captionHeight, int32_t screenWidth,
                                   int32_t screenHeight) {
    // A 248 x 160 client with 3-pixel frames and a 20-pixel caption becomes 254 x 186, placed at
    // (385, 291) on a 1024 x 768 screen.
    const int32_t width = client.width + 2 * frameWidth;
    const int32_t height = client.height + 2 * frameHeight + captionHeight;
    return {(screenWidth - width) / 2, (screenHeight - height) / 2, width, height};
}

// No message goes through key translation first: nothing here reads character messages, and
// keys are meant to do nothing in this dialog.
LaunchMode runLaunchDialog(bool photoLibrary) {
    // The design grows with the desktop's DPI before anything is laid out from it.
    launchDialogScale = dialogScaleFor(desktopDpi());
    // Scaled in place, so a second call would start from the outer rectangle the first one left.
    launchDialogRect.width = scaled(launchDialogRect.width);
    launchDialogRect.height = scaled(launchDialogRect.height);
    WindowHandle dialog = createDialog(launchDialogTemplate, launchDialogProc);
    // Nothing would ever end the loop of a dialog that does not exist.
    if (dialog == nullptr) {
        return Exit;
    }
    if (photoLibrary)
        setDlgItemText(dialog, fullscreenButtonId, libraryFullscreenText);
    // Hidden while it is moved, so it appears only at its final place.
    showWindow(dialog, SW_HIDE);
    const int32_t frameWidth = systemMetric(SM_CXDLGFRAME);
    const int32_t frameHeight = systemMetric(SM_CYDLGFRAME);
    const int32_t captionHeight = systemMetric(SM_CYCAPTION);
    const int32_t screenWidth = systemMetric(SM_CXSCREEN);
    const int32_t screenHeight = systemMetric(SM_CYSCREEN);
    launchDialogRect = centredDialogRect(launchDialogRect, frameWidth, frameHeight, captionHeight,
                                         screenWidth, screenHeight);
    moveWindow(dialog, launchDialogRect.x, launchDialogRect.y, launchDialogRect.width,
               launchDialogRect.height, true);
    showWindow(dialog, SW_SHOW);
    // Matches launchChoice's initial value, so Run without another click starts the mode shown as
    // checked.
    checkDlgButton(dialog, fullscreenButtonId, BST_CHECKED);
    Message message;
    while (waitMessage(message)) {
        dispatchMessage(message);
    }
    destroyWindow(dialog);
    return launchChoice;
}
