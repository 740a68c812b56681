#pragma once

#include <cstddef>
#include <cstdint>

#include "core/pictures.h"
#include "library/photo_library.h"
#include "render/texture_sides.h"

// A photo library's pictures in the five slots of textureTable, as a ring: the slot the show has
// just left is given the next picture, so only five are held whatever the library's size. The
// pictures are decoded beside the show (library/photo_library.h), each for the size the drawing
// area is shown at when it is asked for, and uploaded here, on the GL thread, a piece between two
// frames, so that no frame is late for it, into a texture of the picture's own size. A slot keeps
// its picture until the next one is whole: one that comes round again before that shows its old
// picture (or the white of an empty slot).

// At most this many bytes of a picture go to GL between two frames (at least one row): about a
// millisecond's copy on a software renderer, an 800 x 600 picture in eight frames.
inline constexpr size_t ringPieceBytes = size_t{256} << 10;

struct TextureRing {
    bool started;
    int32_t lastShown;             // the slot drawn at the last call
    int32_t waiting[pictureCount]; // slots to refill, oldest first
    int32_t waitingCount;
    uint32_t incoming;    // the texture the next picture is uploaded into
    int32_t incomingSlot; // the slot it is for; -1 while nothing is under way
    ReadyPhoto photo;     // what is being uploaded
    TextureMargin margin; // what of the incoming texture lies beyond the picture
    uint32_t rowsDone;    // of the picture, uploaded so far
};

extern TextureRing textureRing;

// Starts the working folder's library and waits, serving messages, until its first picture is in
// slot 0 (or a walk has found none: every slot stays empty, the background white). False when an
// end request came first; nothing is then uploaded. Needs a current GL context.
bool startTextureRing();

// Between frames: queues the slot the show left since the last call for the next picture, and
// makes one piece of the upload that is under way, or starts the next one. Nothing before
// startTextureRing.
void refillTextureRing();
