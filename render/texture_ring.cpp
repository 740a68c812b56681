#include "render/texture_ring.h"

#include <algorithm>
#include <cstdint>

#include <GL/gl.h>

#include "core/scene.h"
#include "library/photo_library.h"
#include "platform/queue.h"
#include "render/textures.h"

namespace {

// At most this many bytes go to GL between two frames: about a millisecond's copy on a software
// renderer, a 1024 x 512 picture in eight frames.
constexpr size_t pieceBytes = size_t{256} << 10;

struct TextureRing {
    bool started;
    int32_t lastShown;             // the slot drawn at the last call
    int32_t waiting[pictureCount]; // slots to refill, oldest first
    int32_t waitingCount;
    uint32_t incoming;      // the texture the next picture is uploaded into
    int32_t incomingSlot;   // the slot it is for; -1 while nothing is under way
    DecodedPicture picture; // what is being uploaded
    uint32_t rowsDone;
};

TextureRing ring;

// A slot that waits already, or is being uploaded, is not queued twice.
void queueSlot(int32_t slot) {
    if (slot == ring.incomingSlot || std::find(ring.waiting, ring.waiting + ring.waitingCount,
                                               slot) != ring.waiting + ring.waitingCount)
        return;
    ring.waiting[ring.waitingCount++] = slot;
    askForPhotos(1);
}

// Uploads the rows of the picture that a piece holds, from rowsDone on.
void uploadPiece() {
    const DecodedPicture& picture = ring.picture;
    const uint32_t rows = std::max<uint32_t>(
        1, uint32_t(pieceBytes / std::max<size_t>(1, size_t(picture.width) * 4)));
    const uint32_t count = std::min(rows, picture.height - ring.rowsDone);
    glBindTexture(GL_TEXTURE_2D, ring.incoming);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(picture.pitch / 4));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(ring.rowsDone), GLsizei(picture.width),
                    GLsizei(count), GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                    picture.pixels + size_t(ring.rowsDone) * picture.pitch);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    ring.rowsDone += count;
}

// The picture just taken, into a texture of its own size: its base level only, since the linear
// filters never sample another.
void beginUpload(int32_t slot) {
    if (ring.incoming == 0)
        glGenTextures(1, &ring.incoming);
    glBindTexture(GL_TEXTURE_2D, ring.incoming);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, GLsizei(ring.picture.width), GLsizei(ring.picture.height), 0,
                 GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
    ring.incomingSlot = slot;
    ring.rowsDone = 0;
}

// The whole picture is in: it takes the slot's place, and the slot's old texture is the next
// one uploaded into.
void finishUpload() {
    std::swap(textureTable.names[ring.incomingSlot], ring.incoming);
    textureTable.shapes[ring.incomingSlot] = ring.picture.shape;
    ring.incomingSlot = -1;
    releasePicture(ring.picture);
}

// Starts the next upload where a slot waits and a picture is ready.
bool startNextUpload() {
    if (ring.waitingCount == 0 || !takePhoto(ring.picture))
        return false;
    const int32_t slot = ring.waiting[0];
    std::copy(ring.waiting + 1, ring.waiting + ring.waitingCount, ring.waiting);
    --ring.waitingCount;
    beginUpload(slot);
    return true;
}

} // namespace

void startTextureRing() {
    ring = {};
    ring.started = true;
    ring.incomingSlot = -1;
    ring.lastShown = showState.pictureIndex;
    startPhotoLibrary(pictureSource.order, shownArea());
    for (int32_t slot = 0; slot < pictureCount; ++slot)
        queueSlot(slot);
    if (!serveMessagesUntil(photoLibrarySettled()))
        return;
    // The first frame waits for the first picture, whole.
    if (startNextUpload()) {
        while (ring.rowsDone < ring.picture.height)
            uploadPiece();
        finishUpload();
    }
}

void refillTextureRing() {
    if (!ring.started)
        return;
    if (showState.pictureIndex != ring.lastShown) {
        // Made for the drawing area as the screen shows it now.
        setPhotoSize(shownArea());
        queueSlot(ring.lastShown);
        ring.lastShown = showState.pictureIndex;
    }
    if (ring.incomingSlot < 0 && !startNextUpload())
        return;
    uploadPiece();
    if (ring.rowsDone == ring.picture.height)
        finishUpload();
}
