#include <cstdio>
#include <cstdlib>
#include <vector>

#include <turbojpeg.h>

#include "platform/picture.h"

namespace {

// The largest picture we hold: 1 GiB of pixels (16384 x 16384). A JPEG header may declare up to
// 65535 x 65535, 16 GiB; the allocation of such a size can seem to succeed and then take the
// machine down while it is filled, so it is refused from the header alone.
constexpr size_t maxPictureBytes = size_t{1} << 30;

// Rows start on 16-byte boundaries, the layout of a locked graphics surface; the texture upload
// steps through them by the pitch.
constexpr size_t rowAlignment = 16;

bool readWholeFile(const char* fileName, std::vector<unsigned char>& bytes) {
    FILE* file = std::fopen(fileName, "rb");
    if (!file) {
        return false;
    }
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    return !readFailed && !bytes.empty();
}

// TurboJPEG ends a damaged decode with a warning and a partly grey picture; that counts as a
// failure, as does an error.
bool succeeded(tjhandle decoder, int result) {
    return result == 0 && tjGetErrorCode(decoder) != TJERR_WARNING;
}

bool decodeJpeg(tjhandle decoder, const std::vector<unsigned char>& bytes,
                DecodedPicture& picture) {
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colorspace = 0;
    if (!succeeded(decoder, tjDecompressHeader3(decoder, bytes.data(), bytes.size(), &width,
                                                &height, &subsampling, &colorspace))) {
        return false;
    }
    if (width <= 0 || height <= 0) {
        return false;
    }
    size_t pitch = (size_t(width) * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
    if (pitch > maxPictureBytes / size_t(height)) {
        return false;
    }
    auto* pixels = static_cast<unsigned char*>(std::malloc(pitch * size_t(height)));
    if (!pixels) {
        return false;
    }
    if (!succeeded(decoder, tjDecompress2(decoder, bytes.data(), bytes.size(), pixels, width,
                                          int(pitch), height, TJPF_BGRA, TJFLAG_STOPONWARNING))) {
        std::free(pixels);
        return false;
    }
    picture = {uint32_t(width), uint32_t(height), uint32_t(pitch), pixels, pixels};
    return true;
}

} // namespace

bool decodePicture(const char* fileName, DecodedPicture& picture) {
    std::vector<unsigned char> bytes;
    if (!readWholeFile(fileName, bytes)) {
        return false;
    }
    tjhandle decoder = tjInitDecompress();
    if (!decoder) {
        return false;
    }
    bool decoded = decodeJpeg(decoder, bytes, picture);
    tjDestroy(decoder);
    return decoded;
}

void releasePicture(DecodedPicture& picture) {
    std::free(picture.owner);
    picture = {};
}
