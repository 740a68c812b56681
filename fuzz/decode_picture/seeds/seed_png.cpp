// PNG through libpng: 8-bit RGB; 8-bit RGBA, interlaced; 16-bit grey; a palette with
// transparency; 16-bit RGB, interlaced. Then their colours said otherwise than as sRGB: 8-bit RGB
// with Display P3's ICC profile (iCCP); 8-bit RGBA, interlaced, with an RGB table's; 16-bit grey
// with a grey one; 8-bit RGB with a gamma (gAMA) and Display P3's primaries (cHRM).
#include <csetjmp>
#include <cstdio>

#include <png.h>

#include "seed_writers.h"

namespace {

// The fields must agree with pngPixels: it writes grey as two bytes and palette and RGBA as one
// byte a channel whatever `depth` says, and heeds 16 bits only for RGB. Grey kinds must therefore
// say 16, palette and RGBA kinds 8.
struct PngKind {
    int colourType;
    int depth;
    int interlace;
    SeedProfile profile;
    bool gammaAndPrimaries;
};

// Chosen by place, 0 to 8, without a check.
const PngKind pngKinds[] = {
    {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, SeedProfile::None, false},
    {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, SeedProfile::None, false},
    {PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, SeedProfile::None, false},
    {PNG_COLOR_TYPE_PALETTE, 8, PNG_INTERLACE_NONE, SeedProfile::None, false},
    {PNG_COLOR_TYPE_RGB, 16, PNG_INTERLACE_ADAM7, SeedProfile::None, false},
    {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, SeedProfile::DisplayP3, false},
    {PNG_COLOR_TYPE_RGB_ALPHA, 8, PNG_INTERLACE_ADAM7, SeedProfile::RgbTable, false},
    {PNG_COLOR_TYPE_GRAY, 16, PNG_INTERLACE_NONE, SeedProfile::Grey, false},
    {PNG_COLOR_TYPE_RGB, 8, PNG_INTERLACE_NONE, SeedProfile::None, true},
};

// The photo's pixels in the kind's layout, big-endian where 16 bits.
std::vector<uint8_t> pngPixels(const SeedPhoto& photo, const PngKind& kind) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y < photo.height; ++y) {
        for (int x = 0; x < photo.width; ++x) {
            const uint8_t* rgb = &photo.rgb[(size_t(y) * size_t(photo.width) + size_t(x)) * 3];
            switch (kind.colourType) {
            case PNG_COLOR_TYPE_GRAY: {
                // The weights add up to 256, so white stays 255 after the shift.
                const unsigned grey = (rgb[0] * 77u + rgb[1] * 150u + rgb[2] * 29u) >> 8;
                // The grey is the high byte; the column, wrapping at 256, is the low one, so that
                // the low bytes carry data of their own.
                pixels.insert(pixels.end(), {uint8_t(grey), uint8_t(x)});
                break;
            }
            case PNG_COLOR_TYPE_PALETTE:
                pixels.push_back(seedPaletteIndex(rgb));
                break;
            case PNG_COLOR_TYPE_RGB_ALPHA:
                pixels.insert(pixels.end(), {rgb[0], rgb[1], rgb[2], seedAlpha(photo, x)});
                break;
            default:
                for (int c = 0; c < 3; ++c) {
                    pixels.push_back(rgb[c]);
                    // The low byte is the row's number, the same for all three channels.
                    if (kind.depth == 16)
                        pixels.push_back(uint8_t(y));
                }
            }
        }
    }
    return pixels;
}

} // namespace

bool writePngSeed(const std::string& path, const SeedPhoto& photo, int kindIndex) {
    const PngKind& kind = pngKinds[kindIndex];
    const std::vector<uint8_t> pixels = pngPixels(photo, kind);
    const std::vector<uint8_t> profile = seedProfile(kind.profile);
    // These point into `pixels`, which must stay unchanged until the picture is written. A row's
    // length comes from the total: 16-bit RGB 100 pixels wide has 600 bytes a row.
    std::vector<png_bytep> rows(size_t(photo.height));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = const_cast<png_bytep>(&pixels[y * (pixels.size() / rows.size())]);
    // Opening empties the file before anything is known to work, so a failed call can leave an
    // empty or partial one; the result tells.
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = file != nullptr && info != nullptr &&
                   (kind.profile == SeedProfile::None || !profile.empty());
    // With no error handler given, libpng reports an error by jumping back here with a value other
    // than 0, which leads to the else branch. The vectors are all built above, so the jump skips
    // no destructor; anything new that owns memory belongs there too.
    if (written && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_set_IHDR(png, info, png_uint_32(photo.width), png_uint_32(photo.height), kind.depth,
                     kind.colourType, kind.interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        if (kind.colourType == PNG_COLOR_TYPE_PALETTE) {
            png_color palette[seedPaletteSize];
            png_byte opacity[seedPaletteSize];
            for (int i = 0; i < seedPaletteSize; ++i) {
                uint8_t rgb[3];
                seedPaletteColour(i, rgb);
                palette[i] = {rgb[0], rgb[1], rgb[2]};
                // Each entry has an opacity of its own: index 0 is opaque, index 10 has 245.
                opacity[i] = uint8_t(255 - i);
            }
            png_set_PLTE(png, info, palette, seedPaletteSize);
            png_set_tRNS(png, info, opacity, seedPaletteSize, nullptr);
        }
        // Empty here only for a kind without a profile, as `written` has ruled out one that
        // failed. "seed" is the name stored in the chunk.
        if (!profile.empty())
            png_set_iCCP(png, info, "seed", PNG_COMPRESSION_TYPE_BASE, profile.data(),
                         png_uint_32(profile.size()));
        if (kind.gammaAndPrimaries) {
            // gAMA holds the encoding exponent, about 0.556 for a display gamma of 1.8.
            png_set_gAMA(png, info, 1 / 1.8);
            // The order is white point (D65), red, green, blue, each as x and y.
            png_set_cHRM(png, info, 0.3127, 0.3290, 0.680, 0.320, 0.265, 0.690, 0.150, 0.060);
        }
        png_set_rows(png, info, rows.data());
        // Writes header, rows and end in one call, all passes of Adam7 included, so everything
        // must be set on `info` before it.
        png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    } else {
        written = false;
    }
    // Reached after an error's jump too.
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so a failure there fails the seed.
    if (file != nullptr && std::fclose(file) != 0)
        written = false;
    return written;
}
