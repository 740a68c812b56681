#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/picture.h"

// What the coded images of a HEIF or AVIF file hold, read from its boxes and the codecs' own
// headers without decoding: a grid's tiles or an image may declare one size (ispe) while their
// streams hold a far larger picture, which libheif decodes at the stream's size whatever was
// declared. So the cost is counted from the streams: HEVC's sequence parameter sets (in hvcC and
// in the item's data), AV1's sequence headers (in av1C and the item's data).
struct HeifStreams {
    uint32_t images;     // the coded images (hvc1 and av01 items): tiles, thumbnails, alpha
    uint64_t pixels;     // their pixels as their streams declare them, added up
    uint64_t codedBytes; // the bytes of their data, at most the file's
    bool emptyImage;     // a coded image without data, which no codec can take
};

// The file's coded images, of the `length` bytes at `file`. False, with the reason, where a
// coded image's stream declares no size, or its boxes run past the file.
bool readHeifStreams(const uint8_t* file, size_t length, HeifStreams& streams,
                     PictureFailure& failure);
