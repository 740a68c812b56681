/*
 * Reads a file front to back through one 64 KiB buffer, refilled by fill when the position leaves
 * it. pread leaves the descriptor's own offset alone.
 */
#include "picture/forward_reader.h"

#include <cerrno>

#include <unistd.h>

ForwardReader forwardReader(int fd, uint64_t fileBytes) {
    return {fd, fileBytes, 0, 0, 0, std::vector<uint8_t>(65536)};
}

bool fill(ForwardReader& r) {
    if (r.at >= r.fileBytes)
        return false;
    if (r.at >= r.bufferStart && r.at < r.bufferStart + r.held)
        return true;
    ssize_t got;
    do {
        got = pread(r.fd, r.buffer.data(), r.buffer.size(), off_t(r.at));
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // An early end or a read error becomes the file's end, so later calls fail without reading
        // again.
        r.fileBytes = r.at;
        return false;
    }
    r.bufferStart = r.at;
    r.held = size_t(got);
    return true;
}

int nextByte(ForwardReader& r) {
    return fill(r) ? r.buffer[r.at++ - r.bufferStart] : -1;
}

bool nextBigEndian(ForwardReader& r, int count, uint32_t& value) {
    value = 0;
    for (int i = 0; i < count; ++i) {
        const int byte = nextByte(r);
        if (byte < 0)
            return false;
        // Bytes taken before a failure stay consumed, with value partly built.
        value = value << 8 | uint32_t(byte);
    }
    return true;
}

bool nextLittleEndian(ForwardReader& r, uint32_t& value) {
    uint32_t bigEndian = 0;
    if (!nextBigEndian(r, 4, bigEndian))
        return false;
    // Bytes 01 00 00 00 arrive as 0x01000000 and swap to 1.
    value = __builtin_bswap32(bigEndian);
    return true;
}
