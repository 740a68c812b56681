/*
 * Draws whole frames offscreen and checks them by reading back chosen pixels. The set-up writes
 * two generated JPEG pictures and initialises GL; a test then changes the shared rollField or
 * showState, calls drawScene and compares pixels with the colours below. Positions are those of an
 * 800 x 600 view with y counted down from the top, and the tests of other window sizes map them
 * into the drawing area. The last test reads the GL state that a frame leaves behind instead of
 * its pixels.
 */
#include <GL/gl.h>

#include "core/scene.h"
#include "offscreen.h"
#include "render/draw_scene.h"
#include "render/render_state.h"
#include "tests/support/case_name.h"

namespace {

const Rgba topLeftColour{0, 160, 40, 255};
const Rgba topRightColour{30, 60, 200, 255};
const Rgba bottomLeftColour{220, 200, 20, 255};
const Rgba bottomRightColour{120, 120, 120, 255};
const Rgba white{255, 255, 255, 255};
const Rgba pureRed{255, 0, 0, 255};

// Image1.jpg in four quadrants, so the picture's orientation shows; Image2.jpg pure red; nothing
// after it, so slots 2 to 4 stay 0.
class Frame : public Offscreen {
  protected:
    void SetUp() override {
        Offscreen::SetUp();
        // Both pictures are written before glInit, so that they are already there when anything
        // loads them.
        writeFile("Image1.jpg", makeJpeg(64, 64, [](int x, int y) {
                      return y < 32 ? (x < 32 ? topLeftColour : topRightColour)
                                    : (x < 32 ? bottomLeftColour : bottomRightColour);
                  }));
        writeFile("Image2.jpg", solidJpeg(16, 16, pureRed));
        glInit(nullptr);
    }

    // A roll's height follows from its length, so the two are set together; changing one alone
    // would place the roll where its ribbon does not end.
    void setAllRolls(float length) {
        for (Roll& roll : rollField.rolls) {
            roll.length = length;
            roll.y = rollHeightAt(length);
        }
    }
};

bool isRibbon(Rgba c) {
    // Red may vary with the shading, but green and blue must stay near 0. No quadrant colour
    // passes, since each has green of at least 60; pureRed would pass, so ribbons are looked for
    // over Image1.jpg.
    return c.r > 40 && c.g < 8 && c.b < 8;
}

TEST_F(Frame, FreshRollsHangAboveTheViewAndThePictureFillsIt) {
    drawScene();
    // The four points are the centres of the quadrants, far from the seams where JPEG compression
    // mixes colours. The comparison is by nearness because JPEG does not keep exact values.
    EXPECT_PRED2(near, pixelAt(200, 150), topLeftColour);
    EXPECT_PRED2(near, pixelAt(600, 150), topRightColour);
    EXPECT_PRED2(near, pixelAt(200, 450), bottomLeftColour);
    EXPECT_PRED2(near, pixelAt(600, 450), bottomRightColour);
}

TEST_F(Frame, HalfUnrolledRibbonsHangFromTheTopEdgeOverThePicture) {
    setAllRolls(360);
    drawScene();
    for (int x = 2; x < 800; x += 22) {
        EXPECT_TRUE(isRibbon(pixelAt(x, 3))) << "column " << x;
    }
    EXPECT_PRED2(near, pixelAt(200, 450), bottomLeftColour);
    EXPECT_PRED2(near, pixelAt(600, 450), bottomRightColour);
}

TEST_F(Frame, RollsAtRestCoverTheWholeView) {
    // Speeds 100 to 200 leave the rolls at rest with lengths from 0 down to -3.33.
    for (int i = 0; i < rollCount; ++i) {
        Roll& roll = rollField.rolls[i];
        roll.length = -1.11f * float(i % 4);
        roll.y = rollHeightAt(roll.length);
        roll.alive = 0;
    }
    drawScene();
    // The grid runs from (1, 1) to (778, 593), so a gap between ribbons or a strip left open near
    // an edge can show up as a picture colour.
    for (int y = 1; y < 600; y += 37) {
        for (int x = 1; x < 800; x += 37) {
            EXPECT_TRUE(isRibbon(pixelAt(x, y))) << x << ", " << y;
        }
    }
}

struct FadeCase {
    const char* name;
    float fadeLevel;
    Rgba topLeft;
};

// Half fade averages the picture with white: (0, 160, 40) gives (127.5, 207.5, 147.5), rounded to
// (128, 208, 148). Levels above 1 must look the same as 1.
const FadeCase fadeCases[] = {
    {"none", 0, topLeftColour},       {"half", 0.5f, {128, 208, 148, 255}}, {"full", 1, white},
    {"past_full", 1.0166664f, white}, {"far_past_full", 3, white},
};

struct Fade : Frame, testing::WithParamInterface<FadeCase> {};

TEST_P(Fade, BlendsWhiteOverTheFrame) {
    showState.fadeLevel = GetParam().fadeLevel;
    drawScene();
    EXPECT_PRED2(near, pixelAt(200, 150), GetParam().topLeft);
}

INSTANTIATE_TEST_SUITE_P(Frame, Fade, testing::ValuesIn(fadeCases), CaseName());

struct BackgroundCase {
    const char* name;
    int32_t pictureIndex;
    Rgba centre;
};

// The sample point (500, 400) lies right of 400 and below 300, so slot 0 shows its bottom right
// quadrant there.
const BackgroundCase backgroundCases[] = {{"slot_1", 1, pureRed},
                                          {"empty_slot_2", 2, white},
                                          {"empty_slot_4", 4, white},
                                          {"slot_0", 0, bottomRightColour}};

struct Background : Frame, testing::WithParamInterface<BackgroundCase> {};

TEST_P(Background, IsThePictureOfTheIndexAndAnEmptySlotIsWhite) {
    showState.pictureIndex = GetParam().pictureIndex;
    drawScene();
    EXPECT_PRED2(near, pixelAt(500, 400), GetParam().centre);
}

INSTANTIATE_TEST_SUITE_P(Frame, Background, testing::ValuesIn(backgroundCases), CaseName());

// In a window of another size the frame is the same picture, scaled into the largest centred
// rectangle of its shape, with black around it.
struct WindowCase {
    const char* name;
    int width, height;
    int left, top, across, down; // the drawing area in the window, from its top-left corner
};

// The smaller of the two scales wins. For 1000 x 700 that is 700 / 600, giving a width of 933 and
// a left margin of 67 / 2 = 33, rounded down. For 600 x 900 it is 600 / 800, giving a height of
// 450 and 225 rows above.
const WindowCase windowCases[] = {
    {"same_shape", 1024, 768, 0, 0, 1024, 768},
    {"wider", 1000, 700, 33, 0, 933, 700},
    {"taller", 600, 900, 0, 225, 600, 450},
};

struct OtherWindow : Frame, testing::WithParamInterface<WindowCase> {};

TEST_P(OtherWindow, IsFilledWithBlackAroundTheDrawingArea) {
    const Rgba black{0, 0, 0, 255};
    const WindowCase& c = GetParam();
    useSurface(c.width, c.height);
    setAllRolls(360);
    drawScene();
    // The ribbons hang from the top edge of the drawing area, the picture shows below them,
    // each quadrant where it lies in 800 x 600.
    auto at = [&](int x, int y) {
        // Multiplying before dividing keeps small offsets from becoming 0. In the wider window x =
        // 2 gives 33 + 1866 / 800 = 35.
        return pixelAt(c.left + x * c.across / 800, c.top + y * c.down / 600);
    };
    for (int x = 2; x < 800; x += 22) {
        EXPECT_TRUE(isRibbon(at(x, 3))) << "column " << x;
    }
    EXPECT_PRED2(near, at(200, 450), bottomLeftColour);
    EXPECT_PRED2(near, at(600, 450), bottomRightColour);
    EXPECT_PRED2(near, at(760, 570), bottomRightColour);
    // Black all round it, to the window's edges.
    for (int x = 0; x < c.left; ++x) {
        EXPECT_PRED2(near, pixelAt(x, c.height / 2), black) << "left band, column " << x;
        EXPECT_PRED2(near, pixelAt(c.width - 1 - x, c.height / 2), black)
            << "right band, column " << x;
    }
    for (int y = 0; y < c.top; ++y) {
        EXPECT_PRED2(near, pixelAt(c.width / 2, y), black) << "upper band, row " << y;
        EXPECT_PRED2(near, pixelAt(c.width / 2, c.height - 1 - y), black)
            << "lower band, row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Frame, OtherWindow, testing::ValuesIn(windowCases), CaseName());

TEST_F(Frame, EndsWithThePixelProjectionAndTheOverlayState) {
    showState.fadeLevel = 0.25f;
    setAllRolls(100);
    // The second frame starts from the state the first one left, so a matrix pushed without a pop
    // would add up in the stack depths. A depth of 1 means nothing is left pushed.
    drawScene();
    drawScene();
    GLint mode, projectionDepth, modelviewDepth, viewport[4], source, destination;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionDepth);
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &modelviewDepth);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(mode, GL_PROJECTION);
    EXPECT_EQ(projectionDepth, 1);
    EXPECT_EQ(modelviewDepth, 1);
    EXPECT_EQ(viewport[2], 800);
    EXPECT_EQ(viewport[3], 600);
    EXPECT_EQ(source, GL_SRC_ALPHA);
    EXPECT_EQ(destination, GL_ONE_MINUS_SRC_ALPHA);
    for (GLenum on : {GL_BLEND, GL_NORMALIZE}) {
        EXPECT_TRUE(glIsEnabled(on)) << on;
    }
    for (GLenum off : {GL_DEPTH_TEST, GL_LIGHTING, GL_TEXTURE_2D}) {
        EXPECT_FALSE(glIsEnabled(off)) << off;
    }
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    // White with the fade level as alpha is what the overlay was drawn with. 0.25 is exact in
    // binary, so it can be compared without a tolerance.
    EXPECT_EQ(colour[0] + colour[1] + colour[2], 3);
    EXPECT_EQ(colour[3], 0.25f);
    GLdouble modelview[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    for (int i = 0; i < 16; ++i) {
        // Elements 0, 5, 10 and 15 are the diagonal of the 4 x 4 matrix, so this expects the
        // identity.
        EXPECT_EQ(modelview[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    }
}

} // namespace
