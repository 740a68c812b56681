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
    bool grey = false;               // one component, the pixels' red
    // Progressive in 100 scans of the one component of a grey picture: the DC in one, the AC in
    // 9 bands of 7 coefficients, each in 11 bit planes (the most libjpeg takes for 8 bits).
    bool hundredScans = false;
};
std::vector<uint8_t> libjpegFile(int width, int height, const PixelSource& pixel,
                                 LibjpegOptions options = {});

// A pixel of a picture that compresses as a camera's photo does: gentle gradients under grain.
Rgba photoLike(int x, int y);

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

// The same file with an EXIF segment just after its start marker whose first image directory holds
// the orientation tag with `orientation` (1 to 8, or any other number), in Intel (little-endian)
// or Motorola byte order.
std::vector<uint8_t> withOrientation(std::vector<uint8_t> jpeg, int orientation,
                                     bool bigEndian = false);

// The same file with an EXIF segment just after its start marker that says when the photo was
// taken: `when` ("YYYY:MM:DD HH:MM:SS") as the original's date, in the EXIF directory that the
// first image directory points to.
std::vector<uint8_t> withDateTaken(std::vector<uint8_t> jpeg, const char* when);

// The same file grown to `bytes` by comment segments after its start marker.
std::vector<uint8_t> padded(std::vector<uint8_t> jpeg, size_t bytes);

// Files that pass every single limit a decoder might set, each costly only in what the decode
// does in total: flat grey pictures, arithmetic-coded, in 100 scans, of 2^20 blocks (8192 x 8192)
// and of 1.5 million (9728 x 9728, padded with comments to 8 blocks a byte); and a 16 x 16 one
// that declares 64784 x 240, too low to be decoded at a smaller scale. Encoding the first two
// takes seconds: the tests read them from the regression corpus, which write_costly_files made.
enum class CostlyFile { HundredScans, HundredScansPadded, TooLowToScale };
inline constexpr CostlyFile costlyFiles[] = {
    CostlyFile::HundredScans, CostlyFile::HundredScansPadded, CostlyFile::TooLowToScale};
std::vector<uint8_t> costlyFile(CostlyFile kind);
// Its name in the decoder's regression corpus: "costly-....jpg".
const char* costlyFileName(CostlyFile kind);
