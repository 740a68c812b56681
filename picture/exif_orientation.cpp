/*
 * Finds the orientation tag in an EXIF block through the bounds-checked readers of exif_tiff,
 * falling back to Upright wherever the data does not hold up.
 */
#include "picture/exif_orientation.h"

#include <cstring>

#include "picture/exif_tiff.h"

namespace {

constexpr uint16_t orientationTag = 274;
constexpr uint16_t shortType = 3;

} // namespace

// turnUpright indexes its table with this value less one, so nothing outside 1 to 8 may pass.
Orientation orientationOf(uint32_t value) {
    return value >= 1 && value <= 8 ? Orientation(value) : Orientation::Upright;
}

bool isExif(const uint8_t* payload, size_t length) {
    return length >= sizeof exifMark && std::memcmp(payload, exifMark, sizeof exifMark) == 0;
}

Orientation exifOrientation(const uint8_t* exif, size_t length) {
    const size_t mark = isExif(exif, length) ? sizeof exifMark : 0;
    Tiff tiff;
    if (!readTiffHeader(exif + mark, length - mark, tiff))
        return Orientation::Upright;
    // In the first image directory.
    const size_t entry = findEntry(tiff, tiff.number(4, 4), orientationTag);
    // One SHORT, held in the first two bytes of the value field.
    if (entry == 0 || tiff.number(entry + 2, 2) != shortType || tiff.number(entry + 4, 4) != 1)
        return Orientation::Upright;
    // Big-endian 6 is stored as 00 06 00 00: reading two bytes gives 6, four would give 393216.
    return orientationOf(tiff.number(entry + 8, 2));
}
