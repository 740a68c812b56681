// JPEG files through libjpeg-turbo, at the size the picture is shown.
//
// We use libjpeg's own interface of libjpeg-turbo rather than its TurboJPEG wrapper: the wrapper
// decodes only from a buffer that holds the whole file (220 MB for a 16384 x 16384 photo), and
// it does not say what the frame header and the Adobe marker say, which the checks below need.

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>
#include <unistd.h>

// After jpeglib.h, which it builds on: the codes of libjpeg's messages.
#include <jerror.h>

#include "picture/jpeg_decode.h"

namespace {

// A file may declare at most 8 DCT blocks per byte it holds: a Huffman-coded block takes at least
// one bit (its DC code in a progressive file's first scan; two bits in a sequential one), so no
// complete file goes past this. Pictures of up to 2^20 blocks are let through whatever their
// size: a flat picture in arithmetic coding takes about 200 bytes at any size, and that many
// blocks of it decode in about 35 ms at 1/8 scale. A file past both is a decompression bomb.
constexpr uint64_t blocksPerByte = 8;
constexpr uint64_t blocksAlwaysAllowed = uint64_t{1} << 20;

// A progressive or multi-scan file keeps every coefficient of the picture while it decodes, 128
// bytes a block. libjpeg refuses a picture whose buffers would pass this, before it allocates
// them: enough for a progressive 48 MP 4:2:0 or 24 MP 4:4:4 photo.
constexpr long maxDecoderBytes = 192L << 20;

// libjpeg's progressive files have 6 (grey) or 10 scans, and its encoder takes scripts of up to
// 100. Each scan is a pass over its components' blocks, so a file of many near-empty scans costs
// time out of proportion to its bytes; 100 scans of a 2048 x 2048 picture decode in 0.15 s.
constexpr int maxScans = 100;

// The largest picture we hold after DCT scaling: 64 MiB of pixels. At 1/8 scale that is a
// 32768 x 32768 picture; only a picture too narrow or too low to be scaled comes near it.
constexpr size_t maxPictureBytes = size_t{64} << 20;

// Rows start on 16-byte boundaries, the layout of a locked graphics surface; the texture upload
// steps through them by the pitch.
constexpr size_t rowAlignment = 16;

// Reads the file through a small buffer, so that memory does not grow with the file.
struct FileSource {
    jpeg_source_mgr manager;
    int fd;
    JOCTET buffer[65536];
};

boolean fillInputBuffer(j_decompress_ptr decoder) {
    auto* source = reinterpret_cast<FileSource*>(decoder->src);
    ssize_t got;
    do {
        got = read(source->fd, source->buffer, sizeof source->buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // The end of the file, or a read error, before the end of the picture: libjpeg's own
        // warning, and an end-of-image marker so that it stops.
        WARNMS(decoder, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInputData(j_decompress_ptr decoder, long count) {
    jpeg_source_mgr& manager = *decoder->src;
    while (count > long(manager.bytes_in_buffer)) {
        count -= long(manager.bytes_in_buffer);
        fillInputBuffer(decoder);
    }
    if (count > 0) {
        manager.next_input_byte += count;
        manager.bytes_in_buffer -= size_t(count);
    }
}

void noOperation(j_decompress_ptr) {}

// libjpeg reports through these; an error or any warning (truncated or corrupt data) ends the
// decode, so the user is told rather than shown a half-grey picture.
struct Failure {
    jpeg_error_mgr manager;
    jmp_buf jump;
    PictureFailure* out;
};

[[noreturn]] void failDecode(j_common_ptr decoder) {
    auto* failure = reinterpret_cast<Failure*>(decoder->err);
    if (failure->manager.msg_code == JERR_NO_BACKING_STORE) {
        // What libjpeg says when the buffers would pass max_memory_to_use.
        std::snprintf(failure->out->reason, sizeof failure->out->reason,
                      "needs more than %ld MiB to decode", maxDecoderBytes >> 20);
    } else {
        static_assert(sizeof failure->out->reason >= JMSG_LENGTH_MAX);
        failure->manager.format_message(decoder, failure->out->reason);
    }
    std::longjmp(failure->jump, 1);
}

void emitMessage(j_common_ptr decoder, int level) {
    if (level < 0) {
        failDecode(decoder);
    }
}

void outputNothing(j_common_ptr) {}

[[noreturn]] void failWith(j_decompress_ptr decoder, const char* format, auto... values) {
    auto* failure = reinterpret_cast<Failure*>(decoder->err);
    std::snprintf(failure->out->reason, sizeof failure->out->reason, format, values...);
    std::longjmp(failure->jump, 1);
}

void limitScans(j_common_ptr common) {
    auto decoder = reinterpret_cast<j_decompress_ptr>(common);
    if (decoder->input_scan_number > maxScans) {
        failWith(decoder, "more than %d scans", maxScans);
    }
}

void refuseBomb(j_decompress_ptr decoder, uint64_t fileBytes) {
    uint64_t blocks = 0;
    for (int c = 0; c < decoder->num_components; ++c) {
        const jpeg_component_info& component = decoder->comp_info[c];
        blocks += uint64_t(component.width_in_blocks) * component.height_in_blocks;
    }
    if (blocks > blocksAlwaysAllowed && blocks > blocksPerByte * fileBytes) {
        failWith(decoder, "declares %u x %u pixels in only %llu bytes", decoder->image_width,
                 decoder->image_height, (unsigned long long)fileBytes);
    }
}

// The smallest of libjpeg's scales n/8 at which the picture still covers the shown size in both
// directions; the file's own size where it is smaller than that.
void scaleToCover(j_decompress_ptr decoder, ShownSize shown) {
    decoder->scale_denom = 8;
    for (unsigned n = 1; n <= 8; ++n) {
        decoder->scale_num = n;
        jpeg_calc_output_dimensions(decoder);
        if (decoder->output_width >= shown.width && decoder->output_height >= shown.height) {
            return;
        }
    }
}

// Print workflows write CMYK, or YCCK that libjpeg turns into CMYK. Adobe's programs store the
// inks inverted (255 is no ink), and mark such files with their APP14 marker.
void cmykToBgra(uint8_t* row, uint32_t width, bool inverted) {
    for (uint32_t x = 0; x < width; ++x, row += 4) {
        int c = row[0], m = row[1], y = row[2], k = row[3];
        if (!inverted) {
            c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        }
        row[0] = uint8_t((y * k + 127) / 255);
        row[1] = uint8_t((m * k + 127) / 255);
        row[2] = uint8_t((c * k + 127) / 255);
        row[3] = 255;
    }
}

} // namespace

// Everything that libjpeg reports, and every check of ours, ends in the longjmp to the setjmp
// here.
bool decodeJpeg(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture, bool& scaled,
                PictureFailure& out) {
    jpeg_decompress_struct decoder;
    Failure failure{};
    failure.out = &out;
    decoder.err = jpeg_std_error(&failure.manager);
    failure.manager.error_exit = failDecode;
    failure.manager.emit_message = emitMessage;
    failure.manager.output_message = outputNothing;
    FileSource source{};
    source.fd = fd;
    source.manager.init_source = noOperation;
    source.manager.fill_input_buffer = fillInputBuffer;
    source.manager.skip_input_data = skipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = noOperation;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = limitScans;
    uint8_t* volatile pixels = nullptr;

    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&decoder);
        std::free(pixels);
        return false;
    }
    jpeg_create_decompress(&decoder);
    decoder.mem->max_memory_to_use = maxDecoderBytes;
    decoder.src = &source.manager;
    decoder.progress = &progress;
    jpeg_read_header(&decoder, TRUE);
    refuseBomb(&decoder, fileBytes);

    bool cmyk = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    decoder.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    scaleToCover(&decoder, shown);
    jpeg_start_decompress(&decoder);

    size_t width = decoder.output_width;
    size_t height = decoder.output_height;
    size_t pitch = (width * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
    if (height > maxPictureBytes / pitch) {
        failWith(&decoder, "%zu x %zu pixels at the scale shown, more than %zu MiB", width, height,
                 maxPictureBytes >> 20);
    }
    pixels = static_cast<uint8_t*>(std::malloc(pitch * height));
    if (!pixels) {
        failWith(&decoder, "out of memory for %zu x %zu pixels", width, height);
    }
    while (decoder.output_scanline < height) {
        JSAMPROW row = pixels + decoder.output_scanline * pitch;
        jpeg_read_scanlines(&decoder, &row, 1);
        if (cmyk) {
            cmykToBgra(row, uint32_t(width), decoder.saw_Adobe_marker);
        }
    }
    jpeg_finish_decompress(&decoder);
    scaled = decoder.scale_num < decoder.scale_denom;
    jpeg_destroy_decompress(&decoder);
    picture = {uint32_t(width), uint32_t(height), uint32_t(pitch), pixels, pixels};
    return true;
}
