#pragma once

#include <cstddef>
#include <cstdint>

// How a camera held the picture it stored, as the EXIF orientation tag (274) says: 1 is upright;
// 2 mirrored left to right; 3 turned half round; 4 mirrored top to bottom; 5 mirrored along the
// diagonal from the top left; 6 to be turned a quarter clockwise to stand upright; 7 mirrored
// along the other diagonal; 8 to be turned a quarter anticlockwise.
enum Orientation : uint8_t {
    upright = 1,
    mirroredLeftToRight = 2,
    halfTurn = 3,
    mirroredTopToBottom = 4,
    mirroredOnTheDiagonal = 5,
    quarterTurnClockwise = 6,
    mirroredOnTheOtherDiagonal = 7,
    quarterTurnAnticlockwise = 8,
};

// The orientation an APP1 segment's payload says (from "Exif\0\0" on: the TIFF header, then the
// first image directory); upright for one that is not EXIF, is damaged, or says nothing of it.
// Reads no byte outside the `length` bytes at `payload`.
Orientation exifOrientation(const uint8_t* payload, size_t length);

// Whether the stored picture's width is the upright picture's height.
inline bool swapsSides(Orientation orientation) {
    return orientation >= mirroredOnTheDiagonal;
}
