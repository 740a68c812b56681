#include "picture/picture_fit.h"

#include <algorithm>

LaidOut laidOut(double areaWidth, double areaHeight, PictureShape shape, PictureFit fit) {
    if (fit == PictureFit::Stretch || shape.width == 0 || shape.height == 0)
        return {areaWidth, areaHeight};
    // The scale from the picture's pixels to the area's units: along the side that fills the
    // area (Fit), or the side that is cropped least (Fill).
    const double across = areaWidth / shape.width;
    const double down = areaHeight / shape.height;
    const double scale = fit == PictureFit::Fit ? std::min(across, down) : std::max(across, down);
    // The side that meets the area's edges is the area's exactly, with no rounding between.
    return {across == scale ? areaWidth : shape.width * scale,
            down == scale ? areaHeight : shape.height * scale};
}
