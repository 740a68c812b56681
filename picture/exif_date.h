#pragma once

#include <cstdint>

// When the photo in the JPEG file open on `fd` was taken, as its EXIF data says (the original's
// date, else the file's date and time), in seconds from 1970 as if the camera's clock told UTC;
// 0 for a file that is no JPEG or says nothing of it. Reads the file's first 128 KiB at most.
int64_t dateTaken(int fd);
