#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <GL/osmesa.h>
#include <gtest/gtest.h>

#include "tools/jpeg_writer/jpeg_writer.h"

struct Rgba {
    int r, g, b, a;
};

// A fresh 800 x 600 RGBA OSMesa context (24-bit depth, 8-bit stencil) current for each test, and
// a fresh working directory to put pictures in; the renderer's records and the recording backend
// start from zero.
class Offscreen : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Draws from now on into a fresh surface of that size, as into a display window that size.
    void useSurface(int width, int height);

    // The pixel at (x, y) of the surface, y counted from the top edge.
    Rgba pixelAt(int x, int y);

    int surfaceWidth = 0;
    int surfaceHeight = 0;
    std::vector<uint8_t> frame;
    OSMesaContext context = nullptr;
    std::filesystem::path oldDirectory;
    std::filesystem::path directory;
};

// Writes a JPEG of our own making: pixel(x, y) gives {r, g, b}.
using PixelSource = std::function<Rgba(int x, int y)>;
struct JpegOptions {
    int subsampling = 0; // TJSAMP_444
    int flags = 0;
    int quality = 95;
};
std::vector<uint8_t> makeJpeg(int width, int height, const PixelSource& pixel,
                              JpegOptions options = {});
std::vector<uint8_t> solidJpeg(int width, int height, Rgba colour);

// True when each colour channel lies within 3 of the expected one; alpha is not compared.
bool near(Rgba actual, Rgba expected);
void PrintTo(const Rgba& colour, std::ostream* out);
