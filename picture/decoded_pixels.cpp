/*
 * Bounds, allocates and finishes the pixels decoders hand over, and words their failures.
 * pixelsAllowed tests a declared size against the budget pixelBytesAllowed derives from the bytes
 * read; allocatePicture takes memory that releasePicture later frees through owner. Refusals go
 * through writeReason, whose constant false lets a caller store the message and fail in one
 * expression.
 */
#include "picture/decoded_pixels.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "picture/size_product.h"

uint64_t pixelBytesAllowed(uint64_t fileBytes) {
    // A 1 MiB file may hold 32 + 128 = 160 MiB; the 1 GiB ceiling is reached at 7.75 MiB.
    return std::min(uint64_t{1} << 30, (uint64_t{32} << 20) + 128 * fileBytes);
}

bool pixelsAllowed(uint64_t width, uint64_t height, uint64_t fileBytes, PictureFailure& failure) {
    if (width == 0 || height == 0)
        return writeReason(failure, "declares %llu x %llu pixels", (unsigned long long)width,
                           (unsigned long long)height);
    size_t bytes = 0;
    if (width > UINT32_MAX || height > UINT32_MAX || !sizeProduct(width, height, 4, bytes) ||
        bytes > pixelBytesAllowed(fileBytes))
        return writeReason(failure, "declares %llu x %llu pixels in only %llu bytes",
                           (unsigned long long)width, (unsigned long long)height,
                           (unsigned long long)fileBytes);
    return true;
}

bool allocatePicture(uint32_t width, uint32_t height, DecodedPicture& picture,
                     PictureFailure& failure) {
    size_t bytes = 0;
    // The row pitch, width * 4, must fit 32 bits as well as the whole size fitting size_t.
    auto* pixels = sizeProduct(width, height, 4, bytes) && width <= UINT32_MAX / 4
                       ? static_cast<uint8_t*>(std::malloc(bytes))
                       : nullptr;
    if (pixels == nullptr)
        return writeReason(failure, "out of memory for %u x %u pixels", width, height);
    picture = {width, height, width * 4, pixels, pixels};
    return true;
}

void putOnBlack(DecodedPicture& picture) {
    for (uint32_t y = 0; y < picture.height; ++y) {
        auto* pixel = const_cast<uint8_t*>(picture.pixels) + size_t(y) * picture.pitch;
        for (uint32_t x = 0; x < picture.width; ++x, pixel += 4) {
            const unsigned alpha = pixel[3];
            // Adding 127 rounds to nearest: 100 at alpha 254 is 25400 / 255 = 99.6, stored as 100.
            for (int c = 0; c < 3; ++c)
                pixel[c] = uint8_t((pixel[c] * alpha + 127) / 255);
            pixel[3] = 0xFF;
        }
    }
}

bool writeReason(PictureFailure& failure, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    // The result is the full text's length, beyond the buffer when the message was cut, or
    // negative on error, so it is clamped before use as an index.
    const int written = std::vsnprintf(failure.reason, sizeof failure.reason, format, arguments);
    va_end(arguments);
    // A library's message may end with a line break (libheif's do), and the reason is one line.
    size_t end = std::min(sizeof failure.reason - 1, size_t(std::max(0, written)));
    while (end > 0 && std::isspace(static_cast<unsigned char>(failure.reason[end - 1])))
        failure.reason[--end] = '\0';
    return false;
}
