#pragma once

#include <cstdint>

#include "core/display_config.h"
#include "platform/frame.h"

// Where each frame drew over the still layer and where the layer itself changed, kept for the
// frames that a back buffer may still hold: a frame then copies from the layer only where the
// back buffer may differ from it (what the frame it holds drew over the layer, and what the layer
// took on since), and tells its present only where it differs from the frame before. Outside the
// drawing area the window stays black, and is copied or presented again only when its size or
// the part of it shown changes, or the back buffer's content is not known. Each drawScene is one
// frame, presented before the next. An overlay drawn over the still content in every frame marks
// its rectangle (markDrawnOver); one that stands still while it shows is better drawn into the
// layer, as a change of what it holds, so that a frame where nothing moves copies and presents
// nothing.

// Frames remembered, the one being drawn included: a back buffer older than the others is
// copied whole.
inline constexpr int32_t keptFrames = 5;

struct DrawnFrame {
    WindowSize size; // the window's, and the part of it shown, as the frame was drawn
    WindowPart shown;
    bool overLayer;           // drawn over the layer, not whole
    WindowRegion drawnOver;   // where it drew over the layer: moving rolls, the fade, overlays
    WindowRegion layerChange; // where the layer took on other content, before it was drawn over
    WindowRegion writtenOver; // where it writes every pixel, whatever lies under it
};

struct FrameDamage {
    DrawnFrame frames[keptFrames]; // [0] the frame drawn last or being drawn, [1] the one before
    int32_t framesKept;            // how many of them hold a frame
    WindowRegion copied;           // the last answers of regionToCopy and frameChanged
    WindowRegion changed;
};

extern FrameDamage frameDamage;

// Starts the record of a new frame, in the window as it is now (displayWindowSize,
// displayWindowShown), drawn over the layer until told otherwise; the frame drawn before it has
// been presented.
void startFrameDamage();

// The frame is drawn whole, not over the layer.
void frameDrawnWhole();

// The layer took on other content in this frame, within `part` of the window.
void layerChanged(const WindowRegion& part);

// The frame draws over the layer within `rect` (clipped to the drawing area).
void markDrawnOver(PixelRect rect);

// The frame writes every pixel of `rect` over the layer, opaque, before anything is blended over
// it: what lies under it there need not be copied.
void markWrittenOver(PixelRect rect);

// Where a back buffer that holds the frame presented `backBufferAge` frames ago (0: unknown) may
// differ from the layer as it is now, and this frame does not write every pixel (markWrittenOver
// before): what has to be copied from the layer to draw over it.
const WindowRegion& regionToCopy(int32_t backBufferAge);

// Where the frame differs from the one presented before it, once it is drawn.
const WindowRegion& frameChanged();

// Where the drawing area lies in the window (drawingViewport), as a rectangle.
PixelRect drawingAreaRect();

// Adds a rectangle to a region, merged with one of its rectangles where that covers no more than
// the two did; into the last where the region has no room left. Empty rectangles add nothing.
void addRect(WindowRegion& region, PixelRect rect);
