#pragma once

#include <cstdint>
#include <string>

#include "core/pictures.h"
#include "render/caption_text.h"
#include "render/drawing_viewport.h"
#include "render/texture_sides.h"

// A photo library's captions: a line for each slot's photo (its date or its name), drawn in the
// bottom-right corner of the photo as it is shown, white on a dark band so that it reads on any
// photo, at a size that follows the drawing area's size on the screen and is drawn pixel for
// pixel, sharp on any screen. Drawn with the picture, under the rolls and the fade, so that it
// stands while the photo stands clear and the rolls cover it as they cover the photo.

// What the captions tell: none unless set otherwise before the pictures load.
extern PhotoCaption photoCaption;

// A part of the drawing area, in its own units (the 800 x 600 of the pixel projection).
struct AreaBox {
    double left;
    double top;
    double right;
    double bottom;
};

struct CaptionTable {
    std::string texts[pictureCount]; // each slot's line; empty for none
    uint32_t names[pictureCount];    // its texture; 0 until first drawn
    // What its texture was drawn for: the text's size and the widest it could be, in pixels of
    // the screen; the line's own size there; what of the texture lies beyond it.
    int32_t madeForSize[pictureCount];
    int32_t madeForWidest[pictureCount];
    int32_t widths[pictureCount];
    int32_t heights[pictureCount];
    TextureMargin margins[pictureCount];
};

extern CaptionTable captionTable;

// The size of a caption's text, in pixels to the em, on a drawing area shown `areaHeight` pixels
// high: a twenty-fifth of it, at least one pixel.
int32_t captionTextSize(int32_t areaHeight);

// Where a caption of width x height pixels of the screen lies over a picture that covers
// `picture` of the drawing area, the area being shown at `area`: in the bottom-right corner of
// what is seen of the picture (its part inside the area), half the text size in from its edges,
// each of its edges on an edge of the screen's pixels.
AreaBox captionBox(AreaBox picture, Viewport area, int32_t width, int32_t height, int32_t textSize);

// Gives the slot's picture the caption `text` (empty for none), drawn from the next frame on.
void setCaption(int32_t slot, const std::string& text);

// The slot's caption as it is drawn over its picture at `picture`, in the pixel projection over a
// drawing area fitted into the window as setFlatProjection fits it: its texture, blended over
// the picture, in `quad`. The texture is made here, the first time and whenever the area is shown
// at another size. False, and nothing to draw, for a slot without a caption, or where no font can
// be had. Needs a current GL context.
struct CaptionQuad {
    uint32_t texture;
    AreaBox box;
    TextureMargin margin; // what of the texture lies beyond the caption
};
bool captionQuad(int32_t slot, AreaBox picture, CaptionQuad& quad);
