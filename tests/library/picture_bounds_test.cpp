// The bound on what a picture file may cost, through decodePicture: at its edges (the allowance
// for each byte read, its 1 GiB ceiling), and against files made to cost more than their bytes
// carry, whose holes and padding after the picture must buy nothing. What a decode holds is
// measured in a child process of its own, against the allowance for the bytes really read.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include "made_pictures.h"
#include "picture/decoded_pixels.h"
#include "picture/picture.h"
#include "scratch_folder.h"

namespace {

constexpr uint64_t mib = uint64_t{1} << 20;

// The bound every decoder but JPEG's keeps: 32 MiB, and 128 bytes for each byte read, at most
// 1 GiB. Written out here rather than taken from the decoder, so that a looser bound fails.
uint64_t allowance(uint64_t bytes) {
    return std::min(uint64_t{1} << 30, 32 * mib + 128 * bytes);
}

void putBig(std::vector<uint8_t>& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(uint8_t(value >> shift));
}

void putLittle(std::vector<uint8_t>& bytes, uint32_t value, int count) {
    for (int i = 0; i < count; ++i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

void pngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& body) {
    putBig(png, uint32_t(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    putBig(png, uint32_t(crc32(0, png.data() + start, uInt(png.size() - start))));
}

std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height, int depth, int colourType,
                               int interlace) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, header;
    putBig(header, width);
    putBig(header, height);
    header.insert(header.end(), {uint8_t(depth), uint8_t(colourType), 0, 0, uint8_t(interlace)});
    pngChunk(png, "IHDR", header);
    return png;
}

// A grey PNG of width x height whose bytes up to IEND, less the ancillary chunks' bodies, are
// exactly `pictureBytes`: its rows (black, where `complete`; else none at all), deflated, then
// as many empty stored blocks as make up the length (a deflate stream may hold any number of
// them), and empty IDAT chunks for what five bytes a block cannot reach.
std::vector<uint8_t> pngOfPictureBytes(uint32_t width, uint32_t height, uint64_t pictureBytes,
                                       bool complete) {
    std::vector<uint8_t> png = pngHeader(width, height, 8, 0, 0);
    z_stream stream{};
    deflateInit(&stream, 9);
    std::vector<uint8_t> rows(complete ? size_t(width + 1) * height : 0);
    std::vector<uint8_t> head(deflateBound(&stream, uLong(rows.size())) + 16);
    stream.next_in = rows.data();
    stream.avail_in = uInt(rows.size());
    stream.next_out = head.data();
    stream.avail_out = uInt(head.size());
    deflate(&stream, Z_SYNC_FLUSH);
    head.resize(head.size() - stream.avail_out);
    uint8_t tail[16];
    stream.next_out = tail;
    stream.avail_out = sizeof tail;
    deflate(&stream, Z_FINISH);
    const size_t tailBytes = sizeof tail - stream.avail_out;
    deflateEnd(&stream);
    // Signature and IHDR, IDAT's own 12, IEND.
    const uint64_t fixed = png.size() + 12 + head.size() + tailBytes + 12;
    EXPECT_GE(pictureBytes, fixed + 60);
    uint64_t left = pictureBytes - fixed;
    int emptyChunks = 0;
    while (left % 5 != 0)
        left -= 12, ++emptyChunks;
    std::vector<uint8_t> idat = head;
    for (uint64_t i = 0; i < left / 5; ++i)
        idat.insert(idat.end(), {0, 0, 0, 0xFF, 0xFF});
    idat.insert(idat.end(), tail, tail + tailBytes);
    pngChunk(png, "IDAT", idat);
    for (int i = 0; i < emptyChunks; ++i)
        pngChunk(png, "IDAT", {});
    pngChunk(png, "IEND", {});
    EXPECT_EQ(png.size(), pictureBytes);
    return png;
}

// What a decode of the file came to, in a child process of its own: whether it decoded, the
// reason where not, the most memory it held beyond what the process held before it, and what
// its libraries wrote on stderr.
struct DecodeCost {
    bool decoded;
    std::string reason;
    uint64_t peakBytes;
    std::string errorOutput;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(got));
    close(fd);
    return text;
}

DecodeCost decodeApart(const char* file) {
    int pipeEnds[2], errorEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    EXPECT_EQ(pipe(errorEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        close(errorEnds[0]);
        dup2(errorEnds[1], 2);
        rusage before{}, after{};
        getrusage(RUSAGE_SELF, &before);
        DecodedPicture picture{};
        PictureFailure failure{};
        const bool decoded = decodePicture(file, {800, 600}, picture, failure);
        getrusage(RUSAGE_SELF, &after);
        const uint64_t peak = uint64_t(after.ru_maxrss - before.ru_maxrss) * 1024;
        char answer[sizeof failure.reason + 32];
        const int length = std::snprintf(answer, sizeof answer, "%d %llu %s", decoded ? 1 : 0,
                                         (unsigned long long)peak, failure.reason);
        (void)!write(pipeEnds[1], answer, size_t(length));
        _exit(0);
    }
    close(pipeEnds[1]);
    close(errorEnds[1]);
    const std::string answer = readAll(pipeEnds[0]);
    const std::string errorOutput = readAll(errorEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << "the decode ended the process";
    DecodeCost cost{};
    unsigned long long peak = 0;
    int decoded = 0, consumed = 0;
    if (std::sscanf(answer.c_str(), "%d %llu %n", &decoded, &peak, &consumed) >= 2) {
        cost = {decoded != 0, answer.substr(size_t(consumed)), peak, errorOutput};
    }
    return cost;
}

// The file written, then grown to `fileBytes` by a hole after it, as ftruncate leaves it: it
// costs no disk and nothing to read.
void writeWithHole(const std::string& path, const std::vector<uint8_t>& bytes, uint64_t fileBytes) {
    writeBytes(path, bytes);
    ASSERT_EQ(truncate(path.c_str(), off_t(fileBytes)), 0);
}

using CostBound = ScratchFolder;

// A decode that passes the bound goes on to libpng, which finds the picture whole or the data
// missing; one that does not is refused before any pixel is held, with the bytes it counted.
TEST_F(CostBound, ItsAllowanceForEachByteHoldsAtItsEdge) {
    // 4096 x 2304 pixels of 4 bytes: 32 MiB and 128 bytes each of 32768.
    const uint64_t edge = 32768;
    ASSERT_EQ(4096 * 2304 * 4, allowance(edge));
    writeBytes("inside.png", pngOfPictureBytes(4096, 2304, edge, true));
    writeBytes("outside.png", pngOfPictureBytes(4096, 2304, edge - 1, true));
    const DecodeCost inside = decodeApart("inside.png");
    EXPECT_TRUE(inside.decoded) << inside.reason;
    const DecodeCost outside = decodeApart("outside.png");
    EXPECT_FALSE(outside.decoded);
    EXPECT_EQ(outside.reason, "declares 4096 x 2304 pixels in only 32767 bytes");
}

TEST_F(CostBound, ItsCeilingOfAGibibyteHoldsWhateverTheBytes) {
    // 9 MiB would allow 1.15 GiB: the ceiling holds at 1 GiB, 16384 x 16384 pixels.
    const uint64_t bytes = 9 * mib;
    writeBytes("inside.png", pngOfPictureBytes(16384, 16384, bytes, false));
    writeBytes("outside.png", pngOfPictureBytes(16384, 16385, bytes, false));
    const DecodeCost inside = decodeApart("inside.png");
    EXPECT_FALSE(inside.decoded);
    EXPECT_FALSE(inside.reason.starts_with("declares")) << inside.reason;
    const DecodeCost outside = decodeApart("outside.png");
    EXPECT_FALSE(outside.decoded);
    EXPECT_EQ(outside.reason, "declares 16384 x 16385 pixels in only 9437184 bytes");
}

// Sizes whose products wrap in 64 bits, or whose rows' bytes do in 32, are refused, never
// allowed or allocated as the small number they wrap to.
TEST(SizeProducts, ThatWrapAreRefused) {
    struct Sides {
        uint64_t width, height;
    };
    for (const Sides sides : {Sides{1u << 31, 1u << 31}, Sides{UINT32_MAX, UINT32_MAX},
                              Sides{uint64_t{1} << 32, 1}, Sides{1u << 30, 1}}) {
        SCOPED_TRACE(std::to_string(sides.width) + " x " + std::to_string(sides.height));
        PictureFailure failure{};
        EXPECT_FALSE(pixelsAllowed(sides.width, sides.height, uint64_t{1} << 40, failure));
        DecodedPicture picture{};
        if (sides.width <= UINT32_MAX && sides.height <= UINT32_MAX) {
            EXPECT_FALSE(
                allocatePicture(uint32_t(sides.width), uint32_t(sides.height), picture, failure));
        }
        EXPECT_EQ(picture.pixels, nullptr);
    }
}

// A file made to cost more than its bytes carry: its bytes (the allowance is for those), the
// size a hole after it grows it to (0 for none), and what its reason says.
struct HostileFile {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    uint64_t fileBytes;
    const char* reason;
};

// A 16-bit, interlaced RGBA PNG of 16384 x 16384 whose few bytes of data end early.
std::vector<uint8_t> hugeInterlacedPng() {
    std::vector<uint8_t> png = pngHeader(16384, 16384, 16, 6, 1);
    std::vector<uint8_t> zeros(4096), data(compressBound(uLong(zeros.size())));
    uLongf length = uLongf(data.size());
    compress(data.data(), &length, zeros.data(), uLong(zeros.size()));
    data.resize(length);
    pngChunk(png, "IDAT", data);
    pngChunk(png, "IEND", {});
    return png;
}

// A grey PNG of 16 x 16 whose rows are followed by an eXIf chunk that declares 64 MiB: its
// byte order, then the hole after it.
std::vector<uint8_t> pngOfAHugeExif() {
    std::vector<uint8_t> png = pngHeader(16, 16, 8, 0, 0);
    std::vector<uint8_t> rows(17 * 16), data(compressBound(uLong(rows.size())));
    uLongf length = uLongf(data.size());
    compress(data.data(), &length, rows.data(), uLong(rows.size()));
    data.resize(length);
    pngChunk(png, "IDAT", data);
    putBig(png, 64 * mib);
    png.insert(png.end(), {'e', 'X', 'I', 'f', 'M', 'M', 0, 42});
    return png;
}

// A GIF whose screen is 16383 x 16383, with one frame of 1 x 1.
std::vector<uint8_t> gifOfAHugeScreen() {
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    putLittle(gif, 16383, 2);
    putLittle(gif, 16383, 2);
    // A global table of 2 colours; then the frame's descriptor, its LZW data for one pixel.
    gif.insert(gif.end(), {0x80, 0, 0, 0, 0, 255, 255, 255, 0x2C, 0,    0, 0,
                           0,    1, 0, 1, 0, 0,   2,   2,   0x4C, 0x01, 0, 0x3B});
    return gif;
}

// A deflate TIFF of 16384 x 16384 grey pixels in one strip of a few bytes.
std::vector<uint8_t> tiffOfAHugePage() {
    std::vector<uint8_t> tiff = {'I', 'I', 42, 0, 8, 0, 0, 0};
    struct Entry {
        uint16_t tag, type;
        uint32_t value;
    };
    std::vector<uint8_t> zeros(4096), data(compressBound(uLong(zeros.size())));
    uLongf length = uLongf(data.size());
    compress(data.data(), &length, zeros.data(), uLong(zeros.size()));
    data.resize(length);
    const uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
    const Entry entries[] = {{256, 4, 16384}, {257, 4, 16384}, {258, 3, 8},
                             {259, 3, 8},     {262, 3, 1},     {273, 4, dataAt},
                             {277, 3, 1},     {278, 4, 16384}, {279, 4, uint32_t(data.size())}};
    putLittle(tiff, 9, 2);
    for (const Entry& entry : entries) {
        putLittle(tiff, entry.tag, 2);
        putLittle(tiff, entry.type, 2);
        putLittle(tiff, 1, 4);
        putLittle(tiff, entry.value, 4);
    }
    putLittle(tiff, 0, 4);
    tiff.insert(tiff.end(), data.begin(), data.end());
    return tiff;
}

void riffChunk(std::vector<uint8_t>& riff, const char* type, const std::vector<uint8_t>& body) {
    riff.insert(riff.end(), type, type + 4);
    putLittle(riff, uint32_t(body.size()), 4);
    riff.insert(riff.end(), body.begin(), body.end());
    if (body.size() % 2 != 0)
        riff.push_back(0);
}

// An animation on a canvas of 16383 x 16383 whose one frame, lossless, declares that size in a
// few bytes; the RIFF container says it runs on to `fileBytes`, over the hole.
std::vector<uint8_t> animatedWebpOfAHugeCanvas(uint32_t fileBytes) {
    const uint32_t side = 16383 - 1; // as stored: one less
    std::vector<uint8_t> header = {0x10, 0, 0, 0}, animation = {0, 0, 0, 0, 0, 0}, frame;
    header[0] = 0x02; // animated
    putLittle(header, side, 3);
    putLittle(header, side, 3);
    // The frame at (0, 0), its size, 100 ms, no blending; its VP8L bitstream.
    putLittle(frame, 0, 3);
    putLittle(frame, 0, 3);
    putLittle(frame, side, 3);
    putLittle(frame, side, 3);
    putLittle(frame, 100, 3);
    frame.push_back(0);
    std::vector<uint8_t> lossless = {0x2F};
    putLittle(lossless, side | side << 14, 4);
    lossless.resize(lossless.size() + 16, 0);
    riffChunk(frame, "VP8L", lossless);
    std::vector<uint8_t> webp = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    riffChunk(webp, "VP8X", header);
    riffChunk(webp, "ANIM", animation);
    riffChunk(webp, "ANMF", frame);
    const uint32_t riffSize = fileBytes - 8;
    for (int i = 0; i < 4; ++i)
        webp[4 + size_t(i)] = uint8_t(riffSize >> (8 * i));
    return webp;
}

// The HEVC stream of a flat picture of side x side, as libheif's encoder writes it.
CodedImage hevcOfSide(int side) {
    return codedImage(heifFile("heic", side, side, flat({128, 128, 128})));
}

// A HEIC whose every spatial extent (ispe) declares 64 x 64, whatever its stream holds.
std::vector<uint8_t> declaring64(std::vector<uint8_t> heic) {
    const char mark[] = "ispe";
    for (auto at = heic.begin(); (at = std::search(at, heic.end(), mark, mark + 4)) != heic.end();
         at += 4) {
        const size_t size = size_t(at - heic.begin()) + 8;
        for (size_t i = 0; i < 8; ++i)
            heic[size + i] = i % 4 == 3 ? 64 : 0;
    }
    return heic;
}

const HostileFile hostileFiles[] = {
    {"png_16_bit_interlaced_16384_padded_to_8_mib", hugeInterlacedPng, 8 * mib, "in only"},
    // libpng allocates an eXIf at the length it declares.
    {"png_exif_of_64_mib_in_a_hole", pngOfAHugeExif, 65 * mib, "invalid chunk type"},
    {"gif_screen_of_16383_in_a_hole_of_8_mib", gifOfAHugeScreen, 8 * mib, "in only"},
    {"deflate_tiff_of_16384_padded_to_8_mib", tiffOfAHugePage, 8 * mib, "in only"},
    {"animated_webp_canvas_of_16383_padded_to_8_mib",
     [] { return animatedWebpOfAHugeCanvas(8 * mib); }, 8 * mib, "in only"},
    // A frame's chunk that declares 4 GiB in a container of 20 bytes.
    {"webp_frame_chunk_declaring_4_gib",
     [] {
         return std::vector<uint8_t>{'R', 'I', 'F', 'F', 12,  0,   0,   0,   'W', 'E',
                                     'B', 'P', 'V', 'P', '8', ' ', 255, 255, 255, 255};
     },
     0, "runs past its end"},
    // Tiles that declare 64 x 64, each holding a larger picture, all the same bytes.
    {"heic_grid_of_256_tiles_that_hold_more_than_they_declare",
     [] { return heifGrid(hevcOfSide(256), 16, 16, 64); }, 0, "more than"},
    {"heic_grid_of_4_tiles_of_2048_that_declare_64",
     [] { return heifGrid(hevcOfSide(2048), 2, 2, 64); }, 0, "more than"},
    {"heic_image_of_4096_that_declares_64",
     [] {
         return declaring64(heifFile("heic", 4096, 4096, flat({128, 128, 128})));
     },
     0, "more than"},
    // One tile item of 64 x 64 that declares 1 x 1, named for each of 65280 tiles: libheif
    // would start a thread for each.
    {"heic_grid_of_65280_tiles_of_one_item",
     [] { return heifGrid(hevcOfSide(64), 255, 256, 1, true, true); }, 0, "more than"},
    // dav1d would say so on stderr.
    {"avif_tile_without_data",
     [] {
         return heifGrid(codedImage(heifFile("avif", 64, 64, flat({0, 0, 0}))), 1, 1, 64, false);
     },
     0, "damaged"},
};

void PrintTo(const HostileFile& file, std::ostream* out) {
    *out << file.name;
}

class HostileFiles : public ScratchFolder, public testing::WithParamInterface<HostileFile> {};

// The hole makes the file large and costs nothing: what the decode holds stays within the
// allowance for the bytes before it, however large the file.
TEST_P(HostileFiles, CostNoMoreThanTheBytesTheirDecoderReads) {
    const HostileFile& c = GetParam();
    const std::vector<uint8_t> bytes = c.bytes();
    writeWithHole("photo", bytes, std::max<uint64_t>(c.fileBytes, bytes.size()));
    const DecodeCost cost = decodeApart("photo");
    EXPECT_FALSE(cost.decoded);
    EXPECT_LE(cost.peakBytes, allowance(bytes.size())) << cost.reason;
    // Refused for what the bytes before the hole carry, not for being damaged past it.
    EXPECT_NE(cost.reason.find(c.reason), std::string::npos) << cost.reason;
    // Whatever its libraries have to say of it is in the reason, nowhere else.
    EXPECT_EQ(cost.errorOutput, "");
}

INSTANTIATE_TEST_SUITE_P(Library, HostileFiles, testing::ValuesIn(hostileFiles),
                         [](const testing::TestParamInfo<HostileFile>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
