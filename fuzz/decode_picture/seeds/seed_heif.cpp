// HEIF through libheif: HEIC (x265) and AVIF (libaom), 8 bits; both with alpha; HEIC of 10 bits
// (libaom's encoder fails an assertion on 10 bits from libheif 1.15); HEIC stored on its side, to
// be turned (irot). Then their colours in colr boxes: HEIC with Display P3's ICC profile; AVIF
// with an RGB table's; HEIC of 10 bits in BT.2020's primaries and PQ's transfer (nclx); AVIF in
// BT.2020's and HLG's; AVIF in Display P3's primaries and sRGB's transfer.

#include <libheif/heif.h>

#include "seed_writers.h"

namespace {

// The chroma also settles the sample depth and the alpha: heifImage derives its channel count and
// its 8 or 10 bits from it, so a kind has no depth field of its own.
struct HeifKind {
    heif_compression_format compression;
    heif_chroma chroma;
    heif_orientation orientation;
    SeedProfile profile;
    // nclx's code points, where not unspecified (2).
    heif_color_primaries primaries;
    // Counts only beside primaries that are specified: writeHeifSeed tests `primaries` alone when
    // it decides on an nclx profile, so a transfer set with anyPrimaries would be ignored.
    heif_transfer_characteristics transfer;
};

// Marks a kind that gets no nclx profile from writeHeifSeed.
constexpr heif_color_primaries anyPrimaries = heif_color_primaries_unspecified;
constexpr heif_transfer_characteristics anyTransfer = heif_transfer_characteristic_unspecified;

// Callers pick a row by its place, 0 to 10, and writeHeifSeed indexes without a check. A row put
// in the middle changes what the later indices mean.
const HeifKind heifKinds[] = {
    {heif_compression_HEVC, heif_chroma_interleaved_RGB, heif_orientation_normal, SeedProfile::None,
     anyPrimaries, anyTransfer},
    {heif_compression_AV1, heif_chroma_interleaved_RGB, heif_orientation_normal, SeedProfile::None,
     anyPrimaries, anyTransfer},
    {heif_compression_HEVC, heif_chroma_interleaved_RGBA, heif_orientation_normal,
     SeedProfile::None, anyPrimaries, anyTransfer},
    {heif_compression_AV1, heif_chroma_interleaved_RGBA, heif_orientation_normal, SeedProfile::None,
     anyPrimaries, anyTransfer},
    {heif_compression_HEVC, heif_chroma_interleaved_RRGGBB_LE, heif_orientation_normal,
     SeedProfile::None, anyPrimaries, anyTransfer},
    {heif_compression_HEVC, heif_chroma_interleaved_RGB, heif_orientation_rotate_90_cw,
     SeedProfile::None, anyPrimaries, anyTransfer},
    {heif_compression_HEVC, heif_chroma_interleaved_RGB, heif_orientation_normal,
     SeedProfile::DisplayP3, anyPrimaries, anyTransfer},
    {heif_compression_AV1, heif_chroma_interleaved_RGB, heif_orientation_normal,
     SeedProfile::RgbTable, anyPrimaries, anyTransfer},
    {heif_compression_HEVC, heif_chroma_interleaved_RRGGBB_LE, heif_orientation_normal,
     SeedProfile::None, heif_color_primaries_ITU_R_BT_2020_2_and_2100_0,
     heif_transfer_characteristic_ITU_R_BT_2100_0_PQ},
    {heif_compression_AV1, heif_chroma_interleaved_RGB, heif_orientation_normal, SeedProfile::None,
     heif_color_primaries_ITU_R_BT_2020_2_and_2100_0,
     heif_transfer_characteristic_ITU_R_BT_2100_0_HLG},
    {heif_compression_AV1, heif_chroma_interleaved_RGB, heif_orientation_normal, SeedProfile::None,
     heif_color_primaries_SMPTE_EG_432_1, heif_transfer_characteristic_IEC_61966_2_1},
};

// The photo in the kind's layout: 8 bits a channel, with alpha, or 10 bits in two bytes.
heif_image* heifImage(const SeedPhoto& photo, const HeifKind& kind) {
    // Used below only to add the alpha byte; libheif itself learns the layout from the chroma.
    const int channels = kind.chroma == heif_chroma_interleaved_RGBA ? 4 : 3;
    const int depth = kind.chroma == heif_chroma_interleaved_RRGGBB_LE ? 10 : 8;
    heif_image* image = nullptr;
    if (heif_image_create(photo.width, photo.height, heif_colorspace_RGB, kind.chroma, &image)
            .code != heif_error_Ok)
        return nullptr;
    // The depth is that of a channel, not of a pixel: 10 for RRGGBB, though each sample takes two
    // bytes.
    if (heif_image_add_plane(image, heif_channel_interleaved, photo.width, photo.height, depth)
            .code != heif_error_Ok) {
        heif_image_release(image);
        return nullptr;
    }
    // libheif may pad its rows, so each row's start is reckoned from the stride and not from width
    // times channels.
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < photo.height; ++y) {
        uint8_t* to = plane + size_t(y) * size_t(stride);
        for (int x = 0; x < photo.width; ++x) {
            const uint8_t* rgb = &photo.rgb[(size_t(y) * size_t(photo.width) + size_t(x)) * 3];
            for (int c = 0; c < 3; ++c) {
                if (depth == 10) {
                    // Widens 8 bits to 10 and fills the two new low bits from the column, so that
                    // they aren't all zero. The most is 255 * 4 + 3 = 1023, which just fits. A
                    // sample of 200 at x = 1 gives 801 (0x321), stored low byte first as 0x21,
                    // 0x03.
                    const unsigned value = rgb[c] * 4u + unsigned(x % 4);
                    *to++ = uint8_t(value);
                    *to++ = uint8_t(value >> 8);
                } else {
                    *to++ = rgb[c];
                }
            }
            if (channels == 4)
                *to++ = seedAlpha(photo, x);
        }
    }
    // The caller owns the image from here and releases it.
    return image;
}

} // namespace

// Nothing returns early: each step runs only while `written` holds, and every path comes to the
// releases at the end.
bool writeHeifSeed(const std::string& path, const SeedPhoto& photo, int kindIndex) {
    const HeifKind& kind = heifKinds[kindIndex];
    heif_image* image = heifImage(photo, kind);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The chain stops at the first failure, so `encoder` is still null when the image, the context
    // or the options couldn't be had.
    bool written = image != nullptr && context != nullptr && options != nullptr &&
                   heif_context_get_encoder_for_format(context, kind.compression, &encoder).code ==
                       heif_error_Ok &&
                   heif_encoder_set_lossy_quality(encoder, 60).code == heif_error_Ok;
    // A parameter of the AV1 encoder, where higher is faster; HEVC kinds skip it, since a
    // parameter that an encoder doesn't know is an error.
    if (written && kind.compression == heif_compression_AV1)
        written = heif_encoder_set_parameter_integer(encoder, "speed", 8).code == heif_error_Ok;
    const std::vector<uint8_t> profile = seedProfile(kind.profile);
    // A kind that names a profile fails when the profile comes back empty, rather than giving a
    // file without its colours. "prof" is the colr box's type for an unrestricted ICC profile.
    if (written && kind.profile != SeedProfile::None)
        written =
            !profile.empty() &&
            heif_image_set_raw_color_profile(image, "prof", profile.data(), profile.size()).code ==
                heif_error_Ok;
    heif_color_profile_nclx* nclx = nullptr;
    if (written && kind.primaries != anyPrimaries) {
        nclx = heif_nclx_color_profile_alloc();
        written = nclx != nullptr;
    }
    // Not null only for a kind with primaries, and only if all went well so far, so `written` may
    // be set anew here.
    if (nclx != nullptr) {
        nclx->color_primaries = kind.primaries;
        nclx->transfer_characteristics = kind.transfer;
        // Display P3's primaries go with BT.601's matrix, the one usual for sRGB-like pictures;
        // the two BT.2020 kinds take BT.2020's own.
        nclx->matrix_coefficients =
            kind.primaries == heif_color_primaries_SMPTE_EG_432_1
                ? heif_matrix_coefficients_ITU_R_BT_601_6
                : heif_matrix_coefficients_ITU_R_BT_2020_2_non_constant_luminance;
        // Full range: 8-bit luma uses 0 to 255, not 16 to 235.
        nclx->full_range_flag = 1;
        written = heif_image_set_nclx_color_profile(image, nclx).code == heif_error_Ok;
        // The options keep this pointer, not a copy, so nclx must live until the encode is done;
        // it is freed only at the end.
        options->output_nclx_profile = nclx;
        // Else libheif leaves HEIC's nclx out, as Apple's readers once wanted.
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    // The path is first touched after a successful encode, so an earlier failure creates no file.
    if (written) {
        // The pixels aren't turned here: the encoder stores them as they are, with the orientation
        // as a property for the decoder to apply.
        options->image_orientation = kind.orientation;
        written = heif_context_encode_image(context, image, encoder, options, nullptr).code ==
                      heif_error_Ok &&
                  heif_context_write_to_file(context, path.c_str()).code == heif_error_Ok;
    }
    heif_encoding_options_free(options);
    heif_nclx_color_profile_free(nclx);
    // Null when the chain above stopped before asking for an encoder, or when none was found for
    // the format.
    if (encoder != nullptr)
        heif_encoder_release(encoder);
    heif_context_free(context);
    if (image != nullptr)
        heif_image_release(image);
    return written;
}
