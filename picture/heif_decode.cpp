// HEIF (HEIC) and AVIF files through libheif, which decodes from the whole file in memory with
// libde265 for HEVC and dav1d or libaom for AV1.

#include <algorithm>
#include <cstring>
#include <vector>

#include <libheif/heif.h>

#include "picture/avif_sequence.h"
#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/heif_streams.h"
#include "picture/picture_file.h"
#include "picture/size_product.h"

namespace {

// Whether libheif did what it was asked; if not, what it says of it after `what`.
bool heifDid(heif_error error, const char* what, PictureFailure& failure) {
    return error.code == heif_error_Ok ||
           writeReason(failure, "%s: %s", what, error.message ? error.message : "libheif failed");
}

// The colours its colr property gives: an ICC profile, or nclx's code points.
void readColour(const heif_image_handle* handle, PictureColour& colour) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const size_t size = heif_image_handle_get_raw_color_profile_size(handle);
        colour.iccProfile.resize(std::min(size, maxColourProfileBytes + 1));
        if (size > colour.iccProfile.size() ||
            heif_image_handle_get_raw_color_profile(handle, colour.iccProfile.data()).code !=
                heif_error_Ok)
            colour.iccProfile.clear();
        return;
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (type == heif_color_profile_type_nclx &&
        heif_image_handle_get_nclx_color_profile(handle, &nclx).code == heif_error_Ok &&
        nclx != nullptr) {
        colour.primaries = uint8_t(nclx->color_primaries);
        colour.transfer = uint8_t(nclx->transfer_characteristics);
    }
    heif_nclx_color_profile_free(nclx);
}

// The primary image, decoded with its cropping, turns and mirroring, copied into `picture` in
// blue, green, red, alpha.
bool decodePrimary(heif_context* context, uint64_t codedBytes, DecodedPicture& picture,
                   PictureColour& colour, PictureFailure& failure) {
    heif_image_handle* handle = nullptr;
    if (!heifDid(heif_context_get_primary_image_handle(context, &handle), "no primary image",
                 failure))
        return false;
    readColour(handle, colour);
    heif_image* image = nullptr;
    heif_decoding_options* options = heif_decoding_options_alloc();
    options->convert_hdr_to_8bit = 1;
    options->strict_decoding = 1;
    const bool decoded = pixelsAllowed(uint64_t(std::max(0, heif_image_handle_get_width(handle))),
                                       uint64_t(std::max(0, heif_image_handle_get_height(handle))),
                                       codedBytes, failure) &&
                         heifDid(heif_decode_image(handle, &image, heif_colorspace_RGB,
                                                   heif_chroma_interleaved_RGBA, options),
                                 "cannot be decoded", failure);
    heif_decoding_options_free(options);
    heif_image_handle_release(handle);
    if (!decoded)
        return false;
    int stride = 0;
    const uint8_t* rgba = heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
    const int width = heif_image_get_width(image, heif_channel_interleaved);
    const int height = heif_image_get_height(image, heif_channel_interleaved);
    const bool copied = rgba != nullptr && width > 0 && height > 0 &&
                        pixelsAllowed(uint64_t(width), uint64_t(height), codedBytes, failure) &&
                        allocatePicture(uint32_t(width), uint32_t(height), picture, failure);
    if (copied) {
        for (int y = 0; y < height; ++y) {
            const uint8_t* from = rgba + size_t(y) * size_t(stride);
            uint8_t* to = const_cast<uint8_t*>(picture.pixels) + size_t(y) * picture.pitch;
            for (int x = 0; x < width; ++x, from += 4, to += 4) {
                to[0] = from[2];
                to[1] = from[1];
                to[2] = from[0];
                to[3] = from[3];
            }
        }
    } else if (failure.reason[0] == '\0') {
        writeReason(failure, "libheif gave no pixels");
    }
    heif_image_release(image);
    return copied;
}

// Whether the type box names AV1's brands (avif, avis), as its major brand or a compatible one.
bool namesAv1Brand(const std::vector<uint8_t>& bytes) {
    const int length = int(std::min<size_t>(bytes.size(), 4096));
    const heif_brand major = heif_main_brand(bytes.data(), length);
    return major == heif_avif || major == heif_avis ||
           heif_has_compatible_brand(bytes.data(), length, "avif") == 1 ||
           heif_has_compatible_brand(bytes.data(), length, "avis") == 1;
}

} // namespace

bool decodeHeif(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
                PictureFailure& failure) {
    std::vector<uint8_t> bytes;
    if (!readPictureFile(fd, fileBytes, bytes, failure))
        return false;
    picture = {};
    failure.reason[0] = '\0';
    HeifStreams streams;
    if (!readHeifStreams(bytes.data(), bytes.size(), streams, failure))
        return false;
    // An image sequence without a still image: its first frame, which libheif cannot take.
    if (streams.images == 0)
        return decodeAvifSequence(bytes, picture, notes, failure);
    // What the codecs decode is what their streams hold, whatever the boxes declare; no codec
    // takes an image without data (dav1d would say so on stderr).
    if (streams.emptyImage)
        return writeReason(failure, "damaged: a coded image holds no data");
    size_t streamBytes = 0;
    if (!sizeProduct(streams.pixels, 4, 1, streamBytes) ||
        streamBytes > pixelBytesAllowed(streams.codedBytes))
        return writeReason(failure,
                           "%u decodes of its coded images would hold %llu pixels, more than "
                           "%llu bytes carry",
                           streams.images, (unsigned long long)streams.pixels,
                           (unsigned long long)streams.codedBytes);
    heif_context* context = heif_context_alloc();
    if (context == nullptr)
        return writeReason(failure, "libheif cannot be set up");
    // Each side within what the pixel bound could ever let through, before libheif allocates.
    heif_context_set_maximum_image_size_limit(context, 1 << 15);
    // The tiles of a grid in this thread, one after the other: libheif would start a thread for
    // each, tens of thousands for a grid that declares them.
    heif_context_set_max_decoding_threads(context, 0);
    const heif_error read =
        heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr);
    // libheif looks for its brands among the compatible ones alone; libavif, as AV1's own tools,
    // takes a file that names AV1's as its major brand too.
    if (read.code == heif_error_Unsupported_filetype && namesAv1Brand(bytes)) {
        heif_context_free(context);
        return decodeAvifSequence(bytes, picture, notes, failure);
    }
    const bool decoded = heifDid(read, "damaged or cut short", failure) &&
                         decodePrimary(context, streams.codedBytes, picture, notes.colour, failure);
    heif_context_free(context);
    if (decoded)
        putOnBlack(picture);
    return decoded;
}
