#include "render/texture_ring.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include <GL/gl.h>

#include "core/scene.h"
#include "library/photo_library.h"
#include "platform/queue.h"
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

int32_t nextSlot() {
    return (showState.pictureIndex + 1) % pictureCount;
}

bool waitsForNewPhoto(int32_t slot) {
    return std::find(ring.waiting, ring.waiting + ring.waitingCount, slot) !=
           ring.waiting + ring.waitingCount;
}

// A slot that waits already, or is being uploaded, is not queued twice. The library is asked for
// a photo for it unless one is asked for already (a place kept aside).
void queueSlot(int32_t slot, bool asked = false) {
    if (slot == ring.incomingSlot || waitsForNewPhoto(slot))
        return;
    ring.waiting[ring.waitingCount++] = slot;
    if (!asked)
        askForPhotos(1);
}

// Swaps what the slot holds with `photo`.
void exchange(int32_t slot, RingPhoto& photo) {
    std::swap(textureTable.names[slot], photo.texture);
    std::swap(textureTable.shapes[slot], photo.shape);
    std::swap(textureTable.margins[slot], photo.margin);
    std::swap(ring.paths[slot], photo.path);
    std::swap(ring.again[slot], photo.again);
    std::string caption = captionTable.texts[slot];
    setCaption(slot, photo.caption);
    photo.caption = std::move(caption);
}

// Swaps what two slots hold, with their places in the queue for new photos.
void swapSlots(int32_t a, int32_t b) {
    RingPhoto between{};
    exchange(a, between);
    exchange(b, between);
    exchange(a, between);
    const auto swapped = [a, b](int32_t slot) { return slot == a ? b : slot == b ? a : slot; };
    std::transform(ring.waiting, ring.waiting + ring.waitingCount, ring.waiting, swapped);
    ring.incomingSlot = swapped(ring.incomingSlot);
}

// Whether the history still holds photo `number`, with its file.
bool held(int64_t number) {
    return number >= 0 && number < ring.shownCount &&
           number >= ring.shownCount - ringHistoryLength &&
           !ring.history[number % ringHistoryLength].empty();
}

// The photo `steps` held photos forward of photo `from` (back, below 0), or -1 where the history
// holds none that far.
int64_t stepsFrom(int64_t from, int32_t steps) {
    const int32_t direction = steps < 0 ? -1 : 1;
    const int64_t oldest = std::max<int64_t>(0, ring.shownCount - ringHistoryLength);
    int64_t number = from;
    for (int32_t taken = 0; taken != steps; taken += direction) {
        do
            number += direction;
        while (number >= oldest && number < ring.shownCount && !held(number));
        if (!held(number))
            return -1;
    }
    return number;
}

// What the slot shown next is to show: a photo of the history by its number, as the steps taken
// since the last switch lead to, or the next photo after the one shown now where the show goes
// on by itself; -1 for the next new photo.
int64_t aim() {
    return ring.at < 0 ? -1 : stepsFrom(ring.at, ring.offset == 0 ? 1 : ring.offset);
}

// The photo shown now, from the slot the show has switched to.
void recordShown(int32_t slot) {
    if (ring.again[slot] >= 0) {
        ring.at = ring.again[slot];
    } else if (!ring.paths[slot].empty()) {
        ring.history[ring.shownCount % ringHistoryLength] = ring.paths[slot];
        ring.at = ring.shownCount++;
    }
    ring.again[slot] = -1;
    ring.offset = 0;
}

// The show switched to the slot after `left`: what it shows goes into the history, and `left`
// is given the new photo kept aside, before those in the slots ahead, or queued for the next.
void followSwitch(int32_t left) {
    const int32_t shown = (left + 1) % pictureCount;
    recordShown(shown);
    // A slot the show came to before its new photo did keeps its place in the queue: the photo
    // kept aside is not shown this round.
    if (ring.asideHolds == Aside::Photo && left != ring.incomingSlot && !waitsForNewPhoto(left)) {
        exchange(left, ring.aside);
        for (int32_t slot = left; slot != (shown + 1) % pictureCount;
             slot = (slot + pictureCount - 1) % pictureCount)
            swapSlots(slot, (slot + pictureCount - 1) % pictureCount);
    } else {
        queueSlot(left, ring.asideHolds == Aside::Place);
    }
    ring.asideHolds = Aside::Nothing;
}

// The steps the keys asked for: each one back where the history holds a photo that far back,
// forward up to the next new photo, and for any, the cycle cut short.
void takeSteps() {
    bool taken = false;
    for (; showSteering.stepsAsked > 0; --showSteering.stepsAsked) {
        if (ring.offset <= 0 || aim() != -1)
            ++ring.offset;
        taken = true;
    }
    for (; showSteering.stepsAsked < 0; ++showSteering.stepsAsked) {
        if (ring.at < 0 || (ring.offset <= 0 && stepsFrom(ring.at, ring.offset - 1) < 0))
            continue;
        --ring.offset;
        taken = true;
    }
    if (taken)
        hurryToNextPicture();
}

// The steps are back at the new photos: the one kept aside goes back into the slot shown next,
// or that slot waits for one again, first.
void putBackAside(int32_t slot) {
    if (ring.asideHolds == Aside::Photo) {
        exchange(slot, ring.aside);
    } else {
        std::copy_backward(ring.waiting, ring.waiting + ring.waitingCount,
                           ring.waiting + ring.waitingCount + 1);
        ring.waiting[0] = slot;
        ++ring.waitingCount;
        ring.again[slot] = -1;
    }
    ring.asideHolds = Aside::Nothing;
}

// Makes the slot shown next hold what aim says, or asks for it to.
void aimNextSlot() {
    const int64_t wanted = aim();
    const int32_t next = nextSlot();
    if (wanted < 0) {
        if (ring.again[next] >= 0)
            putBackAside(next);
        return;
    }
    if (ring.again[next] == wanted || ring.incomingAgain == wanted || ring.asked >= 0)
        return;
    askForPhotoAgain(ring.history[wanted % ringHistoryLength]);
    ring.asked = wanted;
}

// Whether the slot shown next is still to be given what it is to show.
bool nextPictureComing() {
    const int32_t next = nextSlot();
    if (const int64_t wanted = aim(); wanted >= 0)
        return ring.again[next] != wanted;
    return ring.shownCount > 0 && (ring.incomingSlot == next || waitsForNewPhoto(next));
}

bool uploading() {
    return ring.incomingSlot >= 0 || ring.incomingAgain >= 0;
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
void beginUpload() {
    if (ring.incoming == 0)
        glGenTextures(1, &ring.incoming);
    glBindTexture(GL_TEXTURE_2D, ring.incoming);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    ring.margin = makeTextureImage(ring.photo.picture.width, ring.photo.picture.height);
    ring.rowsDone = 0;
}

// The slot shown next, made ready for a photo shown before: the new photo it holds is kept aside,
// or, where it waits for one, its place in the queue.
int32_t roomForPhotoAgain() {
    const int32_t next = nextSlot();
    if (ring.again[next] >= 0)
        return next;
    if (waitsForNewPhoto(next)) {
        std::remove(ring.waiting, ring.waiting + ring.waitingCount, next);
        --ring.waitingCount;
        ring.asideHolds = Aside::Place;
    } else {
        exchange(next, ring.aside);
        ring.asideHolds = Aside::Photo;
    }
    return next;
}

// A photo that came into the library since the show began goes from `slot` to the slot shown
// next, the new photos between moving one slot on: it is shown at the next switch rather than a
// round of the slots later. Not while the steps of the keys hold a photo shown before there.
void bringForward(int32_t slot) {
    const int32_t next = nextSlot();
    if (ring.asideHolds != Aside::Nothing || slot == showState.pictureIndex)
        return;
    for (int32_t s = next; s != slot; s = (s + 1) % pictureCount) {
        if (ring.again[s] >= 0)
            return;
    }
    for (; slot != next; slot = (slot + pictureCount - 1) % pictureCount)
        swapSlots(slot, (slot + pictureCount - 1) % pictureCount);
}

// The whole picture is in: it takes the slot's place, with its caption, and the slot's old
// texture is the next one uploaded into. A new photo that fills the slot shown now is shown now.
void finishUpload() {
    const int32_t slot = ring.incomingAgain >= 0 ? roomForPhotoAgain() : ring.incomingSlot;
    std::swap(textureTable.names[slot], ring.incoming);
    textureTable.shapes[slot] = ring.photo.picture.shape;
    textureTable.margins[slot] = ring.margin;
    setCaption(slot, captionText(photoCaption, ring.photo.path, ring.photo.taken));
    ring.paths[slot] = ring.photo.path;
    ring.again[slot] = ring.incomingAgain;
    ring.incomingSlot = -1;
    ring.incomingAgain = -1;
    releasePicture(ring.photo.picture);
    if (slot == showState.pictureIndex)
        recordShown(slot);
    else if (ring.photo.fresh && ring.again[slot] < 0)
        bringForward(slot);
}

// Starts the next upload: the photo asked for again once it is ready (where the steps still lead
// to it), else a new one where a slot waits and a picture is ready.
bool startNextUpload() {
    if (ring.asked >= 0) {
        if (!takePhoto(ring.photo))
            return false;
        const int64_t number = std::exchange(ring.asked, -1);
        // Gone, or not readable now: the steps pass over it from now on.
        if (ring.photo.picture.pixels == nullptr)
            ring.history[number % ringHistoryLength].clear();
        if (ring.photo.picture.pixels == nullptr || number != aim()) {
            releasePicture(ring.photo.picture);
            return false;
        }
        ring.incomingAgain = number;
        beginUpload();
        return true;
    }
    if (ring.waitingCount == 0 || !takePhoto(ring.photo))
        return false;
    ring.incomingSlot = ring.waiting[0];
    std::copy(ring.waiting + 1, ring.waiting + ring.waitingCount, ring.waiting);
    --ring.waitingCount;
    beginUpload();
    return true;
}

} // namespace

void startTextureRing() {
    ring = {};
    ring.started = true;
    ring.incomingSlot = -1;
    ring.incomingAgain = -1;
    ring.at = -1;
    ring.asked = -1;
    std::fill(ring.again, ring.again + pictureCount, -1);
    ring.lastShown = showState.pictureIndex;
    startPhotoLibrary(pictureSource.order, photoSize(), photoCaption == PhotoCaption::Date);
    for (int32_t slot = 0; slot < pictureCount; ++slot)
        queueSlot(slot);
    if (!serveMessagesUntil(photoLibrarySettled()))
        return;
    // The first frame waits for the first picture, whole.
    if (startNextUpload()) {
        while (ring.rowsDone < ring.photo.picture.height)
            uploadPiece();
        finishUpload();
    }
}

void refillTextureRing() {
    if (!ring.started)
        return;
    if (showState.pictureIndex != ring.lastShown) {
        // Made for the drawing area as the screen shows it now.
        setPhotoSize(photoSize());
        // Every slot the show went through: frames that nobody saw were not drawn.
        for (; ring.lastShown != showState.pictureIndex;
             ring.lastShown = (ring.lastShown + 1) % pictureCount)
            followSwitch(ring.lastShown);
    }
    takeSteps();
    aimNextSlot();
    // A photo shown before that the steps no longer lead to is not uploaded further.
    if (ring.incomingAgain >= 0 && ring.incomingAgain != aim()) {
        ring.incomingAgain = -1;
        releasePicture(ring.photo.picture);
    }
    if (uploading() || startNextUpload()) {
        // At the white of a cut-short switch that waits for it, no frame shows the time the rest
        // of the picture takes.
        const bool waitedFor = showSteering.hurry > 0.0f && showState.fadeLevel >= 1.0f &&
                               (ring.incomingAgain >= 0 || ring.incomingSlot == nextSlot());
        do
            uploadPiece();
        while (waitedFor && ring.rowsDone < ring.photo.picture.height);
        if (ring.rowsDone == ring.photo.picture.height)
            finishUpload();
    }
    showSteering.nextPictureComing = nextPictureComing() ? 1 : 0;
}
