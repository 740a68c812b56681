#include "picture/exif_date.h"

#include <cstdio>
#include <ctime>
#include <vector>

#include <unistd.h>

#include "picture/exif_tiff.h"

namespace {

constexpr uint16_t dateTimeTag = 306;           // in the first directory: the file's date
constexpr uint16_t exifDirectoryTag = 34665;    // in the first directory: the EXIF directory
constexpr uint16_t dateTimeOriginalTag = 36867; // in the EXIF directory: when it was taken
constexpr uint16_t asciiType = 2;

// "YYYY:MM:DD HH:MM:SS", 20 bytes with its end, at the entry's value offset.
int64_t dateOf(const Tiff& tiff, size_t entry) {
    if (entry == 0 || tiff.number(entry + 2, 2) != asciiType || tiff.number(entry + 4, 4) != 20)
        return 0;
    const size_t at = tiff.number(entry + 8, 4);
    if (!tiff.has(at, 20))
        return 0;
    char text[20];
    for (size_t i = 0; i < 19; ++i)
        text[i] = char(tiff.bytes[at + i]);
    text[19] = '\0';
    std::tm when{};
    if (std::sscanf(text, "%4d:%2d:%2d %2d:%2d:%2d", &when.tm_year, &when.tm_mon, &when.tm_mday,
                    &when.tm_hour, &when.tm_min, &when.tm_sec) != 6 ||
        when.tm_year < 1900)
        return 0;
    when.tm_year -= 1900;
    when.tm_mon -= 1;
    return int64_t(timegm(&when));
}

int64_t exifDate(const uint8_t* payload, size_t length) {
    Tiff tiff;
    if (!readTiff(payload, length, tiff))
        return 0;
    const size_t first = tiff.number(4, 4);
    const size_t exif = findEntry(tiff, first, exifDirectoryTag);
    const int64_t taken =
        exif != 0 ? dateOf(tiff, findEntry(tiff, tiff.number(exif + 8, 4), dateTimeOriginalTag))
                  : 0;
    return taken != 0 ? taken : dateOf(tiff, findEntry(tiff, first, dateTimeTag));
}

} // namespace

int64_t dateTaken(int fd) {
    std::vector<uint8_t> head(128 << 10);
    const ssize_t got = pread(fd, head.data(), head.size(), 0);
    const size_t length = got > 0 ? size_t(got) : 0;
    if (length < 4 || head[0] != 0xFF || head[1] != 0xD8)
        return 0;
    // The markers before the first scan: 0xFF, a code, and a length that counts itself.
    for (size_t at = 2; at + 4 <= length && head[at] == 0xFF && head[at + 1] != 0xDA;) {
        const size_t segment = size_t(head[at + 2]) << 8 | head[at + 3];
        if (segment < 2 || at + 2 + segment > length)
            return 0;
        if (head[at + 1] == 0xE1) {
            if (const int64_t taken = exifDate(head.data() + at + 4, segment - 2))
                return taken;
        }
        at += 2 + segment;
    }
    return 0;
}
