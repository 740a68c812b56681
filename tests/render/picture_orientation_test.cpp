#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include <GL/gl.h>

#include "core/scene.h"
#include "libjpeg_files.h"
#include "offscreen.h"
#include "picture/picture.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "render/textures.h"
#include "tests/support/case_name.h"

namespace {

// The picture as it should stand on the screen: 96 x 64, a colour to each quadrant, so that each
// of the eight turns and mirrors puts them in another order.
constexpr int uprightWidth = 96, uprightHeight = 64;
const Rgba quadrants[4] = {
    {230, 30, 30, 255}, {30, 200, 40, 255}, {40, 60, 220, 255}, {240, 220, 40, 255}};

Rgba upright(int x, int y) {
    return quadrants[(y < uprightHeight / 2 ? 0 : 2) + (x < uprightWidth / 2 ? 0 : 1)];
}

// How a camera stores the upright picture under each EXIF orientation, as the standard words it
// (where the stored rows and columns stand in the scene): the stored pixel (x, y) of a picture
// `width` x `height` as stored.
struct Stored {
    const char* name;
    int orientation;
    bool sidesSwapped;
    std::function<Rgba(int x, int y)> pixel;
};

const int w = uprightWidth, h = uprightHeight;
const Stored storedPictures[] = {
    // Rows from the top, columns from the left: as it stands.
    {"top_left", 1, false, [](int x, int y) { return upright(x, y); }},
    // Columns from the right: mirrored left to right.
    {"top_right", 2, false, [](int x, int y) { return upright(w - 1 - x, y); }},
    // Rows from the bottom, columns from the right: upside down.
    {"bottom_right", 3, false, [](int x, int y) { return upright(w - 1 - x, h - 1 - y); }},
    // Rows from the bottom: mirrored top to bottom.
    {"bottom_left", 4, false, [](int x, int y) { return upright(x, h - 1 - y); }},
    // Rows are the scene's columns from the left, columns its rows from the top: transposed.
    {"left_top", 5, true, [](int x, int y) { return upright(y, x); }},
    // Rows are the scene's columns from the right: a phone held upright, the picture stored a
    // quarter turn anticlockwise.
    {"right_top", 6, true, [](int x, int y) { return upright(w - 1 - y, x); }},
    {"right_bottom", 7, true, [](int x, int y) { return upright(w - 1 - y, h - 1 - x); }},
    // Rows are the scene's columns from the left, columns its rows from the bottom: stored a
    // quarter turn clockwise.
    {"left_bottom", 8, true, [](int x, int y) { return upright(y, h - 1 - x); }},
};

void PrintTo(const Stored& stored, std::ostream* out) {
    *out << stored.name;
}

class Upright : public Offscreen {
  protected:
    // Image1.jpg is handed over at these sides.
    void expectHandedOver(uint32_t width, uint32_t height) {
        DecodedPicture picture{};
        PictureFailure failure{};
        ASSERT_TRUE(decodePicture("Image1.jpg", {800, 600}, picture, failure)) << failure.reason;
        EXPECT_EQ(picture.width, width);
        EXPECT_EQ(picture.height, height);
        releasePicture(picture);
    }

    // Image1.jpg stands upright as the frame's background: at the middle of each quadrant, away
    // from the ribbons, its colour.
    void expectUprightOnTheScreen() {
        glInit(nullptr);
        ASSERT_NE(textureTable.names[0], 0u);
        drawScene();
        const int x[2] = {200, 600}, y[2] = {150, 450};
        for (int i = 0; i < 4; ++i) {
            EXPECT_PRED2(near, pixelAt(x[i % 2], y[i / 2]), quadrants[i]) << "quadrant " << i;
        }
    }
};

class Orientation : public Upright, public testing::WithParamInterface<std::tuple<Stored, bool>> {};

// In both byte orders of the EXIF segment: Intel's and Motorola's (big-endian).
TEST_P(Orientation, ThePictureStandsUprightOnTheScreen) {
    const auto& [stored, bigEndian] = GetParam();
    const int width = stored.sidesSwapped ? uprightHeight : uprightWidth;
    const int height = stored.sidesSwapped ? uprightWidth : uprightHeight;
    writeFile("Image1.jpg", withOrientation(makeJpeg(width, height, stored.pixel),
                                            stored.orientation, bigEndian));
    // The sides GLU would give the upright picture.
    expectHandedOver(128, 64);
    expectUprightOnTheScreen();
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, Orientation,
                         testing::Combine(testing::ValuesIn(storedPictures), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<Stored, bool>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "_motorola" : "_intel");
                         });

// A phone's 3000 x 4000 photo, stored 4000 x 3000 to be turned a quarter clockwise: decoded at
// the scale at which it covers the drawing area once turned, so that the texture gets all the
// detail it can show (at 1/4 it would be 750 wide, short of the 800).
TEST_F(Upright, APortraitPhotoIsDecodedAtTheScaleOfItsUprightSides) {
    const Stored& stored = storedPictures[5];
    ASSERT_EQ(stored.orientation, 6);
    const auto pixel = [&](int x, int y) {
        return stored.pixel(x * uprightHeight / 4000, y * uprightWidth / 3000);
    };
    writeFile("Image1.jpg", withOrientation(makeJpeg(4000, 3000, pixel), 6));
    expectHandedOver(1024, 512);
    expectUprightOnTheScreen();
}

// No tag, a tag out of range, or an EXIF segment that is not one: the picture as it is stored.
struct UnturnedCase {
    const char* name;
    std::vector<uint8_t> (*bytes)(const std::vector<uint8_t>& plain);
};

const UnturnedCase unturnedCases[] = {
    {"no_exif", [](const std::vector<uint8_t>& plain) { return plain; }},
    {"orientation_0", [](const std::vector<uint8_t>& plain) { return withOrientation(plain, 0); }},
    {"orientation_9", [](const std::vector<uint8_t>& plain) { return withOrientation(plain, 9); }},
    {"no_tiff_header",
     [](const std::vector<uint8_t>& plain) {
         std::vector<uint8_t> notTiff = withOrientation(plain, 6);
         notTiff[2 + 10] = 'X'; // the byte order mark
         return notTiff;
     }},
};

class Unturned : public Upright, public testing::WithParamInterface<UnturnedCase> {};

TEST_P(Unturned, IsShownAsStored) {
    writeFile("Image1.jpg", GetParam().bytes(makeJpeg(uprightWidth, uprightHeight, upright)));
    expectUprightOnTheScreen();
}

INSTANTIATE_TEST_SUITE_P(PictureLoad, Unturned, testing::ValuesIn(unturnedCases), CaseName());

} // namespace
