/*
 * Turns raw pixels into JPEG bytes in memory with TurboJPEG, and separately saves byte buffers to
 * disk.
 */
#include "tools/jpeg_writer/jpeg_writer.h"

#include <cerrno>
#include <cstdio>

#include <turbojpeg.h>

std::vector<uint8_t> encodeJpeg(const uint8_t* pixels, int width, int height, int pixelFormat,
                                int subsampling, int quality, int flags) {
    std::vector<uint8_t> bytes;
    tjhandle encoder = tjInitCompress();
    if (encoder == nullptr)
        return bytes;
    // Starting from null makes TurboJPEG allocate the output, so tjFree must release it, even
    // after a failed compression.
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    if (tjCompress2(encoder, pixels, width, 0, height, pixelFormat, &jpeg, &size, subsampling,
                    quality, flags) == 0)
        bytes.assign(jpeg, jpeg + size);
    tjFree(jpeg);
    tjDestroy(encoder);
    return bytes;
}

bool writeFile(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (file == nullptr)
        return false;
    // An empty vector's data() may be null, which fwrite must not be given even for no bytes.
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose may overwrite errno, so the value left by fwrite is kept; a failed close, where
    // buffered bytes can still be lost, reports its own.
    const int writeError = errno;
    if (std::fclose(file) != 0)
        return false;
    errno = writeError;
    return written;
}
