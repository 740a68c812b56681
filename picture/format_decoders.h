#pragma once

#include <cstdint>

#include "picture/colour_profile.h"
#include "picture/exif_orientation.h"
#include "picture/picture.h"

// What a decoder reads of a picture besides its pixels.
struct PictureNotes {
    // The turn the stored pixels ask for to stand upright (EXIF's, or TIFF's own tag).
    Orientation orientation = Orientation::Upright;
    // What the file says its colours are in.
    PictureColour colour;
};

// The decoders of the formats besides JPEG. Each decodes the file open on `fd` (fileBytes long)
// into freshly allocated pixels, opaque, as stored (turned by `notes.orientation` afterwards), and
// answers false, with the reason and nothing held, for a file it cannot decode whole (damaged, cut
// short, of a kind its library does not take) or whose declared size the bytes its decoder reads
// to the end of the picture cannot carry (pixelBytesAllowed): padding or a hole after the picture
// buys nothing. None of them ever ends the process, lets its library do so, or lets it write on
// stderr, but dav1d under HEIF's and AVIF's decoders, below.

// PNG through libpng: every colour type and depth, transparency laid over black; the orientation
// of its eXIf chunk, its colours from iCCP, else sRGB, else gAMA and cHRM.
bool decodePng(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
               PictureFailure& failure);

// WebP through libwebp: lossy, lossless, with alpha; of an animation, its first frame on the
// canvas. Decoded by libwebp's own scaling at the smallest size that, turned upright, covers
// `shown` (its own size where it is smaller); the orientation of its EXIF chunk, its colours from
// its ICCP chunk.
bool decodeWebp(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                PictureNotes& notes, PictureFailure& failure);

// HEIF (HEIC), AVIF and their other brands through libheif: the primary image, turned and
// mirrored as the file says (its EXIF is not applied on top), its colours from its colr property;
// of an image sequence that has no primary image (AVIF's), the first frame through libavif.
// dav1d, their AV1 decoder, prints what it finds wrong in a stream on stderr itself (its logger
// is set inside libheif and libavif, which take no other); the input that makes it do so where no
// stream is damaged, an image without data, is refused before it gets there.
bool decodeHeif(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
                PictureFailure& failure);

// GIF through giflib: the first frame on its canvas.
bool decodeGif(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure);

// TIFF through libtiff: the first page, its orientation tag and ICC profile; "truncated" where
// the file ends before its data.
bool decodeTiff(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
                PictureFailure& failure);
