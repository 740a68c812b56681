#include "picture/jpeg_extent.h"

#include <algorithm>
#include <cstring>

#include "picture/forward_reader.h"

namespace {

// Moves on to the next 0xFF, where a marker may start: through entropy-coded data, and through
// whatever else lies between segments, as libjpeg's search for the next marker does.
void skipToMarkerByte(ForwardReader& r) {
    while (fill(r)) {
        const uint8_t* from = r.buffer.data() + (r.at - r.bufferStart);
        const size_t left = r.held - size_t(r.at - r.bufferStart);
        const void* found = std::memchr(from, 0xFF, left);
        if (found != nullptr) {
            r.at += uint64_t(static_cast<const uint8_t*>(found) - from);
            return;
        }
        r.at += left;
    }
}

bool isRestart(int marker) {
    return marker >= 0xD0 && marker <= 0xD7;
}

bool carriesNoPicture(int marker) {
    return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE; // APPn, COM
}

} // namespace

JpegExtent measureJpeg(int fd, uint64_t fileBytes) {
    ForwardReader r = forwardReader(fd, fileBytes);
    uint64_t skipped = 0;
    bool ended = false;
    for (;;) {
        skipToMarkerByte(r);
        if (nextByte(r) < 0)
            break;
        int marker;
        do {
            marker = nextByte(r);
        } while (marker == 0xFF);
        if (marker < 0)
            break;
        // A stuffed zero or a restart marker in entropy-coded data; a start of image or TEM
        // stand alone.
        if (marker == 0x00 || isRestart(marker) || marker == 0xD8 || marker == 0x01)
            continue;
        if (marker == 0xD9) {
            ended = true;
            break;
        }
        const int high = nextByte(r);
        const int low = nextByte(r);
        if (low < 0 || (high << 8 | low) < 2)
            break; // libjpeg refuses the file here
        const uint64_t body = std::min(uint64_t(high << 8 | low) - 2, r.fileBytes - r.at);
        if (carriesNoPicture(marker))
            skipped += body;
        r.at += body;
    }
    const uint64_t end = std::min(r.at, r.fileBytes);
    return {end - std::min(end, skipped), ended};
}
