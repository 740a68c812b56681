// JPEG through TurboJPEG, each with an ICC profile in APP2 segments after the JFIF one: 4:2:0
// with Display P3's; progressive 4:4:4 with an RGB table's, in pieces of 8 KiB; grey with a grey
// one; CMYK (Adobe's YCCK) with a press's; 4:2:2 with Adobe RGB's (v2). (The demo photos are the
// plain JPEG seeds.)
#include <algorithm>

#include <turbojpeg.h>

#include "seed_writers.h"
#include "tools/jpeg_writer/jpeg_writer.h"

namespace {

struct JpegKind {
    int pixelFormat;
    int subsampling;
    int flags;
    SeedProfile profile;
    size_t pieceBytes;
};

// 65,533 bytes a segment, less "ICC_PROFILE\0" and the piece's number and count.
constexpr size_t wholePiece = 65519;

const JpegKind jpegKinds[] = {
    {TJPF_RGB, TJSAMP_420, 0, SeedProfile::DisplayP3, wholePiece},
    {TJPF_RGB, TJSAMP_444, TJFLAG_PROGRESSIVE, SeedProfile::RgbTable, 8192},
    {TJPF_GRAY, TJSAMP_GRAY, 0, SeedProfile::Grey, wholePiece},
    {TJPF_CMYK, TJSAMP_444, 0, SeedProfile::Cmyk, wholePiece},
    {TJPF_RGB, TJSAMP_422, 0, SeedProfile::AdobeRgb, wholePiece},
};

// The photo's pixels in the kind's pixel format: RGB as it is, grey, or the inks that print it.
std::vector<uint8_t> jpegPixels(const SeedPhoto& photo, int pixelFormat) {
    if (pixelFormat == TJPF_RGB)
        return photo.rgb;
    std::vector<uint8_t> pixels;
    for (size_t at = 0; at < photo.rgb.size(); at += 3) {
        const uint8_t* rgb = &photo.rgb[at];
        if (pixelFormat == TJPF_GRAY) {
            pixels.push_back(uint8_t((rgb[0] * 77u + rgb[1] * 150u + rgb[2] * 29u) >> 8));
            continue;
        }
        uint8_t inks[4];
        seedInks(rgb, inks);
        pixels.insert(pixels.end(), inks, inks + 4);
    }
    return pixels;
}

} // namespace

bool writeJpegSeed(const std::string& path, const SeedPhoto& photo, int kindIndex) {
    const JpegKind& kind = jpegKinds[kindIndex];
    const std::vector<uint8_t> pixels = jpegPixels(photo, kind.pixelFormat);
    std::vector<uint8_t> jpeg = encodeJpeg(pixels.data(), photo.width, photo.height,
                                           kind.pixelFormat, kind.subsampling, 85, kind.flags);
    const std::vector<uint8_t> profile = seedProfile(kind.profile);
    if (jpeg.size() < 4 || profile.empty())
        return false;
    // After the start of image and the JFIF segment, where there is one.
    size_t at = 2;
    if (jpeg[2] == 0xFF && jpeg[3] == 0xE0)
        at += 2 + (size_t(jpeg[4]) << 8 | jpeg[5]);
    std::vector<uint8_t> segments;
    const size_t pieces = (profile.size() + kind.pieceBytes - 1) / kind.pieceBytes;
    for (size_t piece = 0; piece < pieces; ++piece) {
        const size_t from = piece * kind.pieceBytes;
        const size_t bytes = std::min(kind.pieceBytes, profile.size() - from);
        const size_t length = 2 + 12 + 2 + bytes;
        segments.insert(segments.end(), {0xFF, 0xE2, uint8_t(length >> 8), uint8_t(length)});
        const char mark[] = "ICC_PROFILE";
        segments.insert(segments.end(), mark, mark + sizeof mark);
        segments.insert(segments.end(), {uint8_t(piece + 1), uint8_t(pieces)});
        segments.insert(segments.end(), profile.begin() + std::ptrdiff_t(from),
                        profile.begin() + std::ptrdiff_t(from + bytes));
    }
    jpeg.insert(jpeg.begin() + std::ptrdiff_t(at), segments.begin(), segments.end());
    return writeFile(path, jpeg);
}
