#pragma once

#include <cstdint>

#include "core/scene.h"
#include "platform/frame.h"
#include "render/drawing_viewport.h"

// Which rolls drawRolls draws: all, or only those at rest (rollAtRest) or only the others.
enum class RollsDrawn { All, AtRest, Moving };

// Draws the rolls of rollField, in record order, as a red lit spiral (its rolled-up length, one
// pair per degree) and a flat tail (a tenth of a unit per step lost) rising from the spiral's
// start; where `within` is given, only those whose spiral or tail cover (rollCover) meets it,
// which are all that touch its pixels. Expects the scene projection with an identity modelview and
// blending off; leaves the modelview as it found it, lighting, depth test and normalizing on,
// texturing off.
void drawRolls(RollsDrawn which = RollsDrawn::All, const PixelRect* within = nullptr);

// The window's pixels that drawRolls touches in drawing the roll as it is now, in the scene
// projection over that viewport: all lie within a rectangle around its spiral and one around its
// tail, each a pixel to spare all round; it writes every pixel of `tailInside`, the tail's inside
// a pixel in from its edges. Each is empty where the part has no quad or lies off the viewport.
struct RollCover {
    PixelRect spiral;
    PixelRect tail;
    PixelRect tailInside;
};
RollCover rollCover(const Roll& roll, const Viewport& viewport);

// The nearest integer, ties to the even one: 0.5 gives 0, 1.5 gives 2, -1.5 gives -2.
int32_t roundToInt(float value);
