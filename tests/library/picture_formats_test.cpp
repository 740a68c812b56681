// The decoders besides JPEG's, through decodePicture: each format's small files decode to what
// they show, and their damaged and bomb-like variants are refused with a reason.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "picture/picture.h"
#include "scratch_folder.h"

namespace {

std::vector<uint8_t> corpus(const char* name) {
    return readBytes(std::string(PICTURE_CORPUS) + "/" + name);
}

struct Colour {
    int red, green, blue;
};

// The pixel at a fraction of the picture's width and height.
Colour pixelAt(const DecodedPicture& picture, double x, double y) {
    const uint32_t column = std::min(picture.width - 1, uint32_t(x * picture.width));
    const uint32_t row = std::min(picture.height - 1, uint32_t(y * picture.height));
    const uint8_t* pixel = picture.pixels + size_t(row) * picture.pitch + size_t(column) * 4;
    return {pixel[2], pixel[1], pixel[0]};
}

bool near(Colour a, Colour b) {
    return std::abs(a.red - b.red) <= 24 && std::abs(a.green - b.green) <= 24 &&
           std::abs(a.blue - b.blue) <= 24;
}

std::ostream& operator<<(std::ostream& out, Colour c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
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
    EXPECT_EQ(failure.notAPicture, c.notAPicture);
    EXPECT_EQ(picture.pixels, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Library, BadFormatFiles, testing::ValuesIn(badFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
