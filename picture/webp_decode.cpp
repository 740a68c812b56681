// WebP files through libwebp, which decodes from the file in memory: the first frame (a still's
// only one), scaled by libwebp as it decodes, onto a canvas of ours.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <unistd.h>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/picture_file.h"
#include "picture/size_product.h"

namespace {

// The bytes of the RIFF container, which says its own size: what follows it is never read.
uint64_t riffBytes(int fd, uint64_t fileBytes) {
    uint8_t head[8] = {};
    if (pread(fd, head, sizeof head, 0) != ssize_t(sizeof head))
        return fileBytes;
    const uint64_t size = uint64_t(head[4]) | uint64_t(head[5]) << 8 | uint64_t(head[6]) << 16 |
                          uint64_t(head[7]) << 24;
    return std::min(fileBytes, size + 8);
}

// The memory libwebp holds itself while it decodes a frame of width x height: a lossless frame's
// pixels whole, at 4 bytes each, before any scaling; a lossy frame's alpha plane, a byte each;
// a lossy frame's rows only a few at a time.
bool libraryHolds(const WebPBitstreamFeatures& frame, size_t& bytes) {
    const bool lossless = frame.format == 2;
    return sizeProduct(uint64_t(frame.width), uint64_t(frame.height),
                       lossless          ? 4
                       : frame.has_alpha ? 1
                                         : 0,
                       bytes);
}

// The smallest scale at which the canvas, turned upright, still covers the shown size; 1 where it
// is smaller than that.
double scaleToCover(uint32_t width, uint32_t height, ShownSize shown, Orientation orientation) {
    if (swapsSides(orientation))
        std::swap(shown.width, shown.height);
    return std::min(1.0, std::max(double(shown.width) / width, double(shown.height) / height));
}

uint32_t scaled(uint32_t side, double scale) {
    return std::max<uint32_t>(1, uint32_t(std::ceil(side * scale - 1e-9)));
}

void readChunks(const WebPDemuxer* demux, PictureNotes& notes) {
    WebPChunkIterator chunk;
    if (WebPDemuxGetChunk(demux, "EXIF", 1, &chunk))
        notes.orientation = exifOrientation(chunk.chunk.bytes, chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
    if (WebPDemuxGetChunk(demux, "ICCP", 1, &chunk))
        notes.colour.iccProfile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
}

// The first frame, scaled, onto the canvas in `picture` (transparent where it does not reach):
// over an empty canvas it stands as it is, however it is to be blended.
bool decodeFrame(const WebPIterator& frame, const WebPBitstreamFeatures& features, double scale,
                 DecodedPicture& picture, PictureFailure& failure) {
    const uint32_t x = uint32_t(frame.x_offset * scale), y = uint32_t(frame.y_offset * scale);
    const uint32_t width = std::min(picture.width - std::min(x, picture.width - 1),
                                    scaled(uint32_t(frame.width), scale));
    const uint32_t height = std::min(picture.height - std::min(y, picture.height - 1),
                                     scaled(uint32_t(frame.height), scale));
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config))
        return writeReason(failure, "libwebp cannot be set up");
    config.input = features;
    config.options.use_threads = 0;
    if (width != uint32_t(frame.width) || height != uint32_t(frame.height)) {
        config.options.use_scaling = 1;
        config.options.scaled_width = int(width);
        config.options.scaled_height = int(height);
    }
    config.output.colorspace = MODE_BGRA;
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba =
        const_cast<uint8_t*>(picture.pixels) + size_t(y) * picture.pitch + size_t(x) * 4;
    config.output.u.RGBA.stride = int(picture.pitch);
    config.output.u.RGBA.size = size_t(picture.pitch) * (picture.height - y) - size_t(x) * 4;
    const VP8StatusCode status = WebPDecode(frame.fragment.bytes, frame.fragment.size, &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK)
        return writeReason(failure, "damaged or cut short: libwebp cannot decode it");
    return true;
}

bool decodeCanvas(const WebPDemuxer* demux, uint64_t readBytes, ShownSize shown,
                  DecodedPicture& picture, PictureNotes& notes, PictureFailure& failure) {
    readChunks(demux, notes);
    const uint32_t canvasWidth = WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH);
    const uint32_t canvasHeight = WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT);
    WebPIterator frame;
    if (!WebPDemuxGetFrame(demux, 1, &frame))
        return writeReason(failure, "damaged or cut short: libwebp finds no frame in it");
    WebPBitstreamFeatures features;
    bool decoded =
        WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features) == VP8_STATUS_OK ||
        writeReason(failure, "damaged or cut short: libwebp cannot read its frame's header");
    // What the frame's own chunks hold is what the decode may cost: the other chunks (metadata,
    // later frames) carry no picture of it.
    const uint64_t frameBytes = std::min<uint64_t>(frame.fragment.size, readBytes);
    const double scale =
        decoded ? scaleToCover(canvasWidth, canvasHeight, shown, notes.orientation) : 1;
    const uint32_t width = scaled(canvasWidth, scale), height = scaled(canvasHeight, scale);
    size_t held = 0, canvas = 0;
    // The frame is decoded whole whatever the scale: its pixels bound the work; what is held, at
    // most the canvas at its scale and what libwebp holds, the memory.
    decoded = decoded && pixelsAllowed(uint64_t(features.width), uint64_t(features.height),
                                       frameBytes, failure);
    if (decoded && (!libraryHolds(features, held) || !sizeProduct(width, height, 4, canvas) ||
                    held + canvas > pixelBytesAllowed(frameBytes)))
        decoded = writeReason(failure,
                              "%d x %d pixels would hold %zu MiB to decode, more than "
                              "%llu bytes carry",
                              features.width, features.height, (held + canvas) >> 20,
                              (unsigned long long)frameBytes);
    decoded = decoded && allocatePicture(width, height, picture, failure);
    if (decoded) {
        std::memset(const_cast<uint8_t*>(picture.pixels), 0, canvas);
        decoded = decodeFrame(frame, features, scale, picture, failure);
        if (!decoded)
            releasePicture(picture);
    }
    WebPDemuxReleaseIterator(&frame);
    return decoded;
}

} // namespace

bool decodeWebp(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                PictureNotes& notes, PictureFailure& failure) {
    std::vector<uint8_t> bytes;
    if (!readPictureFile(fd, riffBytes(fd, fileBytes), bytes, failure))
        return false;
    picture = {};
    const WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (demux == nullptr)
        return writeReason(failure, "damaged or cut short: libwebp cannot read its header");
    const bool decoded = decodeCanvas(demux, bytes.size(), shown, picture, notes, failure);
    WebPDemuxDelete(demux);
    if (decoded)
        putOnBlack(picture);
    return decoded;
}
