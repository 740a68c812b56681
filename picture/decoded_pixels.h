#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture.h"

// What the decoders share: the bound on the pixels a file may make a decoder hold (every decoder
// but JPEG's, which counts its own), the pixels it hands over, how a picture with transparency is
// made opaque, and how a failure is told.

// The pixel bytes a decode may hold for `fileBytes` bytes read of a file: 32 MiB whatever the size
// (an 8 MP picture), and 128 bytes more for each byte, at most 1 GiB. A real picture
// compresses far less than that (a flat screenshot, the most compressible, about 100 to 1 in
// PNG); a file that declares more is a bomb. These decoders go through each pixel a fixed number
// of times, so the bound on memory is a bound on work too.
uint64_t pixelBytesAllowed(uint64_t fileBytes);

// Whether a width x height picture may be decoded from `fileBytes` bytes (those that its decoder
// reads to the end of the picture); if not, the reason.
bool pixelsAllowed(uint64_t width, uint64_t height, uint64_t fileBytes, PictureFailure& failure);

// Fresh pixels for a width x height picture, rows back to back, in `picture` (owner set); false,
// with the reason, when they cannot be had.
bool allocatePicture(uint32_t width, uint32_t height, DecodedPicture& picture,
                     PictureFailure& failure);

// Lays the picture's pixels, in blue, green, red, alpha, over black and makes them opaque: the
// background is drawn without blending, so what a transparent pixel hides would show otherwise.
void putOnBlack(DecodedPicture& picture);

// Writes why the decode fails into `failure` (printf's format) and answers false.
bool writeReason(PictureFailure& failure, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
