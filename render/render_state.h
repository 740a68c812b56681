#pragma once

#include <cstdint>

#include "core/display_config.h"
#include "platform/queue.h"

// The render state that lasts the whole run, set once before the first frame with the display
// window's context current: clear values, light 0 fixed relative to the eye, colour material,
// depth test, the five pictures (one warning box above `window` if one fails), the random seed
// from the tick count, and the rolls at their start. Leaves GL_MODELVIEW selected and identity,
// the scene projection in force and blending off.
void glInit(WindowHandle window);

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

// The pixel projection for full-screen quads: viewport over the drawing area, fitted into the
// part of the display window that is shown (displayWindowSize, displayWindowShown), (0, 0) at its
// top left and (width, height) at its bottom right, whatever its size on the screen; depth test
// off. Leaves GL_PROJECTION selected and never touches the modelview matrix.
void setFlatProjection();

// The 3D projection the rolls are drawn in: 45 degrees vertical, eye at the origin looking down
// -z. Leaves GL_MODELVIEW selected and identity; keeps the viewport as it is.
void setScenePerspective();
