#pragma once

#include <cstdint>

// How a picture is laid into the area it is drawn in: stretched over the whole area, fitted
// inside it with its own proportions (bands around it), or filling it with its own proportions
// (cropped where it reaches beyond the area).
enum class PictureFit : int32_t { Stretch = 1, Fit = 2, Fill = 3 };

// A picture's own width and height, upright: its proportions.
struct PictureShape {
    uint32_t width;
    uint32_t height;
};

// The size a picture of that shape is drawn at, centred in an area of areaWidth x areaHeight (any
// unit): the area's own for Stretch; the largest of the picture's proportions inside the area for
// Fit, the smallest that covers it for Fill. A shape with a side of 0 (no picture) takes the
// area's size.
struct LaidOut {
    double width;
    double height;
};
LaidOut laidOut(double areaWidth, double areaHeight, PictureShape shape, PictureFit fit);
