#pragma once

#include <cstdint>

#include "core/pictures.h"
#include "library/photo_round.h"
#include "picture/picture.h"
#include "platform/queue.h"
#include "render/texture_sides.h"

// The OpenGL texture names of the five background pictures, indexed by pictureIndex. A slot
// whose picture did not load, and every slot after it, holds 0 for the whole run.
struct TextureTable {
    uint32_t names[pictureCount];
    // Each slot's picture's own width and height, upright (0 x 0 in an empty slot): the
    // proportions it is laid into the drawing area with.
    PictureShape shapes[pictureCount];
    // What of each slot's texture lies beyond its picture: none, unless a photo library's picture
    // fills only the top left of a texture of powers of two (a context that takes no other sides).
    TextureMargin margins[pictureCount];
    // The size in pixels of the drawing area on the screen that the textures were last made for.
    ShownSize madeFor;
};

extern TextureTable textureTable;

// How each picture is laid into the drawing area: Stretch (over all of it) unless set otherwise
// before the pictures load.
extern PictureFit pictureFit;

// Where the pictures are drawn now: the drawing area's size on the screen (as drawingViewport
// fits it into displayWindowSize), no side above the GL's largest texture, laid in by
// pictureFit. Needs a current GL context.
ShownSize shownArea();

// Decodes fileName for the drawing area as it is shown now (shownArea) and uploads it as the
// texture of slot `index` (0 to 4): linear filters, a mipmap chain, the picture's top row as the
// texture's first row; the picture's proportions go into the slot's shape. A slot that holds a
// name keeps it and takes the new image. Returns 1 once the name is in the slot, 0 (slot
// untouched) when the file cannot be decoded or its pixels cannot be held; a 0 comes with one
// line on stderr naming the file, the working directory and the reason. The decode runs on a
// thread of its own while this one serves messages; a WM_QUIT taken meanwhile gives 0 with no
// line (see loadPictures).
// Needs a current GL context; leaves 2D texturing on and the new texture bound. `window` is for
// a decoder that needs one; ours does not.
int32_t loadTexture(WindowHandle window, const char* fileName, int32_t index);

// Whether a picture that fails to load is reported in the warning box as well as on stderr: true
// unless set otherwise before the pictures load. A screensaver's show has no box: it would stand
// above a locked screen, waiting for a click that nobody can give.
extern bool warnsInBox;

// Where the pictures come from: the five named files of the working folder (pictureFileNames),
// or, where photoLibrary is set before the pictures load, every picture under it.
struct PictureSource {
    bool photoLibrary;
    PhotoOrder order;
};

extern PictureSource pictureSource;

// Loads the pictures (pictureFileNames) from the working directory into their slots, stopping at
// the first that fails; that failure shows one warning box above `window` (where warnsInBox) and
// returns when the user has dismissed it. A photo library instead fills the slots as a ring
// (render/texture_ring.h): its first picture now, the others while the show runs. Each decode
// runs beside the thread's messages: an end request (WM_QUIT) during the loading stops it at
// once, with no box, and is left for the frame loop, which then ends before its first frame.
void loadPictures(WindowHandle window);

// Where the drawing area is now shown larger, in either direction, than the pictures were made
// for, loads each picture that loaded again at the size it is shown (the named five, between
// frames), and keeps what a slot held where its file fails now. Does nothing otherwise, nor for a
// photo library, whose ring makes each picture at the size shown as it comes round.
void followShownArea();
