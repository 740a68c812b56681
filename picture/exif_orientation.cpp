#include "picture/exif_orientation.h"

#include <cstring>

namespace {

// The payload's bytes from "Exif\0\0" on, read in the byte order its TIFF header names; every
// read out of bounds gives nothing.
struct Tiff {
    const uint8_t* bytes;
    size_t length;
    bool bigEndian;

    bool has(size_t offset, size_t count) const {
        return offset <= length && count <= length - offset;
    }
    uint32_t number(size_t offset, size_t count) const {
        uint32_t value = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t byte = bytes[offset + (bigEndian ? i : count - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    }
};

constexpr uint8_t exifMark[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t orientationTag = 274;
constexpr uint16_t shortType = 3;

} // namespace

Orientation exifOrientation(const uint8_t* payload, size_t length) {
    if (length < sizeof exifMark || std::memcmp(payload, exifMark, sizeof exifMark) != 0) {
        return upright;
    }
    // Offsets in the TIFF structure count from its header, just after the mark.
    Tiff tiff{payload + sizeof exifMark, length - sizeof exifMark, false};
    if (!tiff.has(0, 8)) {
        return upright;
    }
    if (tiff.bytes[0] == 'M' && tiff.bytes[1] == 'M') {
        tiff.bigEndian = true;
    } else if (tiff.bytes[0] != 'I' || tiff.bytes[1] != 'I') {
        return upright;
    }
    if (tiff.number(2, 2) != 42) {
        return upright;
    }
    // The first image directory: a count, then 12-byte entries of tag, type, count and value.
    const size_t directory = tiff.number(4, 4);
    if (!tiff.has(directory, 2)) {
        return upright;
    }
    const size_t entries = tiff.number(directory, 2);
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * 12;
        if (!tiff.has(entry, 12)) {
            return upright;
        }
        if (tiff.number(entry, 2) != orientationTag) {
            continue;
        }
        // One SHORT, held in the first two bytes of the value field.
        if (tiff.number(entry + 2, 2) != shortType || tiff.number(entry + 4, 4) != 1) {
            return upright;
        }
        const uint32_t value = tiff.number(entry + 8, 2);
        return value >= upright && value <= quarterTurnAnticlockwise ? Orientation(value) : upright;
    }
    return upright;
}
