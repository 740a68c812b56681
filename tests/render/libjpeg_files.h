#pragma once

#include <cstdint>
#include <vector>

#include "offscreen.h"

// JPEG files that TurboJPEG does not write, through libjpeg's own interface: arithmetic coding,
// optimal Huffman tables (the fewest bytes a picture can take), and CMYK with or without Adobe's
// marker. Rows are made one at a time, so a large picture needs no large buffer.
struct LibjpegOptions {
    bool arithmetic = false;
    bool progressive = false;
    bool optimalHuffman = false;
    bool scanPerCoefficient = false; // progressive, each AC coefficient of each component alone
};
std::vector<uint8_t> libjpegFile(int width, int height, const PixelSource& pixel,
                                 LibjpegOptions options = {});

// Ink amounts, 0 (none) to 255 (full), as a print workflow means them.
struct Ink {
    int c, m, y, k;
};
enum class InkFile {
    AdobeYcck, // YCCK, Adobe's marker, inks stored inverted: what Photoshop writes
    AdobeCmyk, // CMYK, Adobe's marker, inks stored inverted
    PlainCmyk, // CMYK with no Adobe marker, inks stored as they are
};
std::vector<uint8_t> inkFile(int width, int height, Ink ink, InkFile kind);

// The same file with the frame header's height and width replaced: a small file that declares a
// large picture.
std::vector<uint8_t> declaringSize(std::vector<uint8_t> jpeg, int width, int height);
