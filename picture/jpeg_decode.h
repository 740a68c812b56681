#pragma once

#include <cstdint>

#include "picture/picture.h"

// Decodes the JPEG file open on `fd` (fileBytes long) into freshly allocated pixels, rows `pitch`
// apart, at the smallest of libjpeg's scales that still covers `shown` (the file's own size where
// it is smaller). `scaled` says whether it was scaled down. False, with the reason and nothing
// held, for a file that is not a JPEG the decoder takes, is damaged (a warning counts), declares
// far more pixels than its bytes can hold, or needs more memory than a picture is allowed.
bool decodeJpeg(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture, bool& scaled,
                PictureFailure& out);
