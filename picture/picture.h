#pragma once

#include <cstdint>

#include "picture/picture_fit.h"

// A picture as the decoder hands it over: width x height pixels of 4 bytes each in the byte order
// blue, green, red, fourth byte; the top row first; row n starts n * pitch bytes after row 0.
// pitch is a multiple of 4 and at least width * 4.
struct DecodedPicture {
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    const uint8_t* pixels;
    void* owner; // the decoder's own storage, for releasePicture
    // The picture's own proportions: its width and height upright, as decoded, before it was
    // resized to the sides above.
    PictureShape shape = {};
};

// Where a picture is drawn on the screen: the size of the area it is drawn into, in pixels, how
// it is laid into that area, and the largest side its texture may have (0 for no limit).
struct ShownSize {
    uint32_t width;
    uint32_t height;
    PictureFit fit = Stretch;
    uint32_t largestSide = 0;
};

// Why a decode failed: a short text for the one line that reports it, such as "not found".
struct PictureFailure {
    char reason[200];
    bool notAPicture; // the file holds none of the formats the decoder takes
};

// Decodes a picture file (a relative name is taken from the working directory) for drawing at
// `shown`, turned upright as its EXIF orientation says (a file without one is taken as upright).
// It is decoded at the smallest scale at which it still covers the area (and so the size it is
// laid out at, whatever the fit), and handed over at the sides that the texture upload would
// scale the laid-out size to (the powers of two GLU's gluBuild2DMipmaps picks: 1024 x 512 for 800
// x 600 stretched, 512 x 512 for 640 x 480), those of the picture where it is smaller than that,
// and none above the largest side, so that the upload has nothing left to rescale.
//
// Only a regular file is read; the open never blocks (a FIFO or a device is refused at once), and
// a file above a size cap is refused before it is read. What the decode does in total, the blocks
// decoded over all scans and the memory held, is bounded in proportion to the bytes of the file
// that the decoder reads (nothing after the end of the picture counts). False, with the reason in
// `failure`, for a file that is missing, not a regular file, too big, not a picture the decoder
// takes (JPEG, PNG, WebP, HEIF, AVIF, GIF, TIFF, told by the content, not the name; notAPicture
// then says so), damaged (a decode that ends with a warning counts), cut short ("truncated"), or
// costlier to decode than its bytes carry; nothing is then left to release.
bool decodePicture(const char* fileName, ShownSize shown, DecodedPicture& picture,
                   PictureFailure& failure);

// decodePicture's decode of a file already opened by openPictureFile (picture/picture_file.h):
// `fd`, at the start of the file, reads its fileBytes bytes, and is left open.
bool decodeOpenPicture(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                       PictureFailure& failure);

// Frees what a successful decodePicture holds; the picture is empty afterwards.
void releasePicture(DecodedPicture& picture);
