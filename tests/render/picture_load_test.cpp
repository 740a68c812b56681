#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include "core/scene.h"
#include "libjpeg_files.h"
#include "offscreen.h"
#include "picture/picture.h"
#include "platform/recording/record.h"
#include "render/render_state.h"
#include "render/textures.h"
#include "tests/support/case_name.h"

namespace {

const Rgba fileColours[pictureCount] = {{250, 10, 10, 255},
                                        {10, 250, 10, 255},
                                        {10, 10, 250, 255},
                                        {250, 250, 10, 255},
                                        {10, 250, 250, 255}};

// What the program decodes for: the drawing area.
constexpr ShownSize shown{800, 600};

Rgba noise(int x, int y) {
    return {(x * 37 + y * 11) % 256, (x * y * 7) % 256, (x ^ y) * 4 % 256, 255};
}

// Level 0 of the texture a name holds, in the decoder's byte order: blue, green, red, fourth.
std::vector<uint8_t> textureImage(GLuint name, GLint& width, GLint& height) {
    glBindTexture(GL_TEXTURE_2D, name);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> texels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

Rgba firstTexel(GLuint name) {
    GLint width, height;
    std::vector<uint8_t> texels = textureImage(name, width, height);
    return {texels[2], texels[1], texels[0], texels[3]};
}

Rgba pixelOf(const DecodedPicture& picture, uint32_t x, uint32_t y) {
    const uint8_t* p = picture.pixels + size_t(y) * picture.pitch + size_t(x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

// Names that hold a texture object, among the first few hundred.
int texturesMade() {
    int made = 0;
    for (GLuint name = 1; name < 300; ++name) {
        made += glIsTexture(name) ? 1 : 0;
    }
    return made;
}

// The line loadTexture prints for a file of the working directory that failed.
std::string reasonLine(const std::string& fileName, const std::string& reason) {
    return "ovelin: " + fileName + " in " + std::filesystem::current_path().string() + ": " +
           reason + "\n";
}

using PictureLoad = Offscreen;

struct SlotCase {
    const char* name;
    const char* missing; // nullptr: all five there
    int loaded;
};

const SlotCase slotCases[] = {{"none_missing", nullptr, 5},
                              {"third_missing", "Image3.jpg", 2},
                              {"first_missing", "Image1.jpg", 0},
                              {"fifth_missing", "Image5.jpg", 4}};

class Slots : public Offscreen, public testing::WithParamInterface<SlotCase> {};

TEST_P(Slots, FillInOrderUpToTheFirstFailure) {
    const SlotCase& c = GetParam();
    for (int i = 0; i < pictureCount; ++i) {
        std::string name = "Image" + std::to_string(i + 1) + ".jpg";
        if (!c.missing || name != c.missing) {
            writeFile(name, solidJpeg(8, 8, fileColours[i]));
        }
    }
    WindowRecord display{};
    testing::internal::CaptureStderr();
    glInit(&display);
    std::string said = testing::internal::GetCapturedStderr();

    for (int i = 0; i < pictureCount; ++i) {
        if (i < c.loaded) {
            ASSERT_NE(textureTable.names[i], 0u) << "slot " << i;
            EXPECT_PRED2(near, firstTexel(textureTable.names[i]), fileColours[i]) << i;
        } else {
            EXPECT_EQ(textureTable.names[i], 0u) << "slot " << i;
        }
    }
    // The files after a failure are never uploaded.
    EXPECT_EQ(texturesMade(), c.loaded);
    if (c.loaded == pictureCount) {
        EXPECT_EQ(countCalls("showWarningBox"), 0);
        EXPECT_EQ(said, "");
    } else {
        ASSERT_EQ(countCalls("showWarningBox"), 1);
        const RecordedCall& box = recordedCalls.back();
        EXPECT_EQ(box.numbers.at(0), recordedHandle(&display));
        EXPECT_EQ(box.text, "Can't load texture image|glInit - error !");
        EXPECT_EQ(said, reasonLine(c.missing, "not found"));
    }
    // The rest of the start-up runs whatever failed.
    GLfloat position[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, position);
    EXPECT_EQ(position[1], 100);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(rollField.rolls[0].length, 720);
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, Slots, testing::ValuesIn(slotCases), CaseName());

std::vector<uint8_t> cutAt(std::vector<uint8_t> jpeg, size_t bytes) {
    jpeg.resize(bytes);
    return jpeg;
}

std::vector<uint8_t> truncated(std::vector<uint8_t> jpeg) {
    return cutAt(jpeg, jpeg.size() / 2);
}

// Without its last two bytes, the end-of-image marker.
std::vector<uint8_t> withoutEndMarker(std::vector<uint8_t> jpeg) {
    return cutAt(jpeg, jpeg.size() - 2);
}

// Cut just before the start of its last scan: every scan before it whole.
std::vector<uint8_t> withoutLastScan(std::vector<uint8_t> jpeg) {
    size_t at = jpeg.size() - 2;
    while (at > 0 && !(jpeg[at] == 0xFF && jpeg[at + 1] == 0xDA)) {
        --at;
    }
    return cutAt(jpeg, at);
}

std::vector<uint8_t> garbled(std::vector<uint8_t> jpeg) {
    for (size_t i = 0; i < 64; ++i) {
        jpeg[jpeg.size() / 2 + i] = uint8_t(i * 73 + 11);
    }
    return jpeg;
}

void writeBytes(const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(writeFile("Image3.jpg", bytes));
}

void copyRegression(CostlyFile kind) {
    std::filesystem::copy_file(std::filesystem::path(PICTURE_REGRESSIONS) / costlyFileName(kind),
                               "Image3.jpg");
}

// The regression file grown to `bytes` by a hole after its end, which takes no disk.
void copyRegressionWithHole(CostlyFile kind, off_t bytes) {
    copyRegression(kind);
    ASSERT_EQ(truncate("Image3.jpg", bytes), 0);
}

const auto flat = [](int, int) { return Rgba{90, 120, 200, 255}; };

// A file that fails: what puts it in place as Image3.jpg, and the reason, the whole text after
// the folder or, where it ends in "...", its start.
struct BadFile {
    const char* name; // the case's name in the test list: letters, digits and underscores
    std::function<void()> make;
    std::string reason;
};

const BadFile badFiles[] = {
    {"missing", [] {}, "not found"},
    // ls lists it; the photo it named has gone, or was never there (IMG_0001.jpg for .JPG).
    {"dangling_link", [] { ASSERT_EQ(symlink("photos/IMG_0001.jpg", "Image3.jpg"), 0); },
     "a dangling link to 'photos/IMG_0001.jpg'"},
    {"link_to_itself", [] { ASSERT_EQ(symlink("Image3.jpg", "Image3.jpg"), 0); },
     "Too many levels of symbolic links"},
    {"empty", [] { writeBytes({}); }, "empty"},
    {"folder", [] { mkdir("Image3.jpg", 0700); }, "not a regular file"},
    // Opened for reading, a FIFO would wait for a writer for ever.
    {"fifo", [] { mkfifo("Image3.jpg", 0600); }, "not a regular file"},
    // Read, /dev/zero would never end.
    {"link_to_dev_zero", [] { ASSERT_EQ(symlink("/dev/zero", "Image3.jpg"), 0); },
     "not a regular file"},
    {"a_byte_over_the_cap",
     [] {
         writeBytes({});
         ASSERT_EQ(truncate("Image3.jpg", (off_t{256} << 20) + 1), 0);
     },
     "268435457 bytes, more than the 256 MiB a picture file may have"},
    {"truncated", [] { writeBytes(truncated(makeJpeg(64, 64, noise))); }, "truncated"},
    {"truncated_in_its_header", [] { writeBytes(cutAt(makeJpeg(64, 64, noise), 120)); },
     "truncated"},
    {"progressive_truncated_in_a_scan",
     [] { writeBytes(truncated(libjpegFile(64, 64, noise, {.progressive = true}))); }, "truncated"},
    // Each scan before the cut is whole, and libjpeg would show the picture at a lower quality.
    {"progressive_without_its_last_scan",
     [] { writeBytes(withoutLastScan(libjpegFile(64, 64, noise, {.progressive = true}))); },
     "truncated"},
    // Refused by what it declares, and it is cut short: that is what it says.
    {"truncated_declaring_8192x8192",
     [] {
         writeBytes(truncated(
             declaringSize(libjpegFile(1024, 1024, noise, {.progressive = true}), 8192, 8192)));
     },
     "truncated"},
    {"corrupt_scan", [] { writeBytes(garbled(makeJpeg(64, 64, noise))); }, "Corrupt JPEG data..."},
    // Told by its content: a PNG, cut short in its header.
    {"png_cut_short",
     [] {
         writeBytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0,  0, 13, 'I', 'H',
                     'D',  'R', 0,   0,   0,    16,   0,    0,    0, 16, 8, 6,  0});
     },
     "truncated"},
    // Decompression bombs: a few hundred bytes that declare a picture of up to 16 GiB.
    {"baseline_declaring_65500x65500",
     [] { writeBytes(declaringSize(solidJpeg(16, 16, fileColours[0]), 65500, 65500)); },
     "declares 65500 x 65500 pixels in only ..."},
    {"arithmetic_declaring_16384x16384",
     [] {
         writeBytes(declaringSize(libjpegFile(16, 16, flat, {.arithmetic = true}), 16384, 16384));
     },
     "declares 16384 x 16384 pixels in only ..."},
    {"progressive_declaring_30000x20000",
     [] {
         writeBytes(declaringSize(libjpegFile(64, 64, noise, {.progressive = true}), 30000, 20000));
     },
     "declares 30000 x 20000 pixels in only ..."},
    // Enough bytes for the blocks it declares, not for the 196 MiB its coefficients would take.
    {"progressive_declaring_8192x8192",
     [] {
         writeBytes(
             declaringSize(libjpegFile(1024, 1024, noise, {.progressive = true}), 8192, 8192));
     },
     "8192 x 8192 pixels would hold 196 MiB to decode, more than ..."},
    // Each passes every single limit; together they cost seconds and hundreds of MiB. Padding
    // buys nothing: the comments are not counted as what the file holds.
    {"flat_8192x8192_in_100_scans", [] { copyRegression(CostlyFile::HundredScans); },
     "declares 8192 x 8192 pixels in only 1890 bytes"},
    {"flat_9728x9728_in_100_scans_padded", [] { copyRegression(CostlyFile::HundredScansPadded); },
     "declares 9728 x 9728 pixels in only 1906 bytes"},
    // Bytes after the end of the image are never read: a hole there buys nothing, up to the
    // largest file there may be.
    {"flat_8192x8192_in_100_scans_and_7_MiB_of_hole",
     [] { copyRegressionWithHole(CostlyFile::HundredScans, 1904 + (off_t{7} << 20)); },
     "declares 8192 x 8192 pixels in only 1890 bytes"},
    {"flat_8192x8192_in_100_scans_holed_to_34_MiB",
     [] { copyRegressionWithHole(CostlyFile::HundredScans, off_t{34} << 20); },
     "declares 8192 x 8192 pixels in only 1890 bytes"},
    {"flat_9728x9728_in_100_scans_holed_to_256_MiB",
     [] { copyRegressionWithHole(CostlyFile::HundredScansPadded, off_t{256} << 20); },
     "declares 9728 x 9728 pixels in only 1906 bytes"},
    // Small enough to start, refused at the scan that takes it past the work its bytes carry.
    {"flat_3000x3000_in_100_scans",
     [] {
         writeBytes(libjpegFile(3000, 3000, flat,
                                {.arithmetic = true, .grey = true, .hundredScans = true}));
     },
     "3000 x 3000 pixels in 7 scans or more, more work than ..."},
    {"declaring_64784x240_too_low_to_scale", [] { copyRegression(CostlyFile::TooLowToScale); },
     "64784 x 240 pixels would hold 59 MiB to decode, more than 192 bytes carry"},
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class BadFiles : public PictureLoad, public testing::WithParamInterface<BadFile> {};

TEST_P(BadFiles, FailWithOneLineThatSaysWhy) {
    const BadFile& c = GetParam();
    c.make();
    DecodedPicture picture{};
    PictureFailure failure{};
    EXPECT_FALSE(decodePicture("Image3.jpg", shown, picture, failure));
    std::string reason = failure.reason;
    if (c.reason.ends_with("...")) {
        EXPECT_TRUE(reason.starts_with(c.reason.substr(0, c.reason.size() - 3))) << reason;
    } else {
        EXPECT_EQ(reason, c.reason);
    }

    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTexture(nullptr, "Image3.jpg", 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), reasonLine("Image3.jpg", reason));
    EXPECT_EQ(textureTable.names[2], 0u);
    EXPECT_EQ(texturesMade(), 0);
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, BadFiles, testing::ValuesIn(badFiles), CaseName());

// A folder or a link whose name would set the terminal's title or colours: the line on stderr has
// them escaped.
TEST_F(PictureLoad, NamesReachStderrEscaped) {
    const std::string folder = "shows\x1b]0;owned\x07";
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    ASSERT_EQ(symlink("\x1b[2Jgone.jpg", "Image3.jpg"), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(loadTexture(nullptr, "Image3.jpg", 2), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ovelin: Image3.jpg in " + directory.string() +
                  "/shows\\x1b]0;owned\\x07: a dangling link to '\\x1b[2Jgone.jpg'\n");
}

TEST_F(PictureLoad, RegressionFilesStayRefused) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PICTURE_REGRESSIONS)) {
        SCOPED_TRACE(entry.path().filename().string());
        DecodedPicture picture{};
        PictureFailure failure{};
        EXPECT_FALSE(decodePicture(entry.path().c_str(), shown, picture, failure));
        EXPECT_NE(failure.reason[0], '\0');
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST_F(PictureLoad, UnusualButSoundJpegsLoad) {
    const Rgba grey{128, 128, 128, 255};
    const Rgba colour{200, 90, 30, 255};
    const auto flat = [&](int, int) { return colour; };
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t width, height; // as handed over
        Rgba firstPixel;
    } cases[] = {
        // Handed over at the powers of two GLU would scale them to.
        {"greyscale",
         makeJpeg(16, 16, [&](int, int) { return grey; }, {.subsampling = TJSAMP_GRAY}), 16, 16,
         grey},
        {"progressive", makeJpeg(32, 24, flat, {.flags = TJFLAG_PROGRESSIVE}), 32, 32, colour},
        {"4:2:0", makeJpeg(40, 30, flat, {.subsampling = TJSAMP_420}), 32, 32, colour},
        {"3 wide", solidJpeg(3, 5, colour), 4, 4, colour},
        {"1 x 1", solidJpeg(1, 1, colour), 1, 1, colour},
        // Every scan whole, only the end-of-image marker missing.
        {"without its end marker", withoutEndMarker(solidJpeg(40, 30, colour)), 32, 32, colour},
        {"progressive, without its end marker",
         withoutEndMarker(makeJpeg(32, 24, flat, {.flags = TJFLAG_PROGRESSIVE})), 32, 32, colour},
        {"arithmetic", libjpegFile(48, 40, flat, {.arithmetic = true}), 64, 32, colour},
        {"arithmetic, progressive",
         libjpegFile(48, 40, flat, {.arithmetic = true, .progressive = true}), 64, 32, colour},
        // Sound, and cheap for all its scans: one for each coefficient of each component.
        {"190 scans", libjpegFile(64, 64, flat, {.scanPerCoefficient = true}), 64, 64, colour},
        {"640 x 480", solidJpeg(640, 480, colour), 512, 512, colour},
        // Larger than the drawing area one way, or both: at most the sides GLU picks for it.
        {"2000 x 500", solidJpeg(2000, 500, colour), 1024, 512, colour},
        {"800 x 600", solidJpeg(800, 600, colour), 1024, 512, colour},
        {"4000 x 3000", solidJpeg(4000, 3000, colour), 1024, 512, colour},
        // One flat colour in the fewest bytes Huffman coding allows, 4 blocks a byte: 1.6 million
        // blocks in 400 KB, past the size any file may declare whatever its bytes.
        {"flat 8192 x 8192", libjpegFile(8192, 8192, flat, {.optimalHuffman = true}), 1024, 512,
         colour},
    };
    int loaded = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("Image2.jpg", c.bytes);
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture("Image2.jpg", shown, picture, failure)) << failure.reason;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        EXPECT_GE(picture.pitch, c.width * 4);
        EXPECT_EQ(picture.pitch % 4, 0u);
        releasePicture(picture);

        textureTable.names[1] = 0;
        EXPECT_EQ(loadTexture(nullptr, "Image2.jpg", 1), 1);
        ASSERT_NE(textureTable.names[1], 0u);
        EXPECT_EQ(texturesMade(), ++loaded);
        EXPECT_PRED2(near, firstTexel(textureTable.names[1]), c.firstPixel);
    }
}

// The cost bound lets through what a camera or a stitched panorama makes: a progressive 100 MP
// photo (here smooth shading under a grain, 2.2 bits a pixel, 28 MB; its coefficients take
// 300 MiB while it decodes).
TEST_F(PictureLoad, AHundredMegapixelProgressivePhotoLoads) {
    const std::vector<uint8_t> photo = libjpegFile(12288, 8192, photoLike, {.progressive = true});
    std::printf("100 MP progressive: %zu bytes\n", photo.size());
    writeFile("Image1.jpg", photo);
    DecodedPicture picture{};
    PictureFailure failure{};
    ASSERT_TRUE(decodePicture("Image1.jpg", shown, picture, failure)) << failure.reason;
    EXPECT_EQ(picture.width, 1024u);
    EXPECT_EQ(picture.height, 512u);
    releasePicture(picture);
}

TEST_F(PictureLoad, ScaledPicturesKeepTheirLayout) {
    // Four quadrants of a picture larger than shown, and the colour of each after scaling; the
    // quadrants' edges are averaged, their middles not.
    const Rgba corners[4] = {
        {0, 160, 40, 255}, {30, 60, 200, 255}, {220, 200, 20, 255}, {120, 120, 120, 255}};
    const struct {
        uint32_t width, height;
        ShownSize shown;
        uint32_t handedWidth, handedHeight;
    } cases[] = {
        {4000, 3000, {800, 600}, 1024, 512}, {6000, 4000, {800, 600}, 1024, 512},
        {3200, 600, {800, 600}, 1024, 512},  {1024, 1024, {800, 600}, 1024, 512},
        {1024, 512, {800, 600}, 1024, 512},  {4000, 3000, {100, 100}, 128, 128},
        {4000, 3000, {90, 90}, 64, 64},      {1999, 1501, {1000, 770}, 1024, 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " for " +
                     std::to_string(c.shown.width) + " x " + std::to_string(c.shown.height));
        const uint32_t w = c.width, h = c.height;
        writeFile("Image1.jpg", makeJpeg(int(w), int(h), [&](int x, int y) {
                      return corners[(uint32_t(y) < h / 2 ? 0 : 2) + (uint32_t(x) < w / 2 ? 0 : 1)];
                  }));
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture("Image1.jpg", c.shown, picture, failure)) << failure.reason;
        ASSERT_EQ(picture.width, c.handedWidth);
        ASSERT_EQ(picture.height, c.handedHeight);
        for (int i = 0; i < 4; ++i) {
            uint32_t x = picture.width / 4 * (i % 2 ? 3 : 1);
            uint32_t y = picture.height / 4 * (i / 2 ? 3 : 1);
            EXPECT_PRED2(near, pixelOf(picture, x, y), corners[i]) << "quadrant " << i;
        }
        releasePicture(picture);
    }
}

TEST_F(PictureLoad, PrintInksShowTheirColours) {
    // Inks 0 to 255; on the screen each ink takes its share of the white paper away.
    const struct {
        Ink ink;
        Rgba shows;
    } inks[] = {
        {{255, 0, 0, 0}, {0, 255, 255, 255}},    {{0, 255, 0, 0}, {255, 0, 255, 255}},
        {{0, 0, 255, 0}, {255, 255, 0, 255}},    {{0, 0, 0, 0}, {255, 255, 255, 255}},
        {{0, 0, 0, 255}, {0, 0, 0, 255}},        {{0, 0, 0, 128}, {127, 127, 127, 255}},
        {{128, 0, 64, 64}, {95, 191, 143, 255}},
    };
    const struct {
        const char* name;
        InkFile kind;
    } kinds[] = {{"Adobe YCCK", InkFile::AdobeYcck},
                 {"Adobe CMYK", InkFile::AdobeCmyk},
                 {"plain CMYK", InkFile::PlainCmyk}};
    for (const auto& kind : kinds) {
        for (const auto& c : inks) {
            SCOPED_TRACE(std::string(kind.name) + " ink " + std::to_string(c.ink.c) + " " +
                         std::to_string(c.ink.m) + " " + std::to_string(c.ink.y) + " " +
                         std::to_string(c.ink.k));
            writeFile("Image4.jpg", inkFile(16, 16, c.ink, kind.kind));
            DecodedPicture picture{};
            PictureFailure failure{};
            ASSERT_TRUE(decodePicture("Image4.jpg", shown, picture, failure)) << failure.reason;
            EXPECT_PRED2(near, pixelOf(picture, 5, 5), c.shows);
            releasePicture(picture);
        }
    }
}

TEST_F(PictureLoad, PureRedReachesThePixelsAsBlueGreenRed) {
    writeFile("Image1.jpg", solidJpeg(8, 8, {255, 0, 0, 255}));
    DecodedPicture picture{};
    PictureFailure failure{};
    ASSERT_TRUE(decodePicture("Image1.jpg", shown, picture, failure));
    const uint8_t* p = picture.pixels;
    EXPECT_PRED2(near, (Rgba{p[0], p[1], p[2], 0}), (Rgba{0, 0, 255, 0}));
    releasePicture(picture);
    EXPECT_EQ(picture.pixels, nullptr);
}

TEST_F(PictureLoad, PaddedRowsAreUploadedBackToBack) {
    // Two pixels make 8 bytes of a 16-byte row; at 2 x 4 the picture is already at the texture's
    // sides, so the texture holds its pixels as they are, rows back to back.
    writeFile("Image1.jpg", makeJpeg(2, 4, [](int x, int y) {
                  return Rgba{x * 200, y * 80, 255 - x * 100 - y * 30, 255};
              }));
    DecodedPicture picture{};
    PictureFailure failure{};
    ASSERT_TRUE(decodePicture("Image1.jpg", shown, picture, failure));
    ASSERT_EQ(picture.pitch, 16u);
    ASSERT_EQ(loadTexture(nullptr, "Image1.jpg", 0), 1);

    GLint width, height;
    std::vector<uint8_t> texels = textureImage(textureTable.names[0], width, height);
    ASSERT_EQ(width, 2);
    ASSERT_EQ(height, 4);
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(0, std::memcmp(&texels[size_t(row) * 8], picture.pixels + row * picture.pitch, 8))
            << "row " << row;
    }
    releasePicture(picture);
}

} // namespace
