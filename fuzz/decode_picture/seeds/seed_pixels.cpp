/*
 * Turns the photo's RGB into what the seed writers need besides: an alpha ramp, indices into a
 * colour cube with their colours, and CMYK inks.
 */
#include <algorithm>

#include "seed_writers.h"

uint8_t seedAlpha(const SeedPhoto& photo, int x) {
    // From 255 at the left edge to 0 at the right. A photo one pixel wide divides by 1 and stays
    // opaque.
    return uint8_t(255 - x * 255 / (photo.width > 1 ? photo.width - 1 : 1));
}

std::vector<uint8_t> seedRgba(const SeedPhoto& photo) {
    std::vector<uint8_t> rgba(size_t(photo.width) * size_t(photo.height) * 4);
    for (size_t i = 0, n = size_t(photo.width) * size_t(photo.height); i < n; ++i) {
        for (int c = 0; c < 3; ++c)
            rgba[i * 4 + c] = photo.rgb[i * 3 + c];
        rgba[i * 4 + 3] = seedAlpha(photo, int(i % size_t(photo.width)));
    }
    return rgba;
}

uint8_t seedPaletteIndex(const uint8_t* rgb) {
    // Six levels a channel: 255 * 6 / 256 is 5, so white is 5 * 36 + 5 * 6 + 5 = 215.
    return uint8_t(rgb[0] * 6 / 256 * 36 + rgb[1] * 6 / 256 * 6 + rgb[2] * 6 / 256);
}

// Undoes seedPaletteIndex to the nearest lower level's colour: level 5 gives 255.
void seedPaletteColour(int index, uint8_t* rgb) {
    rgb[0] = uint8_t(index / 36 * 51);
    rgb[1] = uint8_t(index / 6 % 6 * 51);
    rgb[2] = uint8_t(index % 6 * 51);
}

void seedInks(const uint8_t* rgb, uint8_t* cmyk) {
    // The grey part goes to black: (200, 100, 50) gives inks 0, 127, 191 and black 55. Pure black
    // would divide by zero, so its other inks are 0.
    const unsigned black = 255u - std::max({rgb[0], rgb[1], rgb[2]});
    for (int c = 0; c < 3; ++c)
        cmyk[c] = black == 255 ? 0 : uint8_t((255u - rgb[c] - black) * 255 / (255 - black));
    cmyk[3] = uint8_t(black);
}
