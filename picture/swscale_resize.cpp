#include "picture/resize.h"

extern "C" {
#include <libswscale/swscale.h>
}

// libswscale: of the resizers we measured (pixman's separable convolution, stb_image_resize and
// this), the fastest by a factor of 2 to 10 at these sizes, and its area filter the closest to an
// exact area average (bench/render/resize_bench.cpp). Full chroma on both sides keeps the colours
// of each pixel its own rather than shared with its neighbour.
bool resizePicture(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                   uint8_t* out, uint32_t newWidth, uint32_t newHeight) {
    SwsContext* resizer = sws_getContext(
        int(width), int(height), AV_PIX_FMT_BGRA, int(newWidth), int(newHeight), AV_PIX_FMT_BGRA,
        SWS_AREA | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT | SWS_FULL_CHR_H_INP, nullptr, nullptr,
        nullptr);
    if (!resizer) {
        return false;
    }
    const uint8_t* const sourceRows[1] = {pixels};
    const int sourcePitch[1] = {int(pitch)};
    uint8_t* const outRows[1] = {out};
    const int outPitch[1] = {int(newWidth * 4)};
    bool resized = sws_scale(resizer, sourceRows, sourcePitch, 0, int(height), outRows, outPitch) ==
                   int(newHeight);
    sws_freeContext(resizer);
    return resized;
}
