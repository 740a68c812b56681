// Each input is a picture file: written to a memory file, decoded for the 800 x 600 drawing area,
// and, when it decodes, every byte handed over is read, so that the sanitizers check all of it.
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "picture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = memfd_create("picture", MFD_CLOEXEC);
    static const std::string fileName = "/proc/self/fd/" + std::to_string(fd);
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) {
        return 0;
    }
    DecodedPicture picture{};
    PictureFailure failure{};
    if (decodePicture(fileName.c_str(), {800, 600}, picture, failure)) {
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
    return 0;
}
