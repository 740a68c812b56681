#include "picture/picture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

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

// A side of the texture: the power of two the upload would scale the picture's side to, or the
// laid-out side where the picture is larger; never above `largest` (where not 0).
uint32_t textureSide(uint32_t side, double laidOut, uint32_t largest) {
    uint32_t wanted = uint32_t(std::min<double>(side, std::ceil(laidOut)));
    if (largest != 0) {
        wanted = std::min(wanted, largest);
    }
    return uploadSide(std::max<uint32_t>(wanted, 1));
}

// What could not be done to the picture, which is let go.
bool failTo(PictureFailure& failure, DecodedPicture& picture, const char* what, uint32_t width,
            uint32_t height) {
    std::snprintf(failure.reason, sizeof failure.reason, "cannot be %s to %u x %u", what, width,
                  height);
    releasePicture(picture);
    return false;
}

// Resizes the picture to width x height, rows back to back.
bool resize(DecodedPicture& picture, uint32_t width, uint32_t height, PictureFailure& failure) {
    auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(width) * height * 4));
    if (!pixels || !resizePicture(picture.pixels, picture.width, picture.height, picture.pitch,
                                  pixels, width, height)) {
        std::free(pixels);
        return failTo(failure, picture, "resized", width, height);
    }
    releasePicture(picture);
    picture = {width, height, width * 4, pixels, pixels};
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
        {0, 1, pitch},                      // upright
        {lastColumn, -1, pitch},            // mirroredLeftToRight
        {lastRow + lastColumn, -1, -pitch}, // halfTurn
        {lastRow, 1, -pitch},               // mirroredTopToBottom
        {0, pitch, 1},                      // mirroredOnTheDiagonal
        {lastRow, -pitch, 1},               // quarterTurnClockwise
        {lastRow + lastColumn, -pitch, -1}, // mirroredOnTheOtherDiagonal
        {lastColumn, pitch, -1},            // quarterTurnAnticlockwise
    };
    const Steps& step = steps[orientation - 1];
    const uint32_t width = swapsSides(orientation) ? picture.height : picture.width;
    const uint32_t height = swapsSides(orientation) ? picture.width : picture.height;
    auto* pixels = static_cast<uint32_t*>(std::malloc(size_t(width) * height * 4));
    if (!pixels) {
        return failTo(failure, picture, "turned upright at", width, height);
    }
    const auto* stored = reinterpret_cast<const uint32_t*>(picture.pixels);
    for (uint32_t y = 0; y < height; ++y) {
        const uint32_t* from = stored + step.first + ptrdiff_t(y) * step.downColumn;
        uint32_t* to = pixels + size_t(y) * width;
        for (uint32_t x = 0; x < width; ++x, from += step.alongRow) {
            to[x] = *from;
        }
    }
    releasePicture(picture);
    picture = {width, height, width * 4, reinterpret_cast<uint8_t*>(pixels), pixels};
    return true;
}

bool decodeStored(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                  Orientation& orientation, PictureFailure& failure) {
    orientation = upright;
    switch (pictureFormat(fd)) {
    case PictureFormat::Jpeg:
        return decodeJpeg(fd, fileBytes, shown, picture, orientation, failure);
    case PictureFormat::Png:
        return decodePng(fd, fileBytes, picture, failure);
    case PictureFormat::Webp:
        return decodeWebp(fd, fileBytes, picture, failure);
    case PictureFormat::Heif:
        return decodeHeif(fd, fileBytes, picture, failure);
    case PictureFormat::Gif:
        return decodeGif(fd, fileBytes, picture, failure);
    case PictureFormat::Tiff:
        return decodeTiff(fd, fileBytes, picture, orientation, failure);
    case PictureFormat::Unknown:
        break;
    }
    failure.notAPicture = true;
    return failBecause(failure, "not a picture (JPEG, PNG, WebP, HEIF, AVIF, GIF or TIFF)");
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
    Orientation orientation = upright;
    if (!decodeStored(fd, fileBytes, shown, picture, orientation, failure)) {
        return false;
    }
    // The texture's sides: the powers of two that the upload would scale the picture to, upright,
    // or the size it is laid out at where the picture is larger, since no more of it is ever
    // drawn.
    const bool swapped = swapsSides(orientation);
    const uint32_t width = swapped ? picture.height : picture.width;
    const uint32_t height = swapped ? picture.width : picture.height;
    const LaidOut laid = laidOut(shown.width, shown.height, {width, height}, shown.fit);
    const uint32_t textureWidth = textureSide(width, laid.width, shown.largestSide);
    const uint32_t textureHeight = textureSide(height, laid.height, shown.largestSide);
    // Resized as stored, then turned upright: the turn then moves the fewer pixels.
    const uint32_t storedWidth = swapped ? textureHeight : textureWidth;
    const uint32_t storedHeight = swapped ? textureWidth : textureHeight;
    if ((picture.width != storedWidth || picture.height != storedHeight) &&
        !resize(picture, storedWidth, storedHeight, failure)) {
        return false;
    }
    if (orientation != upright && !turnUpright(picture, orientation, failure)) {
        return false;
    }
    picture.shape = {width, height};
    return true;
}

void releasePicture(DecodedPicture& picture) {
    std::free(picture.owner);
    picture = {};
}
