/*
 * Unpacks an icon's 4-bit palette indices, two to a byte with the even-numbered pixel in the high
 * half, into opaque RGBA.
 */
#include "res/icon_pixels.h"

IconPixels iconPixels(const IconImage& icon) {
    IconPixels rgba;
    for (int i = 0; i < iconSide * iconSide; ++i) {
        const uint8_t pair = icon.pixels[i / 2];
        const uint8_t* rgb = icon.palette[i % 2 == 0 ? pair >> 4 : pair & 0x0F];
        rgba[i * 4 + 0] = rgb[0];
        rgba[i * 4 + 1] = rgb[1];
        rgba[i * 4 + 2] = rgb[2];
        rgba[i * 4 + 3] = 255;
    }
    return rgba;
}
