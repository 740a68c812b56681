#include "render/texture_ring.h"

#include <algorithm>
#include <cstdint>

#include <GL/gl.h>

#include "core/frame_loop.h"
#include "core/scene.h"
#include "render/captions.h"
#include "render/textures.h"

TextureRing textureRing;

namespace {

TextureRing& ring = textureRing;

// Where a library's pictures are drawn now, at the size they are drawn at: their textures take
// any sides.
ShownSize photoSize() {
    ShownSize shown = shownArea();
    shown.sides = TextureSides::AsLaidOut;
    return shown;
}

// A slot that waits already, or is being uploaded, is not queued twice.
void queueSlot(int32_t slot) {
    if (slot == ring.incomingSlot || std::find(ring.waiting, ring.waiting + ring.waitingCount,
                                               slot) != ring.waiting + ring.waitingCount)
        return;
    ring.waiting[ring.waitingCount++] = slot;
    askForPhotos(1);
}

// Uploads the rows of the picture that a piece holds, from rowsDone on. A decoded picture is at
// least one pixel wide.
void uploadPiece() {
    const DecodedPicture& picture = ring.photo.picture;
    const uint32_t rows =
        std::max<uint32_t>(1, uint32_t(ringPieceBytes / (size_t(picture.width) * 4)));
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
    ring.margin = makeTextureImage(ring.photo.picture.width, ring.photo.picture.height);
    ring.incomingSlot = slot;
    ring.rowsDone = 0;
}

// The whole picture is in: it takes the slot's place, with its caption, and the slot's old
// texture is the next one uploaded into.
void finishUpload() {
    const int32_t slot = ring.incomingSlot;
    std::swap(textureTable.names[slot], ring.incoming);
    textureTable.shapes[slot] = ring.photo.picture.shape;
    textureTable.margins[slot] = ring.margin;
    setCaption(slot, captionText(photoCaption, ring.photo.path, ring.photo.taken));
    ring.incomingSlot = -1;
    releasePicture(ring.photo.picture);
}

// Starts the next upload where a slot waits and a picture is ready.
bool startNextUpload() {
    if (ring.waitingCount == 0 || !takePhoto(ring.photo))
        return false;
    const int32_t slot = ring.waiting[0];
    std::copy(ring.waiting + 1, ring.waiting + ring.waitingCount, ring.waiting);
    --ring.waitingCount;
    beginUpload(slot);
    return true;
}

} // namespace

bool startTextureRing() {
    ring = {};
    ring.started = true;
    ring.incomingSlot = -1;
    ring.lastShown = showState.pictureIndex;
    startPhotoLibrary(pictureSource.order, photoSize());
    for (int32_t slot = 0; slot < pictureCount; ++slot)
        queueSlot(slot);
    if (!serveMessagesUntil(photoLibrarySettled()))
        return false;
    // The first frame waits for the first picture, whole.
    if (startNextUpload()) {
        while (ring.rowsDone < ring.photo.picture.height)
            uploadPiece();
        finishUpload();
    }
    return true;
}

void refillTextureRing() {
    if (!ring.started)
        return;
    if (showState.pictureIndex != ring.lastShown) {
        // Made for the drawing area as the screen shows it now.
        setPhotoSize(photoSize());
        queueSlot(ring.lastShown);
        ring.lastShown = showState.pictureIndex;
    }
    if (ring.incomingSlot < 0 && !startNextUpload())
        return;
    uploadPiece();
    if (ring.rowsDone == ring.photo.picture.height)
        finishUpload();
}
