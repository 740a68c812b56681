#pragma once

#include <cstdint>

#include "platform/queue.h"

// The render state that lasts the whole run, set once before the first frame with the display
// window's context current: clear values, light 0 fixed relative to the eye, colour material,
// depth test, the five pictures (one warning box above `window` if one fails), the random seed
// from the tick count, and the rolls at their start. Leaves GL_MODELVIEW selected and identity,
// the scene projection in force and blending off.
void glInit(WindowHandle window);

// The pixel projection for full-screen quads: viewport over the drawing area, fitted into the
// part of the display window that is shown (displayWindowSize, displayWindowShown), (0, 0) at its
// top left and (width, height) at its bottom right, whatever its size on the screen; depth test
// off. Leaves GL_PROJECTION selected and never touches the modelview matrix.
void setFlatProjection();

// The 3D projection the rolls are drawn in: sceneFieldOfView degrees vertical, eye at the origin
// looking down -z. Leaves GL_MODELVIEW selected and identity; keeps the viewport as it is.
void setScenePerspective();
inline constexpr double sceneFieldOfView = 45.0;
