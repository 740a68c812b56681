#include <string>

#include <GL/gl.h>

#include "offscreen.h"
#include "picture/picture.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "render/textures.h"

namespace {

struct TextureSize {
    int width, height;
};

// The sides of slot's texture, level 0.
TextureSize textureOf(int slot) {
    GLint width = 0, height = 0;
    glBindTexture(GL_TEXTURE_2D, textureTable.names[slot]);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    return {width, height};
}

Rgba grey(int x, int y) {
    return {(x * 7 + y * 3) % 256, (x + y * 5) % 256, 128, 255};
}

struct Shown {
    const char* name;
    int pictureWidth, pictureHeight;
    PictureFit fit;
    int windowWidth, windowHeight;
    TextureSize texture;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.name;
}

// The texture's sides are those GLU would scale the size the picture covers on the screen to, no
// larger than the picture itself.
const Shown shownSizes[] = {
    // The drawing area's own size: as the show has always made them.
    {"camera_photo_at_800x600", 4000, 3000, PictureFit::Stretch, 800, 600, {1024, 512}},
    {"camera_photo_on_a_1024x768_screen", 4000, 3000, PictureFit::Stretch, 1024, 768, {1024, 1024}},
    // 2880 x 2160 of a 3840 x 2160 monitor.
    {"camera_photo_on_a_4k_monitor", 4000, 3000, PictureFit::Stretch, 3840, 2160, {2048, 2048}},
    // Fitted, a portrait covers 1350 x 2160 of it.
    {"portrait_fitted_on_a_4k_monitor", 1600, 2560, PictureFit::Fit, 3840, 2160, {1024, 2048}},
    // A small picture is not made larger than it is.
    {"small_picture_on_a_4k_monitor", 640, 480, PictureFit::Stretch, 3840, 2160, {512, 512}},
};

class PictureSize : public Offscreen, public testing::WithParamInterface<Shown> {};

TEST_P(PictureSize, TheTextureIsMadeForTheSizeThePictureCoversOnTheScreen) {
    const Shown& shown = GetParam();
    writeFile("Image1.jpg", makeJpeg(shown.pictureWidth, shown.pictureHeight, grey));
    useSurface(shown.windowWidth, shown.windowHeight);
    pictureFit = shown.fit;
    glInit(nullptr);
    ASSERT_NE(textureTable.names[0], 0u);
    const TextureSize made = textureOf(0);
    EXPECT_EQ(made.width, shown.texture.width);
    EXPECT_EQ(made.height, shown.texture.height);
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, PictureSize, testing::ValuesIn(shownSizes),
                         [](const testing::TestParamInfo<Shown>& info) {
                             return std::string(info.param.name);
                         });

// No side of the texture is larger than the GL's largest, whatever the screen and the fit: a
// panorama filling a 4K monitor's area would be 8640 wide.
TEST_F(PictureSize, NoSideIsAboveTheLargestTexture) {
    writeFile("Image1.jpg", makeJpeg(8000, 2000, grey));
    const struct {
        PictureFit fit;
        uint32_t largest;
        uint32_t width, height;
    } cases[] = {{PictureFit::Fill, 0, 8192, 2048},
                 {PictureFit::Fill, 4096, 4096, 2048},
                 {PictureFit::Fill, 1024, 1024, 1024},
                 {PictureFit::Fit, 1024, 1024, 512},
                 {PictureFit::Stretch, 1024, 1024, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.fit)) + " at most " + std::to_string(c.largest));
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture("Image1.jpg", {2880, 2160, c.fit, c.largest}, picture, failure))
            << failure.reason;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        // The proportions are the picture's own, whatever its texture's sides.
        EXPECT_EQ(picture.shape.width, 8000u);
        EXPECT_EQ(picture.shape.height, 2000u);
        releasePicture(picture);
    }
}

// A photo library's photo is handed over at the size it is laid out at, for a texture of any
// sides: no larger than the picture, nor than the largest texture.
TEST_F(PictureSize, ALibraryPhotoIsHandedOverAtTheSizeItIsDrawnAt) {
    const struct {
        const char* name;
        int pictureWidth, pictureHeight;
        ShownSize shown;
        uint32_t width, height;
    } cases[] = {
        {"at_its_own_size", 800, 600, {800, 600, PictureFit::Fit}, 800, 600},
        {"camera_photo_at_800x600", 4000, 3000, {800, 600, PictureFit::Stretch}, 800, 600},
        {"camera_photo_on_a_4k_monitor", 4000, 3000, {2880, 2160, PictureFit::Fit}, 2880, 2160},
        {"portrait_fitted_on_a_4k_monitor", 1600, 2560, {2880, 2160, PictureFit::Fit}, 1350, 2160},
        // Laid out at 337.5 x 600: the half pixel is kept.
        {"portrait_fitted_at_800x600", 1080, 1920, {800, 600, PictureFit::Fit}, 338, 600},
        {"small_picture_on_a_4k_monitor", 640, 480, {2880, 2160, PictureFit::Stretch}, 640, 480},
        {"panorama_filling_past_the_largest",
         8000,
         2000,
         {2880, 2160, PictureFit::Fill, 4096},
         4096,
         2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("photo.jpg", makeJpeg(c.pictureWidth, c.pictureHeight, grey));
        ShownSize shown = c.shown;
        shown.sides = TextureSides::AsLaidOut;
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture("photo.jpg", shown, picture, failure)) << failure.reason;
        EXPECT_EQ(picture.width, c.width);
        EXPECT_EQ(picture.height, c.height);
        releasePicture(picture);
    }
}

// The window grows past the size the pictures were made for: before the next frame is drawn
// they are made again at the new size, in the slots they had; the slot that failed, and those
// after it, stay empty. The window shrinking again keeps the larger pictures.
TEST_F(PictureSize, PicturesAreMadeAgainWhenTheWindowGrowsPastThem) {
    writeFile("Image1.jpg", makeJpeg(4000, 3000, grey));
    writeFile("Image2.jpg", makeJpeg(4000, 3000, grey));
    glInit(nullptr);
    const uint32_t first = textureTable.names[0], second = textureTable.names[1];
    ASSERT_NE(second, 0u);
    EXPECT_EQ(textureOf(1).width, 1024);

    const struct {
        int windowWidth, windowHeight;
        TextureSize texture;
    } steps[] = {{800, 600, {1024, 512}},
                 {1600, 1200, {2048, 1024}},
                 {800, 600, {2048, 1024}},
                 {2400, 1200, {2048, 1024}},
                 {3200, 2400, {4096, 2048}}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.windowWidth) + " x " + std::to_string(step.windowHeight));
        useSurface(step.windowWidth, step.windowHeight);
        drawScene();
        EXPECT_EQ(textureTable.names[0], first);
        EXPECT_EQ(textureTable.names[1], second);
        EXPECT_EQ(textureTable.names[2], 0u);
        for (int slot : {0, 1}) {
            EXPECT_EQ(textureOf(slot).width, step.texture.width);
            EXPECT_EQ(textureOf(slot).height, step.texture.height);
        }
    }
}

} // namespace
