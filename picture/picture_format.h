#pragma once

#include <cstdint>

// The picture formats the decoder takes, told by a file's first bytes whatever its name.
enum class PictureFormat { Unknown, Jpeg, Png, Webp, Heif, Gif, Tiff };

// The format of the file open on `fd`, from its first bytes (read with pread, so the file's
// offset is left alone); Unknown for a file that holds none of them, or cannot be read.
PictureFormat pictureFormat(int fd);
