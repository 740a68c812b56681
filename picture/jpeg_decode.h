#pragma once

#include <cstdint>

#include "picture/format_decoders.h"

// Decodes the JPEG file open on `fd` (fileBytes long) into freshly allocated pixels, rows `pitch`
// apart, as stored, with the orientation its EXIF data gives and the ICC profile its APP2
// segments carry: at the smallest of libjpeg's scales at which the picture, turned upright, still
// covers `shown` (the file's own size where it is smaller). False, with the reason and nothing
// held, for a file that is not a JPEG the decoder takes, is damaged (a warning counts), cut short
// ("truncated"; one that lacks only its end marker, every scan whole, is decoded), or would cost
// more work or memory to decode than the bytes it has up to its end carry.
bool decodeJpeg(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                PictureNotes& notes, PictureFailure& out);
