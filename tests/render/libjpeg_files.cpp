/*
 * Builds JPEG files in memory for the picture tests, in two ways. libjpegFile and inkFile compress
 * pixels through encode, handing it one callback that adjusts the encoder and one that fills a
 * row. The other builders edit the bytes of a finished file: declaringSize overwrites header
 * fields, while withOrientation, withDateTaken and padded insert segments behind the two-byte
 * start marker, which the file must therefore begin with. costlyFile chains both ways.
 */
#include "libjpeg_files.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <jpeglib.h>

namespace {

// Runs one libjpeg compression from start to end. fillRow is called once a row, from the top down,
// and must fill width * components bytes. The standard error manager exits the process on a fatal
// libjpeg error, so no failure is returned.
std::vector<uint8_t> encode(int width, int height, int components, J_COLOR_SPACE input,
                            const std::function<void(jpeg_compress_struct&)>& setUp,
                            const std::function<void(int y, uint8_t* row)>& fillRow) {
    jpeg_compress_struct encoder;
    jpeg_error_mgr errors;
    encoder.err = jpeg_std_error(&errors);
    jpeg_create_compress(&encoder);
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&encoder, &bytes, &size);
    encoder.image_width = JDIMENSION(width);
    encoder.image_height = JDIMENSION(height);
    encoder.input_components = components;
    encoder.in_color_space = input;
    jpeg_set_defaults(&encoder);
    jpeg_set_quality(&encoder, 95, TRUE);
    // After the defaults, which would overwrite what setUp chooses, and before the start, which
    // fixes the parameters.
    setUp(encoder);
    jpeg_start_compress(&encoder, TRUE);
    std::vector<uint8_t> row(size_t(width) * components);
    while (encoder.next_scanline < encoder.image_height) {
        fillRow(int(encoder.next_scanline), row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&encoder, rows, 1);
    }
    // Finishing flushes the last bytes and sets `bytes` and `size` to their final values, so the
    // copy below must come later.
    jpeg_finish_compress(&encoder);
    jpeg_destroy_compress(&encoder);
    std::vector<uint8_t> file(bytes, bytes + size);
    // jpeg_mem_dest allocates the buffer with malloc and leaves it to the caller; destroying the
    // encoder does not free it.
    std::free(bytes);
    return file;
}

} // namespace

Rgba photoLike(int x, int y) {
    // The unsigned product wraps, and its top 4 bits give a grain of 0 to 15, the same for all
    // three channels. Red stays within a byte while x is below 15424: 15423 / 64 + 15 is 255.
    const int grain = int((unsigned(x * 7919 + y * 104729) * 2654435761u) >> 28);
    return Rgba{x / 64 + grain, y / 48 + grain, (x + y) / 128 + grain, 255};
}

// Channels are cut to their low 8 bits, so `pixel` should give 0 to 255. Where several scan
// options are set, the last script assigned wins. scanPerCoefficient names three components and so
// needs a colour picture; hundredScans names one and needs `grey`.
std::vector<uint8_t> libjpegFile(int width, int height, const PixelSource& pixel,
                                 LibjpegOptions options) {
    const int components = options.grey ? 1 : 3;
    return encode(
        width, height, components, options.grey ? JCS_GRAYSCALE : JCS_RGB,
        [&](jpeg_compress_struct& encoder) {
            encoder.arith_code = options.arithmetic;
            encoder.optimize_coding = options.optimalHuffman;
            if (options.progressive) {
                jpeg_simple_progression(&encoder);
            }
            if (options.scanPerCoefficient) {
                // One DC scan, then 63 scans a component: 190 for a colour picture.
                static jpeg_scan_info scans[1 + 3 * 63];
                // The fields are the component count, their indexes, the first and last
                // coefficient, then the previous and the new low bit. A DC scan may interleave
                // components; a progressive AC scan may hold only one.
                scans[0] = {3, {0, 1, 2, 0}, 0, 0, 0, 0};
                int n = 1;
                for (int component = 0; component < 3; ++component) {
                    for (int k = 1; k < 64; ++k) {
                        scans[n++] = {1, {component, 0, 0, 0}, k, k, 0, 0};
                    }
                }
                // The encoder keeps this pointer and reads it after setUp has returned, which is
                // why the script is static.
                encoder.scan_info = scans;
                encoder.num_scans = n;
            }
            if (options.hundredScans) {
                static jpeg_scan_info scans[100];
                scans[0] = {1, {0}, 0, 0, 0, 0};
                int n = 1;
                for (int band = 0; band < 9; ++band) {
                    // Band 0 covers coefficients 1 to 7 and band 8 covers 57 to 63, so the bands
                    // meet without gaps.
                    const int first = 1 + band * 7, last = first + 6;
                    // The first pass sends the values without their low 10 bits; the ten after it
                    // add one bit each, from (10, 9) down to (1, 0). That makes 1 + 9 * 11 = 100
                    // scans.
                    scans[n++] = {1, {0}, first, last, 0, 10};
                    for (int bit = 10; bit > 0; --bit) {
                        scans[n++] = {1, {0}, first, last, bit, bit - 1};
                    }
                }
                encoder.scan_info = scans;
                encoder.num_scans = n;
            }
        },
        [&](int y, uint8_t* row) {
            for (int x = 0; x < width; ++x) {
                Rgba c = pixel(x, y);
                if (options.grey) {
                    row[x] = uint8_t(c.r);
                } else {
                    row[x * 3] = uint8_t(c.r), row[x * 3 + 1] = uint8_t(c.g),
                            row[x * 3 + 2] = uint8_t(c.b);
                }
            }
        });
}

std::vector<uint8_t> inkFile(int width, int height, Ink ink, InkFile kind) {
    const bool inverted = kind != InkFile::PlainCmyk;
    return encode(
        width, height, 4, JCS_CMYK,
        [&](jpeg_compress_struct& encoder) {
            jpeg_set_colorspace(&encoder, kind == InkFile::AdobeYcck ? JCS_YCCK : JCS_CMYK);
            // Must follow jpeg_set_colorspace, which turns the marker on for both CMYK and YCCK;
            // the plain file needs it off.
            encoder.write_Adobe_marker = inverted;
        },
        [&](int, uint8_t* row) {
            for (int x = 0; x < width; ++x) {
                const int inks[4] = {ink.c, ink.m, ink.y, ink.k};
                for (int i = 0; i < 4; ++i) {
                    // An ink of 64 is stored as 191 in the Adobe kinds and as 64 in the plain one.
                    row[x * 4 + i] = uint8_t(inverted ? 255 - inks[i] : inks[i]);
                }
            }
        });
}

// Only the first frame header changes, and the coded data stays as it was. Each side keeps its low
// 16 bits: 64784 becomes FD 10. Without a header the test is marked failed and the bytes come back
// unchanged.
std::vector<uint8_t> declaringSize(std::vector<uint8_t> jpeg, int width, int height) {
    // A frame header: FF C0 to FF CF but for C4 (Huffman tables), C8 (reserved) and CC
    // (arithmetic conditioning); then length, precision, height and width, big-endian.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        uint8_t code = jpeg[i + 1];
        if (jpeg[i] == 0xFF && code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 &&
            code != 0xCC) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::vector<uint8_t> withOrientation(std::vector<uint8_t> jpeg, int orientation, bool bigEndian) {
    std::vector<uint8_t> tiff;
    // Appends the low `bytes` bytes of a value in the chosen order: 274 in two bytes is 01 12
    // big-endian, 12 01 little-endian.
    const auto number = [&](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (bigEndian ? bytes - 1 - i : i);
            tiff.push_back(uint8_t(value >> shift));
        }
    };
    tiff.push_back(bigEndian ? 'M' : 'I');
    tiff.push_back(bigEndian ? 'M' : 'I');
    number(42, 2);
    number(8, 4); // the first directory, just after the header
    // Two entries in the ascending order of their tags, as TIFF has them: the orientation (274),
    // then the resolution unit (296); no directory after this one.
    number(2, 2);
    // An entry is tag, type (3, a 16-bit number), count and a 4-byte value field. A short value
    // sits at the start of that field in either byte order, hence the two zero bytes after it.
    number(274, 2), number(3, 2), number(1, 4), number(uint32_t(orientation), 2), number(0, 2);
    number(296, 2), number(3, 2), number(1, 4), number(2, 2), number(0, 2);
    number(0, 4);
    std::vector<uint8_t> segment = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
    segment.insert(segment.end(), tiff.begin(), tiff.end());
    // The length is big-endian whatever the TIFF order, and counts itself but not the marker: 46
    // for this segment of 48 bytes.
    segment[2] = uint8_t((segment.size() - 2) >> 8);
    segment[3] = uint8_t(segment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

std::vector<uint8_t> withDateTaken(std::vector<uint8_t> jpeg, const char* when) {
    std::vector<uint8_t> segment = {
        0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0,
        // Little-endian, the first directory at 8.
        'I', 'I', 42, 0, 8, 0, 0, 0,
        // The first directory: one entry, the EXIF directory (34665) at 26; none after it.
        1, 0, 0x69, 0x87, 4, 0, 1, 0, 0, 0, 26, 0, 0, 0, 0, 0, 0, 0,
        // The EXIF directory: the original's date (36867), 20 characters at 44.
        1, 0, 0x03, 0x90, 2, 0, 20, 0, 0, 0, 44, 0, 0, 0, 0, 0, 0, 0};
    // Reads exactly 19 characters, so `when` must have at least that many; the zero below makes
    // the 20 that the entry declares.
    segment.insert(segment.end(), when, when + 19);
    segment.push_back(0);
    segment[2] = uint8_t((segment.size() - 2) >> 8);
    segment[3] = uint8_t(segment.size() - 2);
    jpeg.insert(jpeg.begin() + 2, segment.begin(), segment.end());
    return jpeg;
}

// A file already that large is returned unchanged. Otherwise 1000 bytes grown to 70000 get
// segments of 65535 and 3465 bytes.
std::vector<uint8_t> padded(std::vector<uint8_t> jpeg, size_t bytes) {
    std::vector<uint8_t> padding;
    while (jpeg.size() + padding.size() < bytes) {
        const size_t length = std::min<size_t>(65535, bytes - jpeg.size() - padding.size());
        // Marker and length alone take 4 bytes, so the result may fall up to 3 bytes short.
        if (length < 4) {
            break;
        }
        // A comment segment: FF FE, then its length (itself included) and that many bytes less 2.
        padding.insert(padding.end(),
                       {0xFF, 0xFE, uint8_t((length - 2) >> 8), uint8_t(length - 2)});
        padding.resize(padding.size() + length - 4, 'x');
    }
    jpeg.insert(jpeg.begin() + 2, padding.begin(), padding.end());
    return jpeg;
}

std::vector<uint8_t> costlyFile(CostlyFile kind) {
    const auto flat = [](int, int) { return Rgba{128, 128, 128, 255}; };
    const LibjpegOptions hundredScans{.arithmetic = true, .grey = true, .hundredScans = true};
    switch (kind) {
    case CostlyFile::HundredScans:
        return libjpegFile(8192, 8192, flat, hundredScans);
    case CostlyFile::HundredScansPadded:
        // 9728 x 9728 is 1478656 blocks: 8 a byte needs 184832 bytes.
        return padded(libjpegFile(9728, 9728, flat, hundredScans), 198 * 1024);
    case CostlyFile::TooLowToScale:
        // Only the header says 64784 x 240; the coded data is still that of 16 x 16 pixels.
        return declaringSize(libjpegFile(16, 16, flat, {.arithmetic = true}), 64784, 240);
    }
    return {};
}

// The tests join this name to the corpus folder, so it must match the file there.
const char* costlyFileName(CostlyFile kind) {
    switch (kind) {
    case CostlyFile::HundredScans:
        return "costly-100-scans-8192x8192.jpg";
    case CostlyFile::HundredScansPadded:
        return "costly-100-scans-9728x9728-padded.jpg";
    case CostlyFile::TooLowToScale:
        return "costly-64784x240.jpg";
    }
    return "";
}
