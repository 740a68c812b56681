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

// The sides a picture is handed over at for its texture: the powers of two that GLU's
// gluBuild2DMipmaps would scale it to, or the size it is laid out at, for a texture of any sides.
enum class TextureSides { PowerOfTwo, AsLaidOut };

// Where a picture is drawn on the screen: the size of the area it is drawn into, in pixels, how
// it is laid into that area, the largest side its texture may have (0 for no limit), and the
// sides its texture takes.
struct ShownSize {
    uint32_t width;
    uint32_t height;
    PictureFit fit = PictureFit::Stretch;
    uint32_t largestSide = 0;
    TextureSides sides = TextureSides::PowerOfTwo;
};

// Why a decode failed: a short text for the one line that reports it, such as "not found".
struct PictureFailure {
    char reason[200];
    bool notAPicture; // the file holds none of the formats the decoder takes
};

// Decodes a picture file (a relative name is taken from the working directory) for drawing at
// `shown`, turned upright as its orientation says (EXIF's, wherever the file keeps it, or its
// format's own; a file without one is taken as upright), its colours converted from its profile
// to the display's (displayColourProfile, picture/colour_profile.h; without a profile, sRGB).
// It is decoded at the smallest scale at which it still covers the area (and so the size it is
// laid out at, whatever the fit), and handed over at the size it is laid out at (AsLaidOut: 800
// x 600 for an 800 x 600 area, drawn pixel for pixel) or at the sides that the texture upload
// would scale that size to (PowerOfTwo, the powers of two GLU's gluBuild2DMipmaps picks: 1024 x
// 512 for 800 x 600 stretched, 512 x 512 for 640 x 480); at the picture's own size where it is
// smaller than the laid-out one, and at none above the largest side, so that the upload has
// nothing left to rescale.
//
// Only a regular file is read; the open never blocks (a FIFO or a device is refused at once), and
// a file above a size cap is refused before it is read. What the decode does in total, the blocks
// decoded over all scans and the memory held, is bounded in proportion to the bytes of the file
// that the decoder reads (nothing after the end of the picture counts). False, with the reason in
// `failure`, for a file that is missing, not a regular file, too big, not a picture the decoder
// takes (JPEG, PNG, WebP, HEIF, AVIF, GIF, TIFF, told by the content, not the name; notAPicture
// then says so), damaged (a decode that ends with a warning counts, and so does a colour profile
// that cannot be used), cut short ("truncated"), or costlier to decode than its bytes carry;
// nothing is then left to release. What a format's library has to say of a file is in the reason,
// never on stderr, but for the lines dav1d (libheif's and libavif's AV1 decoder) prints there
// itself, which neither library lets its caller take.
bool decodePicture(const char* fileName, ShownSize shown, DecodedPicture& picture,
                   PictureFailure& failure);

// decodePicture's decode of a file already opened by openPictureFile (picture/picture_file.h):
// `fd`, at the start of the file, reads its fileBytes bytes, and is left open.
bool decodeOpenPicture(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                       PictureFailure& failure);

// Frees what a successful decodePicture holds; the picture is empty afterwards.
void releasePicture(DecodedPicture& picture);
