// TIFF through libtiff, a kind for each of Debian's libtiff's codecs: LZW with a predictor;
// Deflate in tiles, with alpha; JPEG in YCbCr; PackBits on a palette; uncompressed 16-bit grey
// stored on its side; ZSTD; LZMA with each channel in a plane of its own; WebP; LERC; CCITT
// group 4 on one bit a pixel. Then with an ICC profile (its tag): LZW RGB with Display P3's; LZW
// CMYK with a press's.

#include <tiffio.h>

#include "seed_writers.h"

namespace {

// One row decides both the tags that writeTiffSeed sets and the way sampleAt and packRow make the
// bytes, so the fields of a row must agree with each other: a palette row, for one, has a single
// sample of 8 bits.
struct TiffKind {
    uint16_t compression;
    uint16_t photometric;
    uint16_t samples;
    uint16_t bits;
    bool tiled;
    bool separatePlanes;
    uint16_t orientation;
    SeedProfile profile;
};

// A kind's number is its place here, so a row put in the middle renumbers those after it.
// writeTiffSeed indexes the table directly and needs a number from 0 to 11.
const TiffKind tiffKinds[] = {
    {COMPRESSION_LZW, PHOTOMETRIC_RGB, 3, 8, false, false, ORIENTATION_TOPLEFT, SeedProfile::None},
    {COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_RGB, 4, 8, true, false, ORIENTATION_TOPLEFT,
     SeedProfile::None},
    {COMPRESSION_JPEG, PHOTOMETRIC_YCBCR, 3, 8, false, false, ORIENTATION_TOPLEFT,
     SeedProfile::None},
    {COMPRESSION_PACKBITS, PHOTOMETRIC_PALETTE, 1, 8, false, false, ORIENTATION_TOPLEFT,
     SeedProfile::None},
    {COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK, 1, 16, false, false, ORIENTATION_RIGHTTOP,
     SeedProfile::None},
    {COMPRESSION_ZSTD, PHOTOMETRIC_RGB, 3, 8, false, false, ORIENTATION_TOPLEFT, SeedProfile::None},
    {COMPRESSION_LZMA, PHOTOMETRIC_RGB, 3, 8, false, true, ORIENTATION_TOPLEFT, SeedProfile::None},
    {COMPRESSION_WEBP, PHOTOMETRIC_RGB, 3, 8, false, false, ORIENTATION_TOPLEFT, SeedProfile::None},
    {COMPRESSION_LERC, PHOTOMETRIC_RGB, 3, 8, true, false, ORIENTATION_TOPLEFT, SeedProfile::None},
    {COMPRESSION_CCITTFAX4, PHOTOMETRIC_MINISWHITE, 1, 1, false, false, ORIENTATION_TOPLEFT,
     SeedProfile::None},
    {COMPRESSION_LZW, PHOTOMETRIC_RGB, 3, 8, false, false, ORIENTATION_TOPLEFT,
     SeedProfile::DisplayP3},
    {COMPRESSION_LZW, PHOTOMETRIC_SEPARATED, 4, 8, false, false, ORIENTATION_TOPLEFT,
     SeedProfile::Cmyk},
};

// TIFF wants the sides of a tile to be multiples of 16.
constexpr int tileSide = 64;

// Sample `sample` of pixel (x, y) in the kind's layout, as `bits` bits; 0 outside the photo,
// which a tile at the edge reaches.
unsigned sampleAt(const SeedPhoto& photo, const TiffKind& kind, int x, int y, int sample) {
    // Tested before the pixel's address is formed, as a tile may reach past the photo: with a
    // width of 100, the second tile covers columns 64 to 127, and 100 to 127 come out as 0.
    if (x >= photo.width || y >= photo.height)
        return 0;
    const uint8_t* rgb = &photo.rgb[(size_t(y) * size_t(photo.width) + size_t(x)) * 3];
    // The weights add up to 256, so the shift by 8 keeps the result within 0 to 255: white gives
    // 255 * 256 >> 8 = 255.
    const unsigned grey = (rgb[0] * 77u + rgb[1] * 150u + rgb[2] * 29u) >> 8;
    // Dark pixels are 1, since the one-bit kind is PHOTOMETRIC_MINISWHITE, where 0 stands for
    // white.
    if (kind.bits == 1)
        return grey < 128;
    // The grey fills the high byte and the column the low one, so that the low bits vary too: grey
    // 128 at column 5 gives 0x8005.
    if (kind.bits == 16)
        return grey << 8 | unsigned(x & 0xFF);
    if (kind.photometric == PHOTOMETRIC_PALETTE)
        return seedPaletteIndex(rgb);
    if (kind.photometric == PHOTOMETRIC_SEPARATED) {
        uint8_t inks[4];
        seedInks(rgb, inks);
        return inks[sample];
    }
    // A fourth sample gets this far only in the RGB kind with alpha, as the CMYK kind has returned
    // above. The colours are not multiplied by the alpha.
    return sample < 3 ? rgb[sample] : seedAlpha(photo, x);
}

// `count` pixels of one sample (or all, where -1) from (x, y) along a row, packed as the kind's
// bits pack them, appended to `bytes`.
void packRow(const SeedPhoto& photo, const TiffKind& kind, int x, int y, int count, int sample,
             std::vector<uint8_t>& bytes) {
    // The bits held are local to the call, so each row starts on a byte of its own, as TIFF
    // requires of rows with less than a byte a sample.
    unsigned bitsHeld = 0, held = 0;
    for (int i = 0; i < count; ++i) {
        // With -1 a pixel's samples follow one another (red, green, blue, red, ...); with a sample
        // given the inner loop runs once, which yields one plane's row.
        for (int s = sample < 0 ? 0 : sample; s < (sample < 0 ? kind.samples : sample + 1); ++s) {
            const unsigned value = sampleAt(photo, kind, x + i, y, s);
            if (kind.bits == 16) {
                // libtiff takes 16-bit samples in the machine's own byte order; low byte first is
                // that of a little-endian machine.
                bytes.push_back(uint8_t(value));
                bytes.push_back(uint8_t(value >> 8));
            } else if (kind.bits == 8) {
                bytes.push_back(uint8_t(value));
            } else {
                // The leftmost pixel ends in the highest bit of its byte.
                held = held << 1 | value;
                if (++bitsHeld == 8) {
                    bytes.push_back(uint8_t(held));
                    bitsHeld = held = 0;
                }
            }
        }
    }
    // The last bits move up to the top of their byte, with zeros below: a row of 11 pixels leaves
    // 3 bits, and 101 becomes 10100000.
    if (bitsHeld > 0)
        bytes.push_back(uint8_t(held << (8 - bitsHeld)));
}

// Every tile is passed whole, 64 x 64 pixels, even where the photo ends inside it; sampleAt fills
// the rest. Samples are interleaved here, so a tiled kind cannot also have separate planes.
bool writeTiles(TIFF* tiff, const SeedPhoto& photo, const TiffKind& kind) {
    for (int top = 0; top < photo.height; top += tileSide) {
        for (int left = 0; left < photo.width; left += tileSide) {
            std::vector<uint8_t> tile;
            for (int y = 0; y < tileSide; ++y)
                packRow(photo, kind, left, top + y, tileSide, -1, tile);
            if (TIFFWriteTile(tiff, tile.data(), uint32_t(left), uint32_t(top), 0, 0) < 0)
                return false;
        }
    }
    return true;
}

bool writeStrips(TIFF* tiff, const SeedPhoto& photo, const TiffKind& kind) {
    // The plane is the outer loop, so that the rows of a plane are written in rising order and one
    // plane is finished before the next begins; libtiff cannot write the rows of a compressed
    // strip at random. Interleaved kinds take a single pass.
    for (int sample = 0; sample < (kind.separatePlanes ? kind.samples : 1); ++sample) {
        for (int y = 0; y < photo.height; ++y) {
            std::vector<uint8_t> row;
            packRow(photo, kind, 0, y, photo.width, kind.separatePlanes ? sample : -1, row);
            if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), uint16_t(sample)) < 0)
                return false;
        }
    }
    return true;
}

} // namespace

bool writeTiffSeed(const std::string& path, const SeedPhoto& photo, int kindIndex) {
    const TiffKind& kind = tiffKinds[kindIndex];
    TIFF* tiff = TIFFOpen(path.c_str(), "w");
    if (tiff == nullptr)
        return false;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(photo.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(photo.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, kind.samples);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, kind.bits);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, kind.photometric);
    // This must come before the predictor and the JPEG colour mode below: those tags belong to a
    // codec, and libtiff knows them only once the codec is chosen.
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, kind.compression);
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, kind.orientation);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG,
                 kind.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    // RGB accounts for three samples, so the fourth has to be declared. CMYK has four samples too,
    // but all of them are inks.
    if (kind.samples == 4 && kind.photometric == PHOTOMETRIC_RGB) {
        const uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (kind.compression == COMPRESSION_LZW || kind.compression == COMPRESSION_ZSTD)
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (kind.compression == COMPRESSION_JPEG) {
        // The file holds YCbCr with chroma halved both ways, while sampleAt supplies RGB; the
        // colour mode has libtiff convert the rows as it compresses them.
        TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    }
    if (kind.photometric == PHOTOMETRIC_PALETTE) {
        // A colour map for 8-bit samples has 256 entries whatever number is used; those from
        // seedPaletteSize on stay black.
        std::vector<uint16_t> red(256), green(256), blue(256);
        for (int i = 0; i < seedPaletteSize; ++i) {
            uint8_t rgb[3];
            seedPaletteColour(i, rgb);
            // The map's values are 16-bit: times 257 takes 0 to 0 and 255 to 65535, the full
            // range.
            red[size_t(i)] = uint16_t(rgb[0] * 257);
            green[size_t(i)] = uint16_t(rgb[1] * 257);
            blue[size_t(i)] = uint16_t(rgb[2] * 257);
        }
        TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }
    const std::vector<uint8_t> profile = seedProfile(kind.profile);
    if (!profile.empty())
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, uint32_t(profile.size()), profile.data());
    // A kind that should carry a profile fails when none could be made, rather than leave a seed
    // without it that counts as written.
    bool written = kind.profile == SeedProfile::None || !profile.empty();
    if (written && kind.tiled) {
        TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(tileSide));
        TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(tileSide));
        written = writeTiles(tiff, photo, kind);
    } else if (written) {
        // With chroma halved both ways a JPEG block row is 16 lines high, so a strip of 16 holds
        // exactly one.
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(16));
        written = writeStrips(tiff, photo, kind);
    }
    // The call stands first so that it runs even after a failed write; its own failure makes the
    // result false as well.
    written = TIFFWriteDirectory(tiff) && written;
    TIFFClose(tiff);
    return written;
}
