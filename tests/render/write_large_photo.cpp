// write_large_photo FILE WIDTH HEIGHT: writes a progressive JPEG photo of that size, one that takes
// a while to decode, for the program's tests of an end during the loading and for benchmarks.
#include <cstdio>
#include <cstdlib>

#include "libjpeg_files.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: write_large_photo FILE WIDTH HEIGHT\n");
        return 2;
    }
    const std::vector<uint8_t> bytes =
        libjpegFile(std::atoi(argv[2]), std::atoi(argv[3]), photoLike, {.progressive = true});
    if (!writeFile(argv[1], bytes)) {
        std::fprintf(stderr, "write_large_photo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
