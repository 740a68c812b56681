#include "platform/display_window.h"
#include "platform/messages.h"
#include "platform/queue.h"
#include "platform/window.h"

LResult defaultWindowProc(WindowHandle window, uint32_t code, WParam wParam, LParam) {
    if (code == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) {
        // Sent, not posted: the window's own procedure decides what a close means before the
        // command returns.
        sendMessage(window, WM_CLOSE, 0, 0);
    } else if (code == WM_SYSCOMMAND &&
               ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_MONITORPOWER)) {
        allowScreenBlanking();
    } else if (code == WM_CLOSE) {
        destroyWindow(window);
    }
    return 0;
}
