// The decoders besides JPEG's, through decodePicture: each format's small files decode to what
// they show, and their damaged and bomb-like variants are refused with a reason.
#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "made_pictures.h"
#include "picture/colour_profile.h"
#include "picture/picture.h"
#include "scratch_folder.h"

namespace {

std::vector<uint8_t> corpus(const char* name) {
    return readBytes(std::string(PICTURE_CORPUS) + "/" + name);
}

// The pixel at a fraction of the picture's width and height.
Colour pixelAt(const DecodedPicture& picture, double x, double y) {
    const uint32_t column = std::min(picture.width - 1, uint32_t(x * picture.width));
    const uint32_t row = std::min(picture.height - 1, uint32_t(y * picture.height));
    const uint8_t* pixel = picture.pixels + size_t(row) * picture.pitch + size_t(column) * 4;
    return {pixel[2], pixel[1], pixel[0]};
}

bool nearWithin(Colour a, Colour b, int levels) {
    return std::abs(a.red - b.red) <= levels && std::abs(a.green - b.green) <= levels &&
           std::abs(a.blue - b.blue) <= levels;
}

bool near(Colour a, Colour b) {
    return nearWithin(a, b, 24);
}

// A corpus file and what it shows at two places: its centre, and its top left corner.
struct GoodFile {
    const char* file;
    Colour centre;
    Colour corner;
};

constexpr Colour red{255, 0, 0}, blue{0, 0, 255}, black{0, 0, 0}, yellow{255, 255, 0},
    magenta{255, 0, 255}, cyan{0, 255, 255};

const GoodFile goodFiles[] = {
    // Transparency is laid over black.
    {"png-alpha.png", red, black},
    {"png-grey-16.png", {128, 128, 128}, {255, 255, 255}},
    {"png-palette.png", {128, 192, 0}, {0, 128, 0}},
    {"png-interlaced.png", {128, 0, 128}, red},
    {"webp-alpha.webp", blue, black},
    {"webp-lossless.webp", {128, 128, 255}, blue},
    // An animation's first frame.
    {"webp-animated.webp", red, red},
    {"gif-animated.gif", yellow, yellow},
    {"gif-interlaced.gif", {128, 0, 128}, red},
    {"heic.heic", {192, 82, 64}, {255, 165, 0}},
    {"avif.avif", {128, 128, 255}, {0, 255, 255}},
    {"tiff-lzw.tif", red, blue},
    {"tiff-tiled-deflate.tif", {128, 192, 0}, {0, 128, 0}},
    {"tiff-alpha.tif", blue, black},
    {"tiff-grey-16.tif", {128, 128, 128}, {255, 255, 255}},
    {"tiff-palette.tif", magenta, cyan},
    {"tiff-jpeg.tif", {128, 0, 128}, {255, 165, 0}},
    // Stored on its side, its blue corner at the bottom left: turned upright, the top left.
    {"tiff-orientation-6.tif", yellow, blue},
};

using Formats = ScratchFolder;

TEST_F(Formats, EachFormatShowsWhatItHolds) {
    for (const GoodFile& c : goodFiles) {
        SCOPED_TRACE(c.file);
        // Named as a JPEG: the content tells the format.
        writeBytes("photo.jpg", corpus(c.file));
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture("photo.jpg", {800, 600}, picture, failure)) << failure.reason;
        EXPECT_GT(picture.width, 0u);
        EXPECT_GT(picture.height, 0u);
        EXPECT_PRED2(near, pixelAt(picture, 0.5, 0.5), c.centre);
        EXPECT_PRED2(near, pixelAt(picture, 0, 0), c.corner);
        releasePicture(picture);
    }
}

// A file made at test time by its format's own library, and what it shows: the colour at its
// centre and at its top left corner, each within `levels` of those.
struct MadeFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    Colour centre;
    Colour corner;
    int levels;
};

// A green of sRGB, of which Adobe RGB and Display P3 have other numbers; its red comes out at 113
// where a profile is ignored.
constexpr Colour green{0, 200, 0};

// Upright, 48 x 32: red in its top left corner, blue elsewhere; stored on its side.
Colour redCorner(int x, int y) {
    return x < 12 && y < 8 ? red : blue;
}
const Pixels sideways = storedForOrientation6(redCorner, 48, 32);

// An AVIF still stored turned and mirrored, with the brands that send it to libavif, which
// leaves its irot and imir to the decoder.
std::function<std::vector<uint8_t>()> turnedForLibavif(int quarterTurns, int mirror) {
    return [=] {
        return withBrands(turnedAvif(48, 32, redCorner, quarterTurns, mirror), "avif", "miaf",
                          "MA1B");
    };
}

const MadeFile madeFiles[] = {
    // XMP's APP1 segment before EXIF's, as editors write them.
    {"jpeg_xmp_before_exif",
     [] {
         return jpegFile(32, 48, sideways, {xmpSegment(), exifSegment(6)});
     },
     blue, red, 24},
    {"png_exif", [] { return pngFile(32, 48, sideways, {.exif = exifBlock(6)}); }, blue, red, 0},
    {"webp_exif", [] { return webpFile(32, 48, sideways, exifBlock(6)); }, blue, red, 0},
    {"avif_turned_a_quarter_by_libavif", turnedForLibavif(1, -1), blue, red, 8},
    {"avif_turned_a_half_by_libavif", turnedForLibavif(2, -1), blue, red, 8},
    {"avif_turned_three_quarters_by_libavif", turnedForLibavif(3, -1), blue, red, 8},
    {"avif_mirrored_top_to_bottom_by_libavif", turnedForLibavif(0, 0), blue, red, 8},
    {"avif_mirrored_left_to_right_by_libavif", turnedForLibavif(0, 1), blue, red, 8},
    {"avif_turned_and_mirrored_by_libavif", turnedForLibavif(1, 1), blue, red, 8},
    {"avif_turned_back_and_mirrored_by_libavif", turnedForLibavif(3, 0), blue, red, 8},
    {"jpeg_adobe_rgb",
     [] {
         const std::vector<uint8_t> profile = adobeRgbProfile();
         return jpegFile(64, 48, flat(inProfile(green, profile)), iccSegments(profile));
     },
     green, green, 10},
    // The profile in pieces of 100 bytes, as a writer may split a large one.
    {"jpeg_adobe_rgb_in_pieces",
     [] {
         const std::vector<uint8_t> profile = adobeRgbProfile();
         return jpegFile(64, 48, flat(inProfile(green, profile)), iccSegments(profile, 100));
     },
     green, green, 10},
    {"png_adobe_rgb",
     [] {
         const std::vector<uint8_t> profile = adobeRgbProfile();
         return pngFile(64, 48, flat(inProfile(green, profile)), {.profile = profile});
     },
     green, green, 2},
    {"webp_adobe_rgb",
     [] {
         const std::vector<uint8_t> profile = adobeRgbProfile();
         return webpFile(64, 48, flat(inProfile(green, profile)), {}, profile);
     },
     green, green, 2},
    // Linear light: sRGB's 200 is 147 in it.
    {"png_gamma_1",
     [] {
         return pngFile(64, 48, flat({0, 147, 0}), {.gamma = 1.0});
     },
     green, green, 3},
    // Without a profile: sRGB, every number as it is.
    {"png_without_a_profile", [] { return pngFile(64, 48, flat(green)); }, green, green, 0},
    // A phone's: Display P3 as an ICC profile.
    {"heic_display_p3",
     [] {
         const std::vector<uint8_t> profile = displayP3Profile();
         return heifFile("heic", 64, 48, flat(inProfile(green, profile)), 1, 13, profile);
     },
     green, green, 8},
    // Display P3 as nclx's code points.
    {"avif_display_p3",
     [] { return heifFile("avif", 64, 48, flat(inProfile(green, displayP3Profile())), 12, 13); },
     green, green, 8},
    // Samples of 32 bits, which libtiff's RGBA reader does not take.
    {"tiff_of_32_bit_whole_numbers", [] { return wideTiffFile(64, 48, flat(green), false); }, green,
     green, 0},
    {"tiff_of_32_bit_floating_point", [] { return wideTiffFile(64, 48, flat(green), true); }, green,
     green, 1},
    // HDR: BT.2100's reference white (203 cd/m2, PQ's 149 of 255, HLG's 75 %) shown bright, as
    // the sRGB white it stands for is, brought under the highlights above it.
    {"avif_pq_reference_white",
     [] {
         return heifFile("avif", 64, 48, flat({149, 149, 149}), 9, 16);
     },
     {242, 242, 242},
     {242, 242, 242},
     10},
    {"avif_hlg_reference_white",
     [] {
         return heifFile("avif", 64, 48, flat({191, 191, 191}), 9, 18);
     },
     {242, 242, 242},
     {242, 242, 242},
     10},
    // Its first frame, which libavif decodes: libheif takes only still images.
    {"avif_sequence", [] { return avifSequence(64, 48, green, red); }, green, green, 8},
    // A grid, as phones write their photos: each tile decoded once, its stream's size as declared.
    {"heic_grid_of_48_tiles",
     [] { return heifGrid(codedImage(heifFile("heic", 384, 384, flat(green))), 8, 6, 384); }, green,
     green, 8},
    // Only HEIF's generic brands, as a camera that follows the standard to the letter writes it.
    {"heif_of_generic_brands",
     [] { return withBrands(heifFile("heic", 64, 48, flat(green)), "mif1", "mif1", "miaf"); },
     green, green, 6},
    // AV1's brand as its major one only, which libheif does not look at and libavif takes.
    {"avif_of_av1_brand_as_its_major_only",
     [] { return withBrands(heifFile("avif", 64, 48, flat(green)), "avif", "miaf", "MA1B"); },
     green, green, 8},
};

void PrintTo(const MadeFile& file, std::ostream* out) {
    *out << file.name;
}

class MadeFiles : public ScratchFolder, public testing::WithParamInterface<MadeFile> {};

TEST_P(MadeFiles, ShowWhatTheyHoldUprightInTrueColours) {
    const MadeFile& c = GetParam();
    writeBytes("photo", c.bytes());
    DecodedPicture picture{};
    PictureFailure failure{};
    ASSERT_TRUE(decodePicture("photo", {800, 600}, picture, failure)) << failure.reason;
    EXPECT_PRED3(nearWithin, pixelAt(picture, 0.5, 0.5), c.centre, c.levels);
    EXPECT_PRED3(nearWithin, pixelAt(picture, 0, 0), c.corner, c.levels);
    releasePicture(picture);
}

INSTANTIATE_TEST_SUITE_P(Library, MadeFiles, testing::ValuesIn(madeFiles),
                         [](const testing::TestParamInfo<MadeFile>& info) {
                             return std::string(info.param.name);
                         });

// On a monitor whose profile the desktop publishes, each picture is shown in its numbers: an sRGB
// one converted to them, one in the monitor's own space as it is.
TEST_F(Formats, PicturesAreShownInTheMonitorsColours) {
    const std::vector<uint8_t> monitor = adobeRgbProfile();
    const Colour onTheMonitor = inProfile(green, monitor);
    writeBytes("srgb.png", pngFile(64, 48, flat(green)));
    writeBytes("adobe.png", pngFile(64, 48, flat(onTheMonitor), {.profile = monitor}));
    displayColourProfile = monitor;
    for (const char* file : {"srgb.png", "adobe.png"}) {
        SCOPED_TRACE(file);
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture(file, {800, 600}, picture, failure)) << failure.reason;
        EXPECT_PRED3(nearWithin, pixelAt(picture, 0.5, 0.5), onTheMonitor, 2);
        releasePicture(picture);
    }
    displayColourProfile.clear();
}

uint32_t crc32(const uint8_t* bytes, size_t length) {
    uint32_t crc = 0xFFFFFFFF;
    for (size_t i = 0; i < length; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc >> 1 ^ (0xEDB88320 & -(crc & 1));
    }
    return ~crc;
}

void putBig(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

size_t find(const std::vector<uint8_t>& bytes, const char* text) {
    const auto at = std::search(bytes.begin(), bytes.end(), text, text + std::strlen(text));
    EXPECT_NE(at, bytes.end()) << text;
    return size_t(at - bytes.begin());
}

std::vector<uint8_t> cutInHalf(const char* file) {
    std::vector<uint8_t> bytes = corpus(file);
    bytes.resize(bytes.size() / 2);
    return bytes;
}

// A PNG whose header declares 30000 x 30000 pixels, its checksum mended.
std::vector<uint8_t> pngDeclaringHuge() {
    std::vector<uint8_t> bytes = corpus("png-palette.png");
    const size_t header = find(bytes, "IHDR");
    putBig(bytes, header + 4, 30000);
    putBig(bytes, header + 8, 30000);
    putBig(bytes, header + 17, crc32(bytes.data() + header, 17));
    return bytes;
}

// A GIF whose screen is 65535 x 65535.
std::vector<uint8_t> gifDeclaringHuge() {
    std::vector<uint8_t> bytes = corpus("gif-interlaced.gif");
    std::fill(bytes.begin() + 6, bytes.begin() + 10, 0xFF);
    return bytes;
}

// A lossless WebP whose header declares 16384 x 16384, its largest.
std::vector<uint8_t> webpDeclaringHuge() {
    std::vector<uint8_t> bytes = corpus("webp-lossless.webp");
    const size_t header = find(bytes, "VP8L") + 9;
    std::fill(bytes.begin() + header, bytes.begin() + header + 3, 0xFF);
    bytes[header + 3] |= 0x0F;
    return bytes;
}

// A HEIC whose images (the coded one and the one cropped from it) declare 30000 x 30000 pixels.
std::vector<uint8_t> heicDeclaringHuge() {
    std::vector<uint8_t> bytes = corpus("heic.heic");
    const char mark[] = "ispe";
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), mark, mark + 4)) != bytes.end(); at += 4) {
        const size_t size = size_t(at - bytes.begin()) + 8;
        putBig(bytes, size, 30000);
        putBig(bytes, size + 4, 30000);
    }
    return bytes;
}

// A grey TIFF of width x height, uncompressed, big-endian, its directory before its pixels: of
// them only `keptRows` rows are there, the file cut short after them. In one strip, or where
// `tileSide` is not 0 in one tile of that side.
std::vector<uint8_t> plainTiff(uint32_t width, uint32_t height, uint32_t keptRows,
                               uint32_t tileSide = 0) {
    std::vector<uint8_t> bytes = {'M', 'M', 0, 42, 0, 0, 0, 8};
    auto put = [&](uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i)
            bytes.push_back(uint8_t(value >> (8 * i)));
    };
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    const uint32_t pixelsAt = 8 + 2 + 9 * 12 + 4, pixelBytes = width * height;
    const Entry strip[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},
                           {259, 3, 1},     {262, 3, 1},      {273, 4, pixelsAt},
                           {277, 3, 1},     {278, 4, height}, {279, 4, pixelBytes}};
    const Entry tile[] = {{256, 4, width},    {257, 4, height},   {258, 3, 8},
                          {259, 3, 1},        {262, 3, 1},        {322, 4, tileSide},
                          {323, 4, tileSide}, {324, 4, pixelsAt}, {325, 4, pixelBytes}};
    const Entry(&entries)[9] = tileSide != 0 ? tile : strip;
    put(9, 2);
    for (const Entry& entry : entries) {
        put(entry.tag, 2);
        put(entry.type, 2);
        put(1, 4);
        put(entry.value, entry.type == 3 ? 2 : 4);
        if (entry.type == 3)
            put(0, 2);
    }
    put(0, 4);
    bytes.resize(pixelsAt + size_t(width) * keptRows, 0x80);
    return bytes;
}

template <size_t length> std::vector<uint8_t> text(const char (&words)[length]) {
    return {words, words + length - 1};
}

// A damaged or costly file, and the start of the reason it is refused with ("" for any).
struct BadFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    std::string reason;
    bool notAPicture;
};

const BadFile badFiles[] = {
    {"png_cut_in_half", [] { return cutInHalf("png-interlaced.png"); }, "", false},
    {"webp_cut_in_half", [] { return cutInHalf("webp-lossy.webp"); }, "", false},
    {"animated_webp_cut_in_half", [] { return cutInHalf("webp-animated.webp"); }, "", false},
    {"heic_cut_in_half", [] { return cutInHalf("heic.heic"); }, "", false},
    {"avif_cut_in_half", [] { return cutInHalf("avif.avif"); }, "", false},
    {"gif_cut_in_half", [] { return cutInHalf("gif-interlaced.gif"); }, "", false},
    // Its directory lost.
    {"tiff_cut_in_half", [] { return cutInHalf("tiff-tiled-deflate.tif"); }, "truncated", false},
    // Its pixels cut short.
    {"tiff_cut_in_its_pixels", [] { return plainTiff(64, 48, 20); }, "truncated", false},
    {"png_declaring_30000x30000", pngDeclaringHuge, "declares 30000 x 30000 pixels in only", false},
    {"gif_declaring_65535x65535", gifDeclaringHuge, "declares 65535 x 65535 pixels in only", false},
    {"webp_declaring_16384x16384", webpDeclaringHuge, "declares 16384 x 16384 pixels in only",
     false},
    {"heic_declaring_30000x30000", heicDeclaringHuge, "declares 30000 x 30000 pixels in only",
     false},
    {"tiff_declaring_30000x30000", [] { return plainTiff(30000, 30000, 1); },
     "declares 30000 x 30000 pixels in only", false},
    // Small, in one tile of 256 MiB.
    {"tiff_declaring_a_16384x16384_tile", [] { return plainTiff(64, 48, 48, 16384); },
     "declares 1 x 268435456 bytes of samples in only", false},
    // A sequence whose type box names HEVC's brand, not AV1's: none of the libraries decodes it.
    {"sequence_of_hevc_without_a_still",
     [] {
         std::vector<uint8_t> bytes = avifSequence(64, 48, {0, 200, 0}, {255, 0, 0});
         const auto typeEnd = bytes.begin() + bytes[3]; // the type box's size, under 256

         for (auto at = bytes.begin();
              (at = std::search(at, typeEnd, "avis", "avis" + 4)) != typeEnd;)
             std::memcpy(&*at, "hevc", 4);
         return bytes;
     },
     "an image sequence with no still image", false},
    // A still of HEVC named as a sequence only: no library here takes it.
    {"heic_of_sequence_brands_only",
     [] { return withBrands(corpus("heic.heic"), "msf1", "msf1", "iso8"); },
     "damaged or cut short: Unsupported file-type", false},
    {"text", [] { return text("notes of a trip\n"); }, "not a picture", true},
    {"sidecar", [] { return text("<x:xmpmeta xmlns:x='adobe:ns:meta/'/>"); }, "not a picture",
     true},
    // A video is an ISO media file as HEIF is, of another brand.
    {"mp4_video",
     [] {
         return text("\0\0\0\x18"
                     "ftypisom\0\0\0\0isommp42");
     },
     "not a picture", true},
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class BadFormatFiles : public ScratchFolder, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFormatFiles, AreRefusedWithAReason) {
    const BadFile& c = GetParam();
    writeBytes("photo.jpg", c.bytes());
    DecodedPicture picture{};
    PictureFailure failure{};
    EXPECT_FALSE(decodePicture("photo.jpg", {800, 600}, picture, failure));
    EXPECT_NE(failure.reason[0], '\0');
    EXPECT_TRUE(std::string(failure.reason).starts_with(c.reason)) << failure.reason;
    // One line of text, as its report gives it: a library's message may end with a line break.
    const std::string reason = failure.reason;
    EXPECT_TRUE(reason.empty() || !std::isspace(static_cast<unsigned char>(reason.back())))
        << reason;
    EXPECT_EQ(failure.notAPicture, c.notAPicture);
    EXPECT_EQ(picture.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Library, BadFormatFiles, testing::ValuesIn(badFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
