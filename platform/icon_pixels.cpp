/*
 * Expands an icon's packed 4-bit palette indices into RGBA bytes.
 */
#include "platform/icon_pixels.h"

IconPixels iconPixels(const IconImage& icon) {
    IconPixels rgba;
    uint8_t* out = rgba.data();
    for (int i = 0; i < iconSide * iconSide; ++i) {
        const uint8_t pair = icon.pixels[i / 2];
        // The high nibble is the left pixel: byte 0x3A gives palette entry 3, then 10.
        const uint8_t* rgb = icon.palette[i % 2 == 0 ? pair >> 4 : pair & 0x0F];
        *out++ = rgb[0];
        *out++ = rgb[1];
        *out++ = rgb[2];
        *out++ = 255;
    }
    return rgba;
}
