// WebP through libwebp: lossy; lossless with alpha; lossy with alpha; an animation of three
// frames (libwebpmux), lossy and lossless. Then with an ICC profile (ICCP, libwebpmux): lossy with
// Display P3's; the animation with an RGB table's.
#include <algorithm>
#include <fstream>

#include <webp/encode.h>
#include <webp/mux.h>

#include "seed_writers.h"

namespace {

// The flush pushes the buffered bytes out before the stream's state is read, so a failed open,
// write or flush gives false. So does an empty input, though the file is then already created.
bool writeBytes(const std::string& path, const uint8_t* bytes, size_t size) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    return size > 0 && bool(out.flush());
}

// Three frames of the photo, each shifted further left, the second lossless.
bool encodeAnimation(const SeedPhoto& photo, const std::vector<uint8_t>& rgba, WebPData& out) {
    WebPAnimEncoderOptions options;
    WebPConfig config;
    WebPPicture frame;
    // These set the defaults and return false where the library's version does not match the
    // headers'.
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&config) ||
        !WebPPictureInit(&frame))
        return false;
    // 0 repeats the animation without end.
    options.anim_params.loop_count = 0;
    WebPAnimEncoder* encoder = WebPAnimEncoderNew(photo.width, photo.height, &options);
    // Has the import below keep the pixels as ARGB instead of converting them to YUV, which the
    // lossless frame would suffer from.
    frame.use_argb = 1;
    frame.width = photo.width;
    frame.height = photo.height;
    bool encoded = encoder != nullptr;
    for (int n = 0; encoded && n < 3; ++n) {
        std::vector<uint8_t> shifted(rgba.size());
        // Frame n moves by 16 * n pixels of 4 bytes, 128 bytes for n = 2. The pixels move as one
        // run, so a row's right end is filled from the next row's start, and the last pixels of
        // the frame stay 0, which is transparent. The photo needs at least 32 pixels in all.
        const size_t shift = size_t(n) * 16 * 4;
        std::copy(rgba.begin() + std::ptrdiff_t(shift), rgba.end(), shifted.begin());
        config.lossless = n == 1;
        encoded = WebPPictureImportRGBA(&frame, shifted.data(), photo.width * 4) &&
                  WebPAnimEncoderAdd(encoder, &frame, n * 100, &config);
    }
    // The call without a frame marks the end at 300 ms: the frames start at 0, 100 and 200, so the
    // last one is shown for 100 ms as well.
    encoded = encoded && WebPAnimEncoderAdd(encoder, nullptr, 300, nullptr) &&
              WebPAnimEncoderAssemble(encoder, &out);
    WebPPictureFree(&frame);
    WebPAnimEncoderDelete(encoder);
    return encoded;
}

// The file in `webp` again with the profile in its ICCP chunk, in place.
bool addProfile(const std::vector<uint8_t>& profile, WebPData& webp) {
    // The 1 has the mux keep its own copy of the data.
    WebPMux* mux = WebPMuxCreate(&webp, 1);
    const WebPData chunk{profile.data(), profile.size()};
    WebPData assembled;
    WebPDataInit(&assembled);
    const bool added = mux != nullptr && !profile.empty() &&
                       WebPMuxSetChunk(mux, "ICCP", &chunk, 1) == WEBP_MUX_OK &&
                       WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    // The old bytes are released and `webp` takes over `assembled` on failure too, so the caller
    // has one buffer to clear in either case.
    WebPDataClear(&webp);
    webp = assembled;
    return added;
}

} // namespace

// The kinds: 0 lossy, 1 lossless with alpha, 2 lossy with alpha, 3 the animation, 4 as 0 with
// Display P3's profile, 5 as 3 with the RGB table's.
bool writeWebpSeed(const std::string& path, const SeedPhoto& photo, int kind) {
    const std::vector<uint8_t> rgba = seedRgba(photo);
    WebPData webp;
    WebPDataInit(&webp);
    bool written = false;
    if (kind == 3 || kind == 5) {
        written = encodeAnimation(photo, rgba, webp);
    } else {
        uint8_t* bytes = nullptr;
        size_t size = 0;
        if (kind == 0 || kind == 4)
            size = WebPEncodeRGB(photo.rgb.data(), photo.width, photo.height, photo.width * 3, 75,
                                 &bytes);
        else if (kind == 1)
            size = WebPEncodeLosslessRGBA(rgba.data(), photo.width, photo.height, photo.width * 4,
                                          &bytes);
        else
            size =
                WebPEncodeRGBA(rgba.data(), photo.width, photo.height, photo.width * 4, 75, &bytes);
        // The encoder allocated these bytes; `webp` owns them from here, and the WebPDataClear at
        // the end frees them. A size of 0 means the encoding failed.
        webp.bytes = bytes;
        webp.size = size;
        written = size > 0;
    }
    if (written && kind >= 4)
        written = addProfile(
            seedProfile(kind == 4 ? SeedProfile::DisplayP3 : SeedProfile::RgbTable), webp);
    written = written && writeBytes(path, webp.bytes, webp.size);
    WebPDataClear(&webp);
    return written;
}
