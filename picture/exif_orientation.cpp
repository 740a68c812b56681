#include "picture/exif_orientation.h"

#include "picture/exif_tiff.h"

namespace {

constexpr uint16_t orientationTag = 274;
constexpr uint16_t shortType = 3;

} // namespace

Orientation exifOrientation(const uint8_t* payload, size_t length) {
    Tiff tiff;
    if (!readTiff(payload, length, tiff)) {
        return upright;
    }
    // In the first image directory.
    const size_t entry = findEntry(tiff, tiff.number(4, 4), orientationTag);
    // One SHORT, held in the first two bytes of the value field.
    if (entry == 0 || tiff.number(entry + 2, 2) != shortType || tiff.number(entry + 4, 4) != 1) {
        return upright;
    }
    const uint32_t value = tiff.number(entry + 8, 2);
    return value >= upright && value <= quarterTurnAnticlockwise ? Orientation(value) : upright;
}
