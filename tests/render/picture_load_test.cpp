#include <cstring>
#include <string>
#include <vector>

#include <GL/gl.h>
#include <turbojpeg.h>

#include "core/scene.h"
#include "offscreen.h"
#include "platform/picture.h"
#include "platform/recording/record.h"
#include "render/render_state.h"
#include "render/textures.h"

namespace {

const Rgba fileColours[pictureCount] = {{250, 10, 10, 255},
                                        {10, 250, 10, 255},
                                        {10, 10, 250, 255},
                                        {250, 250, 10, 255},
                                        {10, 250, 250, 255}};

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

// Names that hold a texture object, among the first few hundred.
int texturesMade() {
    int made = 0;
    for (GLuint name = 1; name < 300; ++name) {
        made += glIsTexture(name) ? 1 : 0;
    }
    return made;
}

using PictureLoad = Offscreen;

TEST_F(PictureLoad, FilesFillTheSlotsInOrderUpToTheFirstFailure) {
    const struct {
        const char* missing; // nullptr: all five there
        int loaded;
    } cases[] = {{nullptr, 5}, {"Image3.jpg", 2}, {"Image1.jpg", 0}, {"Image5.jpg", 4}};
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        for (int i = 0; i < pictureCount; ++i) {
            std::string name = "Image" + std::to_string(i + 1) + ".jpg";
            if (!c.missing || name != c.missing) {
                writeFile(name, solidJpeg(8, 8, fileColours[i]));
            }
        }
        WindowRecord display{};
        glInit(&display);

        SCOPED_TRACE(c.missing ? c.missing : "none missing");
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
        } else {
            ASSERT_EQ(countCalls("showWarningBox"), 1);
            const RecordedCall& box = recordedCalls.back();
            EXPECT_EQ(box.numbers.at(0), recordedHandle(&display));
            EXPECT_EQ(box.text, "Can't load texture image|glInit - error !");
        }
        // The rest of the start-up runs whatever failed.
        GLfloat position[4];
        glGetLightfv(GL_LIGHT0, GL_POSITION, position);
        EXPECT_EQ(position[1], 100);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
        EXPECT_EQ(rollField.rolls[0].length, 720);
    }
}

std::vector<uint8_t> withSize(std::vector<uint8_t> jpeg, int width, int height) {
    // The baseline frame header: FF C0, length, precision, then height and width big-endian.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = uint8_t(height >> 8), jpeg[i + 6] = uint8_t(height);
            jpeg[i + 7] = uint8_t(width >> 8), jpeg[i + 8] = uint8_t(width);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

std::vector<uint8_t> truncated(std::vector<uint8_t> jpeg) {
    jpeg.resize(jpeg.size() / 2);
    return jpeg;
}

std::vector<uint8_t> garbled(std::vector<uint8_t> jpeg) {
    for (size_t i = 0; i < 64; ++i) {
        jpeg[jpeg.size() / 2 + i] = uint8_t(i * 73 + 11);
    }
    return jpeg;
}

TEST_F(PictureLoad, DamagedOrForeignFilesFailWithoutTouchingTheSlot) {
    const std::vector<uint8_t> noisy = makeJpeg(64, 64, noise);
    const std::vector<uint8_t> pngHeader = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0,
                                            0,    0,   13,  'I', 'H',  'D',  'R',  0,    0,
                                            0,    16,  0,   0,   0,    16,   8,    6,    0};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool write;
    } cases[] = {
        {"missing", {}, false},
        {"empty", {}, true},
        {"truncated", truncated(noisy), true},
        {"corrupt scan", garbled(noisy), true},
        {"PNG", pngHeader, true},
        {"CMYK", makeJpeg(16, 16, noise, {.cmyk = true}), true},
        {"65500 x 65500", withSize(solidJpeg(16, 16, fileColours[0]), 65500, 65500), true},
    };
    for (const auto& c : cases) {
        std::remove("Image3.jpg");
        if (c.write) {
            writeFile("Image3.jpg", c.bytes);
        }
        DecodedPicture picture{};
        EXPECT_FALSE(decodePicture("Image3.jpg", picture)) << c.name;
        EXPECT_EQ(loadTexture(nullptr, "Image3.jpg", 2), 0) << c.name;
        EXPECT_EQ(textureTable.names[2], 0u) << c.name;
    }
    EXPECT_EQ(texturesMade(), 0);
}

TEST_F(PictureLoad, UnusualButSoundJpegsLoad) {
    const Rgba grey{128, 128, 128, 255};
    const Rgba colour{200, 90, 30, 255};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t width, height;
        Rgba firstPixel;
    } cases[] = {
        {"greyscale",
         makeJpeg(16, 16, [&](int, int) { return grey; }, {.subsampling = TJSAMP_GRAY}), 16, 16,
         grey},
        {"progressive",
         makeJpeg(32, 24, [&](int, int) { return colour; }, {.flags = TJFLAG_PROGRESSIVE}), 32, 24,
         colour},
        {"4:2:0", makeJpeg(40, 30, [&](int, int) { return colour; }, {.subsampling = TJSAMP_420}),
         40, 30, colour},
        {"3 wide", solidJpeg(3, 5, colour), 3, 5, colour},
        {"1 x 1", solidJpeg(1, 1, colour), 1, 1, colour},
        {"800 x 600", solidJpeg(800, 600, colour), 800, 600, colour},
    };
    int loaded = 0;
    for (const auto& c : cases) {
        writeFile("Image2.jpg", c.bytes);
        DecodedPicture picture{};
        ASSERT_TRUE(decodePicture("Image2.jpg", picture)) << c.name;
        EXPECT_EQ(picture.width, c.width) << c.name;
        EXPECT_EQ(picture.height, c.height) << c.name;
        EXPECT_GE(picture.pitch, c.width * 4) << c.name;
        EXPECT_EQ(picture.pitch % 4, 0u) << c.name;
        releasePicture(picture);

        textureTable.names[1] = 0;
        EXPECT_EQ(loadTexture(nullptr, "Image2.jpg", 1), 1) << c.name;
        ASSERT_NE(textureTable.names[1], 0u) << c.name;
        EXPECT_EQ(texturesMade(), ++loaded) << c.name;
        EXPECT_PRED2(near, firstTexel(textureTable.names[1]), c.firstPixel) << c.name;
    }
}

TEST_F(PictureLoad, PureRedReachesThePixelsAsBlueGreenRed) {
    writeFile("Image1.jpg", solidJpeg(8, 8, {255, 0, 0, 255}));
    DecodedPicture picture{};
    ASSERT_TRUE(decodePicture("Image1.jpg", picture));
    const uint8_t* p = picture.pixels;
    EXPECT_PRED2(near, (Rgba{p[0], p[1], p[2], 0}), (Rgba{0, 0, 255, 0}));
    releasePicture(picture);
    EXPECT_EQ(picture.pixels, nullptr);
}

TEST_F(PictureLoad, PaddedRowsAreUploadedBackToBack) {
    // Three pixels make 12 bytes of a 16-byte row. GLU widens the texture to 4 while its height
    // of 4 stays, so the outer texels of each row are the picture's outer pixels, unmixed. (This
    // GLU leaves the last row empty when it scales the width alone, so that row is not compared.)
    writeFile("Image1.jpg", makeJpeg(3, 4, [](int x, int y) {
                  return Rgba{x * 120, y * 80, 255 - x * 100 - y * 30, 255};
              }));
    DecodedPicture picture{};
    ASSERT_TRUE(decodePicture("Image1.jpg", picture));
    ASSERT_EQ(picture.pitch, 16u);
    ASSERT_EQ(loadTexture(nullptr, "Image1.jpg", 0), 1);

    GLint width, height;
    std::vector<uint8_t> texels = textureImage(textureTable.names[0], width, height);
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 4);
    for (int row = 0; row < 3; ++row) {
        const uint8_t* source = picture.pixels + row * picture.pitch;
        const uint8_t* texture = &texels[size_t(row) * 16];
        for (int channel = 0; channel < 4; ++channel) {
            EXPECT_NEAR(texture[channel], source[channel], 2) << "row " << row;
            EXPECT_NEAR(texture[12 + channel], source[8 + channel], 2) << "row " << row;
        }
    }
    releasePicture(picture);
}

} // namespace
