/*
 * Saves RGBA pixels as a PNG through libpng's simplified write API.
 */
#include "tools/png_writer/png_writer.h"

#include <png.h>

bool writePng(const std::string& fileName, const uint8_t* pixels, int width, int height,
              int stride) {
    // The zeroing matters: libpng needs the opaque pointer null before the write.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, fileName.c_str(), 0, pixels, stride, nullptr) != 0;
}
