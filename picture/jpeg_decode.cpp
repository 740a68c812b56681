// JPEG files through libjpeg-turbo, at the size the picture is shown.
//
// We use libjpeg's own interface of libjpeg-turbo rather than its TurboJPEG wrapper: the wrapper
// decodes only from a buffer that holds the whole file (220 MB for a 16384 x 16384 photo), and
// it does not say what the frame header and the Adobe marker say, which the checks below need.

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <unistd.h>

// After jpeglib.h, which it builds on: the codes of libjpeg's messages.
#include <jerror.h>

#include "picture/jpeg_decode.h"
#include "picture/jpeg_extent.h"
#include "picture/size_product.h"

namespace {

// One bound on what a file makes the decoder do in total, in proportion to the bytes it holds
// (those the decoder reads, to the end of the image, less the comments and application data), so
// that no file costs more than a real photo of its size would:
//  - work: the blocks that the entropy decoder goes through, over every scan, and once more for
//    the output pass of a multi-scan file. A progressive photo's usual 10 scans come to about 5
//    passes over its blocks, and a byte of it holds a block or less. A flat arithmetic-coded
//    picture takes a few hundred bytes at any size, and so does each of its scans: 2^20 block
//    passes are let through whatever the size (about 35 ms here), and 16 more for each byte.
//  - memory: the coefficients that a multi-scan file keeps while it decodes (128 bytes a block),
//    and the pixels held after scaling (4 bytes each). 32 MiB whatever the size, and 128 bytes
//    more for each byte: a real photo has a byte or more for each of its blocks (8 bits a block;
//    a camera writes 30 to 100). At most 1 GiB in all: a progressive 4:2:0 photo of up to about
//    350 MP, a sequential one of any size the file cap allows.
// A scan costs its setup besides its blocks, about what 10 blocks do (0.3 us here): counted as
// 64. libjpeg takes each bit of each coefficient in one scan at most (a warning otherwise), so a
// file has at most 11 scans for each coefficient of each component.
constexpr uint64_t workAlwaysAllowed = uint64_t{1} << 20;
constexpr uint64_t workPerByte = 16;
constexpr uint64_t workPerScan = 64;
constexpr uint64_t heldAlwaysAllowed = uint64_t{32} << 20;
constexpr uint64_t heldPerByte = 128;
constexpr uint64_t maxHeldBytes = uint64_t{1} << 30;
constexpr uint64_t coefficientBytesPerBlock = 128;

// Rows start on 16-byte boundaries, the layout of a locked graphics surface; the texture upload
// steps through them by the pitch.
constexpr size_t rowAlignment = 16;

// Reads the file through a small buffer, so that memory does not grow with the file.
struct FileSource {
    jpeg_source_mgr manager;
    int fd;
    bool endedEarly; // the file ended before libjpeg had read its end-of-image marker
    JOCTET buffer[65536];
};

boolean fillInputBuffer(j_decompress_ptr decoder) {
    auto* source = reinterpret_cast<FileSource*>(decoder->src);
    ssize_t got;
    do {
        got = read(source->fd, source->buffer, sizeof source->buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        // The end of the file, or a read error, before the end of the picture: an end-of-image
        // marker in its place, which ends a file that lacks only that cleanly (the decode then
        // checks that no scan is missing). Asked for more after it, libjpeg was inside a segment
        // that the file cuts short: its own warning.
        if (source->endedEarly)
            WARNMS(decoder, JWRN_JPEG_EOF);
        source->endedEarly = true;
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
    const auto* source =
        reinterpret_cast<const FileSource*>(reinterpret_cast<j_decompress_ptr>(decoder)->src);
    if (source->endedEarly && failure->manager.msg_code != JERR_NO_SOI) {
        // Whatever libjpeg made of the end marker put in for the missing bytes.
        std::snprintf(failure->out->reason, sizeof failure->out->reason, "truncated");
    } else if (failure->manager.msg_code == JERR_NO_BACKING_STORE) {
        // What libjpeg says when its buffers would pass max_memory_to_use, which the bound below
        // sets: only where its own count of them exceeds ours.
        std::snprintf(failure->out->reason, sizeof failure->out->reason,
                      "needs more than %llu MiB to decode",
                      (unsigned long long)(decoder->mem->max_memory_to_use >> 20));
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

// The work and the memory counted so far, against the bound for the bytes the file holds; and
// the components that the scans so far have brought.
struct Cost {
    jpeg_progress_mgr manager; // first: libjpeg hands this back as decoder->progress
    uint64_t bytes;
    uint64_t work;
    int scansCounted;
    uint32_t componentsScanned; // a bit for each component index
    bool ended;                 // the file has its end-of-image marker
};

// Past the bound. A file that lacks its end is cut short: the bytes it lacks would have carried
// the cost, and "truncated" says what is wrong with it.
[[noreturn]] void failCostly(j_decompress_ptr decoder, const Cost& cost, const char* format,
                             auto... values) {
    if (!cost.ended)
        failWith(decoder, "%s", "truncated");
    failWith(decoder, format, values...);
}

// Whether the scans have brought all that the frame declares: every component, and in a
// progressive file every bit of every coefficient. A file that lacks only its end marker has.
bool allScanned(j_decompress_ptr decoder, const Cost& cost) {
    if (cost.componentsScanned != (uint32_t{1} << decoder->num_components) - 1)
        return false;
    for (int c = 0; decoder->progressive_mode && c < decoder->num_components; ++c) {
        for (int k = 0; k < DCTSIZE2; ++k) {
            if (decoder->coef_bits[c][k] != 0)
                return false;
        }
    }
    return true;
}

uint64_t workAllowed(uint64_t bytes) {
    return workAlwaysAllowed + workPerByte * bytes;
}

uint64_t heldAllowed(uint64_t bytes) {
    return std::min(maxHeldBytes, heldAlwaysAllowed + heldPerByte * bytes);
}

uint64_t componentBlocks(const jpeg_component_info& component) {
    return uint64_t(component.width_in_blocks) * component.height_in_blocks;
}

// Each scan is counted when libjpeg has read its header, before any of its data.
void countScans(j_common_ptr common) {
    auto decoder = reinterpret_cast<j_decompress_ptr>(common);
    auto* cost = reinterpret_cast<Cost*>(decoder->progress);
    if (decoder->input_scan_number <= cost->scansCounted) {
        return;
    }
    cost->scansCounted = decoder->input_scan_number;
    cost->work += workPerScan;
    for (int c = 0; c < decoder->comps_in_scan; ++c) {
        cost->work += componentBlocks(*decoder->cur_comp_info[c]);
        cost->componentsScanned |= uint32_t{1} << decoder->cur_comp_info[c]->component_index;
    }
    const uint64_t bytes = cost->bytes;
    if (cost->work > workAllowed(bytes)) {
        failCostly(decoder, *cost,
                   "%u x %u pixels in %d scans or more, more work than %llu bytes carry",
                   decoder->image_width, decoder->image_height, decoder->input_scan_number,
                   (unsigned long long)bytes);
    }
}

// What the header says the decode will cost at the scale chosen, before anything is allocated:
// every block once (the first scan may hold them all), once more for the output of a multi-scan
// file, whose coefficients are held; and the pixels handed over.
void refuseCostly(j_decompress_ptr decoder, Cost& cost, size_t pitch) {
    uint64_t blocks = 0;
    for (int c = 0; c < decoder->num_components; ++c) {
        blocks += componentBlocks(decoder->comp_info[c]);
    }
    const bool multiScan =
        decoder->progressive_mode || decoder->comps_in_scan < decoder->num_components;
    const uint64_t bytes = cost.bytes;
    if ((multiScan ? 2 : 1) * blocks + workPerScan > workAllowed(bytes)) {
        failCostly(decoder, cost, "declares %u x %u pixels in only %llu bytes",
                   decoder->image_width, decoder->image_height, (unsigned long long)bytes);
    }
    const uint64_t held = (multiScan ? coefficientBytesPerBlock * blocks : 0) +
                          uint64_t(pitch) * decoder->output_height;
    if (held > heldAllowed(bytes)) {
        failCostly(decoder, cost,
                   "%u x %u pixels would hold %llu MiB to decode, more than %llu bytes carry",
                   decoder->image_width, decoder->image_height, (unsigned long long)(held >> 20),
                   (unsigned long long)bytes);
    }
    // libjpeg's own count of its buffers may run a little above ours: its limit leaves room.
    decoder->mem->max_memory_to_use = long(heldAllowed(bytes) + (uint64_t{8} << 20));
    cost.work = (multiScan ? blocks : 0);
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

// What the markers before the picture say of it: the orientation from the first APP1 segment that
// holds EXIF (another, XMP's, may come before it), and the ICC profile that APP2 segments carry in
// numbered pieces. Each payload is read into a buffer of ours and let go, so that memory does not
// grow with the number of segments; the profile, with its size.
struct Markers {
    bool exifSeen;
    Orientation orientation;
    PictureColour* colour;
    int nextIccPiece; // 0 once the pieces have come out of order: the profile is not used
    uint8_t payload[65535];
};

uint8_t nextByte(j_decompress_ptr decoder) {
    jpeg_source_mgr& source = *decoder->src;
    if (source.bytes_in_buffer == 0) {
        source.fill_input_buffer(decoder);
    }
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

// The segment's payload, in markers.payload; its length.
size_t readPayload(j_decompress_ptr decoder) {
    const unsigned high = nextByte(decoder);
    const size_t length = high << 8 | nextByte(decoder);
    if (length < 2) {
        failWith(decoder, "an APP%d segment of length %zu", decoder->unread_marker - JPEG_APP0,
                 length);
    }
    auto& markers = *static_cast<Markers*>(decoder->client_data);
    for (size_t i = 0; i < length - 2; ++i) {
        markers.payload[i] = nextByte(decoder);
    }
    return length - 2;
}

boolean readApp1(j_decompress_ptr decoder) {
    const size_t length = readPayload(decoder);
    auto& markers = *static_cast<Markers*>(decoder->client_data);
    if (!markers.exifSeen && isExif(markers.payload, length)) {
        markers.orientation = exifOrientation(markers.payload, length);
        markers.exifSeen = true;
    }
    return TRUE;
}

// "ICC_PROFILE\0", the piece's number from 1, the number of pieces, then the piece.
boolean readApp2(j_decompress_ptr decoder) {
    const size_t length = readPayload(decoder);
    auto& markers = *static_cast<Markers*>(decoder->client_data);
    constexpr char mark[] = "ICC_PROFILE";
    constexpr size_t head = sizeof mark + 2;
    if (length < head || std::memcmp(markers.payload, mark, sizeof mark) != 0) {
        return TRUE;
    }
    std::vector<uint8_t>& profile = markers.colour->iccProfile;
    if (markers.payload[sizeof mark] != markers.nextIccPiece) {
        markers.nextIccPiece = 0;
        profile.clear();
        return TRUE;
    }
    ++markers.nextIccPiece;
    // Up to one piece past the largest profile, which is then refused as too large.
    if (profile.size() <= maxColourProfileBytes) {
        profile.insert(profile.end(), markers.payload + head, markers.payload + length);
    }
    return TRUE;
}

} // namespace

// Everything that libjpeg reports, and every check of ours, ends in the longjmp to the setjmp
// here.
bool decodeJpeg(int fd, uint64_t fileBytes, ShownSize shown, DecodedPicture& picture,
                PictureNotes& notes, PictureFailure& out) {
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
    Cost cost{};
    cost.manager.progress_monitor = countScans;
    const JpegExtent extent = measureJpeg(fd, fileBytes);
    cost.bytes = extent.pictureBytes;
    cost.ended = extent.ended;
    Markers markers{false, Orientation::Upright, &notes.colour, 1, {}};
    uint8_t* volatile pixels = nullptr;

    if (setjmp(failure.jump)) {
        jpeg_destroy_decompress(&decoder);
        std::free(pixels);
        return false;
    }
    jpeg_create_decompress(&decoder);
    decoder.client_data = &markers;
    decoder.src = &source.manager;
    decoder.progress = &cost.manager;
    jpeg_set_marker_processor(&decoder, JPEG_APP0 + 1, readApp1);
    jpeg_set_marker_processor(&decoder, JPEG_APP0 + 2, readApp2);
    jpeg_read_header(&decoder, TRUE);
    const Orientation orientation = notes.orientation = markers.orientation;

    bool cmyk = decoder.jpeg_color_space == JCS_CMYK || decoder.jpeg_color_space == JCS_YCCK;
    decoder.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    // The picture is stored as the camera held it: it covers the shown size once turned upright.
    scaleToCover(&decoder, swapsSides(orientation) ? ShownSize{shown.height, shown.width} : shown);
    const size_t width = decoder.output_width;
    const size_t height = decoder.output_height;
    const size_t pitch = (width * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
    refuseCostly(&decoder, cost, pitch);
    jpeg_start_decompress(&decoder);

    size_t bytes = 0;
    pixels =
        sizeProduct(pitch, height, 1, bytes) ? static_cast<uint8_t*>(std::malloc(bytes)) : nullptr;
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
    // Before the finish, which lets go of what the check reads; by now a multi-scan file has
    // been read whole, and a single scan has brought all it will.
    const bool complete = allScanned(&decoder, cost);
    jpeg_finish_decompress(&decoder);
    if (source.endedEarly && !complete) {
        failWith(&decoder, "%s", "truncated");
    }
    jpeg_destroy_decompress(&decoder);
    picture = {uint32_t(width), uint32_t(height), uint32_t(pitch), pixels, pixels};
    return true;
}
