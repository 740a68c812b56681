#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A picture file read forward by offset through a buffer of its own, for walking its structure
// before it is decoded: the file's offset is left alone, so the decoder that reads it next finds
// it where it was, and a skip over a long stretch reads nothing of it.
struct ForwardReader {
    int fd;
    uint64_t fileBytes; // where the file ends (earlier where a read fails)
    uint64_t at;        // the offset of the next byte
    uint64_t bufferStart;
    size_t held;
    std::vector<uint8_t> buffer;
};

// A reader at the start of the file open on `fd`, fileBytes long.
ForwardReader forwardReader(int fd, uint64_t fileBytes);

// Whether there is a byte at `at`, read into the buffer where it is not there yet; a read error
// ends the file there, as it ends a decoder's reading.
bool fill(ForwardReader& r);

// The next byte, or -1 at the end of the file.
int nextByte(ForwardReader& r);

// The next `count` bytes (at most 4) as a big-endian number in `value`; false at the end of the
// file.
bool nextBigEndian(ForwardReader& r, int count, uint32_t& value);

// The next 4 bytes as a little-endian number in `value`; false at the end of the file.
bool nextLittleEndian(ForwardReader& r, uint32_t& value);
