#pragma once

#include <cstdint>

#include "platform/frame.h"

// The display window's drawing surface and the OpenGL context on it.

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
// when it offers no OpenGL format at all. Starts the video system (see registerWindowClass).
int32_t choosePixelFormat(DeviceContext dc, const PixelFormatRequest& request);

// Gives the window's drawing surface the format of that index, once, before any context is made
// on it. The surface is made here, and with it the window on the screen: it shows (WS_VISIBLE),
// its procedure is sent the size it got (WM_SIZE), and, where changeDisplayMode took a full-screen
// mode, the monitor switches and the backend's guardian of the display's mode starts
// (platform/process.h).
bool setPixelFormat(DeviceContext dc, int32_t index, const PixelFormatRequest& request);

struct GLContextRecord;
using GLContext = GLContextRecord*;

// A compatibility OpenGL context (OpenGL 1.1 immediate mode works) for the surface; null on
// failure.
GLContext createGLContext(DeviceContext dc);

// Makes the context current on the calling thread, drawing to dc.
bool makeCurrent(DeviceContext dc, GLContext context);

// The names of the window system's OpenGL extensions for dc's screen, space-separated (those of
// GLX on X11, those of EGL where the context is EGL's), with "WGL_EXT_swap_control" among them
// where the window system lets a swap wait for the refresh, whatever its own name for it; null
// when there is no current context.
const char* windowSystemExtensions(DeviceContext dc);

// What the user can check where the display gives no OpenGL window or context, in the window
// system's own words.
const char* openGLAdvice();

// Sets how many display refreshes each swapBuffers waits for.
using SwapIntervalFunction = bool (*)(int32_t interval);

// The swap-interval entry point of the current context, or null where the window system has none.
SwapIntervalFunction lookupSwapInterval();
