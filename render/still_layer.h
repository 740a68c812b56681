#pragma once

#include <cstdint>

#include "core/scene.h"

// What stays still from frame to frame, the background picture and the rolls at rest over it
// (colour and depth), kept in a framebuffer of the window's size and copied into the window's at
// the start of each frame, so that only what moves is drawn again. It is drawn in the window's
// own framebuffer, as a frame is, and kept from there: a framebuffer object may be drawn upside
// down to the window's, which moves a picture's texels by a rounding. Made anew when
// the background's slot or texture changes, a roll comes to rest or moves again, or the window
// changes size. Where the context offers no framebuffer objects, or none that holds exactly what
// the window's framebuffer holds, there is no layer and frames are drawn whole.
struct StillLayer {
    int32_t usable;       // 0 until the first frame asks, then 1, or -1 where there is no layer
    uint32_t framebuffer; // its GL names; 0 before it is first made
    uint32_t colour;
    uint32_t depth;
    int32_t width; // the size it was made at
    int32_t height;
    // What it holds; meaningful once `drawn`.
    bool drawn;
    int32_t pictureIndex;
    uint32_t texture;
    Roll rolls[rollCount]; // the rolls as they were when it was drawn: those at rest are in it
};

extern StillLayer stillLayer;

// Whether a roll is at rest: it no longer moves until the rolls are placed again.
bool rollAtRest(const Roll& roll);

// Whether frames are drawn over the layer; settled at the first call, with the window's
// framebuffer bound and the context current. Set stillLayer.usable to -1 before that to draw
// every frame whole.
bool stillLayerUsable();

// Whether the layer holds the frame's background and rolls at rest as they are now, at the
// window's size (displayWindowSize).
bool stillLayerHoldsScene();

// Keeps what the window's framebuffer holds now, colour, depth and stencil, as the layer, of the
// window's size, which then holds the background and rolls at rest as they are now. Where the
// framebuffers turn out not to match, keeps nothing and sets stillLayer.usable to -1.
void keepStillLayer();

// Copies the layer over the whole of the window's framebuffer: colour, depth and stencil.
// False, with nothing copied and stillLayer.usable -1 from then on, where the framebuffers
// turn out not to match.
bool copyStillLayer();
