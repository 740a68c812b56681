#pragma once

#include <cstdint>

// How much of a PNG or GIF file its decoder reads, found by walking the file's structure without
// decoding: what lies after the end of the picture, padding or a sparse hole, is never read, so it
// carries nothing. Of the file open on `fd`, fileBytes long, read from its start without moving
// its offset; the bytes up to where the walk ends, the whole file at most.

// PNG: the chunks up to IEND, less the bodies of the ancillary ones (text, time, ...), which carry
// no picture; up to the first chunk that runs past the file or is damaged, where the decode stops
// too. With the longest eXIf chunk among them, whose length libpng would allocate unchecked.
struct PngExtent {
    uint64_t pictureBytes;
    uint32_t longestExif; // 0 where there is none
};
PngExtent pngExtent(int fd, uint64_t fileBytes);

// GIF: the header and colour table, then its blocks up to the end of the first frame's data, the
// last the decoder reads; up to the trailer or the first block that is damaged.
uint64_t gifPictureBytes(int fd, uint64_t fileBytes);
