// GIF files through giflib, read from the file as it goes: the first frame only, so a long
// animation costs no more than its first picture.

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <unistd.h>

#include "picture/decoded_pixels.h"
#include "picture/format_decoders.h"
#include "picture/picture_extent.h"

namespace {

// The read callback giflib calls whenever it needs more of the file. It gathers `length` bytes
// over as many reads as that takes: asked for 100, with reads of 60 and 40, it returns 100. At the
// end of the file or on a read error it returns the smaller count it has, which giflib sees as a
// short read. An interrupted read is simply tried again.
int readBytes(GifFileType* gif, GifByteType* data, int length) {
    const int fd = *static_cast<int*>(gif->UserData);
    int have = 0;
    while (have < length) {
        const ssize_t got = read(fd, data + have, size_t(length - have));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        have += int(got);
    }
    return have;
}

// GifErrorString gives null for a code it doesn't know, hence the fallback text.
bool failedWith(GifFileType* gif, PictureFailure& failure) {
    const char* text = GifErrorString(gif->Error);
    return writeReason(failure, "%s", text != nullptr ? text : "giflib failed");
}

// The transparent colour the graphic control block before the first frame names, or -1.
int transparentColour(GifFileType* gif, int& transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK)
        return GIF_ERROR;
    // The block's first byte is its length and the data follows. With several control blocks
    // before the frame the last readable one counts, and one without transparency sets -1 again.
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
        GraphicsControlBlock control;
        if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
    }
    // The remaining sub-blocks have to be read up to the terminator, where giflib sets `block` to
    // null; otherwise the next record type would be taken from the middle of this extension.
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK)
            return GIF_ERROR;
    }
    return GIF_OK;
}

// The frame whose descriptor was just read, onto the canvas in `picture` (black where it does not
// reach or is transparent).
bool drawFrame(GifFileType* gif, int transparent, uint64_t pictureBytes, DecodedPicture& picture,
               PictureFailure& failure) {
    const GifImageDesc& frame = gif->Image;
    // The frame's own colour table goes before the file's shared one.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    if (colours == nullptr)
        return writeReason(failure, "no colour table");
    // The frame has a size of its own, apart from the canvas, so it is bounded before `line` is
    // allocated from its width. The caller has emptied the reason, so text in it here came from
    // pixelsAllowed and is kept.
    if (frame.Width <= 0 || frame.Height <= 0 ||
        !pixelsAllowed(uint64_t(frame.Width), uint64_t(frame.Height), pictureBytes, failure))
        return failure.reason[0] != '\0' ? false : writeReason(failure, "an empty frame");
    std::vector<GifPixelType> line(size_t(frame.Width));
    // An interlaced frame's rows come every 8th from 0, every 8th from 4, every 4th from 2, every
    // 2nd from 1.
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // For an interlaced frame 10 rows high the passes give rows 0 and 8, then 4, then 2 and 6,
        // then 1, 3, 5, 7 and 9.
        for (int row = frame.Interlace ? starts[pass] : 0; row < frame.Height;
             row += frame.Interlace ? steps[pass] : 1) {
            // Rows are compressed as one stream, so a row that falls outside the canvas must still
            // be read before it is skipped.
            if (DGifGetLine(gif, line.data(), frame.Width) != GIF_OK)
                return failedWith(gif, failure);
            const int y = frame.Top + row;
            if (y < 0 || uint32_t(y) >= picture.height)
                continue;
            auto* to = const_cast<uint8_t*>(picture.pixels) + size_t(y) * picture.pitch;
            for (int x = 0; x < frame.Width; ++x) {
                const int at = frame.Left + x;
                const int index = line[size_t(x)];
                // A pixel left of or beyond the canvas, transparent, or with an index past the
                // colour table leaves the canvas as it was.
                if (at < 0 || uint32_t(at) >= picture.width || index == transparent ||
                    index >= colours->ColorCount)
                    continue;
                const GifColorType colour = colours->Colors[index];
                // The fourth byte is left alone: it keeps the opaque alpha of the canvas fill.
                uint8_t* pixel = to + size_t(at) * 4;
                pixel[0] = colour.Blue;
                pixel[1] = colour.Green;
                pixel[2] = colour.Red;
            }
        }
    }
    return true;
}

} // namespace

bool decodeGif(int fd, uint64_t fileBytes, DecodedPicture& picture, PictureFailure& failure) {
    const uint64_t pictureBytes = gifPictureBytes(fd, fileBytes);
    int error = 0;
    // giflib keeps the pointer to `fd` as its UserData, so `fd` must outlive `gif`; both last
    // until the close below.
    GifFileType* gif = DGifOpen(&fd, readBytes, &error);
    picture = {};
    if (gif == nullptr) {
        const char* text = GifErrorString(error);
        return writeReason(failure, "%s", text != nullptr ? text : "giflib failed");
    }
    // drawFrame tests whether the reason is empty, so text from an earlier failure must not
    // linger.
    failure.reason[0] = '\0';
    bool decoded = false;
    if (pixelsAllowed(uint64_t(gif->SWidth), uint64_t(gif->SHeight), pictureBytes, failure) &&
        allocatePicture(uint32_t(gif->SWidth), uint32_t(gif->SHeight), picture, failure)) {
        // Black and opaque where the first frame does not draw.
        for (uint32_t y = 0; y < picture.height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(picture.pixels) +
                                                    size_t(y) * picture.pitch);
            std::fill(row, row + picture.width, 0xFF000000u);
        }
        int transparent = -1;
        // Extensions are read until the first image, which ends the loop whether or not it could
        // be drawn.
        for (;;) {
            GifRecordType record;
            if (DGifGetRecordType(gif, &record) != GIF_OK) {
                failedWith(gif, failure);
                break;
            }
            if (record == EXTENSION_RECORD_TYPE) {
                if (transparentColour(gif, transparent) != GIF_OK) {
                    failedWith(gif, failure);
                    break;
                }
            } else if (record == IMAGE_DESC_RECORD_TYPE) {
                decoded = DGifGetImageDesc(gif) == GIF_OK
                              ? drawFrame(gif, transparent, pictureBytes, picture, failure)
                              : failedWith(gif, failure);
                break;
            } else {
                // Reached, for example, when the file's terminator comes before an image.
                writeReason(failure, "no frame in it");
                break;
            }
        }
    }
    DGifCloseFile(gif, &error);
    // A frame that breaks off midway counts as a failure, so its partly drawn canvas is given up
    // too.
    if (!decoded)
        releasePicture(picture);
    return decoded;
}
