// AVIF image sequences through libavif (libaom): three frames in a track and no still image, as a
// phone's or a converter's animation is when it holds none: 8 bits 4:2:0 with Display P3's ICC
// profile; 10 bits 4:4:4 in BT.2020's primaries and PQ's transfer (nclx); 8 bits 4:2:0 with alpha
// (a track of its own) in BT.2020's and HLG's.
#include <algorithm>
#include <cstring>

#include <avif/avif.h>

#include "seed_writers.h"
#include "tools/jpeg_writer/jpeg_writer.h"

namespace {

struct SequenceKind {
    uint32_t depth;
    avifPixelFormat layout;
    bool alpha;
    SeedProfile profile;
    avifColorPrimaries primaries;
    avifTransferCharacteristics transfer;
};

const SequenceKind sequenceKinds[] = {
    {8, AVIF_PIXEL_FORMAT_YUV420, false, SeedProfile::DisplayP3, AVIF_COLOR_PRIMARIES_UNSPECIFIED,
     AVIF_TRANSFER_CHARACTERISTICS_UNSPECIFIED},
    {10, AVIF_PIXEL_FORMAT_YUV444, false, SeedProfile::None, AVIF_COLOR_PRIMARIES_BT2020,
     AVIF_TRANSFER_CHARACTERISTICS_SMPTE2084},
    {8, AVIF_PIXEL_FORMAT_YUV420, true, SeedProfile::None, AVIF_COLOR_PRIMARIES_BT2020,
     AVIF_TRANSFER_CHARACTERISTICS_HLG},
};

// Frame `n`: the photo shifted 16 pixels further left each frame, in the kind's layout.
avifImage* sequenceFrame(const SeedPhoto& photo, const SequenceKind& kind,
                         const std::vector<uint8_t>& profile, int n) {
    avifImage* image =
        avifImageCreate(uint32_t(photo.width), uint32_t(photo.height), kind.depth, kind.layout);
    if (image == nullptr)
        return nullptr;
    if (!profile.empty()) {
        avifImageSetProfileICC(image, profile.data(), profile.size());
    } else {
        image->colorPrimaries = kind.primaries;
        image->transferCharacteristics = kind.transfer;
        image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT2020_NCL;
    }
    std::vector<uint8_t> pixels = kind.alpha ? seedRgba(photo) : photo.rgb;
    const size_t shift = size_t(n) * 16 * (kind.alpha ? 4 : 3);
    std::copy(pixels.begin() + std::ptrdiff_t(shift), pixels.end(), pixels.begin());
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = kind.alpha ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    rgb.depth = 8;
    rgb.pixels = pixels.data();
    rgb.rowBytes = uint32_t(photo.width) * (kind.alpha ? 4 : 3);
    if (avifImageRGBToYUV(image, &rgb) != AVIF_RESULT_OK) {
        avifImageDestroy(image);
        return nullptr;
    }
    return image;
}

// libavif writes the first frame as a still image too (a meta box and the brand "avif"): the
// box becomes free space and the brand the sequences' own, so that the track is all there is.
void dropStill(std::vector<uint8_t>& bytes) {
    auto at = [&](size_t offset) {
        return size_t(bytes[offset]) << 24 | size_t(bytes[offset + 1]) << 16 |
               size_t(bytes[offset + 2]) << 8 | bytes[offset + 3];
    };
    for (size_t box = 0; box + 8 <= bytes.size() && at(box) >= 8; box += at(box)) {
        char* type = reinterpret_cast<char*>(&bytes[box + 4]);
        if (std::memcmp(type, "meta", 4) == 0)
            std::memcpy(type, "free", 4);
        for (size_t brand = box + 8;
             std::memcmp(type, "ftyp", 4) == 0 && brand + 4 <= box + at(box); brand += 4) {
            if (std::memcmp(&bytes[brand], "avif", 4) == 0)
                std::memcpy(&bytes[brand], "avis", 4);
        }
    }
}

} // namespace

bool writeAvifSequenceSeed(const std::string& path, const SeedPhoto& photo, int kindIndex) {
    const SequenceKind& kind = sequenceKinds[kindIndex];
    const std::vector<uint8_t> profile = seedProfile(kind.profile);
    avifEncoder* encoder = avifEncoderCreate();
    if (encoder == nullptr)
        return false;
    encoder->speed = AVIF_SPEED_FASTEST;
    encoder->minQuantizer = 20;
    encoder->maxQuantizer = 40;
    encoder->timescale = 10;
    bool written = kind.profile == SeedProfile::None || !profile.empty();
    for (int n = 0; written && n < 3; ++n) {
        avifImage* frame = sequenceFrame(photo, kind, profile, n);
        written =
            frame != nullptr &&
            avifEncoderAddImage(encoder, frame, 1, AVIF_ADD_IMAGE_FLAG_NONE) == AVIF_RESULT_OK;
        if (frame != nullptr)
            avifImageDestroy(frame);
    }
    avifRWData output = AVIF_DATA_EMPTY;
    written = written && avifEncoderFinish(encoder, &output) == AVIF_RESULT_OK;
    avifEncoderDestroy(encoder);
    std::vector<uint8_t> bytes(output.data, output.data + output.size);
    avifRWDataFree(&output);
    if (!written || bytes.empty())
        return false;
    dropStill(bytes);
    return writeFile(path, bytes);
}
