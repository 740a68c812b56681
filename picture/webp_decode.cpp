// WebP files through libwebp, which decodes from the whole file in memory.

#include <cstring>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/picture_file.h"

namespace {

// The first frame of an animation as it stands on the canvas: the animation decoder lays each
// frame over what the previous ones left, so a first frame smaller than the canvas is placed
// where it belongs.
bool decodeFirstFrame(const std::vector<uint8_t>& bytes, DecodedPicture& picture,
                      PictureFailure& failure) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options))
        return failBecause(failure, "libwebp cannot be set up");
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    // Only points at `bytes`, which must therefore stay unchanged until the decoder is deleted.
    const WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr)
        return failBecause(failure, "not an animation libwebp takes");
    WebPAnimInfo info;
    uint8_t* frame = nullptr;
    int timestamp = 0;
    // The order matters: the canvas size comes from the first call, and the allocation is last, so
    // a frame that fails to decode leaves no pixels to release.
    bool decoded = WebPAnimDecoderGetInfo(decoder, &info) &&
                   WebPAnimDecoderGetNext(decoder, &frame, &timestamp) &&
                   allocatePicture(info.canvas_width, info.canvas_height, picture, failure);
    // The frame is the decoder's own memory, so it is copied before the delete below. One copy for
    // all rows relies on a pitch equal to the frame's row length, canvas width times 4: 2560 bytes
    // for 640 pixels.
    if (decoded)
        std::memcpy(const_cast<uint8_t*>(picture.pixels), frame,
                    size_t(picture.pitch) * picture.height);
    else if (failure.reason[0] == '\0')
        failBecause(failure, "its first frame cannot be decoded");
    WebPAnimDecoderDelete(decoder);
    return decoded;
}

} // namespace

bool decodeWebp(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure) {
    std::vector<uint8_t> bytes;
    if (!readPictureFile(fd, fileBytes, bytes, failure))
        return false;
    WebPBitstreamFeatures features;
    // Reads the header only; damage further on shows up when the pixels are decoded. For an
    // animation the size given is that of the canvas.
    if (WebPGetFeatures(bytes.data(), bytes.size(), &features) != VP8_STATUS_OK)
        return failBecause(failure, "damaged or cut short: libwebp cannot read its header");
    if (!pixelsAllowed(uint64_t(features.width), uint64_t(features.height), fileBytes, failure))
        return false;
    picture = {};
    // decodeFirstFrame writes its general reason only where none stands yet, so a text left from
    // before would be reported in its place.
    failure.reason[0] = '\0';
    // libwebp's plain decoding calls do not take animations, hence the separate path.
    if (features.has_animation) {
        if (!decodeFirstFrame(bytes, picture, failure))
            return false;
    } else {
        if (!allocatePicture(features.width, features.height, picture, failure))
            return false;
        // Decodes straight into the picture, with the buffer's size given so that libwebp can
        // refuse one too small. The pixels are already allocated here, so unlike the animation
        // path a failure has to release them.
        if (WebPDecodeBGRAInto(bytes.data(), bytes.size(), const_cast<uint8_t*>(picture.pixels),
                               size_t(picture.pitch) * picture.height,
                               int(picture.pitch)) == nullptr) {
            releasePicture(picture);
            return failBecause(failure, "damaged or cut short: libwebp cannot decode it");
        }
    }
    putOnBlack(picture);
    return true;
}
