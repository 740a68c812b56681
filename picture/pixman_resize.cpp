#include "picture/resize.h"

#include <cstdlib>

#include <pixman.h>

#include "picture/size_product.h"

// pixman, whose bilinear filter is vectorised: a shrink by more than 2 is made of halvings first,
// each an exact average of 2 x 2 pixels (bilinear sampling halfway between them), so that every
// pixel counts; the last step, by at most 2, is bilinear. Of the resizers measured with it
// (bench/render/resize_bench.cpp: libswscale's area filter, stb_image_resize, pixman's separable
// convolution), it is 10 to 20 times the fastest at the sizes the decoder hands it, 0.6 to 1.2
// levels of 255 from an exact area average on a photograph, and the lightest to install (one
// package of 1 MB, against libswscale's 8 of 30 MB).

namespace {

// pixman's a8r8g8b8 is a 32-bit word per pixel, blue in its lowest byte: blue, green, red and the
// fourth byte in memory on a little-endian machine.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);

bool scale(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch, uint8_t* out,
           uint32_t newWidth, uint32_t newHeight, double factorX, double factorY) {
    pixman_image_t* from = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, int(width), int(height),
        reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(pixels)), int(pitch));
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, int(newWidth), int(newHeight),
                                 reinterpret_cast<uint32_t*>(out), int(newWidth * 4));
    bool made = from != nullptr && to != nullptr;
    if (made) {
        pixman_transform_t transform;
        pixman_transform_init_scale(&transform, pixman_double_to_fixed(factorX),
                                    pixman_double_to_fixed(factorY));
        made = pixman_image_set_transform(from, &transform) &&
               pixman_image_set_filter(from, PIXMAN_FILTER_BILINEAR, nullptr, 0);
        // The edge pixels stand in for those beyond them.
        pixman_image_set_repeat(from, PIXMAN_REPEAT_PAD);
    }
    if (made) {
        pixman_image_composite32(PIXMAN_OP_SRC, from, nullptr, to, 0, 0, 0, 0, 0, 0, int(newWidth),
                                 int(newHeight));
    }
    if (from) {
        pixman_image_unref(from);
    }
    if (to) {
        pixman_image_unref(to);
    }
    return made;
}

} // namespace

bool resizePicture(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                   uint8_t* out, uint32_t newWidth, uint32_t newHeight) {
    uint8_t* halved = nullptr;
    while (width > 2 * newWidth || height > 2 * newHeight) {
        const bool halveX = width > 2 * newWidth, halveY = height > 2 * newHeight;
        const uint32_t halfWidth = halveX ? (width + 1) / 2 : width;
        const uint32_t halfHeight = halveY ? (height + 1) / 2 : height;
        size_t bytes = 0;
        auto* half = sizeProduct(halfWidth, halfHeight, 4, bytes)
                         ? static_cast<uint8_t*>(std::malloc(bytes))
                         : nullptr;
        if (!half || !scale(pixels, width, height, pitch, half, halfWidth, halfHeight,
                            halveX ? 2 : 1, halveY ? 2 : 1)) {
            std::free(half);
            std::free(halved);
            return false;
        }
        std::free(halved);
        pixels = halved = half;
        width = halfWidth, height = halfHeight, pitch = halfWidth * 4;
    }
    const bool made = scale(pixels, width, height, pitch, out, newWidth, newHeight,
                            double(width) / newWidth, double(height) / newHeight);
    std::free(halved);
    return made;
}
