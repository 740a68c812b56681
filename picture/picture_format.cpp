#include "picture/picture_format.h"

#include <cstring>

#include <unistd.h>

#include <libheif/heif.h>

PictureFormat pictureFormat(int fd) {
    uint8_t head[32] = {};
    const ssize_t got = pread(fd, head, sizeof head, 0);
    const size_t length = got > 0 ? size_t(got) : 0;
    auto startsWith = [&](size_t at, const char* text) {
        const size_t n = std::strlen(text);
        return at + n <= length && std::memcmp(head + at, text, n) == 0;
    };
    if (length >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return PictureFormat::Jpeg;
    if (startsWith(0, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (startsWith(0, "RIFF") && startsWith(8, "WEBP"))
        return PictureFormat::Webp;
    if (startsWith(0, "GIF87a") || startsWith(0, "GIF89a"))
        return PictureFormat::Gif;
    // TIFF's byte order, then 42 in it (43 for BigTIFF).
    const bool intel = startsWith(0, "II"), motorola = startsWith(0, "MM");
    if (length >= 4 && (intel || motorola)) {
        const unsigned version = intel ? head[2] | head[3] << 8 : head[2] << 8 | head[3];
        if (version == 42 || version == 43)
            return PictureFormat::Tiff;
    }
    // An ISO media file: libheif knows which brands are pictures (a video is not one).
    const heif_filetype_result heif = heif_check_filetype(head, int(length));
    if (heif == heif_filetype_yes_supported || heif == heif_filetype_yes_unsupported)
        return PictureFormat::Heif;
    return PictureFormat::Unknown;
}
