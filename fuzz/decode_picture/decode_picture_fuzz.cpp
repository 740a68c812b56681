// Each input is a picture file of the target's format (FUZZED_FORMAT; inputs of any other are
// not kept), written to a memory file and decoded twice: for the 800 x 600 drawing area, and for
// a small size that its last byte picks, so that small files reach the paths a large picture
// takes (libjpeg's DCT scaling, the resize to powers of two) at the cost of a small one. Every
// byte of a decoded picture is read, so that the sanitizers check all of it. A decode may hold
// what the input's bytes allow its pixels twice over (the library's working copy and the
// decoder's pixels) and a little more for the libraries' fixed tables; one that holds more is a
// finding, as a crash is.
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "held_memory.h"
#include "picture/decoded_pixels.h"
#include "picture/picture.h"
#include "picture/picture_format.h"

namespace {

void decodeAndRead(const char* fileName, ShownSize shown, uint64_t heldAllowed) {
    DecodedPicture picture{};
    PictureFailure failure{};
    startHolding(heldAllowed);
    const bool decoded = decodePicture(fileName, shown, picture, failure);
    stopHolding();
    if (!decoded) {
        return;
    }
    uint8_t sum = 0;
    for (uint32_t y = 0; y < picture.height; ++y) {
        const uint8_t* row = picture.pixels + size_t(y) * picture.pitch;
        for (uint32_t x = 0; x < picture.width * 4; ++x) {
            sum ^= row[x];
        }
    }
    [[maybe_unused]] volatile uint8_t seen = sum;
    releasePicture(picture);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("picture", MFD_CLOEXEC);
    static const std::string fileName = "/proc/self/fd/" + std::to_string(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) {
        return 0;
    }
    if (pictureFormat(fd) != FUZZED_FORMAT) {
        return -1;
    }
    const uint64_t heldAllowed = 2 * pixelBytesAllowed(size) + (uint64_t{64} << 20);
    decodeAndRead(fileName.c_str(), {800, 600}, heldAllowed);
    // 1 to 16 pixels each way: every scale n/8 of a 16 x 16 picture.
    const uint8_t pick = size > 0 ? data[size - 1] : 0;
    decodeAndRead(fileName.c_str(), {1 + pick % 16u, 1 + pick / 16u}, heldAllowed);
    return 0;
}
