#include <SDL.h>

#include <algorithm>
#include <cstring>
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
    displayWindow.swapInterval = interval;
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

namespace {

// How the display window's frames are presented, settled at the first present, with its context
// current: GLX's copies of a part of the back buffer to the window, which leave the back buffer as
// it was; EGL's swaps that name the part that changed; or plain swaps. The back buffer's age is
// the window system's where it tells it.
enum class PresentWay { Unsettled, SubBufferCopies, DamagedSwaps, Swaps };

// The window system's types stay opaque here, as above.
using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width,
                               int height);
using QueryDrawable = void (*)(void* display, unsigned long drawable, int attribute,
                               unsigned int* value);
using SwapWithDamage = unsigned int (*)(void* display, void* surface, int* rects, int count);
using QuerySurface = unsigned int (*)(void* display, void* surface, int attribute, int* value);

constexpr int GLX_BACK_BUFFER_AGE_EXT = 0x20F4;
constexpr int EGL_BUFFER_AGE_EXT = 0x313D;
constexpr int EGL_DRAW = 0x3059;

struct Presenter {
    PresentWay way;
    void* display;          // GLX's Display or EGL's display
    unsigned long drawable; // GLX's drawable
    void* surface;          // EGL's surface
    CopySubBuffer copySubBuffer;
    QueryDrawable queryDrawable; // null where GLX does not tell the age
    SwapWithDamage swapWithDamage;
    QuerySurface querySurface; // null where EGL does not tell the age
    bool presented;            // once the first frame is presented
    int width, height;         // the drawable's size at the swap before a frame (copies)
};

Presenter presenter;

// Whether the space-separated list names the extension, as a whole word.
bool names(const char* list, const char* extension) {
    const size_t length = std::strlen(extension);
    for (const char* at = list; (at = std::strstr(at, extension)) != nullptr; at += length) {
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0'))
            return true;
    }
    return false;
}

template <typename Function> Function entry(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

void settleGLX(const char* extensions) {
    Presenter& p = presenter;
    using Current = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    const auto currentDisplay = entry<Current>("glXGetCurrentDisplay");
    const auto currentDrawable = entry<CurrentDrawable>("glXGetCurrentDrawable");
    if (currentDisplay == nullptr || currentDrawable == nullptr)
        return;
    p.display = currentDisplay();
    p.drawable = currentDrawable();
    if (names(extensions, "GLX_EXT_buffer_age"))
        p.queryDrawable = entry<QueryDrawable>("glXQueryDrawable");
    // A copy does not wait for the refresh that a swap interval asks for.
    if (names(extensions, "GLX_MESA_copy_sub_buffer") && displayWindow.swapInterval == 0)
        p.copySubBuffer = entry<CopySubBuffer>("glXCopySubBufferMESA");
    if (p.copySubBuffer != nullptr)
        p.way = PresentWay::SubBufferCopies;
}

// Only where SDL's own swap is EGL's and nothing more: on X. On Wayland SDL waits for the
// compositor's frame around the swap.
void settleEGL(const char* extensions) {
    Presenter& p = presenter;
    using Current = void* (*)();
    using CurrentSurface = void* (*)(int);
    const auto currentDisplay = entry<Current>("eglGetCurrentDisplay");
    const auto currentSurface = entry<CurrentSurface>("eglGetCurrentSurface");
    if (currentDisplay == nullptr || currentSurface == nullptr)
        return;
    p.display = currentDisplay();
    p.surface = currentSurface(EGL_DRAW);
    if (names(extensions, "EGL_EXT_buffer_age"))
        p.querySurface = entry<QuerySurface>("eglQuerySurface");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || SDL_strcmp(driver, "x11") != 0)
        return;
    if (names(extensions, "EGL_KHR_swap_buffers_with_damage"))
        p.swapWithDamage = entry<SwapWithDamage>("eglSwapBuffersWithDamageKHR");
    else if (names(extensions, "EGL_EXT_swap_buffers_with_damage"))
        p.swapWithDamage = entry<SwapWithDamage>("eglSwapBuffersWithDamageEXT");
    if (p.swapWithDamage != nullptr)
        p.way = PresentWay::DamagedSwaps;
}

void settle(DeviceContext dc) {
    Presenter& p = presenter;
    p.way = PresentWay::Swaps;
    const char* extensions = windowSystemExtensions(dc);
    if (extensions == nullptr)
        return;
    if (contextOnGLX())
        settleGLX(extensions);
    else
        settleEGL(extensions);
}

void swapWhole(DeviceContext dc) {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(dc->window.native));
}

} // namespace

void swapBuffers(DeviceContext dc, const WindowRegion& changed) {
    Presenter& p = presenter;
    if (p.way == PresentWay::Unsettled)
        settle(dc);
    // What the desktop took from the window is given back whole.
    const bool whole = changed.whole || displayWindow.exposed || !p.presented;
    displayWindow.exposed = false;
    p.presented = true;
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(dc->window.native), &width, &height);
    if (p.way == PresentWay::SubBufferCopies) {
        if (whole)
            p.copySubBuffer(p.display, p.drawable, 0, 0, width, height);
        for (int32_t i = 0; i < changed.count && !whole; ++i) {
            const PixelRect& r = changed.rects[i];
            p.copySubBuffer(p.display, p.drawable, r.x, r.y, r.width, r.height);
        }
    } else if (p.way == PresentWay::DamagedSwaps && !whole && changed.count > 0) {
        int rects[4 * maxRegionRects];
        for (int32_t i = 0; i < changed.count; ++i) {
            const PixelRect& r = changed.rects[i];
            rects[4 * i] = r.x, rects[4 * i + 1] = r.y;
            rects[4 * i + 2] = r.width, rects[4 * i + 3] = r.height;
        }
        p.swapWithDamage(p.display, p.surface, rects, changed.count);
    } else {
        swapWhole(dc);
    }
}

// A copy leaves the back buffer holding the frame just presented.
int32_t backBufferAge(DeviceContext dc) {
    Presenter& p = presenter;
    if (p.way == PresentWay::Unsettled)
        settle(dc);
    if (p.way == PresentWay::SubBufferCopies) {
        // Mesa's software GLX takes the window's size for its back buffer only after a swap,
        // which copies leave out: one comes before the first frame and before the first after
        // each change of size, showing again what the window showed. What the back buffer holds
        // then is not known.
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(dc->window.native), &width, &height);
        if (p.presented && width == p.width && height == p.height)
            return 1;
        swapWhole(dc);
        p.width = width, p.height = height;
        return 0;
    }
    if (!p.presented)
        return 0;
    if (p.queryDrawable != nullptr) {
        unsigned int age = 0;
        p.queryDrawable(p.display, p.drawable, GLX_BACK_BUFFER_AGE_EXT, &age);
        return age <= 64 ? int32_t(age) : 0;
    }
    if (p.querySurface != nullptr) {
        int age = 0;
        if (p.querySurface(p.display, p.surface, EGL_BUFFER_AGE_EXT, &age) == 0)
            return 0;
        return age >= 0 && age <= 64 ? age : 0;
    }
    return 0;
}

// As the display window's events have told (pumpDisplayEvents).
bool frameCanBeSeen(DeviceContext dc) {
    return !dc->unseen;
}
