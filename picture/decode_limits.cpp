#include "picture/decode_limits.h"

#include <algorithm>

#include "picture/decoded_pixels.h"

namespace {

constexpr uint64_t mebibyte = uint64_t{1} << 20;

// What the libraries hold beside the pixels: their tables, their threads' stacks (8 MiB of
// address space each), a malloc arena or two.
constexpr uint64_t librariesBytes = 512 * mebibyte;

// A side of the picture handed over is at most the power of two the upload would scale the
// laid-out side to, less than twice that side.
uint64_t handedSide(uint32_t laidOutSide) {
    return 2 * uint64_t(laidOutSide) + 2;
}

} // namespace

DecodeLimits decodeLimits(uint64_t fileBytes, ShownSize shown) {
    // Every decoder holds at most this many bytes of pixels for the file (JPEG's coefficients
    // count alike), and goes through them a fixed number of times.
    const uint64_t held = pixelBytesAllowed(fileBytes);
    // The picture handed over is at most 16 / 9 of the decoded one (each side scaled up to a
    // power of two by less than 4 / 3), and where it is stretched or fitted, no larger than the
    // area it is drawn in allows; filling the area, it may reach past the area on one side, up to
    // the largest texture.
    uint64_t picture = 2 * held;
    const uint64_t areaSide = std::max(handedSide(shown.width), handedSide(shown.height));
    if (shown.fit != PictureFit::Fill)
        picture = std::min(picture, 4 * handedSide(shown.width) * handedSide(shown.height));
    else if (shown.largestSide != 0)
        picture = std::min(picture, 4 * areaSide * handedSide(shown.largestSide));
    // The pixels decoded, a copy turned upright or resized from them, the library's own copy
    // (an animation's second canvas), and the picture handed over.
    const uint64_t memory = 3 * held + picture + librariesBytes;
    // About 4 MP a second for the pixels, where the libraries decode 20 or more; and 1.5 s for
    // each MiB read, where a JPEG of a hundred scans takes about 0.6 s, the most its bound lets
    // a file's bytes cost.
    const uint64_t cpu = 2 + held / (32 * mebibyte) + (3 * fileBytes) / (2 * mebibyte);
    // Room for a machine busy with other work, and for the file's first read from a slow disk.
    const uint64_t wall = 5 + 2 * cpu;
    return {memory, picture, uint32_t(std::min<uint64_t>(cpu, UINT32_MAX)),
            uint32_t(std::min<uint64_t>(wall, UINT32_MAX))};
}
