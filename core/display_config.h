#pragma once

#include <cstdint>

// The drawing area and the frame-rate cap; constant for the whole run.
struct DisplayConfig {
    int32_t width;
    int32_t height;
    float frameRate;
};

inline constexpr DisplayConfig displayConfig{800, 600, 60.0f};

// The display window's client area in pixels, which the drawing area is shown in: the drawing
// area's own size until the window reports another (WM_SIZE to the display window's procedure),
// then the size it last reported. Written by that procedure alone.
struct WindowSize {
    int32_t width;
    int32_t height;
};

inline WindowSize displayWindowSize{displayConfig.width, displayConfig.height};

// The part of the display window's client area that the user sees, which the drawing area is
// fitted into, in pixels from the client area's top left: all of it, unless a window manager made
// the window reach past its monitor (larger than a monitor whose mode changed). Written by the
// display window's procedure alone, with displayWindowSize.
struct WindowPart {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

inline WindowPart displayWindowShown{0, 0, displayConfig.width, displayConfig.height};
