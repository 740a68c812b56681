#pragma once

#include <cstdint>

// How much of a JPEG file its decoder reads: its segments and scans up to the end-of-image marker,
// where libjpeg stops, found by walking the marker structure without decoding. Bytes after that
// marker, padding or a sparse hole, are never read, so they carry nothing.
struct JpegExtent {
    // The bytes up to the end of the image (the whole file where it has no end marker), less the
    // bodies of the application segments and comments, which carry no picture.
    uint64_t pictureBytes;
    bool ended; // the end-of-image marker is there
};

// Of the file open on `fd`, fileBytes long, read from its start without moving its offset.
JpegExtent measureJpeg(int fd, uint64_t fileBytes);
