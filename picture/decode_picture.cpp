#include "picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

#include <unistd.h>

#include "picture/colour_profile.h"
#include "picture/decoded_pixels.h"
#include "picture/exif_orientation.h"
#include "picture/format_decoders.h"
#include "picture/jpeg_decode.h"
#include "picture/picture_file.h"
#include "picture/picture_format.h"
#include "picture/resize.h"

namespace {

// The power of two GLU's gluBuild2DMipmaps would scale a side to: the one at or below it, or the
// next one up where the side is at least one and a half times that.
uint32_t uploadSide(uint32_t side) {
    uint32_t power = 1;
    while (power * 2 <= side) {
        power *= 2;
    }
    return power > 1 && side >= power + power / 2 ? power * 2 : power;
}

// A side of the texture: the picture's, or the laid-out side where the picture is larger, never
// above `largest` (where not 0); as it is for a texture of any sides, else the power of two the
// upload would scale it to.
uint32_t textureSide(uint32_t side, double laidOut, uint32_t largest, TextureSides sides) {
    uint32_t wanted = uint32_t(std::min<double>(side, std::ceil(laidOut)));
    if (largest != 0) {
        wanted = std::min(wanted, largest);
    }
    wanted = std::max<uint32_t>(wanted, 1);
    return sides == TextureSides::AsLaidOut ? wanted : uploadSide(wanted);
}

// Resizes the picture to width x height, rows back to back.
bool resize(DecodedPicture& picture, uint32_t width, uint32_t height, PictureFailure& failure) {
    DecodedPicture resized{};
    const bool made = allocatePicture(width, height, resized, failure) &&
                      (resizePicture(picture.pixels, picture.width, picture.height, picture.pitch,
                                     const_cast<uint8_t*>(resized.pixels), width, height) ||
                       writeReason(failure, "cannot be resized to %u x %u", width, height));
    releasePicture(picture);
    if (!made) {
        releasePicture(resized);
        return false;
    }
    picture = resized;
    return true;
}

// Turns the stored picture upright, rows back to back: each upright pixel (x, y) is the stored
// one at first + x * alongRow + y * downColumn, counted in pixels, with the stored rows `pitch`
// pixels apart.
bool turnUpright(DecodedPicture& picture, Orientation orientation, PictureFailure& failure) {
    const ptrdiff_t w = picture.width, h = picture.height, pitch = picture.pitch / 4;
    const ptrdiff_t lastColumn = w - 1, lastRow = (h - 1) * pitch;
    struct Steps {
        ptrdiff_t first, alongRow, downColumn;
    };
    const Steps steps[] = {
        {0, 1, pitch},                      // Upright
        {lastColumn, -1, pitch},            // MirroredLeftToRight
        {lastRow + lastColumn, -1, -pitch}, // HalfTurn
        {lastRow, 1, -pitch},               // MirroredTopToBottom
        {0, pitch, 1},                      // MirroredOnTheDiagonal
        {lastRow, -pitch, 1},               // QuarterTurnClockwise
        {lastRow + lastColumn, -pitch, -1}, // MirroredOnTheOtherDiagonal
        {lastColumn, pitch, -1},            // QuarterTurnAnticlockwise
    };
    const Steps& step = steps[int(orientation) - 1];
    const uint32_t width = swapsSides(orientation) ? picture.height : picture.width;
    const uint32_t height = swapsSides(orientation) ? picture.width : picture.height;
    DecodedPicture turned{};
    if (!allocatePicture(width, height, turned, failure)) {
        releasePicture(picture);
        return false;
    }
    auto* pixels = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(turned.pixels));
    const auto* stored = reinterpret_cast<const uint32_t*>(picture.pixels);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* from = stored + step.first + ptrdiff_t(y) * step.downColumn;
        uint32_t* to = pixels + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x, from += step.alongRow) {
            to[x] = *from;
        }
    }
    releasePicture(picture);
    picture = turned;
    return true;
}

bool decodeStored(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                  PictureNotes& notes, PictureFailure& failure) {
    switch (pictureFormat(fd)) {
    case PictureFormat::Jpeg:
        return decodeJpeg(fd, fileBytes, shown, picture, notes, failure);
    case PictureFormat::Png:
        return decodePng(fd, fileBytes, picture, notes, failure);
    case PictureFormat::Webp:
        return decodeWebp(fd, fileBytes, shown, picture, notes, failure);
    case PictureFormat::Heif:
        return decodeHeif(fd, fileBytes, picture, notes, failure);
    case PictureFormat::Gif:
        return decodeGif(fd, fileBytes, picture, failure);
    case PictureFormat::Tiff:
        return decodeTiff(fd, fileBytes, picture, notes, failure);
    case PictureFormat::Unknown:
        break;
    }
    failure.notAPicture = true;
    return writeReason(failure, "not a picture (JPEG, PNG, WebP, HEIF, AVIF, GIF or TIFF)");
}

} // namespace

bool decodePicture(const char* fileName, ShownSize shown, DecodedPicture& picture,
                   PictureFailure& failure) {
    uint64_t fileBytes = 0;
    int fd = openPictureFile(fileName, fileBytes, failure);
    if (fd < 0) {
        return false;
    }
    const bool decoded = decodeOpenPicture(fd, fileBytes, shown, picture, failure);
    close(fd);
    return decoded;
}

bool decodeOpenPicture(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                       PictureFailure& failure) {
    PictureNotes notes;
    if (!decodeStored(fd, fileBytes, shown, picture, notes, failure)) {
        return false;
    }
    // The texture's sides, upright: the picture's, or the size it is laid out at where the
    // picture is larger, since no more of it is ever drawn; for a texture of powers of two, those
    // that the upload would scale that to.
    const Orientation orientation = notes.orientation;
    const bool swapped = swapsSides(orientation);
    const uint32_t width = swapped ? picture.height : picture.width;
    const uint32_t height = swapped ? picture.width : picture.height;
    const LaidOut laid = laidOut(shown.width, shown.height, {width, height}, shown.fit);
    const uint32_t textureWidth = textureSide(width, laid.width, shown.largestSide, shown.sides);
    const uint32_t textureHeight = textureSide(height, laid.height, shown.largestSide, shown.sides);
    // Resized as stored, then turned upright: the turn then moves the fewer pixels.
    const uint32_t storedWidth = swapped ? textureHeight : textureWidth;
    const uint32_t storedHeight = swapped ? textureWidth : textureHeight;
    if ((picture.width != storedWidth || picture.height != storedHeight) &&
        !resize(picture, storedWidth, storedHeight, failure)) {
        return false;
    }
    if (orientation != Orientation::Upright && !turnUpright(picture, orientation, failure)) {
        return false;
    }
    // At the size shown, where it costs least.
    if (!convertColours(picture, notes.colour, failure)) {
        releasePicture(picture);
        return false;
    }
    picture.shape = {width, height};
    return true;
}

void releasePicture(DecodedPicture& picture) {
    std::free(picture.owner);
    picture = {};
}
