#pragma once

#include <cstdint>

#include "platform/frame.h"
#include "platform/queue.h"
#include "platform/window.h"

// The display window's operations: its class, the window itself, the display mode and pointer,
// the pixel format and the OpenGL context on it.

// Window class styles.
inline constexpr uint32_t CS_VREDRAW = 0x0001;
inline constexpr uint32_t CS_HREDRAW = 0x0002;
inline constexpr uint32_t CS_OWNDC = 0x0020;

struct WindowClass {
    uint32_t style;
    WindowProcedure procedure;
    const IconImage* icon;
    const char* className;
};

// Makes the class known under its name, so that createWindow can make windows of it. One class
// at a time: registering another replaces it. False when the name is already registered.
bool registerWindowClass(const WindowClass& windowClass);

// Forgets the class of that name; later createWindow calls with it fail. Windows already made
// keep working.
void unregisterWindowClass(const char* className);

// Makes the display window (one per process), of a registered class: its messages go to the
// class's procedure, it carries the class's icon and the title. x, y, width and height are those
// of its client area (see systemMetric). WS_CAPTION gives it a caption with a close box (and a
// minimise box with WS_MINIMIZEBOX); without a caption it has no border either; without
// WS_THICKFRAME it cannot be resized; WS_EX_TOPMOST keeps it above all other windows;
// WS_VISIBLE shows it as soon as its surface exists (setPixelFormat). A full-screen mode that
// changeDisplayMode took goes to it. When it is made the window is asked, by sent messages,
// whether it lets the screen saver (WM_SYSCOMMAND, SC_SCREENSAVE), the monitor's power-down
// (SC_MONITORPOWER) and a suspend (WM_POWERBROADCAST, PBT_APMQUERYSUSPEND) happen, and what it
// refuses is held off for as long as the process runs. Null for an unknown class.
Window createWindow(uint32_t extendedStyle, const char* className, const char* title,
                    uint32_t style, int32_t x, int32_t y, int32_t width, int32_t height);

// The window's own device context: the same one on every call, never to be released.
DeviceContext getDC(Window window);

// Brings the window in front of the others and gives it the keyboard.
void setForegroundWindow(Window window);

// Hides (false) or shows (true) the mouse pointer over the show's windows.
void showCursor(bool show);

// A display mode as asked for; `fields` says which of the other values count.
struct DisplayModeRequest {
    uint32_t size;
    uint32_t fields;
    uint32_t bitsPerPel;
    uint32_t pelsWidth;
    uint32_t pelsHeight;
    uint32_t displayFrequency;
};

inline constexpr uint32_t DM_BITSPERPEL = 0x00040000;
inline constexpr uint32_t DM_PELSWIDTH = 0x00080000;
inline constexpr uint32_t DM_PELSHEIGHT = 0x00100000;
inline constexpr uint32_t DM_DISPLAYFREQUENCY = 0x00400000;

inline constexpr int32_t DISP_CHANGE_SUCCESSFUL = 0;
inline constexpr int32_t DISP_CHANGE_FAILED = -1;

// Asks for a temporary change of the primary display to the mode, for a full-screen window.
// DISP_CHANGE_SUCCESSFUL when the display runs in that mode or offers it: the display switches
// when the next window made shows, and where it then does not run in the mode that window stays
// as after a failed change. DISP_CHANGE_FAILED, and nothing changed, otherwise.
int32_t changeDisplayMode(const DisplayModeRequest& request);

// Puts the display back in its own mode; nothing when it was not changed.
void restoreDisplayMode();

// What a window's drawing surface is asked to be.
struct PixelFormatRequest {
    uint16_t size;
    uint16_t version;
    uint32_t flags;
    uint8_t pixelType;
    uint8_t colorBits;
    uint8_t redBits, redShift, greenBits, greenShift, blueBits, blueShift;
    uint8_t alphaBits;
    uint8_t alphaShift;
    uint8_t accumBits, accumRedBits, accumGreenBits, accumBlueBits, accumAlphaBits;
    uint8_t depthBits;
    uint8_t stencilBits;
    uint8_t auxBuffers;
    uint8_t layerType;
    uint8_t reserved;
    uint32_t layerMask, visibleMask, damageMask;
};

inline constexpr uint32_t PFD_DOUBLEBUFFER = 0x00000001;
inline constexpr uint32_t PFD_DRAW_TO_WINDOW = 0x00000004;
inline constexpr uint32_t PFD_SUPPORT_OPENGL = 0x00000020;
inline constexpr uint8_t PFD_TYPE_RGBA = 0;
inline constexpr uint8_t PFD_MAIN_PLANE = 0;

// The index (from 1) of the format the platform offers that comes closest to the request; where
// it has nothing with that many depth bits it offers fewer (24, then 16) rather than none. 0 only
// when it offers no OpenGL format at all.
int32_t choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request);

// Gives the window's drawing surface the format of that index, once, before any context is made
// on it.
bool setPixelFormat(DeviceContext dc, int32_t index, const PixelFormatRequest& request);

struct GLContextRecord;
using GLContext = GLContextRecord*;

// A compatibility OpenGL context (OpenGL 1.1 immediate mode works) for the surface; null on
// failure.
GLContext createGLContext(DeviceContext dc);

// Makes the context current on the calling thread, drawing to dc.
bool makeCurrent(DeviceContext dc, GLContext context);

// The names of the window system's OpenGL extensions for dc's screen, space-separated (on X11
// those of GLX: "GLX_EXT_swap_control ..."); null when there is no current context.
const char* windowSystemExtensions(DeviceContext dc);

// Sets how many display refreshes each swapBuffers waits for.
using SwapIntervalFunction = bool (*)(int32_t interval);

// The swap-interval entry point of the current context, or null where the window system has none.
SwapIntervalFunction lookupSwapInterval();

// The default handling of the screen saver's and the monitor power-down's commands
// (WM_SYSCOMMAND with SC_SCREENSAVE or SC_MONITORPOWER): lets the screen blank. A display window
// whose procedure keeps both commands from the default handling keeps the screen on.
void allowScreenBlanking();
