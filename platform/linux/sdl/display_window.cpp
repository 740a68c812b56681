#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>

#include "platform/display_window.h"
#include "platform/icon_pixels.h"
#include "platform/linux/backend.h"
#include "platform/linux/sdl/sdl_display.h"
#include "platform/messages.h"
#include "platform/window.h"

DeviceContextRecord displayWindow;

namespace {

WindowClass registeredClass;
char registeredName[64];

void setIcon(SDL_Window* window, const IconImage& icon) {
    IconPixels pixels = iconPixels(icon);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), iconSide, iconSide, 32,
                                                              iconSide * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return;
    // SDL keeps a copy of the pixels, not the surface.
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
}

// The window's X connection and id; false where SDL draws through another window system.
bool xWindow(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

// The window manager's hints, on X11; nothing where SDL draws through another window system. A
// captioned window may be made full screen by the window manager at its user's request (see
// followFullscreenRequest).
void setHints(SDL_Window* window, uint32_t style, uint32_t extendedStyle) {
    SDL_SysWMinfo info;
    if (!xWindow(window, info))
        return;
    setWindowManagerHints(info.info.x11.display, info.info.x11.window, style, extendedStyle,
                          showMonitor());
    if ((style & WS_CAPTION) == WS_CAPTION) {
        watchFullscreenRequests(info.info.x11.display);
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
}

// The window's client area on the screen, as the X server has it: SDL counts a full-screen
// window at its display's corner wherever the window manager put it.
MonitorRect clientArea(SDL_Window* window) {
    MonitorRect area{};
    SDL_SysWMinfo info;
    if (xWindow(window, info) && xClientArea(info.info.x11.display, info.info.x11.window, area))
        return area;
    SDL_GetWindowPosition(window, &area.x, &area.y);
    SDL_GetWindowSize(window, &area.width, &area.height);
    return area;
}

MonitorRect overlap(const MonitorRect& a, const MonitorRect& b) {
    const int32_t left = std::max(a.x, b.x);
    const int32_t top = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width, b.x + b.width);
    const int32_t bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The full-screen window's place on its monitor, a mode taken or the monitor covered as it is. The
// mode change switches the monitor off and on, which throws the pointer onto another monitor; a
// window manager may give the window another size than its monitor's.
struct FullscreenPlace {
    bool covering;               // the display window is a full-screen one
    int askedWidth, askedHeight; // the window's size when the manager was last asked again
    bool pointerNoted;           // where the user left the pointer is known
    int pointerX, pointerY;      // there, before the mode changed
};
FullscreenPlace fullscreenPlace;

// Where the user left the pointer, before the mode changes.
void notePointer(SDL_Window* window) {
    SDL_SysWMinfo info;
    fullscreenPlace.pointerNoted =
        xWindow(window, info) &&
        xPointer(info.info.x11.display, fullscreenPlace.pointerX, fullscreenPlace.pointerY);
}

// The pointer stays on the show's part of its monitor while the show has the keyboard (SDL lifts
// its confinement while another window has it, and puts it back after): on another monitor, or in
// a strip of the screen that belongs to no monitor, it would be lost to the user. One the user
// left on the show's monitor is put back where it was, or as near to it as the show's part of
// the monitor allows, wherever the mode change or the window manager's place for the window left
// it; one left elsewhere goes to the middle of the show. Over the show, hidden, it is the user's.
void keepPointerOnShow(SDL_Window* window) {
    SDL_SysWMinfo info;
    const MonitorRect area = clientArea(window);
    const MonitorRect over = overlap(showMonitor(), area);
    if (over.width == 0 || over.height == 0 || !xWindow(window, info))
        return;
    const SDL_Rect confined{over.x - area.x, over.y - area.y, over.width, over.height};
    SDL_SetWindowMouseRect(window, &confined);
    int x = 0;
    int y = 0;
    if (!xPointer(info.info.x11.display, x, y) || overlap(over, {x, y, 1, 1}).width > 0)
        return;
    const bool leftOnShow =
        fullscreenPlace.pointerNoted &&
        overlap(showMonitor(), {fullscreenPlace.pointerX, fullscreenPlace.pointerY, 1, 1}).width >
            0;
    warpPointer(info.info.x11.display,
                leftOnShow ? std::clamp(fullscreenPlace.pointerX, over.x, over.x + over.width - 1)
                           : over.x + over.width / 2,
                leftOnShow ? std::clamp(fullscreenPlace.pointerY, over.y, over.y + over.height - 1)
                           : over.y + over.height / 2);
}

// A tiling window manager may keep the full-screen window smaller than its monitor: it is asked
// once more for each size it gives, and what it then gives is what the show fills.
void askAgainWhereSmaller(SDL_Window* window) {
    const MonitorRect monitor = showMonitor();
    const MonitorRect area = clientArea(window);
    SDL_SysWMinfo info;
    if ((area.width >= monitor.width && area.height >= monitor.height) ||
        (area.width == fullscreenPlace.askedWidth && area.height == fullscreenPlace.askedHeight) ||
        !xWindow(window, info))
        return;
    fullscreenPlace.askedWidth = area.width;
    fullscreenPlace.askedHeight = area.height;
    askForFullscreen(info.info.x11.display, info.info.x11.window, monitor.width, monitor.height);
}

// Whether the window can take the keyboard focus now. On X the server refuses the focus to a
// window not viewable yet, and a window manager may map its frame well after the window: SDL
// returns once the window itself is mapped.
bool viewable(SDL_Window* window) {
    SDL_SysWMinfo info;
    return !xWindow(window, info) || xWindowViewable(info.info.x11.display, info.info.x11.window);
}

// The X window the frames show in (`parent`, or the SDL window's own for 0) is followed on SDL's
// connection from its state now: its size, its end, whether it can be seen. SDL tells the size
// only of windows it made, and neither covering nor, since it waits for that event itself, the
// map that shows its own.
void followShownWindow(SDL_Window* window, uint64_t parent) {
    SDL_SysWMinfo info;
    if (!xWindow(window, info))
        return;
    displayWindow.shownIn = parent != 0 ? parent : info.info.x11.window;
    followWindow(info.info.x11.display, displayWindow.shownIn);
    displayWindow.unseen = !xWindowViewable(info.info.x11.display, displayWindow.shownIn);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// Another program's window is drawn in as it is: SDL makes the OpenGL context from the window's
// own visual, which a screensaver's manager chose for OpenGL.
SDL_Window* drawInParent(uint64_t parent) {
    SDL_SetHint(SDL_HINT_VIDEO_FOREIGN_WINDOW_OPENGL, "1");
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<void*>(parent));
    if (window != nullptr)
        followShownWindow(window, parent);
    return window;
}

// The desktop does not ask a window before it blanks the screen or suspends, so the window is
// asked once, as it would be asked on each occasion, and its answers hold for the whole run.
// The screen stays on unless the default handling gets one of the blanking commands.
void askWhatTheWindowRefuses(WindowHandle window) {
    SDL_DisableScreenSaver();
    sendMessage(window, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
    sendMessage(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
    if (sendMessage(window, WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, 0) == BROADCAST_QUERY_DENY)
        refuseSleep();
}

// The display switches when the full-screen window shows. Where it then does not run in the
// mode, the window becomes what a failed switch gives: a window over the whole of the unchanged
// display.
void takeFullscreenMode(SDL_Window* window, const SDL_DisplayMode& mode) {
    SDL_SetWindowDisplayMode(window, &mode);
    SDL_DisplayMode current;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &current) == 0 &&
        current.w == mode.w && current.h == mode.h)
        return;
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A window without a caption over the whole of its monitor is a full-screen window, above the
// desktop's panels, as the original platform treats one.
bool coversMonitor(int32_t x, int32_t y, int32_t width, int32_t height) {
    const MonitorRect monitor = showMonitor();
    return (displayWindow.style & WS_CAPTION) != WS_CAPTION && x == 0 && y == 0 &&
           width == monitor.width && height == monitor.height;
}

// SDL asks D-Bus for the session bus, for input methods and to inhibit the screensaver. Where
// there is none, libdbus would launch one for the display (dbus-launch --autolaunch): 10 to 45 ms
// of the start, and a daemon that outlives the show. A desktop session names its bus in the
// environment or at $XDG_RUNTIME_DIR/bus, and SDL uses it as before; without either, libdbus is
// given an address that names no bus, and fails at once.
void keepDBusFromLaunchingABus() {
    const char* address = SDL_getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && address[0] != '\0')
        return;
    const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
    struct stat status;
    if (runtime != nullptr && runtime[0] != '\0' &&
        stat((std::string(runtime) + "/bus").c_str(), &status) == 0 && S_ISSOCK(status.st_mode))
        return;
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
}

} // namespace

void startVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        return;
    // The window manager's close arrives as a window event, and a full-screen window stays when
    // the warning box takes the focus.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The screen blanks unless the display window refuses it (askWhatTheWindowRefuses).
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The end signals are the backend's own (openDisplay).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    keepDBusFromLaunchingABus();
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    // SDL's X11 video puts a handler of its own in place of the program's, one that makes RandR
    // requests from inside Xlib's error path and then hands on to whatever it replaced.
    installXErrorHandlers();
}

WindowHandle madeDisplayWindow() {
    return displayWindow.window.procedure != nullptr ? &displayWindow.window : nullptr;
}

SDL_Window* nativeDisplayWindow() {
    return static_cast<SDL_Window*>(displayWindow.window.native);
}

bool registerWindowClass(const WindowClass& windowClass) {
    startVideo();
    if (registeredClass.className != nullptr &&
        std::strcmp(registeredName, windowClass.className) == 0)
        return false;
    registeredClass = windowClass;
    SDL_strlcpy(registeredName, windowClass.className, sizeof registeredName);
    registeredClass.className = registeredName;
    return true;
}

void unregisterWindowClass(const char* className) {
    if (registeredClass.className != nullptr && std::strcmp(registeredName, className) == 0)
        registeredClass = {};
}

WindowHandle createWindow(uint32_t extendedStyle, const char* className, const char* title,
                          uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height,
                          uint64_t parent) {
    if (registeredClass.className == nullptr || std::strcmp(registeredName, className) != 0)
        return nullptr;
    if (parent != 0 && foreignWindowProblem(parent) != nullptr)
        return nullptr;
    displayWindow.window = {registeredClass.procedure, nullptr, displayWindowKind};
    displayWindow.style = style;
    displayWindow.extendedStyle = extendedStyle;
    displayWindow.x = x;
    displayWindow.y = y;
    displayWindow.width = width;
    displayWindow.height = height;
    displayWindow.parent = parent;
    SDL_strlcpy(displayWindow.title, title, sizeof displayWindow.title);
    displayWindow.icon = registeredClass.icon;
    // The desktop asks only a top-level window before it blanks the screen or suspends.
    if (parent == 0)
        askWhatTheWindowRefuses(&displayWindow.window);
    return &displayWindow.window;
}

bool makeNativeDisplayWindow() {
    if (displayWindow.parent != 0) {
        displayWindow.window.native = drawInParent(displayWindow.parent);
        if (displayWindow.window.native == nullptr)
            return false;
        reportWindowSize();
        return true;
    }
    // Made hidden and shown once it carries its icon, so that it never shows without it.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if ((displayWindow.style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if ((displayWindow.style & WS_THICKFRAME) != 0)
        flags |= SDL_WINDOW_RESIZABLE;
    if ((displayWindow.extendedStyle & WS_EX_TOPMOST) != 0)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    SDL_DisplayMode mode;
    const bool modeTaken = fullscreenModeTaken(mode);
    fullscreenPlace.covering =
        modeTaken ||
        coversMonitor(displayWindow.x, displayWindow.y, displayWindow.width, displayWindow.height);
    if (modeTaken) {
        flags |= SDL_WINDOW_FULLSCREEN;
        startDisplayGuardian();
    } else if (fullscreenPlace.covering) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    // Placed on its monitor, which SDL then makes full screen, if asked, rather than another.
    const MonitorRect monitor = showMonitor();
    SDL_Window* window = SDL_CreateWindow(displayWindow.title, monitor.x + displayWindow.x,
                                          monitor.y + displayWindow.y, displayWindow.width,
                                          displayWindow.height, flags);
    if (window == nullptr)
        return false;
    displayWindow.window.native = window;
    setHints(window, displayWindow.style, displayWindow.extendedStyle);
    if (displayWindow.icon != nullptr)
        setIcon(window, *displayWindow.icon);
    if (fullscreenPlace.covering)
        notePointer(window);
    if ((displayWindow.style & WS_VISIBLE) != 0)
        SDL_ShowWindow(window);
    followShownWindow(window, 0);
    if (modeTaken)
        takeFullscreenMode(window, mode);
    fullscreenWindowPlaced();
    if (displayWindow.foregroundWanted)
        setForegroundWindow(&displayWindow.window);
    // The size it was made with may not be the size it got.
    reportWindowSize();
    return true;
}

void fullscreenWindowPlaced() {
    SDL_Window* window = nativeDisplayWindow();
    if (!fullscreenPlace.covering || window == nullptr)
        return;
    askAgainWhereSmaller(window);
    keepPointerOnShow(window);
}

void givePointerBack() {
    SDL_Window* window = nativeDisplayWindow();
    SDL_SysWMinfo info;
    if (!fullscreenPlace.covering || window == nullptr)
        return;
    SDL_SetWindowMouseRect(window, nullptr);
    if (fullscreenPlace.pointerNoted && xWindow(window, info))
        warpPointer(info.info.x11.display, fullscreenPlace.pointerX, fullscreenPlace.pointerY);
}

void followFullscreenRequest(const void* event) {
    SDL_Window* window = nativeDisplayWindow();
    SDL_SysWMinfo info;
    if (window == nullptr || (displayWindow.style & WS_CAPTION) != WS_CAPTION ||
        !xWindow(window, info))
        return;
    const bool inFullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
    bool wanted = inFullscreen;
    switch (fullscreenRequest(info.info.x11.display, event, info.info.x11.window)) {
    case FullscreenRequest::Enter:
        wanted = true;
        break;
    case FullscreenRequest::Leave:
        wanted = false;
        break;
    case FullscreenRequest::Toggle:
        wanted = !inFullscreen;
        break;
    case FullscreenRequest::NotAsked:
        return;
    }
    if (wanted == inFullscreen)
        return;
    // SDL lifts the fixed size for the window manager and, on the way back, fixes it at the size
    // it last saw the window windowed at. The window manager's new size can reach SDL before the
    // request that asked for it reaches the show (both in one read of the connection), and SDL
    // then takes the full-screen size for the windowed one: it is told the windowed size again.
    if (!wanted)
        SDL_SetWindowSize(window, displayWindow.width, displayWindow.height);
    SDL_SetWindowFullscreen(window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

PixelRect visibleClientArea(WindowHandle window) {
    SDL_Window* native = static_cast<SDL_Window*>(window->native);
    void* connection = displayWindowConnection();
    // Elsewhere than on X (a Wayland window) the window is what the compositor shows; another
    // program's window that the show is made in is that program's to place.
    if (native == nullptr || window != &displayWindow.window || connection == nullptr ||
        displayWindow.parent != 0) {
        PixelRect all{0, 0, displayWindow.width, displayWindow.height};
        if (native != nullptr)
            SDL_GL_GetDrawableSize(native, &all.width, &all.height);
        return all;
    }
    // The monitor that holds most of it.
    const MonitorRect area = clientArea(native);
    bool primaryNamed = false;
    MonitorRect best = area;
    int64_t most = -1;
    for (const MonitorRect& monitor : listMonitors(connection, primaryNamed)) {
        const MonitorRect over = overlap(monitor, area);
        if (int64_t(over.width) * over.height > most) {
            most = int64_t(over.width) * over.height;
            best = monitor;
        }
    }
    return {best.x - area.x, best.y - area.y, best.width, best.height};
}

void reportWindowSize() {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(nativeDisplayWindow(), &width, &height);
    sendMessage(&displayWindow.window, WM_SIZE, 0,
                static_cast<LParam>((static_cast<uint32_t>(height) << 16) | (width & 0xFFFF)));
}

DeviceContext getDC(WindowHandle window) {
    return window == &displayWindow.window ? &displayWindow : nullptr;
}

// Until the window can take it, the request waits (bringWantedForeground).
void setForegroundWindow(WindowHandle window) {
    displayWindow.foregroundWanted = true;
    if (window->native != nullptr)
        bringWantedForeground();
}

void bringWantedForeground() {
    SDL_Window* native = nativeDisplayWindow();
    if (!displayWindow.foregroundWanted || native == nullptr || !viewable(native))
        return;
    displayWindow.foregroundWanted = false;
    SDL_RaiseWindow(native);
    SDL_SetWindowInputFocus(native);
}

void showDisplayWindow(WindowHandle window, int32_t command) {
    SDL_Window* native = static_cast<SDL_Window*>(window->native);
    // A window made in another program's shows and hides with it.
    if (native == nullptr || displayWindow.parent != 0)
        return;
    if (command == SW_HIDE) {
        SDL_HideWindow(native);
        return;
    }
    // Raised and activated once the window manager has it on the screen.
    SDL_ShowWindow(native);
    setForegroundWindow(window);
}

void allowScreenBlanking() {
    SDL_EnableScreenSaver();
}

void* displayWindowConnection() {
    SDL_SysWMinfo info;
    if (nativeDisplayWindow() == nullptr || !xWindow(nativeDisplayWindow(), info))
        return nullptr;
    return info.info.x11.display;
}
