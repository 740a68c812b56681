#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The fuzz targets' seeds of photo size: a photo written again in each format, in one of the
// format's kinds (its colour types, depths, compressions, interlacing, animation), through the
// system's libraries.

// A photo's pixels: red, green, blue, rows back to back.
struct SeedPhoto {
    int width;
    int height;
    std::vector<uint8_t> rgb;
};

// An alpha that runs from opaque at the left to clear at the right, for the kinds with
// transparency.
uint8_t seedAlpha(const SeedPhoto& photo, int x);

// The photo's pixels with seedAlpha's alpha after each: red, green, blue, alpha.
std::vector<uint8_t> seedRgba(const SeedPhoto& photo);

// A 6 x 6 x 6 colour cube for the kinds with a palette: the index of a colour's nearest entry,
// and the red, green and blue of an entry.
uint8_t seedPaletteIndex(const uint8_t* rgb);
void seedPaletteColour(int index, uint8_t* rgb);
constexpr int seedPaletteSize = 216;

// The cyan, magenta, yellow and black inks (0 for none) that print an RGB colour, black taking
// what the three have in common.
void seedInks(const uint8_t* rgb, uint8_t* cmyk);

// The ICC profiles the seeds carry: matrix and curves, v4 (Display P3's) and v2 (Adobe RGB's); an
// RGB to Lab table (v2, lut16); grey; a press's CMYK to Lab table (v4, lutAtoB). Empty for None,
// or where Little CMS cannot make one.
enum class SeedProfile { None, DisplayP3, AdobeRgb, RgbTable, Grey, Cmyk };
std::vector<uint8_t> seedProfile(SeedProfile profile);

// A writer of one format: writes the photo into `path` as the format's kind `kind` (0 up to the
// format's count of kinds); false when it cannot.
using SeedWriter = bool (*)(const std::string& path, const SeedPhoto& photo, int kind);

bool writeJpegSeed(const std::string& path, const SeedPhoto& photo, int kind);
bool writePngSeed(const std::string& path, const SeedPhoto& photo, int kind);
bool writeWebpSeed(const std::string& path, const SeedPhoto& photo, int kind);
bool writeHeifSeed(const std::string& path, const SeedPhoto& photo, int kind);
bool writeAvifSequenceSeed(const std::string& path, const SeedPhoto& photo, int kind);
bool writeGifSeed(const std::string& path, const SeedPhoto& photo, int kind);
bool writeTiffSeed(const std::string& path, const SeedPhoto& photo, int kind);
