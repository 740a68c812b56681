#pragma once

#include "picture/picture.h"

// Picture decoding out of the show's reach. The format libraries are C code that parses files
// from anywhere; a fault in one of them must cost the picture it was decoding, never the show's
// process, its memory or its time.

// What decodePicture does (picture/picture.h), with the same answer and the same failures, done
// apart from the caller's process. On Linux: in a helper process of the program's own, started
// by the first call and used again by the next, that holds the open file and nothing else (no
// file system, display or network), under limits on its memory, its processor time and its wall
// time set from the file's size and `shown` (picture/decode_limits.h). The decoders' own bounds
// decide what a file may cost; the limits catch what a library does beyond them. A helper that
// dies or runs out of a limit fails this picture, the reason saying which; the next call starts
// a fresh one. Where no helper can be had at all, one line on stderr says so, once, and pictures
// are decoded in the caller's process from then on. Blocks until the picture is decoded; calls
// from several threads are served one at a time.
bool decodePictureApart(const char* fileName, ShownSize shown, DecodedPicture& picture,
                        PictureFailure& failure);
