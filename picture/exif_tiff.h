#pragma once

#include <cstddef>
#include <cstdint>

// The payload's bytes from "Exif\0\0" on, read in the byte order its TIFF header names; every
// read out of bounds gives nothing.
struct Tiff {
    const uint8_t* bytes;
    size_t length;
    bool bigEndian;

    bool has(size_t offset, size_t count) const {
        return offset <= length && count <= length - offset;
    }
    uint32_t number(size_t offset, size_t count) const {
        uint32_t value = 0;
        for (size_t i = 0; i < count; ++i) {
            const uint8_t byte = bytes[offset + (bigEndian ? i : count - 1 - i)];
            value = value << 8 | byte;
        }
        return value;
    }
};

// What an APP1 segment's payload starts with where it holds EXIF.
inline constexpr uint8_t exifMark[6] = {'E', 'x', 'i', 'f', 0, 0};

// The TIFF structure that starts at `bytes` (its header: the byte order, then 42); false where
// the header is damaged.
bool readTiffHeader(const uint8_t* bytes, size_t length, Tiff& tiff);

// The TIFF structure of an APP1 segment's payload (from "Exif\0\0" on); false for one that is
// not EXIF or whose header is damaged.
bool readTiff(const uint8_t* payload, size_t length, Tiff& tiff);

// The offset of the 12-byte entry (tag, type, count, value) with `tag` in the image directory at
// `directory`; 0, never an entry's offset, when it has none or is damaged.
size_t findEntry(const Tiff& tiff, size_t directory, uint16_t tag);
