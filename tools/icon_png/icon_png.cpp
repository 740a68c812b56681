// icon_png SIZE FILE.png: writes the program's icon, SIZE x SIZE pixels, into FILE.png. Sizes
// other than 32 are scaled with the nearest pixel, so that the pixel art stays crisp.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/icon_pixels.h"
#include "res/icon.h"
#include "tools/png_writer/png_writer.h"

namespace {

std::vector<uint8_t> scaledIcon(int size) {
    const IconPixels icon = iconPixels(programIcon);
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int from = (y * iconSide / size * iconSide + x * iconSide / size) * 4;
            for (int channel = 0; channel < 4; ++channel)
                rgba[(static_cast<size_t>(y) * size + x) * 4 + channel] = icon[from + channel];
        }
    }
    return rgba;
}

} // namespace

int main(int argc, char** argv) {
    const int size = argc == 3 ? std::atoi(argv[1]) : 0;
    if (size < 1 || size > 4096) {
        std::fprintf(stderr, "usage: %s SIZE FILE.png (SIZE from 1 to 4096)\n", argv[0]);
        return 2;
    }
    if (!writePng(argv[2], scaledIcon(size).data(), size, size, 0)) {
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[2], std::strerror(errno));
        return 1;
    }
    return 0;
}
