#include "render/drawing_viewport.h"

Viewport drawingViewport(WindowSize window, WindowPart shown) {
    const int64_t w = displayConfig.width;
    const int64_t h = displayConfig.height;
    int64_t width = shown.width;
    int64_t height = shown.height;
    // Rounded to the nearest pixel along the side that does not fill what is shown.
    if (int64_t(shown.width) * h > int64_t(shown.height) * w)
        width = (shown.height * w + h / 2) / h;
    else
        height = (shown.width * h + w / 2) / w;
    const int64_t left = shown.x + (shown.width - width) / 2;
    const int64_t top = shown.y + (shown.height - height) / 2;
    return {int32_t(left), int32_t(window.height - height - top), int32_t(width), int32_t(height)};
}
