#include "picture/avif_sequence.h"

#include <avif/avif.h>

#include "picture/decoded_pixels.h"

namespace {

bool avifDid(avifResult result, const char* what, PictureFailure& failure) {
    return result == AVIF_RESULT_OK ||
           writeReason(failure, "%s: %s", what, avifResultToString(result));
}

// The turn and mirror its irot and imir ask for, as one orientation of EXIF's: libavif leaves
// them to its caller. HEIF's transforms come in the order rotation, then mirror (clap before them
// is not applied: the whole picture is shown).
Orientation transformsOf(const avifImage& image) {
    // By the anticlockwise quarter turns, then by no mirror, top and bottom exchanged (mode 0),
    // left and right exchanged (mode 1).
    static constexpr uint8_t orientations[4][3] = {{1, 4, 2}, {8, 5, 7}, {3, 2, 4}, {6, 7, 5}};
    const int turns = (image.transformFlags & AVIF_TRANSFORM_IROT) != 0 ? image.irot.angle & 3 : 0;
    const int mirror =
        (image.transformFlags & AVIF_TRANSFORM_IMIR) != 0 ? 1 + (image.imir.mode & 1) : 0;
    return orientationOf(orientations[turns][mirror]);
}

bool decodeFirstFrame(avifDecoder* decoder, const std::vector<uint8_t>& bytes,
                      DecodedPicture& picture, PictureNotes& notes, PictureFailure& failure) {
    if (!avifDid(avifDecoderSetIOMemory(decoder, bytes.data(), bytes.size()),
                 "damaged or cut short", failure))
        return false;
    // libavif takes only AV1: an HEVC sequence with no still image (msf1, hevc) is not damaged,
    // but no library here decodes its frames.
    const avifResult parsed = avifDecoderParse(decoder);
    if (parsed == AVIF_RESULT_INVALID_FTYP)
        return writeReason(failure, "an image sequence with no still image, not of AV1 frames");
    if (!avifDid(parsed, "damaged or cut short", failure))
        return false;
    avifExtent extent{};
    const avifImage* image = decoder->image;
    if (!avifDid(avifDecoderNthImageMaxExtent(decoder, 0, &extent), "damaged or cut short",
                 failure) ||
        !pixelsAllowed(image->width, image->height, extent.size, failure))
        return false;
    // No frame larger than the bound lets through, whatever the stream holds.
    decoder->imageSizeLimit = uint32_t(pixelBytesAllowed(extent.size) / 4);
    if (!avifDid(avifDecoderNextImage(decoder), "its first frame cannot be decoded", failure))
        return false;
    image = decoder->image;
    if (!pixelsAllowed(image->width, image->height, extent.size, failure) ||
        !allocatePicture(image->width, image->height, picture, failure))
        return false;
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_BGRA;
    rgb.depth = 8;
    rgb.pixels = const_cast<uint8_t*>(picture.pixels);
    rgb.rowBytes = picture.pitch;
    if (!avifDid(avifImageYUVToRGB(image, &rgb), "its colours cannot be converted", failure)) {
        releasePicture(picture);
        return false;
    }
    if (image->icc.size > 0 && image->icc.size <= maxColourProfileBytes)
        notes.colour.iccProfile.assign(image->icc.data, image->icc.data + image->icc.size);
    notes.colour.primaries = uint8_t(image->colorPrimaries);
    notes.colour.transfer = uint8_t(image->transferCharacteristics);
    notes.orientation = transformsOf(*image);
    return true;
}

} // namespace

bool decodeAvifSequence(const std::vector<uint8_t>& bytes, DecodedPicture& picture,
                        PictureNotes& notes, PictureFailure& failure) {
    avifDecoder* decoder = avifDecoderCreate();
    if (decoder == nullptr)
        return writeReason(failure, "libavif cannot be set up");
    decoder->maxThreads = 1;
    decoder->imageCountLimit = 0;
    decoder->ignoreExif = AVIF_TRUE;
    decoder->ignoreXMP = AVIF_TRUE;
    const bool decoded = decodeFirstFrame(decoder, bytes, picture, notes, failure);
    avifDecoderDestroy(decoder);
    if (decoded)
        putOnBlack(picture);
    return decoded;
}
