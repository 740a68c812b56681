// TIFF files through libtiff, read from the file as it goes: the first directory (page) only,
// through libtiff's RGBA reader, which takes every photometric kind it knows (RGB, grey, palette,
// CMYK, YCbCr, with or without alpha) in strips or tiles; samples of 32 bits, which it does not
// take, row by row here.

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/types.h>
#include <tiffio.h>
#include <unistd.h>

#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/size_product.h"

namespace {

struct TiffRead {
    int fd;
    uint64_t fileBytes;
    off_t at;
    // A read came short of what libtiff asked for: the file ends before its data does.
    bool cutShort;
    PictureFailure* failure;
};

tmsize_t readBytes(thandle_t handle, void* data, tmsize_t length) {
    auto* read = static_cast<TiffRead*>(handle);
    tmsize_t have = 0;
    while (have < length) {
        const ssize_t got = pread(read->fd, static_cast<char*>(data) + have, size_t(length - have),
                                  read->at + have);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += got;
    }
    read->at += have;
    read->cutShort = read->cutShort || have < length;
    return have;
}

tmsize_t writeNothing(thandle_t, void*, tmsize_t) {
    return -1;
}

toff_t seekTo(thandle_t handle, toff_t offset, int whence) {
    auto* read = static_cast<TiffRead*>(handle);
    const int64_t from = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? read->at : read->fileBytes;
    const int64_t to = from + int64_t(offset);
    if (to < 0)
        return toff_t(-1);
    read->at = off_t(to);
    return toff_t(to);
}

int closeNothing(thandle_t) {
    return 0;
}

toff_t sizeOf(thandle_t handle) {
    return static_cast<TiffRead*>(handle)->fileBytes;
}

// No mapping: every byte comes through readBytes, which sees where the file ends.
int mapNothing(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapNothing(thandle_t, void*, toff_t) {}

// libtiff's first error is the reason; its warnings are nothing to the show.
int keepError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    PictureFailure& failure = *static_cast<TiffRead*>(user)->failure;
    if (failure.reason[0] == '\0')
        std::vsnprintf(failure.reason, sizeof failure.reason, format, arguments);
    return 1;
}

int ignoreWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// What libtiff says where it has no file to say it of goes nowhere either.
void silenceLibtiff() {
    static std::once_flag silenced;
    std::call_once(silenced, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

// The reason for a failure: "truncated" where the file ended before its data did.
bool failed(const TiffRead& read, PictureFailure& failure) {
    if (read.cutShort) {
        char said[sizeof failure.reason];
        std::snprintf(said, sizeof said, "%s", failure.reason);
        return writeReason(failure, "truncated%s%s", said[0] != '\0' ? ": " : "", said);
    }
    return failure.reason[0] != '\0' ? false : writeReason(failure, "libtiff failed");
}

// The bytes of the first directory's strips or tiles that lie in the file: what its decode reads.
uint64_t pageBytes(TIFF* tiff, uint64_t fileBytes) {
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const uint64_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    uint64_t* offsets = nullptr;
    uint64_t* counts = nullptr;
    if (!TIFFGetField(tiff, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets) ||
        !TIFFGetField(tiff, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts) ||
        offsets == nullptr || counts == nullptr)
        return 0;
    uint64_t bytes = 0;
    for (uint64_t i = 0; i < pieces; ++i) {
        if (offsets[i] < fileBytes)
            bytes += std::min(counts[i], fileBytes - offsets[i]);
    }
    return std::min(bytes, fileBytes);
}

// Samples of 32 bits, whole numbers or floating point, of grey or RGB in strips, which libtiff's
// RGBA reader does not take: scientific and HDR pictures.
bool hasWideSamples(TIFF* tiff) {
    uint16_t bits = 0, samples = 1, planar = PLANARCONFIG_CONTIG, photometric = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    return bits == 32 && !TIFFIsTiled(tiff) && planar == PLANARCONFIG_CONTIG &&
           ((photometric == PHOTOMETRIC_RGB && samples >= 3) ||
            (photometric == PHOTOMETRIC_MINISBLACK && samples >= 1));
}

// A sample of 32 bits to 8: the top byte of a whole number; a floating-point one, light from 0
// to 1, as sRGB encodes it.
uint8_t eightBits(const uint8_t* sample, bool floating) {
    uint32_t bits = 0;
    std::memcpy(&bits, sample, 4);
    if (!floating)
        return uint8_t(bits >> 24);
    float light = 0;
    std::memcpy(&light, &bits, 4);
    const double clamped = std::isfinite(light) ? std::clamp<double>(light, 0, 1) : 0;
    const double encoded =
        clamped <= 0.0031308 ? 12.92 * clamped : 1.055 * std::pow(clamped, 1 / 2.4) - 0.055;
    return uint8_t(encoded * 255 + 0.5);
}

// The rows of a picture of wide samples, as stored, packed as libtiff's RGBA reader packs its
// pixels (red in the lowest byte), opaque.
bool readWideSamples(TIFF* tiff, DecodedPicture& picture) {
    uint16_t samples = 1, format = SAMPLEFORMAT_UINT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
    const bool floating = format == SAMPLEFORMAT_IEEEFP;
    const bool grey = samples < 3;
    std::vector<uint8_t> row(size_t(TIFFScanlineSize64(tiff)));
    if (row.size() < size_t(picture.width) * samples * 4)
        return false;
    for (uint32_t y = 0; y < picture.height; ++y) {
        if (TIFFReadScanline(tiff, row.data(), y, 0) < 0)
            return false;
        auto* to = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(picture.pixels) +
                                               size_t(y) * picture.pitch);
        for (uint32_t x = 0; x < picture.width; ++x) {
            const uint8_t* pixel = row.data() + size_t(x) * samples * 4;
            const uint32_t red = eightBits(pixel, floating);
            const uint32_t green = grey ? red : eightBits(pixel + 4, floating);
            const uint32_t blue = grey ? red : eightBits(pixel + 8, floating);
            to[x] = red | green << 8 | blue << 16 | 0xFF000000u;
        }
    }
    return true;
}

// The first directory's pixels in `picture`, as stored, in libtiff's packing (TIFFGetR and the
// others; alpha already multiplied in), its orientation and its ICC profile.
bool readPixels(TIFF* tiff, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
                PictureFailure& failure) {
    uint32_t width = 0, height = 0;
    uint16_t stored = ORIENTATION_TOPLEFT;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &stored);
    const uint64_t bytes = pageBytes(tiff, fileBytes);
    if (!pixelsAllowed(width, height, bytes, failure))
        return false;
    // What libtiff decodes on the way, every strip or tile once, is bounded too: samples of 16
    // bits and extra channels can take a few times the bytes of the pixels they make.
    const bool tiled = TIFFIsTiled(tiff) != 0;
    const uint64_t pieceBytes = tiled ? TIFFTileSize64(tiff) : TIFFStripSize64(tiff);
    const uint64_t pieces = tiled ? TIFFNumberOfTiles(tiff) : TIFFNumberOfStrips(tiff);
    size_t samplesBytes = 0;
    if (!sizeProduct(pieceBytes, pieces, 1, samplesBytes) ||
        samplesBytes > 4 * pixelBytesAllowed(bytes))
        return writeReason(failure, "declares %llu x %llu bytes of samples in only %llu bytes",
                           (unsigned long long)pieces, (unsigned long long)pieceBytes,
                           (unsigned long long)bytes);
    if (!allocatePicture(width, height, picture, failure))
        return false;
    uint32_t profileBytes = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) && profile != nullptr) {
        const auto* from = static_cast<const uint8_t*>(profile);
        notes.colour.iccProfile.assign(from, from + profileBytes);
    }
    // Asked for the orientation it is stored in, libtiff turns nothing: the turn is left to the
    // same code as for JPEG, which also turns by a quarter (libtiff only mirrors).
    notes.orientation = orientationOf(stored);
    auto* pixels = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(picture.pixels));
    if (hasWideSamples(tiff))
        return readWideSamples(tiff, picture);
    return TIFFReadRGBAImageOriented(tiff, width, height, pixels, int(notes.orientation), 1) != 0;
}

} // namespace

bool decodeTiff(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
                PictureFailure& failure) {
    silenceLibtiff();
    picture = {};
    failure.reason[0] = '\0';
    TiffRead read{fd, fileBytes, 0, false, &failure};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    if (options == nullptr)
        return writeReason(failure, "libtiff cannot be set up");
    TIFFOpenOptionsSetErrorHandlerExtR(options, keepError, &read);
    TIFFOpenOptionsSetWarningHandlerExtR(options, ignoreWarning, &read);
    // Its own buffers (a strip, a tile, a tag's values) under the same bound as the pixels.
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(pixelBytesAllowed(fileBytes)));
    // "m": no mapping of the file.
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", &read, readBytes, writeNothing, seekTo,
                                   closeNothing, sizeOf, mapNothing, unmapNothing, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr)
        return failed(read, failure);
    const bool decoded = readPixels(tiff, fileBytes, picture, notes, failure);
    TIFFClose(tiff);
    if (!decoded) {
        releasePicture(picture);
        return failed(read, failure);
    }
    // To the show's blue, green, red, laid over black: dropping the multiplied-in alpha does it.
    auto* pixel = const_cast<uint8_t*>(picture.pixels);
    for (size_t i = 0, count = size_t(picture.width) * picture.height; i < count; ++i, pixel += 4) {
        const uint32_t packed = reinterpret_cast<const uint32_t*>(pixel)[0];
        pixel[0] = uint8_t(TIFFGetB(packed));
        pixel[1] = uint8_t(TIFFGetG(packed));
        pixel[2] = uint8_t(TIFFGetR(packed));
        pixel[3] = 0xFF;
    }
    return true;
}
