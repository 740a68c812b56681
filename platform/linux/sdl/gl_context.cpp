#include <SDL.h>

#include <algorithm>
#include <string>

#include "platform/frame.h"
#include "platform/gl_context.h"
#include "platform/linux/sdl/sdl_display.h"
#include "platform/linux/sdl/swap_control_name.h"

namespace {

// The formats this backend offers for a request, closest first: its depth, then fewer depth
// bits, each with the asked-for alpha and then without.
constexpr int depthSteps = 3;
constexpr int alphaSteps = 2;
constexpr int formatCount = depthSteps * alphaSteps;

void setFormatAttributes(int32_t index, const PixelFormatRequest& request) {
    SDL_GL_ResetAttributes();
    if (index < 1 || index > formatCount)
        return;
    const int depths[depthSteps] = {request.depthBits, std::min<int>(request.depthBits, 24),
                                    std::min<int>(request.depthBits, 16)};
    const int step = index - 1;
    const int channelBits = request.colorBits >= 24 ? 8 : 5;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, channelBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, step % alphaSteps == 0 ? request.alphaBits : 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depths[step / alphaSteps]);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, request.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (request.flags & PFD_DOUBLEBUFFER) != 0 ? 1 : 0);
}

// Whether SDL can make a window surface with the attributes now set: a hidden window is tried.
bool surfaceOffered() {
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (probe == nullptr)
        return false;
    SDL_DestroyWindow(probe);
    return true;
}

bool setSwapInterval(int32_t interval) {
    return SDL_GL_SetSwapInterval(interval) == 0;
}

} // namespace

int32_t choosePixelFormat(DeviceContext, const PixelFormatRequest& request) {
    startVideo();
    // SDL loads the OpenGL library with the first OpenGL window and unloads it with the last, so
    // each window tried would load and unload the driver again; Mesa's EGL also leaks each time
    // it is unloaded. Held from here, the library stays loaded for the process.
    static const bool libraryHeld = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)libraryHeld;
    for (int32_t index = 1; index <= formatCount; ++index) {
        setFormatAttributes(index, request);
        if (surfaceOffered())
            return index;
    }
    return 0;
}

bool setPixelFormat(DeviceContext dc, int32_t index, const PixelFormatRequest& request) {
    if (dc == nullptr || nativeDisplayWindow() != nullptr)
        return false;
    setFormatAttributes(index, request);
    return makeNativeDisplayWindow();
}

GLContext createGLContext(DeviceContext dc) {
    if (dc == nullptr || nativeDisplayWindow() == nullptr)
        return nullptr;
    return static_cast<GLContext>(SDL_GL_CreateContext(nativeDisplayWindow()));
}

bool makeCurrent(DeviceContext dc, GLContext context) {
    if (dc == nullptr || context == nullptr)
        return false;
    return SDL_GL_MakeCurrent(nativeDisplayWindow(), context) == 0;
}

namespace {

// SDL's GL context is GLX's on X, unless told to use EGL there as well, and EGL's everywhere else
// (Wayland). Entry points are looked up through SDL for the driver in use: EGL's loader hands out
// stubs for GLX names too, which are not to be called.
bool contextOnGLX() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && SDL_strcmp(driver, "x11") == 0 &&
           !SDL_GetHintBoolean(SDL_HINT_VIDEO_X11_FORCE_EGL, SDL_FALSE);
}

const char* glxExtensions() {
    // The X types stay opaque here.
    using CurrentDisplay = void* (*)();
    using CurrentContext = void* (*)();
    using QueryContext = int (*)(void*, void*, int, int*);
    using QueryExtensions = const char* (*)(void*, int);
    const auto currentDisplay =
        reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto currentContext =
        reinterpret_cast<CurrentContext>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto queryContext =
        reinterpret_cast<QueryContext>(SDL_GL_GetProcAddress("glXQueryContext"));
    const auto queryExtensions =
        reinterpret_cast<QueryExtensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    if (currentDisplay == nullptr || currentContext == nullptr || queryContext == nullptr ||
        queryExtensions == nullptr || currentDisplay() == nullptr)
        return nullptr;
    constexpr int GLX_SCREEN = 0x800C;
    int screen = 0;
    queryContext(currentDisplay(), currentContext(), GLX_SCREEN, &screen);
    return queryExtensions(currentDisplay(), screen);
}

const char* eglExtensions() {
    using CurrentDisplay = void* (*)();
    using QueryString = const char* (*)(void*, int);
    const auto currentDisplay =
        reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
    const auto queryString = reinterpret_cast<QueryString>(SDL_GL_GetProcAddress("eglQueryString"));
    if (currentDisplay == nullptr || queryString == nullptr || currentDisplay() == nullptr)
        return nullptr;
    constexpr int EGL_EXTENSIONS = 0x3055;
    return queryString(currentDisplay(), EGL_EXTENSIONS);
}

} // namespace

// GLX's names of swap control are given the model's (swap_control_name.h). EGL swaps once a
// refresh unless told otherwise, and names no extension for it: where the context is EGL's, the
// interval stays EGL's own.
const char* windowSystemExtensions(DeviceContext dc) {
    if (dc == nullptr || SDL_GL_GetCurrentContext() == nullptr)
        return nullptr;
    if (!contextOnGLX())
        return eglExtensions();
    const char* extensions = glxExtensions();
    if (extensions == nullptr)
        return nullptr;
    static std::string named;
    named = withSwapControlName(extensions);
    return named.c_str();
}

const char* openGLAdvice() {
    return "check that the X server offers GLX and that an OpenGL driver is installed: glxinfo -B";
}

// SDL sets the interval through whichever of these GLX has. Asked only where the context's
// extensions name a swap control, which an EGL context's never do (windowSystemExtensions).
SwapIntervalFunction lookupSwapInterval() {
    for (const char* name : {"glXSwapIntervalEXT", "glXSwapIntervalMESA", "glXSwapIntervalSGI"}) {
        if (SDL_GL_GetProcAddress(name) != nullptr)
            return setSwapInterval;
    }
    return nullptr;
}

void swapBuffers(DeviceContext dc) {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(dc->window.native));
}

// As the display window's events have told (pumpDisplayEvents).
bool frameCanBeSeen(DeviceContext dc) {
    return !dc->unseen;
}
