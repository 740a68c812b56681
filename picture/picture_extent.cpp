#include "picture/picture_extent.h"

#include <algorithm>

#include "picture/forward_reader.h"

namespace {

// A chunk's type is four letters, as libpng checks before it reads one.
bool isChunkType(uint32_t type) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int letter = int(type >> shift & 0xFF) | 0x20;
        if (letter < 'a' || letter > 'z')
            return false;
    }
    return true;
}

} // namespace

PngExtent pngExtent(int fd, uint64_t fileBytes) {
    ForwardReader r = forwardReader(fd, fileBytes);
    uint64_t end = 8, skipped = 0;
    uint32_t longestExif = 0;
    r.at = 8;
    for (;;) {
        uint32_t length = 0, type = 0;
        if (!nextBigEndian(r, 4, length) || !nextBigEndian(r, 4, type) || length > 0x7FFFFFFF ||
            !isChunkType(type))
            break;
        end = r.at + length + 4; // the body, then its checksum
        // The first letter in lower case: an ancillary chunk.
        if (type >> 24 & 0x20)
            skipped += length;
        if (type == 0x65584966) // eXIf
            longestExif = std::max(longestExif, length);
        if (type == 0x49454E44 || end > r.fileBytes) // IEND
            break;
        r.at = end;
    }
    end = std::min(end, std::min(r.fileBytes, fileBytes));
    return {end - std::min(end, skipped), longestExif};
}

namespace {

// Moves over a run of sub-blocks (a length byte, then that many bytes; a length of 0 ends them);
// false where the file ends first.
bool skipSubBlocks(ForwardReader& r) {
    for (;;) {
        const int length = nextByte(r);
        if (length < 0)
            return false;
        if (length == 0)
            return true;
        r.at += uint64_t(length);
    }
}

// A colour table of the size the packed fields byte names, where its flag says there is one.
void skipColourTable(ForwardReader& r, int packed) {
    if (packed & 0x80)
        r.at += 3 * (uint64_t{2} << (packed & 7));
}

} // namespace

uint64_t gifPictureBytes(int fd, uint64_t fileBytes) {
    ForwardReader r = forwardReader(fd, fileBytes);
    // The signature and the logical screen descriptor, its packed fields at 10.
    r.at = 10;
    skipColourTable(r, nextByte(r));
    r.at += 2;
    for (;;) {
        const int introducer = nextByte(r);
        if (introducer == 0x21) { // an extension: its label, then sub-blocks
            ++r.at;
            if (!skipSubBlocks(r))
                break;
        } else if (introducer == 0x2C) { // an image: its descriptor, packed fields last
            r.at += 8;
            skipColourTable(r, nextByte(r));
            ++r.at; // the LZW minimum code size
            skipSubBlocks(r);
            break;
        } else {
            break; // the trailer, or what is no GIF
        }
    }
    return std::min(r.at, std::min(r.fileBytes, fileBytes));
}
