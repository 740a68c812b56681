#pragma once

#include <cstdint>

// A picture as the decoder hands it over: width x height pixels of 4 bytes each in the byte order
// blue, green, red, fourth byte; the top row first; row n starts n * pitch bytes after row 0.
// pitch is a multiple of 4 and at least width * 4.
struct DecodedPicture {
    uint32_t width;
    uint32_t height;
    uint32_t pitch;
    const uint8_t* pixels;
    void* owner; // the decoder's own storage, for releasePicture
};

// The size a picture is drawn at on the screen, in pixels.
struct ShownSize {
    uint32_t width;
    uint32_t height;
};

// Why a decode failed: a short text for the one line that reports it, such as "not found".
struct PictureFailure {
    char reason[200];
};

// Decodes a picture file (a relative name is taken from the working directory) for drawing at
// `shown`. A picture larger than `shown` is decoded at the smallest scale that still covers it
// and handed over at the sides that the texture upload would give the shown size (the powers of
// two GLU's gluBuild2DMipmaps picks: 1024 x 512 for 800 x 600), so that the upload has nothing
// left to rescale. A picture no larger than that is handed over at its own size.
//
// Only a regular file is read; the open never blocks (a FIFO or a device is refused at once), and
// a file above a size cap is refused before it is read. False, with the reason in `failure`, for a
// file that is missing, not a regular file, too big, not a picture the decoder takes, damaged (a
// decode that ends with a warning counts), declaring far more pixels than its bytes can hold, or
// needing more memory than a picture is allowed; nothing is then left to release.
bool decodePicture(const char* fileName, ShownSize shown, DecodedPicture& picture,
                   PictureFailure& failure);

// Frees what a successful decodePicture holds; the picture is empty afterwards.
void releasePicture(DecodedPicture& picture);
