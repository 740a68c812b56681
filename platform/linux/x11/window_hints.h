#pragma once

#include <cstdint>

// What a window's styles tell an X window manager: the translation (hints_for_styles.cpp) apart
// from the Xlib calls that write it (xlib_window_hints.cpp).

// _MOTIF_WM_HINTS: the window manager functions offered and the decorations drawn.
inline constexpr uint32_t MWM_HINTS_FUNCTIONS = 1u << 0;
inline constexpr uint32_t MWM_HINTS_DECORATIONS = 1u << 1;
inline constexpr uint32_t MWM_FUNC_RESIZE = 1u << 1;
inline constexpr uint32_t MWM_FUNC_MOVE = 1u << 2;
inline constexpr uint32_t MWM_FUNC_MINIMIZE = 1u << 3;
inline constexpr uint32_t MWM_FUNC_MAXIMIZE = 1u << 4;
inline constexpr uint32_t MWM_FUNC_CLOSE = 1u << 5;
inline constexpr uint32_t MWM_DECOR_BORDER = 1u << 1;
inline constexpr uint32_t MWM_DECOR_RESIZEH = 1u << 2;
inline constexpr uint32_t MWM_DECOR_TITLE = 1u << 3;
inline constexpr uint32_t MWM_DECOR_MENU = 1u << 4;
inline constexpr uint32_t MWM_DECOR_MINIMIZE = 1u << 5;
inline constexpr uint32_t MWM_DECOR_MAXIMIZE = 1u << 6;

struct WindowManagerHints {
    uint32_t functions;   // MWM_FUNC_* offered
    uint32_t decorations; // MWM_DECOR_* drawn
    bool dialog;          // _NET_WM_WINDOW_TYPE_DIALOG rather than a normal window
    bool skipTaskbar;     // _NET_WM_STATE_SKIP_TASKBAR
};

// The hints for a top-level window of these styles (WS_*, WS_EX_*). A window manager's close
// request is always offered: the window's procedure decides what a close means.
WindowManagerHints windowManagerHints(uint32_t style, uint32_t extendedStyle);
