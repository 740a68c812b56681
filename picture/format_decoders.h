#pragma once

#include <cstdint>

#include "picture/exif_orientation.h"
#include "picture/picture.h"

// The decoders of the formats besides JPEG. Each decodes the file open on `fd` (fileBytes long)
// into freshly allocated pixels at the picture's own size, upright (but for TIFF) and opaque, and
// answers false, with the reason and nothing held, for a file it cannot decode whole (damaged, cut
// short, of a kind its library does not take) or whose declared size its bytes cannot carry
// (pixelBytesAllowed). None of them ever ends the process or lets its library do so.

// PNG through libpng: every colour type and depth, transparency laid over black.
bool decodePng(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure);

// WebP through libwebp: lossy, lossless, with alpha; of an animation, its first frame.
bool decodeWebp(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure);

// HEIF (HEIC) and AVIF through libheif: the primary image, turned and mirrored as the file says.
bool decodeHeif(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure);

// GIF through giflib: the first frame on its canvas.
bool decodeGif(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure);

// TIFF through libtiff: the first page, as stored, in `orientation` the turn it asks for (as the
// EXIF tag's, which is TIFF's own); "truncated" where the file ends before its data.
bool decodeTiff(int fd, uint64_t fileBytes, DecodedPicture& picture, Orientation& orientation,
                PictureFailure& failure);
