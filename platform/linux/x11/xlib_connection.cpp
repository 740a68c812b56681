#include <X11/Xlib.h>

#include "platform/linux/backend.h"

void* openXDisplay() {
    return XOpenDisplay(nullptr);
}

void syncXDisplay(void* display) {
    XSync(static_cast<Display*>(display), False);
}

void grabXServer(void* display) {
    XGrabServer(static_cast<Display*>(display));
}

void ungrabXServer(void* display) {
    XUngrabServer(static_cast<Display*>(display));
    XFlush(static_cast<Display*>(display));
}
