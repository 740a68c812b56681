/*
 * Makes picture files in memory from a function that gives the colour at each (x, y), so that a
 * test knows what a decoder should show. Most makers sample that function into RGB bytes, hand
 * them to the format's library and return the finished bytes; the TIFF alone goes through a
 * temporary file. Orientation blocks and colour profiles are built separately and passed in, and
 * they label the pixels without changing them. For layouts assembled by hand, `codedImage` takes
 * the coded data out of an HEIF or AVIF file and `heifGrid` wraps it in new boxes. Failed checks
 * are reported through GoogleTest, and do not throw.
 */
#include "made_pictures.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <avif/avif.h>
#include <lcms2.h>
#include <libheif/heif.h>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tools/jpeg_writer/jpeg_writer.h"

// Lets GoogleTest print a colour readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, Colour c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

// Rows run from the top with no padding between them, three bytes to a pixel. In a picture 4 wide,
// pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27. Channels are cut to 8 bits, so they must lie
// in 0 to 255.
std::vector<uint8_t> rgbRows(int width, int height, const Pixels& pixels) {
    std::vector<uint8_t> rgb(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = pixels(x, y);
            uint8_t* to = rgb.data() + (size_t(y) * width + x) * 3;
            to[0] = uint8_t(c.red), to[1] = uint8_t(c.green), to[2] = uint8_t(c.blue);
        }
    }
    return rgb;
}

Pixels flat(Colour colour) {
    return [colour](int, int) { return colour; };
}

// `width` is that of the upright picture, while the result is to be sampled with the two sides
// swapped. For an upright picture 3 wide and 2 high, the stored one is 2 wide and 3 high, and its
// pixel (0, 0) is the upright (2, 0), the top right corner. The function is captured by value, so
// it may outlive the caller's.
Pixels storedForOrientation6(const Pixels& upright, int width, int) {
    // Stored pixel (x, y) is the upright one at (width - 1 - y, x).
    return [upright, width](int x, int y) { return upright(width - 1 - y, x); };
}

// The block is 26 bytes: a header of 8, the entry count in 2, the entry in 12 and the next
// directory's offset in 4. The tag is 1 * 256 + 18 = 274. A SHORT stands at the front of its
// four-byte value field, hence the two zeros after the orientation.
std::vector<uint8_t> exifBlock(int orientation) {
    // Motorola byte order; one entry, the orientation (274), a SHORT; no next directory.
    return {'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 1, 18, 0, 3, 0, 0, 0, 1, 0, uint8_t(orientation),
            0,   0,   0, 0,  0, 0};
}

namespace {

// Takes over the profile and closes it. The first call, given no buffer, only measures; the second
// fills the bytes.
std::vector<uint8_t> savedProfile(cmsHPROFILE profile) {
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<uint8_t> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

// Closes `to` as well as its own sRGB profile, so the caller must not use the handle again. The
// result is rounded to 8 bits per channel.
Colour converted(Colour srgb, cmsHPROFILE to) {
    cmsHPROFILE from = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform =
        cmsCreateTransform(from, TYPE_RGB_8, to, TYPE_RGB_8, INTENT_RELATIVE_COLORIMETRIC, 0);
    const uint8_t in[3] = {uint8_t(srgb.red), uint8_t(srgb.green), uint8_t(srgb.blue)};
    uint8_t out[3] = {};
    cmsDoTransform(transform, in, out, 1);
    cmsDeleteTransform(transform);
    cmsCloseProfile(from);
    cmsCloseProfile(to);
    return {out[0], out[1], out[2]};
}

// Takes over `curve`, which serves all three channels and is freed once, after the profile has
// been made with it. The caller owns the returned profile; here `savedProfile` closes it.
cmsHPROFILE rgbProfile(cmsCIExyYTRIPLE primaries, cmsToneCurve* curve) {
    const cmsCIExyY d65{0.3127, 0.3290, 1};
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(curve);
    return profile;
}

} // namespace

// The gamma is 563 / 256 = 2.19921875, not a round 2.2.
std::vector<uint8_t> adobeRgbProfile() {
    return savedProfile(rgbProfile({{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}},
                                   cmsBuildGamma(nullptr, 563.0 / 256)));
}

// The profile opened here is closed by `converted`.
Colour inProfile(Colour srgb, const std::vector<uint8_t>& profile) {
    return converted(srgb, cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
}

std::vector<uint8_t> displayP3Profile() {
    // Parametric type 4 takes its numbers in the order g, a, b, c, d: (a * x + b) ^ g from d
    // upwards, c * x below it. That is the sRGB curve, so this profile differs from sRGB in its
    // primaries and not in its tone.
    const cmsFloat64Number srgbCurve[] = {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045};
    return savedProfile(rgbProfile({{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}},
                                   cmsBuildParametricToneCurve(nullptr, 4, srgbCurve)));
}

// The segments go in front of whatever the encoder wrote after its start marker, in the order
// given. Full chroma resolution and quality 95 keep the decoded colours near those asked for, but
// not exactly equal.
std::vector<uint8_t> jpegFile(int width, int height, const Pixels& pixels,
                              const std::vector<Segment>& segments) {
    std::vector<uint8_t> jpeg =
        encodeJpeg(rgbRows(width, height, pixels).data(), width, height, TJPF_RGB, TJSAMP_444, 95);
    // Each segment after the start marker: FF, its code, its length (itself included), payload.
    std::vector<uint8_t> markers;
    for (const Segment& segment : segments) {
        // The length has 16 bits and counts its own two bytes, so a payload can have at most
        // 65533. The 32 bytes of an `exifSegment` give 34, written as 0, 34.
        const size_t length = segment.payload.size() + 2;
        markers.insert(markers.end(),
                       {0xFF, uint8_t(segment.marker), uint8_t(length >> 8), uint8_t(length)});
        markers.insert(markers.end(), segment.payload.begin(), segment.payload.end());
    }
    // The start marker is the first two bytes and has to stay first.
    jpeg.insert(jpeg.begin() + 2, markers.begin(), markers.end());
    return jpeg;
}

// Splits a profile over several APP2 segments, each naming its place, counted from 1, and the
// total. Both numbers are single bytes, so there can be at most 255 pieces, and `pieceBytes` must
// not be 0. With the 14 bytes of heading, a piece can hold up to 65519 bytes. An empty profile
// gives no segments.
std::vector<Segment> iccSegments(const std::vector<uint8_t>& profile, size_t pieceBytes) {
    std::vector<Segment> segments;
    // Rounds up: 1000 bytes in pieces of 400 make 1399 / 400 = 3 pieces, the last of 200 bytes.
    const size_t pieces = (profile.size() + pieceBytes - 1) / pieceBytes;
    for (size_t i = 0; i < pieces; ++i) {
        Segment segment{0xE2,
                        {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0, uint8_t(i + 1),
                         uint8_t(pieces)}};
        const auto from = profile.begin() + ptrdiff_t(i * pieceBytes);
        segment.payload.insert(segment.payload.end(), from,
                               from +
                                   ptrdiff_t(std::min(pieceBytes, size_t(profile.end() - from))));
        segments.push_back(segment);
    }
    return segments;
}

// The name and its two zeros come before the block, whose inner offsets count from its own first
// byte and so need no change here.
Segment exifSegment(int orientation) {
    Segment segment{0xE1, {'E', 'x', 'i', 'f', 0, 0}};
    const std::vector<uint8_t> block = exifBlock(orientation);
    segment.payload.insert(segment.payload.end(), block.begin(), block.end());
    return segment;
}

// Has the same marker code as the EXIF segment, so a reader can tell the two apart only by how the
// payload begins.
Segment xmpSegment() {
    const char packet[] = "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta xmlns:x='adobe:ns:meta/'>"
                          "<rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'/>"
                          "</x:xmpmeta>";
    // `sizeof` counts past the zero that ends the identifier, where `strlen` would stop; the 1
    // taken off is the literal's closing zero.
    return {0xE1, {packet, packet + sizeof packet - 1}};
}

namespace {

// libpng calls this for each stretch of output; the pointer is the vector given to
// `png_set_write_fn`.
void appendBytes(png_structp png, png_bytep data, size_t length) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// With a null flush function libpng may fall back on its stdio one, which would take the vector
// for a FILE.
void flushNothing(png_structp) {}

} // namespace

// Extras left empty, or a gamma of 0, write no chunk. PNG is lossless, so the stored samples are
// the given colours exactly.
std::vector<uint8_t> pngFile(int width, int height, const Pixels& pixels, const PngExtras& extras) {
    std::vector<uint8_t> bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // On an error libpng jumps back to here with a nonzero result, so this must stand before the
    // calls that set up and write the file. The test is then marked as failed and an empty file
    // returned.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng cannot write the file";
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &bytes, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!extras.profile.empty())
        png_set_iCCP(png, info, "made", 0, extras.profile.data(),
                     png_uint_32(extras.profile.size()));
    if (!extras.exif.empty())
        png_set_eXIf_1(png, info, png_uint_32(extras.exif.size()),
                       const_cast<png_bytep>(extras.exif.data()));
    if (extras.gamma != 0)
        png_set_gAMA(png, info, extras.gamma);
    // Writes the header and the chunks set so far, ahead of the pixels; the profile, EXIF and
    // gamma must therefore be set before it.
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = pixels(x, y);
            row[size_t(x) * 3] = uint8_t(c.red);
            row[size_t(x) * 3 + 1] = uint8_t(c.green);
            row[size_t(x) * 3 + 2] = uint8_t(c.blue);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// A quality above 0 encodes with loss; 0 or less chooses the lossless encoder. The picture is
// encoded first and then put in a container with whichever of the two metadata chunks are not
// empty.
std::vector<uint8_t> webpFile(int width, int height, const Pixels& pixels,
                              const std::vector<uint8_t>& exif, const std::vector<uint8_t>& profile,
                              int lossyQuality) {
    const std::vector<uint8_t> rgb = rgbRows(width, height, pixels);
    uint8_t* encoded = nullptr;
    const size_t size =
        lossyQuality > 0
            ? WebPEncodeRGB(rgb.data(), width, height, width * 3, float(lossyQuality), &encoded)
            : WebPEncodeLosslessRGB(rgb.data(), width, height, width * 3, &encoded);
    WebPMux* mux = WebPMuxNew();
    const WebPData image{encoded, size};
    // The last argument asks the mux to copy the data, here and for the chunks, so it does not
    // depend on the buffers passed in.
    WebPMuxSetImage(mux, &image, 1);
    if (!exif.empty()) {
        const WebPData chunk{exif.data(), exif.size()};
        WebPMuxSetChunk(mux, "EXIF", &chunk, 1);
    }
    if (!profile.empty()) {
        const WebPData chunk{profile.data(), profile.size()};
        WebPMuxSetChunk(mux, "ICCP", &chunk, 1);
    }
    WebPData assembled;
    WebPDataInit(&assembled);
    EXPECT_EQ(WebPMuxAssemble(mux, &assembled), WEBP_MUX_OK);
    // The bytes are copied out before the buffers are released, each by its library's own
    // function.
    std::vector<uint8_t> bytes(assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    WebPFree(encoded);
    return bytes;
}

// Writes 32 bits per channel. Floating samples hold linear light from 0 to 1, whereas integer
// samples keep the sRGB encoding and are merely widened, so the same colour has quite different
// values in the two kinds.
std::vector<uint8_t> wideTiffFile(int width, int height, const Pixels& pixels, bool floating) {
    char path[] = "/tmp/ovelin-made-tiff-XXXXXX";
    // `mkstemp` creates the file only to reserve its name; libtiff opens it again by path.
    close(mkstemp(path));
    TIFF* tiff = TIFFOpen(path, "w");
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, floating ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // The whole picture is one strip, its rows written in order.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
    const std::vector<uint8_t> rgb = rgbRows(width, height, pixels);
    std::vector<uint32_t> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (size_t i = 0; i < row.size(); ++i) {
            const uint8_t value = rgb[size_t(y) * row.size() + i];
            // Undoes the sRGB curve: 128 becomes 0.502 and then about 0.216 in linear light.
            // Values up to 10 fall on the straight part, since 10 / 255 = 0.039. The integer form
            // puts the value in the top byte and about half a step below it, so 128 becomes
            // 0x80808080.
            const double encoded = value / 255.0;
            const float light = float(
                encoded <= 0.04045 ? encoded / 12.92 : std::pow((encoded + 0.055) / 1.055, 2.4));
            // The row's slots are 32 bits wide in both cases; a float goes in by its bit pattern,
            // as a plain assignment would convert it to an integer.
            if (floating)
                std::memcpy(&row[i], &light, 4);
            else
                row[i] = uint32_t(value) << 24 | 0x808080u;
        }
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), 0);
    }
    // Closing writes out the directory, so the file can be read back only after this.
    TIFFClose(tiff);
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    unlink(path);
    return bytes;
}

namespace {

// Called by libheif with the output; `userdata` is the vector handed to `heif_context_write`.
heif_error appendHeif(heif_context*, const void* data, size_t size, void* userdata) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(userdata);
    bytes->insert(bytes->end(), static_cast<const uint8_t*>(data),
                  static_cast<const uint8_t*>(data) + size);
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
}

} // namespace

// Any format but "avif" gives HEVC. `primaries` and `transfer` are the numeric codes written in
// the file's colour description; the pixels are not converted to match, so the caller must supply
// them in that colour space already. Encoding is lossy, at quality 90.
std::vector<uint8_t> heifFile(const std::string& format, int width, int height,
                              const Pixels& pixels, int primaries, int transfer,
                              const std::vector<uint8_t>& profile) {
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    const heif_compression_format compression =
        format == "avif" ? heif_compression_AV1 : heif_compression_HEVC;
    EXPECT_EQ(heif_context_get_encoder_for_format(context, compression, &encoder).code,
              heif_error_Ok);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* image = nullptr;
    heif_image_create(width, height, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, width, height, 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const Colour c = pixels(x, y);
            // libheif chooses the stride, which may be more than width * 3, so rows are found
            // through it.
            uint8_t* to = plane + size_t(y) * stride + size_t(x) * 3;
            to[0] = uint8_t(c.red), to[1] = uint8_t(c.green), to[2] = uint8_t(c.blue);
        }
    }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    nclx->color_primaries = heif_color_primaries(primaries);
    nclx->transfer_characteristics = heif_transfer_characteristics(transfer);
    nclx->matrix_coefficients = heif_matrix_coefficients_ITU_R_BT_601_6;
    nclx->full_range_flag = 1;
    heif_image_set_nclx_color_profile(image, nclx);
    if (!profile.empty())
        heif_image_set_raw_color_profile(image, "prof", profile.data(), profile.size());
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The options only point to the colour description, so it is freed after the encoding.
    options->output_nclx_profile = nclx;
    EXPECT_EQ(heif_context_encode_image(context, image, encoder, options, nullptr).code,
              heif_error_Ok);
    heif_encoding_options_free(options);
    heif_nclx_color_profile_free(nclx);
    std::vector<uint8_t> bytes;
    heif_writer writer{1, appendHeif};
    EXPECT_EQ(heif_context_write(context, &writer, &bytes).code, heif_error_Ok);
    heif_image_release(image);
    heif_encoder_release(encoder);
    heif_context_free(context);
    return bytes;
}

// Overwrites brands in place and never changes the box's size, so offsets stored elsewhere in the
// file still hold. Each brand must have four characters. The file is taken by value, and the
// caller's copy stays as it was.
std::vector<uint8_t> withBrands(std::vector<uint8_t> heif, const char* major,
                                const char* firstCompatible, const char* otherCompatible) {
    // The type box: its size, "ftyp", the major brand, the minor version, the compatible brands.
    const size_t box =
        size_t(heif[0]) << 24 | size_t(heif[1]) << 16 | size_t(heif[2]) << 8 | heif[3];
    std::memcpy(heif.data() + 8, major, 4);
    // Compatible brands fill the box from byte 16. In a box of 28 bytes they stand at 16, 20 and
    // 24: the first gets `firstCompatible`, the other two `otherCompatible`.
    for (size_t at = 16; at + 4 <= box; at += 4)
        std::memcpy(heif.data() + at, at == 16 ? firstCompatible : otherCompatible, 4);
    return heif;
}

namespace {

uint32_t bigEndianAt(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
           uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The box of that type, whole, found by its name; where there are several, the first.
std::vector<uint8_t> boxNamed(const std::vector<uint8_t>& file, const char* type) {
    // The name is sought in the raw bytes, so boxes nested in others are found without walking the
    // tree. The search starts at 4 because a box's size comes before its name.
    const auto at = std::search(file.begin() + 4, file.end(), type, type + 4);
    EXPECT_NE(at, file.end()) << type;
    const size_t start = size_t(at - file.begin()) - 4;
    return {file.begin() + ptrdiff_t(start),
            file.begin() + ptrdiff_t(start + bigEndianAt(file, start))};
}

// Appends the lowest `count` bytes of the value, highest first: 300 in 2 bytes becomes 1, 44.
void put(std::vector<uint8_t>& bytes, uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i)
        bytes.push_back(uint8_t(value >> (8 * i)));
}

// The size counts the header's 8 bytes too, so an empty body gives 8.
std::vector<uint8_t> box(const char* type, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes;
    put(bytes, body.size() + 8, 4);
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Puts a version byte and three zero bytes of flags before the body.
std::vector<uint8_t> fullBox(const char* type, int version, std::vector<uint8_t> body) {
    body.insert(body.begin(), {uint8_t(version), 0, 0, 0});
    return box(type, body);
}

void append(std::vector<uint8_t>& bytes, const std::vector<uint8_t>& part) {
    bytes.insert(bytes.end(), part.begin(), part.end());
}

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> bytes;
    for (const auto& part : parts)
        append(bytes, part);
    return bytes;
}

std::vector<uint8_t> spatialExtent(int width, int height) {
    std::vector<uint8_t> body;
    put(body, uint64_t(width), 4);
    put(body, uint64_t(height), 4);
    return fullBox("ispe", 0, body);
}

} // namespace

// Keeps the configuration box whole, header included, for `heifGrid` to place among its
// properties. The data is everything in the mdat box after its 8-byte header, so the source file
// should hold a single coded image there.
CodedImage codedImage(const std::vector<uint8_t>& heif) {
    const bool hevc = std::search(heif.begin(), heif.end(), "hvcC", "hvcC" + 4) != heif.end();
    std::vector<uint8_t> mdat = boxNamed(heif, "mdat");
    return {boxNamed(heif, hevc ? "hvcC" : "av1C"), {mdat.begin() + 8, mdat.end()}};
}

// Item 1 is the grid and the tiles follow from 2, so 3 columns and 2 rows make items 2 to 7. They
// all point to the same coded data, which is stored once. With `oneItem` there is only item 2,
// which the grid refers to once per cell. Without data the tiles have length 0 and the mdat box is
// empty.
std::vector<uint8_t> heifGrid(const CodedImage& image, int columns, int rows, int tileSide,
                              bool withData, bool oneItem) {
    // The configuration begins with its size, so its name is at byte 4.
    const bool hevc = std::memcmp(image.configuration.data() + 4, "hvcC", 4) == 0;
    const int tiles = oneItem ? 1 : columns * rows;
    const std::vector<uint8_t> brand =
        hevc ? std::vector<uint8_t>{'h', 'e', 'i', 'c'} : std::vector<uint8_t>{'a', 'v', 'i', 'f'};
    const std::vector<uint8_t> type =
        box("ftyp", joined({brand, {0, 0, 0, 0, 'm', 'i', 'f', '1'}, brand}));
    // The meta box stores the data's offset in the file, which depends on the box's own length. It
    // is therefore a function of that offset, which takes 4 bytes whatever its value.
    const auto meta = [&](uint64_t dataAt) {
        std::vector<uint8_t> infos, references, associations, locations;
        put(infos, uint64_t(tiles + 1), 2);
        append(infos, fullBox("infe", 2, {0, 1, 0, 0, 'g', 'r', 'i', 'd', 0}));
        put(references, 1, 2);
        put(references, uint64_t(columns * rows), 2);
        put(associations, uint64_t(tiles + 1), 4);
        // Item 1 has one property, number 3: the extent of the whole grid. Properties are numbered
        // from 1 by their order in the ipco box below, so changing that order means changing these
        // numbers.
        associations.insert(associations.end(), {0, 1, 1, 3});
        // Offsets and lengths of 4 bytes, no base offset; the grid's descriptor in idat.
        locations = {0x44, 0};
        put(locations, uint64_t(tiles + 1), 2);
        // Item 1, construction method 1 (inside idat), one extent at offset 0 with length 8: the
        // size of the descriptor built in `grid` below.
        locations.insert(locations.end(), {0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 8});
        for (int i = 0; i < tiles; ++i) {
            const uint64_t id = uint64_t(i) + 2;
            std::vector<uint8_t> info;
            put(info, id, 2);
            put(info, 0, 2);
            info.insert(info.end(), hevc ? std::initializer_list<uint8_t>{'h', 'v', 'c', '1', 0}
                                         : std::initializer_list<uint8_t>{'a', 'v', '0', '1', 0});
            append(infos, fullBox("infe", 2, info));
            put(associations, id, 2);
            // Two properties: the codec configuration, number 1, with the top bit marking it
            // essential, and the extent of one tile, number 2.
            associations.insert(associations.end(), {2, 0x81, 2});
            put(locations, id, 2);
            // Construction method 0, so the offset counts from the start of the file; one extent.
            locations.insert(locations.end(), {0, 0, 0, 0, 0, 1});
            put(locations, dataAt, 4);
            put(locations, withData ? image.data.size() : 0, 4);
        }
        // One reference per cell, even where the cells share an item, as the count written above
        // promises columns * rows.
        for (int i = 0; i < columns * rows; ++i)
            put(references, oneItem ? 2 : uint64_t(i) + 2, 2);
        // Rows and columns are stored less one, in a byte each, which allows up to 256. The zero
        // flags mean 16-bit sides, so the whole grid can be at most 65535 wide or high.
        std::vector<uint8_t> grid = {0, 0, uint8_t(rows - 1), uint8_t(columns - 1)};
        put(grid, uint64_t(columns * tileSide), 2);
        put(grid, uint64_t(rows * tileSide), 2);
        return fullBox(
            "meta", 0,
            joined({fullBox("hdlr", 0, {0, 0, 0, 0, 'p', 'i', 'c', 't', 0, 0, 0,
                                        0, 0, 0, 0, 0,   0,   0,   0,   0, 0}),
                    fullBox("pitm", 0, {0, 1}), fullBox("iinf", 0, infos),
                    fullBox("iref", 0, box("dimg", references)),
                    box("iprp",
                        joined({box("ipco",
                                    joined({image.configuration, spatialExtent(tileSide, tileSide),
                                            spatialExtent(columns * tileSide, rows * tileSide)})),
                                fullBox("ipma", 0, associations)})),
                    fullBox("iloc", 1, locations), box("idat", grid)}));
    };
    // The first call, with a dummy offset, only measures the box; the 8 is the header of the mdat
    // box. The data then begins at the very offset given to the second call.
    const uint64_t dataAt = type.size() + meta(0).size() + 8;
    return joined(
        {type, meta(dataAt), box("mdat", withData ? image.data : std::vector<uint8_t>{})});
}

namespace {

// The pixels as libavif's image of them, 8 bits and 4:4:4.
avifImage* avifImageOf(int width, int height, const Pixels& pixels) {
    avifImage* image =
        avifImageCreate(uint32_t(width), uint32_t(height), 8, AVIF_PIXEL_FORMAT_YUV444);
    // `rgb` only points to these rows, so they must live until the conversion is done. The image
    // has its own planes afterwards, and the caller destroys it.
    std::vector<uint8_t> rows = rgbRows(width, height, pixels);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGB;
    rgb.pixels = rows.data();
    rgb.rowBytes = uint32_t(width) * 3;
    EXPECT_EQ(avifImageRGBToYUV(image, &rgb), AVIF_RESULT_OK);
    return image;
}

} // namespace

// Stores the picture so that turning it anticlockwise by `quarterTurns`, from 0 to 3, and then
// mirroring it shows `upright` again. Mirror 0 swaps top and bottom, 1 swaps left and right, and a
// negative one writes no mirroring. `width` and `height` are those of the picture as shown.
std::vector<uint8_t> turnedAvif(int width, int height, const Pixels& upright, int quarterTurns,
                                int mirror) {
    const bool across = quarterTurns % 2 == 1;
    const int storedWidth = across ? height : width, storedHeight = across ? width : height;
    // Where each stored pixel stands once shown: turned, then mirrored.
    const Pixels stored = [=](int x, int y) {
        // For a picture shown 3 wide and 2 high with one quarter turn, the stored one is 2 wide
        // and 3 high. Its pixel (1, 0) lands at (0, 2 - 1 - 1) = (0, 0), the top left corner; with
        // mirror 0 it ends at (0, 1).
        int shownX = x, shownY = y;
        if (quarterTurns == 1)
            shownX = y, shownY = storedWidth - 1 - x;
        else if (quarterTurns == 2)
            shownX = storedWidth - 1 - x, shownY = storedHeight - 1 - y;
        else if (quarterTurns == 3)
            shownX = storedHeight - 1 - y, shownY = x;
        // The turn has been made by now, so mirroring goes by the shown sides, not the stored
        // ones.
        if (mirror == 0)
            shownY = height - 1 - shownY;
        else if (mirror == 1)
            shownX = width - 1 - shownX;
        return upright(shownX, shownY);
    };
    avifImage* image = avifImageOf(storedWidth, storedHeight, stored);
    image->transformFlags = AVIF_TRANSFORM_IROT;
    image->irot.angle = uint8_t(quarterTurns);
    if (mirror >= 0) {
        image->transformFlags |= AVIF_TRANSFORM_IMIR;
        image->imir.mode = uint8_t(mirror);
    }
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    // Equal bounds at the lossless quantizer leave the encoder no room to lose detail; the
    // conversion from RGB to YUV comes before this and can still round.
    encoder->minQuantizer = encoder->maxQuantizer = AVIF_QUANTIZER_LOSSLESS;
    avifRWData output = AVIF_DATA_EMPTY;
    EXPECT_EQ(avifEncoderWrite(encoder, image, &output), AVIF_RESULT_OK);
    std::vector<uint8_t> bytes(output.data, output.data + output.size);
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    return bytes;
}

// Two frames of one colour each, lasting one unit at 10 units a second, so a tenth of a second
// apiece. The bytes are then altered so that the file offers its track and no still image.
std::vector<uint8_t> avifSequence(int width, int height, Colour first, Colour second) {
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    encoder->timescale = 10;
    for (const Colour colour : {first, second}) {
        avifImage* image = avifImageOf(width, height, flat(colour));
        EXPECT_EQ(avifEncoderAddImage(encoder, image, 1, AVIF_ADD_IMAGE_FLAG_NONE), AVIF_RESULT_OK);
        avifImageDestroy(image);
    }
    avifRWData output = AVIF_DATA_EMPTY;
    EXPECT_EQ(avifEncoderFinish(encoder, &output), AVIF_RESULT_OK);
    std::vector<uint8_t> bytes(output.data, output.data + output.size);
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    // Renaming the meta box to "free" makes readers skip it as padding. The name has the same
    // length, so nothing moves and the track's offsets stay right.
    const auto meta = std::search(bytes.begin(), bytes.end(), "meta", "meta" + 4);
    EXPECT_NE(meta, bytes.end());
    std::memcpy(&*meta, "free", 4);
    // Nor does its type box name the brand of still images any more.
    const auto typeEnd = bytes.begin() + bigEndianAt(bytes, 0);
    // The search stays within the first box, whose size is in the file's first four bytes. Each
    // match is overwritten and so cannot be found again, which ends the loop.
    for (auto at = bytes.begin(); (at = std::search(at, typeEnd, "avif", "avif" + 4)) != typeEnd;)
        std::memcpy(&*at, "avis", 4);
    return bytes;
}
