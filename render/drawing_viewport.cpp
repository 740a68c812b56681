#include "render/drawing_viewport.h"

Viewport drawingViewport(WindowSize window) {
    const int64_t w = displayConfig.width;
    const int64_t h = displayConfig.height;
    int64_t width = window.width;
    int64_t height = window.height;
    // Rounded to the nearest pixel along the side that does not fill the window.
    if (window.width * h > window.height * w)
        width = (window.height * w + h / 2) / h;
    else
        height = (window.width * h + w / 2) / w;
    const int64_t left = (window.width - width) / 2;
    const int64_t top = (window.height - height) / 2;
    return {int32_t(left), int32_t(window.height - height - top), int32_t(width), int32_t(height)};
}
