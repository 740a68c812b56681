#pragma once

#include <cstdint>
#include <vector>

#include "picture/picture.h"

// The largest picture file we read: 256 MiB. A 16384 x 16384 photo at quality 90 is about
// 220 MB, and its entropy data alone takes about 2 s to decode; a larger file would keep the
// start-up waiting longer than any picture is worth.
inline constexpr uint64_t maxPictureFileBytes = uint64_t{256} << 20;

// Opens a picture file for reading. Only a regular file is opened, and the open cannot block: a
// FIFO, a device, or a symlink to either is refused from its status, and the open itself does
// not wait for a writer. Returns the descriptor and the file's size, or -1 with the reason.
int openPictureFile(const char* fileName, uint64_t& fileBytes, PictureFailure& failure);

// Reads the whole of the picture file open on `fd`, fileBytes long, into `bytes`, for a decoder
// that takes the file from memory. False, with the reason, when it cannot be read whole.
bool readPictureFile(int fd, uint64_t fileBytes, std::vector<uint8_t>& bytes,
                     PictureFailure& failure);
