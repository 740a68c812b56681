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

// Decodes a picture file (a relative name is taken from the working directory). False for a
// file that is missing, unreadable, not a picture the decoder takes, damaged (a decode that ends
// with a warning counts), or too large to hold in memory; nothing is then left to release.
bool decodePicture(const char* fileName, DecodedPicture& picture);

// Frees what a successful decodePicture holds; the picture is empty afterwards.
void releasePicture(DecodedPicture& picture);
