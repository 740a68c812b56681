#include "picture/picture.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include "picture/jpeg_decode.h"
#include "picture/picture_file.h"
#include "picture/resize.h"

namespace {

// The power of two GLU's gluBuild2DMipmaps would scale a side to: the one at or below it, or the
// next one up where the side is at least one and a half times that.
uint32_t uploadSide(uint32_t side) {
    uint32_t power = 1;
    while (power * 2 <= side) {
        power *= 2;
    }
    return side >= power + power / 2 ? power * 2 : power;
}

// A picture that was scaled down to the shown size is handed over at the powers of two that the
// texture upload would scale the shown size to (1024 x 512 for 800 x 600), filtered from the
// decoded detail, so that the upload has nothing left to rescale. One decoded at its own size is
// left to the upload: GLU's rescale of it costs what a resize here would.
bool fitToPowersOfTwo(DecodedPicture& picture, ShownSize shown, PictureFailure& failure) {
    uint32_t width = uploadSide(shown.width);
    uint32_t height = uploadSide(shown.height);
    if (picture.width == width && picture.height == height) {
        return true;
    }
    auto* pixels = static_cast<uint8_t*>(std::malloc(size_t(width) * height * 4));
    if (!pixels || !resizePicture(picture.pixels, picture.width, picture.height, picture.pitch,
                                  pixels, width, height)) {
        std::snprintf(failure.reason, sizeof failure.reason, "cannot be resized to %u x %u", width,
                      height);
        std::free(pixels);
        releasePicture(picture);
        return false;
    }
    releasePicture(picture);
    picture = {width, height, width * 4, pixels, pixels};
    return true;
}

} // namespace

bool decodePicture(const char* fileName, ShownSize shown, DecodedPicture& picture,
                   PictureFailure& failure) {
    uint64_t fileBytes = 0;
    int fd = openPictureFile(fileName, fileBytes, failure);
    if (fd < 0) {
        return false;
    }
    bool scaled = false;
    bool decoded = decodeJpeg(fd, fileBytes, shown, picture, scaled, failure);
    close(fd);
    return decoded && (!scaled || fitToPowersOfTwo(picture, shown, failure));
}

void releasePicture(DecodedPicture& picture) {
    std::free(picture.owner);
    picture = {};
}
