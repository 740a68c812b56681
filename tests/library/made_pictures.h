#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Pictures made at test time by the formats' own libraries (libjpeg, libpng, libwebp and its
// muxer, libheif's encoders), with the metadata a camera or an editor writes: EXIF orientation,
// XMP, ICC profiles (made by Little CMS), nclx colours.

struct Colour {
    int red, green, blue;
};
std::ostream& operator<<(std::ostream& out, Colour c);

// The colour of each pixel of a picture, x to the right and y down from its top left.
using Pixels = std::function<Colour(int x, int y)>;

// The picture's pixels as rows of red, green, blue bytes, back to back.
std::vector<uint8_t> rgbRows(int width, int height, const Pixels& pixels);

// A picture of one colour.
Pixels flat(Colour colour);

// How a picture that stands upright as `upright` (width x height) is stored by a camera held
// for EXIF orientation 6: the stored picture is height x width, to be turned a quarter clockwise.
Pixels storedForOrientation6(const Pixels& upright, int width, int height);

// An EXIF block (TIFF header and first directory) holding the orientation, without "Exif\0\0".
std::vector<uint8_t> exifBlock(int orientation);

// An ICC profile like Adobe RGB (1998)'s: its primaries, D65 white, gamma 563/256.
std::vector<uint8_t> adobeRgbProfile();

// The numbers of the sRGB colour in a profile's space, as Little CMS converts them.
Colour inProfile(Colour srgb, const std::vector<uint8_t>& profile);

// An ICC profile of Display P3: its primaries, D65 white, sRGB's curve, as phones write it.
std::vector<uint8_t> displayP3Profile();

// A baseline JPEG at quality 95, 4:4:4 (by TurboJPEG), with these application segments just
// after its start marker (each a marker code, 0xE1 for APP1, and its payload).
struct Segment {
    int marker;
    std::vector<uint8_t> payload;
};
std::vector<uint8_t> jpegFile(int width, int height, const Pixels& pixels,
                              const std::vector<Segment>& segments = {});

// The APP2 segments that carry an ICC profile, in numbered pieces of at most `pieceBytes`.
std::vector<Segment> iccSegments(const std::vector<uint8_t>& profile, size_t pieceBytes = 65519);

// An EXIF APP1 segment holding the orientation.
Segment exifSegment(int orientation);

// An XMP packet's APP1 segment.
Segment xmpSegment();

// An RGB PNG, 8 bits a sample, with an iCCP chunk (where `profile` is not empty), an eXIf chunk
// (where `exif` is not empty) and a gAMA chunk (where `gamma` is not 0).
struct PngExtras {
    std::vector<uint8_t> profile = {};
    std::vector<uint8_t> exif = {};
    double gamma = 0;
};
std::vector<uint8_t> pngFile(int width, int height, const Pixels& pixels,
                             const PngExtras& extras = {});

// A WebP, lossless or of that lossy quality, with EXIF and ICCP chunks where given.
std::vector<uint8_t> webpFile(int width, int height, const Pixels& pixels,
                              const std::vector<uint8_t>& exif = {},
                              const std::vector<uint8_t>& profile = {}, int lossyQuality = 0);

// An RGB TIFF of 32-bit samples by libtiff, in one strip: whole numbers (the colour's 8 bits at
// the top), or floating point (light from 0 to 1, which sRGB's curve encodes as the colour).
std::vector<uint8_t> wideTiffFile(int width, int height, const Pixels& pixels, bool floating);

// A HEIF file by libheif's encoder for `format` ("heic" for HEVC, "avif" for AV1) at quality 90,
// with nclx colours of these H.273 code points, or with an ICC profile where one is given.
std::vector<uint8_t> heifFile(const std::string& format, int width, int height,
                              const Pixels& pixels, int primaries = 1, int transfer = 13,
                              const std::vector<uint8_t>& profile = {});

// The same file with its type box naming other brands: `major`, then `firstCompatible` and
// `otherCompatible` in every place after it.
std::vector<uint8_t> withBrands(std::vector<uint8_t> heif, const char* major,
                                const char* firstCompatible, const char* otherCompatible);

// A HEIF file's one coded image as libheif wrote it: its codec's configuration box (hvcC or
// av1C, whole) and its data.
struct CodedImage {
    std::vector<uint8_t> configuration;
    std::vector<uint8_t> data;
};
CodedImage codedImage(const std::vector<uint8_t>& heif);

// A HEIF file of a grid of columns x rows tiles, each declaring tileSide x tileSide (its ispe)
// and all holding the one coded image (hvc1 for an hvcC configuration, av01 for av1C): a grid of
// tiles that lie about their size where the image is larger. Where `withData` is false, the tiles
// hold no data at all; where `oneItem` is true, the grid names one tile item for each of its
// tiles.
std::vector<uint8_t> heifGrid(const CodedImage& image, int columns, int rows, int tileSide,
                              bool withData = true, bool oneItem = false);

// An AVIF sequence of two frames, by libavif's encoder: the first of `first`'s colour, the
// second of `second`'s; a track of frames only, the still image libavif writes beside it taken
// out (its meta box made a free one), as some encoders write them.
std::vector<uint8_t> avifSequence(int width, int height, Colour first, Colour second);

// An AVIF still by libavif's encoder that stands as `upright` (width x height) once turned by
// `quarterTurns` anticlockwise (irot) and then mirrored (imir: -1 none, 0 top and bottom
// exchanged, 1 left and right), its pixels stored as they must be for that.
std::vector<uint8_t> turnedAvif(int width, int height, const Pixels& upright, int quarterTurns,
                                int mirror);
