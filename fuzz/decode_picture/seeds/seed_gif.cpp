// GIF through giflib: one frame on a global colour map; interlaced with a transparent colour; an
// animation of three frames, each a smaller part of the screen with a colour map of its own,
// that loops.

#include <gif_lib.h>

#include "seed_writers.h"

namespace {

// The rows of a frame in the order they are stored: interlaced, every eighth from 0, every eighth
// from 4, every fourth from 2, every second from 1.
std::vector<int> storedRows(int height, bool interlaced) {
    std::vector<int> rows;
    const int passes[][2] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    for (const auto& pass : passes) {
        if (interlaced || pass[0] == 0)
            for (int y = interlaced ? pass[0] : 0; y < height; y += interlaced ? pass[1] : 1)
                rows.push_back(y);
    }
    return rows;
}

ColorMapObject* cubeMap() {
    ColorMapObject* map = GifMakeMapObject(256, nullptr);
    for (int i = 0; map != nullptr && i < 256; ++i) {
        uint8_t rgb[3] = {};
        if (i < seedPaletteSize)
            seedPaletteColour(i, rgb);
        map->Colors[i] = {rgb[0], rgb[1], rgb[2]};
    }
    return map;
}

// A frame of the photo's part at (left, top), width x height, with the graphic control block
// (delay, disposal, transparency) before it.
bool putFrame(GifFileType* gif, const SeedPhoto& photo, int left, int top, int width, int height,
              bool interlaced, ColorMapObject* ownMap, int transparent) {
    GraphicsControlBlock control{DISPOSE_BACKGROUND, false, 10, transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_ERROR ||
        EGifPutImageDesc(gif, left, top, width, height, interlaced, ownMap) == GIF_ERROR)
        return false;
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (int y : storedRows(height, interlaced)) {
        for (int x = 0; x < width; ++x)
            line[size_t(x)] = seedPaletteIndex(
                &photo.rgb[(size_t(top + y) * size_t(photo.width) + size_t(left + x)) * 3]);
        if (EGifPutLine(gif, line.data(), width) == GIF_ERROR)
            return false;
    }
    return true;
}

} // namespace

bool writeGifSeed(const std::string& path, const SeedPhoto& photo, int kind) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    ColorMapObject* globalMap = cubeMap();
    bool written = gif != nullptr && globalMap != nullptr;
    if (written) {
        EGifSetGifVersion(gif, true);
        written = EGifPutScreenDesc(gif, photo.width, photo.height, 8, 0, globalMap) != GIF_ERROR;
    }
    if (written && kind < 2) {
        written = putFrame(gif, photo, 0, 0, photo.width, photo.height, kind == 1, nullptr,
                           kind == 1 ? 0 : NO_TRANSPARENT_COLOR);
    } else if (written) {
        // NETSCAPE2.0's loop count of 0: for ever.
        const GifByteType loop[] = {1, 0, 0};
        written = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
                  EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") != GIF_ERROR &&
                  EGifPutExtensionBlock(gif, 3, loop) != GIF_ERROR &&
                  EGifPutExtensionTrailer(gif) != GIF_ERROR;
        for (int n = 0; written && n < 3; ++n) {
            ColorMapObject* ownMap = cubeMap();
            written = ownMap != nullptr &&
                      putFrame(gif, photo, n * photo.width / 8, n * photo.height / 8,
                               photo.width - n * photo.width / 4,
                               photo.height - n * photo.height / 4, false, ownMap, 215);
            GifFreeMapObject(ownMap);
        }
    }
    GifFreeMapObject(globalMap);
    if (gif != nullptr && EGifCloseFile(gif, &error) == GIF_ERROR)
        written = false;
    return written;
}
