#include "render/captions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "core/display_config.h"
#include "render/caption_font.h"

PhotoCaption photoCaption = PhotoCaption::None;
CaptionTable captionTable;

namespace {

// The band behind the text: black, a little more than half opaque; the text on it white.
constexpr float bandOpacity = 0.6f;

// The band's padding around the line, in ems: across, and above and below.
constexpr double paddingAcross = 0.4;
constexpr double paddingDown = 0.1;

// The caption's pixels, for blending over the picture as the band with the white text on it
// would: each pixel's opacity is the text's coverage over the band's, its colour the share of
// white in that.
std::vector<uint32_t> captionPixels(const TextPixels& text, int32_t width, int32_t height,
                                    int32_t left, int32_t top) {
    std::vector<uint32_t> pixels(size_t(width) * height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const int32_t tx = x - left, ty = y - top;
            const float covered = tx >= 0 && tx < text.width && ty >= 0 && ty < text.height
                                      ? text.coverage[size_t(ty) * text.width + tx] / 255.0f
                                      : 0.0f;
            const float opacity = covered + (1 - covered) * bandOpacity;
            const auto white = uint32_t(std::lround(255 * covered / opacity));
            const auto alpha = uint32_t(std::lround(255 * opacity));
            // Blue, green, red, alpha, as GL_BGRA takes them from memory on a little-endian
            // machine.
            pixels[size_t(y) * width + x] = alpha << 24 | white << 16 | white << 8 | white;
        }
    }
    return pixels;
}

// Draws the slot's text into its texture at that size, for a caption at most `widest` pixels
// wide; its width stays 0 where nothing can be drawn.
void makeCaption(int32_t slot, int32_t size, int32_t widest) {
    CaptionTable& table = captionTable;
    table.madeForSize[slot] = size;
    table.madeForWidest[slot] = widest;
    table.widths[slot] = 0;
    const int32_t across = int32_t(std::lround(size * paddingAcross));
    const int32_t down = int32_t(std::lround(size * paddingDown));
    TextPixels text;
    if (!drawText(table.texts[slot], size, widest - 2 * across, text))
        return;
    const int32_t width = text.width + 2 * across, height = text.height + 2 * down;
    const std::vector<uint32_t> pixels = captionPixels(text, width, height, across, down);
    if (table.names[slot] == 0)
        glGenTextures(1, &table.names[slot]);
    glBindTexture(GL_TEXTURE_2D, table.names[slot]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    table.margins[slot] = makeTextureImage(uint32_t(width), uint32_t(height));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                    pixels.data());
    table.widths[slot] = width;
    table.heights[slot] = height;
}

} // namespace

int32_t captionTextSize(int32_t areaHeight) {
    return std::max<int32_t>(1, int32_t(std::lround(areaHeight / 25.0)));
}

AreaBox captionBox(AreaBox picture, Viewport area, int32_t width, int32_t height,
                   int32_t textSize) {
    // Pixels of the screen per unit of the drawing area, across and down.
    const double across = area.width / double(displayConfig.width);
    const double down = area.height / double(displayConfig.height);
    const int32_t margin = textSize / 2;
    // The seen part's bottom-right corner, on the screen's pixels, counted from the area's top
    // left.
    const double right = std::floor(std::min<double>(picture.right, displayConfig.width) * across);
    const double bottom = std::floor(std::min<double>(picture.bottom, displayConfig.height) * down);
    return {(right - margin - width) / across, (bottom - margin - height) / down,
            (right - margin) / across, (bottom - margin) / down};
}

void setCaption(int32_t slot, const std::string& text) {
    captionTable.texts[slot] = text;
    // Made again at its first frame.
    captionTable.madeForSize[slot] = 0;
}

bool captionQuad(int32_t slot, AreaBox picture, CaptionQuad& quad) {
    CaptionTable& table = captionTable;
    if (table.texts[slot].empty())
        return false;
    const Viewport area = drawingViewport(displayWindowSize, displayWindowShown);
    const int32_t size = captionTextSize(area.height);
    // What is seen of the picture across, in pixels, less the margins.
    const double seen =
        std::min<double>(picture.right, displayConfig.width) - std::max<double>(picture.left, 0);
    const int32_t widest =
        int32_t(std::floor(seen * area.width / displayConfig.width)) - 2 * (size / 2);
    if (table.madeForSize[slot] != size || table.madeForWidest[slot] != widest)
        makeCaption(slot, size, widest);
    if (table.widths[slot] == 0)
        return false;
    quad = {table.names[slot],
            captionBox(picture, area, table.widths[slot], table.heights[slot], size),
            table.margins[slot]};
    return true;
}
