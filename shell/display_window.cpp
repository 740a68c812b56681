#include "shell/display_window.h"

#include <cstring>

#include "core/display_config.h"
#include "platform/window.h"
#include "res/icon.h"
#include "shell/failure.h"
#include "shell/window_proc.h"

DeviceContext windowDC;
SwapIntervalFunction swapIntervalEntry;
DisplayModeRequest fullscreenModeRequest;

namespace {

WindowHandle noContext(const char* problem) {
    startFailure = {problem, openGLAdvice()};
    return nullptr;
}

} // namespace

int32_t switchToFullscreen(int32_t width, int32_t height) {
    fullscreenModeRequest = {};
    fullscreenModeRequest.size = 156;
    fullscreenModeRequest.pelsWidth = static_cast<uint32_t>(width);
    fullscreenModeRequest.pelsHeight = static_cast<uint32_t>(height);
    fullscreenModeRequest.bitsPerPel = 32;
    fullscreenModeRequest.displayFrequency = 60;
    fullscreenModeRequest.fields =
        DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    return changeDisplayMode(fullscreenModeRequest) == DISP_CHANGE_SUCCESSFUL ? 1 : 0;
}

bool offersSwapControl(const char* extensions) {
    return std::strstr(extensions, "WGL_EXT_swap_control") != nullptr;
}

WindowHandle createDisplayWindow(LaunchMode mode, uint64_t parent, bool photoLibrary) {
    // Double-buffered RGBA with one alpha bit and a 32-bit depth buffer; the platform gives the
    // closest it has.
    PixelFormatRequest pixelFormat{};
    pixelFormat.size = 40;
    pixelFormat.version = 1;
    pixelFormat.flags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pixelFormat.pixelType = PFD_TYPE_RGBA;
    pixelFormat.colorBits = 32;
    pixelFormat.alphaBits = 1;
    pixelFormat.depthBits = 32;
    pixelFormat.layerType = PFD_MAIN_PLANE;

    const int32_t w = displayConfig.width;
    const int32_t h = displayConfig.height;
    uint32_t style;
    uint32_t extendedStyle;
    int32_t x, y, width, height;
    if (mode == Fullscreen) {
        style = WS_POPUP | WS_VISIBLE;
        extendedStyle = WS_EX_TOPMOST;
        showCursor(false);
        x = 0;
        y = 0;
        width = w;
        height = h;
        // A photo library is shown at the monitor's own mode, its drawing area as large as the
        // monitor holds it. Where the named five's 800 x 600 cannot be had the window covers the
        // unchanged display in the same way.
        if (photoLibrary || switchToFullscreen(w, h) == 0) {
            width = systemMetric(SM_CXSCREEN);
            height = systemMetric(SM_CYSCREEN);
        }
    } else if (mode == GivenWindow) {
        // The parent's to place, size and show: the window only fills it.
        style = WS_CHILD | WS_VISIBLE;
        extendedStyle = 0;
        x = 0;
        y = 0;
        width = w;
        height = h;
    } else {
        width = w + 2 * systemMetric(SM_CXDLGFRAME);
        height = h + 2 * systemMetric(SM_CYDLGFRAME) + systemMetric(SM_CYCAPTION);
        style = WS_POPUPWINDOW | WS_CAPTION | WS_MINIMIZEBOX | WS_VISIBLE;
        extendedStyle = WS_EX_APPWINDOW;
        // Centred by the drawing area, not the outer size.
        x = (systemMetric(SM_CXSCREEN) - w) / 2;
        y = (systemMetric(SM_CYSCREEN) - h) / 2;
    }

    registerWindowClass({CS_OWNDC | CS_HREDRAW | CS_VREDRAW, windowProc, &programIcon, "OGL"});
    const WindowHandle window = createWindow(extendedStyle, "OGL", "Ovelin", style, x, y, width,
                                             height, mode == GivenWindow ? parent : 0);
    if (window == nullptr)
        return noContext("cannot make the display window");
    windowDC = getDC(window);
    // Another program's window keeps the keyboard where its program put it.
    if (mode != GivenWindow)
        setForegroundWindow(window);

    // Without a current context every GL call that follows would crash or draw nothing.
    const int32_t format = choosePixelFormat(windowDC, pixelFormat);
    if (format == 0)
        return noContext("the display offers no OpenGL surface");
    if (!setPixelFormat(windowDC, format, pixelFormat))
        return noContext("cannot give the window an OpenGL surface");
    const GLContext context = createGLContext(windowDC);
    if (context == nullptr)
        return noContext("cannot create an OpenGL context");
    if (!makeCurrent(windowDC, context))
        return noContext("cannot make the OpenGL context current");

    const char* extensions = windowSystemExtensions(windowDC);
    if (extensions != nullptr && offersSwapControl(extensions)) {
        swapIntervalEntry = lookupSwapInterval();
        if (swapIntervalEntry != nullptr)
            swapIntervalEntry(1);
    }

    showWindow(window, SW_SHOWNORMAL);
    return window;
}

void restoreDesktop(LaunchMode mode) {
    if (mode == Fullscreen) {
        restoreDisplayMode();
        showCursor(true);
    }
    unregisterWindowClass("OGL");
}
