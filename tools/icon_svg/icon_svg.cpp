// icon_svg FILE.svg: writes the program's icon as a scalable picture, each run of like pixels of a
// row one rectangle of a 32 x 32 canvas: the same pixel art as the PNGs, crisp at any size.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/icon_pixels.h"
#include "res/icon.h"

namespace {

bool writeSvg(std::FILE* file) {
    const IconPixels icon = iconPixels(programIcon);
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                 "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                 iconSide, iconSide, iconSide, iconSide);
    for (int y = 0; y < iconSide; ++y) {
        for (int x = 0; x < iconSide;) {
            const uint8_t* first = &icon[size_t(y * iconSide + x) * 4];
            int end = x + 1;
            while (end < iconSide &&
                   std::memcmp(&icon[size_t(y * iconSide + end) * 4], first, 3) == 0)
                ++end;
            std::fprintf(file,
                         "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" "
                         "fill=\"#%02x%02x%02x\"/>\n",
                         x, y, end - x, first[0], first[1], first[2]);
            x = end;
        }
    }
    std::fputs("</svg>\n", file);
    return std::ferror(file) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FILE.svg\n", argv[0]);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    const bool written = file != nullptr && writeSvg(file);
    if (file == nullptr || std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], std::strerror(errno));
        return 1;
    }
    return 0;
}
