#pragma once

#include <cstdint>

#include "core/pictures.h"
#include "library/photo_round.h"
#include "platform/queue.h"

// The OpenGL texture names of the five background pictures, indexed by pictureIndex. A slot
// whose picture did not load, and every slot after it, holds 0 for the whole run.
struct TextureTable {
    uint32_t names[pictureCount];
};

extern TextureTable textureTable;

// Decodes fileName at the size of the drawing area and uploads it as the texture of slot `index`
// (0 to 4): linear filters, a mipmap chain, the picture's top row as the texture's first row.
// Returns 1 once the name is in the slot, 0 (slot untouched) when the file cannot be decoded or
// its pixels cannot be held; a 0 comes with one line on stderr naming the file, the working
// directory and the reason. The decode runs on a thread of its own while this one serves
// messages; a WM_QUIT taken meanwhile gives 0 with no line (see loadPictures).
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
