// PNG files through libpng, read from the file a buffer at a time.

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <png.h>
#include <unistd.h>

#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/picture_extent.h"

namespace {

struct PngRead {
    int fd;
    PictureFailure* failure;
};

// libpng takes a return from here as all `length` bytes delivered, so short reads are continued
// and the end of the file leaves through png_error. Reading moves the descriptor's position, so
// decoding starts wherever the caller left it.
void readBytes(png_structp png, png_bytep data, size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    while (length > 0) {
        const ssize_t got = ::read(read->fd, data, length);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            png_error(png, "truncated");
        data += got;
        length -= size_t(got);
    }
}

void fail(png_structp png, png_const_charp message) {
    if (auto* read = static_cast<PngRead*>(png_get_io_ptr(png)))
        writeReason(*read->failure, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// What the file says of its colours: an ICC profile; else that it is sRGB; else its gamma and
// chromaticities.
void readColour(png_structp png, png_infop info, PictureColour& colour) {
    png_charp name = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 length = 0;
    int intent = 0;
    if (png_get_iCCP(png, info, &name, &compression, &profile, &length) && profile != nullptr) {
        colour.iccProfile.assign(profile, profile + length);
    } else if (!png_get_sRGB(png, info, &intent)) {
        double* c = colour.chromaticities;
        png_get_gAMA(png, info, &colour.gamma);
        colour.hasChromaticities =
            png_get_cHRM(png, info, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]) != 0;
    }
}

// The orientation of an eXIf chunk, before the pixels or after them.
Orientation readOrientation(png_structp png, png_infop info) {
    png_uint_32 length = 0;
    png_bytep exif = nullptr;
    if (png_get_eXIf_1(png, info, &length, &exif) && exif != nullptr)
        return exifOrientation(exif, length);
    return Orientation::Upright;
}

} // namespace

bool decodePng(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureNotes& notes,
               PictureFailure& failure) {
    const PngExtent extent = pngExtent(fd, fileBytes);
    const uint64_t pictureBytes = extent.pictureBytes;
    PngRead read{fd, &failure};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, fail, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return writeReason(failure, "libpng cannot be set up");
    }
    // Only plain data here: a longjmp skips every destructor.
    picture = {};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        releasePicture(picture);
        return false;
    }
    png_set_read_fn(png, &read, readBytes);
    // Text and other ancillary chunks are read for nothing but their memory: capped.
    png_set_chunk_malloc_max(png, 8 << 20);
    // And skipped unread, but for transparency: libpng takes the cap above as a warning only, and
    // allocates the length an ancillary chunk declares (up to 2 GiB) before it reads it.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // Those of the colours it reads into buffers of their own sizes, an ICC profile's under the
    // cap above; an eXIf it allocates at the length it declares, so it is read only where that is
    // small (an orientation lies in its first bytes).
    static const png_byte colourChunks[] = "iCCP\0sRGB\0gAMA\0cHRM";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, colourChunks, 4);
    constexpr uint32_t longestExifRead = 1 << 20;
    static const png_byte exifChunk[] = "eXIf";
    if (extent.longestExif <= longestExifRead)
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, exifChunk, 1);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!pixelsAllowed(width, height, pictureBytes, failure)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Every kind of PNG to 8-bit blue, green, red, alpha.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!allocatePicture(width, height, picture, failure)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    auto* pixels = const_cast<uint8_t*>(picture.pixels);
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, pixels + size_t(y) * picture.pitch, nullptr);
    }
    png_read_end(png, info);
    readColour(png, info, notes.colour);
    notes.orientation = readOrientation(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    putOnBlack(picture);
    return true;
}
