/*
 * Checks a TIFF header and walks one image directory, for both the date and the orientation
 * readers. readTiffHeader must succeed first, since it sets the byte order findEntry reads with.
 */
#include "picture/exif_tiff.h"

#include <cstring>

bool readTiff(const uint8_t* payload, size_t length, Tiff& tiff) {
    if (length < sizeof exifMark || std::memcmp(payload, exifMark, sizeof exifMark) != 0)
        return false;
    // Offsets in the TIFF structure count from its header, just after the mark.
    return readTiffHeader(payload + sizeof exifMark, length - sizeof exifMark, tiff);
}

bool readTiffHeader(const uint8_t* bytes, size_t length, Tiff& tiff) {
    tiff = {bytes, length, false};
    if (!tiff.has(0, 8))
        return false;
    if (tiff.bytes[0] == 'M' && tiff.bytes[1] == 'M')
        tiff.bigEndian = true;
    else if (tiff.bytes[0] != 'I' || tiff.bytes[1] != 'I')
        return false;
    // Read only once the byte order is known, as 42 is 2A 00 in one and 00 2A in the other.
    return tiff.number(2, 2) == 42;
}

size_t findEntry(const Tiff& tiff, size_t directory, uint16_t tag) {
    // A count, then the entries.
    if (!tiff.has(directory, 2))
        return 0;
    const size_t entries = tiff.number(directory, 2);
    for (size_t i = 0; i < entries; ++i) {
        const size_t entry = directory + 2 + i * 12;
        // The count comes from the file, so each entry is checked before it is read.
        if (!tiff.has(entry, 12))
            return 0;
        if (tiff.number(entry, 2) == tag)
            return entry;
    }
    return 0;
}
