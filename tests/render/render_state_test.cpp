#include <array>
#include <cmath>

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/random.h"
#include "core/scene.h"
#include "offscreen.h"
#include "platform/recording/recording.h"
#include "render/drawing_viewport.h"
#include "render/render_state.h"
#include "tests/support/case_name.h"

namespace {

using RenderState = Offscreen;

GLint integer(GLenum name) {
    GLint value[4] = {};
    glGetIntegerv(name, value);
    return value[0];
}

std::array<GLint, 4> currentViewport() {
    std::array<GLint, 4> viewport;
    glGetIntegerv(GL_VIEWPORT, viewport.data());
    return viewport;
}

void expectIdentity(GLenum matrix) {
    GLdouble m[16];
    glGetDoublev(matrix, m);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << "element " << i;
    }
}

TEST_F(RenderState, FlatProjectionMapsPixelsFromTheTopLeft) {
    glViewport(5, 5, 10, 10);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    setFlatProjection();
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_PROJECTION);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    const std::array<GLint, 4> viewport = currentViewport();
    EXPECT_EQ(viewport, (std::array<GLint, 4>{0, 0, 800, 600}));

    GLdouble modelview[16], projection[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    // Window y grows upward: the top edge of the drawing area is 600.
    const struct {
        double x, y, windowX, windowY;
    } corners[] = {{0, 0, 0, 600}, {800, 600, 800, 0}, {400, 150, 400, 450}};
    for (const auto& corner : corners) {
        GLdouble wx, wy, wz;
        gluProject(corner.x, corner.y, 0, modelview, projection, viewport.data(), &wx, &wy, &wz);
        EXPECT_NEAR(wx, corner.windowX, 1e-3);
        EXPECT_NEAR(wy, corner.windowY, 1e-3);
    }
}

struct ViewportCase {
    const char* name;
    WindowSize window;
    WindowPart shown;  // from the window's top left; all of it where the size is 0
    Viewport expected; // from the window's bottom-left corner
};

const ViewportCase viewportCases[] = {
    {"own_size", {800, 600}, {}, {0, 0, 800, 600}},
    {"same_shape_larger", {1024, 768}, {}, {0, 0, 1024, 768}},
    // Wider than 4:3: bands left and right, the left one no wider.
    {"wider", {1000, 700}, {}, {33, 0, 933, 700}},
    {"wide_screen", {1920, 1080}, {}, {240, 0, 1440, 1080}},
    {"one_column_wider", {801, 600}, {}, {0, 0, 800, 600}},
    // Taller: bands above and below, the upper one no higher.
    {"one_row_taller", {800, 601}, {}, {0, 1, 800, 600}},
    {"taller", {600, 900}, {}, {0, 225, 600, 450}},
    {"five_by_four", {1280, 1024}, {}, {0, 32, 1280, 960}},
    // Smaller than the drawing area, and sides that do not divide evenly: rounded.
    {"smaller", {640, 480}, {}, {0, 0, 640, 480}},
    {"one_column_narrower", {799, 600}, {}, {0, 1, 799, 599}},
    {"one_pixel", {1, 1}, {}, {0, 0, 1, 1}},
    // A window manager that gives the full-screen window its monitor's size from before the mode
    // changed, or a window partly off its monitor: the drawing area fills what the user sees.
    // 1024 x 768 on a monitor now at 800 x 600: its top-left 800 x 600.
    {"shown_top_left", {1024, 768}, {0, 0, 800, 600}, {0, 168, 800, 600}},
    // Its right part shown, on a monitor to the left of another.
    {"shown_right_part", {1024, 768}, {224, 0, 800, 600}, {224, 168, 800, 600}},
    // Its bottom part shown, wider than 4:3: centred across what is shown.
    {"shown_bottom_wider", {1000, 700}, {0, 100, 1000, 600}, {100, 0, 800, 600}},
    // Taller than 4:3: centred up and down in what is shown.
    {"shown_top_taller", {800, 900}, {0, 0, 800, 800}, {0, 200, 800, 600}},
};

class DrawingViewport : public testing::TestWithParam<ViewportCase> {};

TEST_P(DrawingViewport, IsTheLargestCentredRectangleOfTheDrawingAreasShapeInWhatIsShown) {
    const ViewportCase& c = GetParam();
    const WindowPart shown =
        c.shown.width ? c.shown : WindowPart{0, 0, c.window.width, c.window.height};
    const Viewport v = drawingViewport(c.window, shown);
    const Viewport& e = c.expected;
    EXPECT_EQ((std::array<int32_t, 4>{v.x, v.y, v.width, v.height}),
              (std::array<int32_t, 4>{e.x, e.y, e.width, e.height}));
}

INSTANTIATE_TEST_SUITE_P(RenderState, DrawingViewport, testing::ValuesIn(viewportCases),
                         CaseName());

TEST_F(RenderState, BothProjectionsStayThoseOfTheDrawingAreaInAWindowOfAnotherSize) {
    useSurface(1000, 700);
    setFlatProjection();
    const std::array<GLint, 4> viewport = currentViewport();
    EXPECT_EQ(viewport, (std::array<GLint, 4>{33, 0, 933, 700}));
    GLdouble flat[16];
    glGetDoublev(GL_PROJECTION_MATRIX, flat);
    setScenePerspective();
    EXPECT_EQ(currentViewport(), viewport);
    GLdouble scene[16];
    glGetDoublev(GL_PROJECTION_MATRIX, scene);

    useSurface(800, 600);
    setFlatProjection();
    GLdouble flatThere[16];
    glGetDoublev(GL_PROJECTION_MATRIX, flatThere);
    setScenePerspective();
    GLdouble sceneThere[16];
    glGetDoublev(GL_PROJECTION_MATRIX, sceneThere);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(flat[i], flatThere[i]) << "flat, element " << i;
        EXPECT_EQ(scene[i], sceneThere[i]) << "scene, element " << i;
    }
}

TEST_F(RenderState, ScenePerspectiveKeepsTheViewportAndResetsTheModelview) {
    glViewport(1, 2, 3, 4);
    glMatrixMode(GL_MODELVIEW);
    glTranslatef(1, 2, 3);
    setScenePerspective();
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    expectIdentity(GL_MODELVIEW_MATRIX);
    EXPECT_EQ(currentViewport(), (std::array<GLint, 4>{1, 2, 3, 4}));

    // 45 degrees vertically at an aspect of 4:3, near 0.1, far 100.
    GLdouble p[16];
    glGetDoublev(GL_PROJECTION_MATRIX, p);
    double f = 1.0 / std::tan(22.5 * M_PI / 180.0);
    EXPECT_NEAR(p[0], f * 600.0 / 800.0, 1e-6);
    EXPECT_NEAR(p[5], f, 1e-6);
    double nearPlane = double(0.1f), farPlane = 100.0;
    EXPECT_NEAR(p[10], (farPlane + nearPlane) / (nearPlane - farPlane), 1e-6);
    EXPECT_NEAR(p[14], 2 * farPlane * nearPlane / (nearPlane - farPlane), 1e-6);
}

TEST_F(RenderState, GlInitLeavesTheLastingState) {
    recordingClock.tickCount = 12345;
    glInit(nullptr);

    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    expectIdentity(GL_MODELVIEW_MATRIX);
    for (GLenum on : {GL_DEPTH_TEST, GL_LIGHTING, GL_LIGHT0, GL_COLOR_MATERIAL, GL_TEXTURE_2D}) {
        EXPECT_TRUE(glIsEnabled(on)) << on;
    }
    for (GLenum off : {GL_BLEND, GL_NORMALIZE}) {
        EXPECT_FALSE(glIsEnabled(off)) << off;
    }
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_FACE), GL_FRONT);
    EXPECT_EQ(integer(GL_COLOR_MATERIAL_PARAMETER), GL_AMBIENT_AND_DIFFUSE);

    const struct {
        GLenum parameter;
        GLfloat expected[4];
    } light[] = {{GL_DIFFUSE, {0.8f, 0.8f, 0.8f, 1}},
                 {GL_SPECULAR, {0.9f, 0.9f, 0.9f, 1}},
                 {GL_POSITION, {0, 100, -100, 1}}}; // eye coordinates, stored under identity
    for (const auto& l : light) {
        GLfloat value[4];
        glGetLightfv(GL_LIGHT0, l.parameter, value);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(value[i], l.expected[i]) << l.parameter << "[" << i << "]";
        }
    }

    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    EXPECT_EQ(clear[0] + clear[1] + clear[2], 0);
    EXPECT_EQ(clear[3], 1);
    GLfloat depth;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_EQ(depth, 1);

    // Seeded with the tick count, then one step per roll for the speeds, rolls at their start.
    uint32_t stateAfterInit = randomState;
    Roll first = rollField.rolls[0];
    EXPECT_EQ(rollField.rolls[30].x, 30);
    EXPECT_EQ(rollField.rolls[30].length, 720);
    EXPECT_EQ(rollField.rolls[30].alive, 1);
    seedRandom(12345);
    EXPECT_EQ(first.speed, randomRange(100, 200));
    for (int i = 1; i < rollCount; ++i) {
        nextRandom();
    }
    EXPECT_EQ(stateAfterInit, randomState);
}

} // namespace
