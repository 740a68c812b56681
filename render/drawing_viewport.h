#pragma once

#include <cstdint>

#include "core/display_config.h"

// Where the drawing area lies in a window of that size of which the user sees `shown` (from its
// top left), in the window's pixels counted from its bottom-left corner, as glViewport takes
// them: the largest rectangle of the drawing area's shape that fits in what is shown, centred
// there (the band above it no higher than the one below, the one left of it no wider than the one
// right of it). In a window of the drawing area's own size, all shown, all of it.
struct Viewport {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
Viewport drawingViewport(WindowSize window, WindowPart shown);
