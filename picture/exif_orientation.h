#pragma once

#include <cstddef>
#include <cstdint>

// How a camera held the picture it stored, as the EXIF orientation tag (274) says: 1 is upright;
// 2 mirrored left to right; 3 turned half round; 4 mirrored top to bottom; 5 mirrored along the
// diagonal from the top left; 6 to be turned a quarter clockwise to stand upright; 7 mirrored
// along the other diagonal; 8 to be turned a quarter anticlockwise.
enum class Orientation : uint8_t {
    Upright = 1,
    MirroredLeftToRight = 2,
    HalfTurn = 3,
    MirroredTopToBottom = 4,
    MirroredOnTheDiagonal = 5,
    QuarterTurnClockwise = 6,
    MirroredOnTheOtherDiagonal = 7,
    QuarterTurnAnticlockwise = 8,
};

// The orientation of a tag's value (EXIF's and TIFF's own); Upright for one outside 1 to 8.
Orientation orientationOf(uint32_t value);

// Whether an APP1 segment's payload is EXIF's: it starts with "Exif\0\0".
bool isExif(const uint8_t* payload, size_t length);

// The orientation an EXIF block says: its TIFF header, then the first image directory, either
// with "Exif\0\0" before them (a JPEG's APP1 segment, some WebP files' EXIF chunk) or without (a
// PNG's eXIf chunk, WebP's as its format says); Upright for one that is damaged or says nothing
// of it. Reads no byte outside the `length` bytes at `exif`.
Orientation exifOrientation(const uint8_t* exif, size_t length);

// Whether the stored picture's width is the upright picture's height.
inline bool swapsSides(Orientation orientation) {
    return orientation >= Orientation::MirroredOnTheDiagonal;
}
