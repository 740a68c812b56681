#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

//
// The ring keeps the last photos it has shown, for the keys' steps (showSteering): a step back
// puts the photo before, decoded again, into the slot shown next, and so do steps forward again
// through the photos gone back over, whether the keys take them or the show goes on by itself.
// The new photo whose place it takes there is kept aside and shown once the steps are back past
// the newest photo shown, before the new photos after it. A step forward from the newest is the
// next new photo. Whoever fills the next slot for a step tells the scene when it is done
// (showSteering.nextPictureComing), so that a cut-short switch waits for it.

// At most this many bytes of a picture go to GL between two frames (at least one row): about a
// millisecond's copy on a software renderer, an 800 x 600 picture in eight frames.
inline constexpr size_t ringPieceBytes = size_t{256} << 10;

// How many of the photos shown the ring keeps for steps back: the one shown now and those before.
inline constexpr int32_t ringHistoryLength = 16;

// A photo in a texture, as a slot holds it, or as it is kept aside.
struct RingPhoto {
    uint32_t texture;
    PictureShape shape;
    TextureMargin margin; // what of the texture lies beyond the picture
    std::string path;     // its file in the library; empty for none
    std::string caption;
    int64_t again; // where steps put a photo shown before there: its number in the history; -1
};

// What is kept aside while the slot shown next holds a photo shown before.
enum class Aside {
    Nothing,
    Photo, // the new photo that slot held, in aside
    Place, // that slot's place in the queue for a new photo
};

struct TextureRing {
    bool started;
    int32_t lastShown;             // the slot drawn at the last call
    int32_t waiting[pictureCount]; // slots to refill with new photos, oldest first
    int32_t waitingCount;
    uint32_t incoming;    // the texture the next picture is uploaded into
    int32_t incomingSlot; // the slot a new photo being uploaded is for; -1 for none
    // The number in the history of a photo shown before being uploaded, for the slot shown next;
    // -1 for none. At most one upload is under way.
    int64_t incomingAgain;
    ReadyPhoto photo;     // what is being uploaded
    TextureMargin margin; // what of the incoming texture lies beyond the picture
    uint32_t rowsDone;    // of the picture, uploaded so far
    // Each slot's photo's file (empty for none), and where steps put a photo shown before there,
    // its number in the history (else -1).
    std::string paths[pictureCount];
    int64_t again[pictureCount];
    // The photos shown, by number from 0 in the order shown, photo n's file at
    // history[n % ringHistoryLength]; the last ringHistoryLength only. A file emptied is one that
    // could not be decoded again: steps pass over it.
    std::string history[ringHistoryLength];
    int64_t shownCount;
    int64_t at;      // the number of the photo shown now; -1 before the first
    int32_t offset;  // steps taken since the show last switched: forward above 0, back below
    int64_t asked;   // the number of the photo asked of the library again, not taken yet; -1
    RingPhoto aside; // what `asideHolds` says, else a texture to spare
    Aside asideHolds;
};

extern TextureRing textureRing;

// Starts the working folder's library and waits, serving messages, until its first picture is in
// slot 0 (or a walk has found none: every slot stays empty, the background white). An end
// request that comes first ends the wait, with nothing uploaded, and is left for the frame loop
// (serveMessagesUntil). Needs a current GL context.
void startTextureRing();

// Between frames: queues the slots the show left since the last call for new pictures (or gives
// one the photo kept aside), takes the steps asked for since (cutting the cycle short for them),
// asks for the photo the slot shown next is to hold again where it does not, and makes one piece
// of the upload that is under way, or starts the next one; the whole of it where the show waits
// for it at white. Nothing before startTextureRing.
void refillTextureRing();
