// WebP files through libwebp, which decodes from memory the chunks read of the file: the first
// frame (a still's only one), scaled by libwebp as it decodes, onto a canvas of ours.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/forward_reader.h"
#include "picture/size_product.h"

namespace {

// The container's chunks the decode reads, back to back behind a RIFF header of their own, in
// `riff`: its header (VP8X), colour profile, animation header and EXIF, and its first frame (an
// ANMF chunk, or a still's VP8 or VP8L and the ALPH before it); in `frameBytes`, those of the
// frame. The others (later frames, XMP, chunks of no known kind, a hole) are passed over unread,
// and so is a profile or EXIF block above its largest size. False where the file is no RIFF of
// WebP or ends before its container does.
bool readChunks(int fd, uint64_t fileBytes, std::vector<uint8_t>& riff, uint64_t& frameBytes,
                PictureFailure& failure) {
    constexpr uint64_t maxExifBytes = 64 << 10;
    ForwardReader r = forwardReader(fd, fileBytes);
    uint32_t size = 0;
    r.at = 4;
    if (!nextLittleEndian(r, size))
        return writeReason(failure, "damaged or cut short: libwebp cannot read its header");
    // A file that ends before its container does is cut short, whatever part is gone.
    const uint64_t end = uint64_t(size) + 8;
    if (end > fileBytes)
        return writeReason(failure, "damaged or cut short: %llu bytes of its %llu",
                           (unsigned long long)fileBytes, (unsigned long long)end);
    riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
    frameBytes = 0;
    bool framed = false, exifRead = false;
    for (r.at = 12; r.at + 8 <= end;) {
        char type[5] = {};
        for (char& c : std::span(type, 4))
            c = char(nextByte(r));
        if (!nextLittleEndian(r, size) ||
            !std::all_of(type, type + 4, [](char c) { return c >= 0x20 && c <= 0x7E; }))
            break;
        const std::string_view kind(type, 4);
        const bool frame = kind == "ANMF" || kind == "VP8 " || kind == "VP8L" || kind == "ALPH";
        const bool read = (frame && !framed) ||
                          (kind == "EXIF" && !exifRead && size <= maxExifBytes) ||
                          (!framed && (kind == "VP8X" || kind == "ANIM" ||
                                       (kind == "ICCP" && size <= maxColourProfileBytes)));
        const uint64_t body = r.at, next = body + size + (size & 1);
        if (read) {
            // Its size is checked against the container's before anything is held for it: a
            // frame's chunk may declare 4 GiB in a file of a few bytes.
            if (body + size > end)
                return writeReason(failure, "damaged or cut short: a %s chunk runs past its end",
                                   type);
            const size_t at = riff.size();
            riff.resize(at + 8 + size);
            std::memcpy(riff.data() + at, type, 4);
            for (int i = 0; i < 4; ++i)
                riff[at + 4 + size_t(i)] = uint8_t(size >> (8 * i));
            if (pread(fd, riff.data() + at + 8, size, off_t(body)) != ssize_t(size))
                return writeReason(failure, "damaged or cut short: a %s chunk cannot be read",
                                   type);
            if (size & 1)
                riff.push_back(0);
            exifRead = exifRead || kind == "EXIF";
        }
        if (frame && !framed)
            frameBytes += size;
        framed = framed || kind == "ANMF" || kind == "VP8 " || kind == "VP8L";
        r.at = next;
    }
    const uint32_t riffSize = uint32_t(riff.size() - 8);
    for (int i = 0; i < 4; ++i)
        riff[4 + size_t(i)] = uint8_t(riffSize >> (8 * i));
    return true;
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

bool decodeCanvas(const WebPDemuxer* demux, uint64_t frameBytes, ShownSize shown,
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
    std::vector<uint8_t> riff;
    uint64_t frameBytes = 0;
    if (!readChunks(fd, fileBytes, riff, frameBytes, failure))
        return false;
    picture = {};
    const WebPData data{riff.data(), riff.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (demux == nullptr)
        return writeReason(failure, "damaged or cut short: libwebp cannot read its header");
    // What the frame's own chunks hold is what the decode may cost: the other chunks (metadata,
    // later frames) carry no picture of it.
    const bool decoded = decodeCanvas(demux, frameBytes, shown, picture, notes, failure);
    WebPDemuxDelete(demux);
    if (decoded)
        putOnBlack(picture);
    return decoded;
}
