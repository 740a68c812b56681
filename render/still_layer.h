#pragma once

#include <cstdint>

#include "core/display_config.h"
#include "core/scene.h"
#include "platform/frame.h"

// What stays still from frame to frame, the background picture and the rolls at rest over it,
// kept as colour in a framebuffer of the window's size and copied into the window's at the start
// of each frame, so that only what moves is drawn again. It is drawn in the window's own
// framebuffer, as a frame is, and kept from there: a framebuffer object may be drawn upside down
// to the window's, which moves a picture's texels by a rounding. Its depth is not needed: a roll
// at rest is a flat band in the plane of every roll's tail and of the back of every spiral, so
// that what a moving roll draws lies in that plane or in front of it, beside the rolls at rest
// or over them, and the depth test decides only among the moving rolls. Made anew when the
// background's slot or texture changes or the window changes size or the part of it that is
// shown; around a roll that comes to rest or moves again, only there. Where the context offers no
// framebuffer objects, or none that holds the window's pixels exactly (another colour format,
// multisampling), there is no layer and frames are drawn whole.
struct StillLayer {
    int32_t usable;       // 0 until the first frame asks, then 1, or -1 where there is no layer
    uint32_t framebuffer; // its GL names; 0 before it is first made
    uint32_t colour;
    int32_t width; // the size it was made at
    int32_t height;
    WindowPart shown; // the part of the window shown when it was kept, which the drawing fills
    // What it holds; meaningful once `kept`.
    bool kept;
    int32_t pictureIndex;
    uint32_t texture;
    Roll rolls[rollCount]; // the rolls as they were when it was kept: those at rest are in it
};

extern StillLayer stillLayer;

// Whether a roll is at rest: it no longer moves until the rolls are placed again.
bool rollAtRest(const Roll& roll);

// Whether frames are drawn over the layer; settled at the first call, with the window's
// framebuffer bound and the context current. Set stillLayer.usable to -1 before that to draw
// every frame whole.
bool stillLayerUsable();

// Where the layer differs from what it is to hold now, the frame's background and rolls at rest
// at the window's size (displayWindowSize): all of it (`whole`) where it holds another picture or
// texture, is of another size or shown part, or holds nothing yet; else around each roll that came
// to rest or moved again since it was kept, or none.
WindowRegion stillLayerChange();

// Whether the layer holds the frame's background and rolls at rest as they are now: it differs
// nowhere.
bool stillLayerHoldsScene();

// Keeps the colour of the window's framebuffer as it is now as the layer, of the window's size,
// within `change` (stillLayerChange, drawn anew there), which then holds the background and rolls
// at rest as they are now. A whole change is kept from the drawing area, where the layer was kept
// before in a window of this size and shown part, else from the whole window. Tells the frame's
// damage what changed (layerChanged). Where the framebuffers turn out not to match, keeps nothing
// and sets stillLayer.usable to -1.
void keepStillLayer(const WindowRegion& change);

// Copies the layer over that part of the window's framebuffer and clears its depth and stencil,
// as a frame's start does. False, with nothing changed and stillLayer.usable -1 from then on,
// where the framebuffers turn out not to match.
bool copyStillLayer(const WindowRegion& part);
