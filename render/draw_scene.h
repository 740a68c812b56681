#pragma once

#include <cstdint>

#include "platform/frame.h"

// Draws one frame into the back buffer from rollField, showState and textureTable: the current
// picture laid into the drawing area as pictureFit says (stretched over all of it unless told
// otherwise, black around it where it is fitted), the 31 lit rolls, then a white overlay of
// opacity fadeLevel (above 1 draws as 1). Needs the state glInit leaves; changes only GL state
// and pixels (the pictures made again first where the screen shows the area larger than they
// were made for: followShownArea), and ends with the pixel projection and GL_PROJECTION
// selected. Where the frame is drawn over the still layer, copies from it only where the back
// buffer, which holds the frame presented `backBufferAge` frames ago (0: not known), may differ
// from it (frameDamage). Gives where the frame differs from the one presented before it.
const WindowRegion& drawScene(int32_t backBufferAge = 0);

// The quad over the whole drawing area in the pixel projection, texture row 0 along the top edge.
void drawScreenQuad();
