#include "picture/picture_format.h"

#include <algorithm>
#include <cstring>

#include <unistd.h>

#include <libheif/heif.h>

namespace {

// Whether an ISO media file's type box names a brand of still images or image sequences, as its
// major brand or among its compatible ones: HEIF's generic ones (mif1, mif2, msf1) and those of
// its codecs (heic, heix, avif, avis, ...). A video's brands (isom, mp42) name none.
bool namesImageBrand(const uint8_t* head, size_t length) {
    static const char* const brands[] = {"mif1", "mif2", "msf1", "miaf", "heic", "heix",
                                         "heim", "heis", "hevc", "hevx", "hevm", "hevs",
                                         "avif", "avis", "avio", "jpeg", "jpgs"};
    if (length < 16 || std::memcmp(head + 4, "ftyp", 4) != 0)
        return false;
    const size_t box = std::min<size_t>(length, size_t(head[0]) << 24 | size_t(head[1]) << 16 |
                                                    size_t(head[2]) << 8 | head[3]);
    // The major brand at 8, the minor version at 12, the compatible brands from 16.
    for (size_t at = 8; at + 4 <= box; at += at == 8 ? 8 : 4) {
        for (const char* brand : brands) {
            if (std::memcmp(head + at, brand, 4) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

PictureFormat pictureFormat(int fd) {
    uint8_t head[256] = {};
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
    // An ISO media file of an image brand, or of one libheif knows; whether libheif (or, for a
    // sequence, libavif) reads it is for the decode to say.
    const heif_filetype_result heif = heif_check_filetype(head, int(length));
    if (namesImageBrand(head, length) || heif == heif_filetype_yes_supported ||
        heif == heif_filetype_yes_unsupported)
        return PictureFormat::Heif;
    return PictureFormat::Unknown;
}
