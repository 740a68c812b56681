// write_dated_photo FILE WIDTH HEIGHT "YYYY:MM:DD HH:MM:SS": writes a JPEG photo of that size
// whose EXIF data says it was taken then, for the program's tests of a photo's caption.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libjpeg_files.h"

int main(int argc, char** argv) {
    if (argc != 5 || std::strlen(argv[4]) != 19) {
        std::fprintf(stderr, "usage: write_dated_photo FILE WIDTH HEIGHT 'YYYY:MM:DD HH:MM:SS'\n");
        return 2;
    }
    const std::vector<uint8_t> bytes =
        withDateTaken(libjpegFile(std::atoi(argv[2]), std::atoi(argv[3]), photoLike), argv[4]);
    if (!writeFile(argv[1], bytes)) {
        std::fprintf(stderr, "write_dated_photo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
