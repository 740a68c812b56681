#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "core/scene.h"
#include "offscreen.h"
#include "render/draw_rolls.h"
#include "render/render_state.h"
#include "render/still_layer.h"
#include "tests/support/case_name.h"

namespace {

struct RoundCase {
    const char* name;
    float value;
    int32_t expected;
};

const RoundCase roundCases[] = {
    {"half", 0.5f, 0},           {"one_and_a_half", 1.5f, 2},
    {"two_and_a_half", 2.5f, 2}, {"minus_one_and_a_half", -1.5f, -2},
    {"minus_half", -0.5f, 0},    {"below_half", 0.49f, 0},
    {"above_half", 2.51f, 3},    {"near_720", 719.6f, 720},
    {"negative", -3.33f, -3},
};

class RoundToInt : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt, TiesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundToInt(GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(RollGeometry, RoundToInt, testing::ValuesIn(roundCases), CaseName());

// The polygons one roll sends, caught in feedback mode under an orthographic projection that maps
// eye x and y one to one onto window x and y and eye z from -40 to -70 onto depth 0 to 1.
struct Polygon {
    std::vector<float> vertices; // x, y, depth per vertex
};

constexpr float rollX = 100, rollY = 100, rollZ = -50;
// The tail lies in the model plane y = 5, that is at eye z = rollZ - 5: depth 0.5.
constexpr float tailDepth = 0.5f;

// One roll of the field at (rollX, rollY, rollZ), every other far off to the side and clipped
// away; the projection above in force.
void placeOneRoll(float length) {
    rollField = {};
    for (Roll& roll : rollField.rolls) {
        roll = {10000, rollY, rollZ, length, 150, 1};
    }
    rollField.rolls[17].x = rollX;
    rollField.rolls[17].alive = 0; // drawn like a moving roll

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, 40, 70);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

std::vector<Polygon> rollPolygons(float length) {
    placeOneRoll(length);

    std::vector<GLfloat> buffer(200000);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawRolls();
    GLint used = glRenderMode(GL_RENDER);
    EXPECT_GE(used, 0) << "feedback buffer overflow";

    std::vector<Polygon> polygons;
    for (GLint i = 0; i < used;) {
        EXPECT_EQ(buffer[i], GL_POLYGON_TOKEN);
        int count = int(buffer[i + 1]);
        polygons.push_back({{&buffer[i + 2], &buffer[i + 2 + 3 * count]}});
        i += 2 + 3 * count;
    }
    return polygons;
}

bool inTailPlane(const Polygon& polygon) {
    for (size_t v = 2; v < polygon.vertices.size(); v += 3) {
        if (std::abs(polygon.vertices[v] - tailDepth) > 1e-5f) {
            return false;
        }
    }
    return true;
}

// Quads of a strip, however the polygons are split: a quad counts 1, a triangle one half.
double quadsOf(const std::vector<Polygon>& polygons) {
    double quads = 0;
    for (const Polygon& polygon : polygons) {
        quads += (double(polygon.vertices.size() / 3) - 2) / 2;
    }
    return quads;
}

using RollGeometry = Offscreen;

struct PairsCase {
    const char* name;
    float length;
    int spiralPairs;
    int tailPairs;
};

const PairsCase pairsCases[] = {
    {"whole", 720, 720, 0},           {"rounded_down", 719.4f, 719, 1},
    {"half", 360, 360, 360},          {"tie_to_even_down", 2.5f, 2, 718},
    {"tie_to_even_up", 1.5f, 2, 718}, {"one", 1, 1, 719},
    {"tie_to_zero", 0.5f, 0, 720},    {"none", 0, 0, 720},
    {"negative", -3, 0, 723},
};

struct Pairs : RollGeometry, testing::WithParamInterface<PairsCase> {};

TEST_P(Pairs, SpiralAndTailShareThemByTheRoundedLength) {
    const PairsCase& c = GetParam();
    std::vector<Polygon> spiral, tail;
    for (const Polygon& polygon : rollPolygons(c.length)) {
        (inTailPlane(polygon) ? tail : spiral).push_back(polygon);
    }
    // A strip of p pairs makes p - 1 quads; a single pair makes none.
    EXPECT_EQ(quadsOf(spiral), std::max(c.spiralPairs - 1, 0));
    EXPECT_EQ(quadsOf(tail), std::max(c.tailPairs - 1, 0));
}

INSTANTIATE_TEST_SUITE_P(RollGeometry, Pairs, testing::ValuesIn(pairsCases), CaseName());

TEST_F(RollGeometry, FullSpiralWindsInToItsInnermostRadius) {
    float innermost = 1e9f, outermost = 0;
    for (const Polygon& polygon : rollPolygons(720)) {
        for (size_t v = 0; v < polygon.vertices.size(); v += 3) {
            // Back from window to eye: y one to one, depth over [-40, -70].
            float dy = polygon.vertices[v + 1] - rollY;
            float dz = -(40 + 30 * polygon.vertices[v + 2]) - rollZ;
            float radius = std::hypot(dy, dz);
            innermost = std::min(innermost, radius);
            outermost = std::max(outermost, radius);
            EXPECT_NEAR(std::abs(polygon.vertices[v] - rollX), 1, 1e-4);
        }
    }
    EXPECT_NEAR(outermost, 5, 1e-4);
    EXPECT_NEAR(innermost, 1.4049651622772217, 1e-4);
}

TEST_F(RollGeometry, TailRisesAStepOfAFloatTenthPerPair) {
    // 720 pairs: the last at model z -71.89947509765625, that much above the axis in eye space.
    // Summing 0.1 without the float store each step would end 0.0005 higher.
    float top = 0, bottom = 1e9f;
    for (const Polygon& polygon : rollPolygons(0)) {
        for (size_t v = 0; v < polygon.vertices.size(); v += 3) {
            top = std::max(top, polygon.vertices[v + 1]);
            bottom = std::min(bottom, polygon.vertices[v + 1]);
        }
    }
    EXPECT_NEAR(bottom, rollY, 1e-4);
    EXPECT_NEAR(top - rollY, 71.89947509765625, 1e-4);
}

// One vector serves as normal and vertex, so a strip's first normal has x 0 and every later one
// x 1. Under a light from the side the two give other colours; feedback mode hands back each
// vertex lit, and points drawn with chosen normals at the same places tell which normal it had.
TEST_F(RollGeometry, NormalsCarryThePreviousVertexX) {
    placeOneRoll(3);
    const GLfloat sideLight[4] = {-1000, 100, -50, 1};
    glLightfv(GL_LIGHT0, GL_POSITION, sideLight);
    glEnable(GL_LIGHT0);

    // The spiral's first two pairs: at 0 degrees and radius 5, at 1 degree and radius 4.995.
    const float angle = float(3.1415927410125732 / 180.0);
    const float y1 = float(std::cos(angle) * (5.0 - 0.004999999888241291f));
    const float z1 = float(std::sin(angle) * (5.0 - 0.004999999888241291f));
    const std::array<std::array<float, 6>, 4> references{{
        // model position of the x = -1 vertex, then the normal
        {-1, 5, 0, 0, 5, 0},
        {-1, 5, 0, 1, 5, 0},
        {-1, y1, z1, 1, y1, z1},
        {-1, y1, z1, 0, y1, z1},
    }};

    std::vector<GLfloat> buffer(400000);
    glFeedbackBuffer(GLsizei(buffer.size()), GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    drawRolls();
    glPushMatrix();
    glTranslatef(rollX, rollY, rollZ);
    glRotatef(180, 0, 1, 0);
    glRotatef(90, 1, 0, 0);
    glBegin(GL_POINTS);
    for (const auto& r : references) {
        glNormal3f(r[3], r[4], r[5]);
        glVertex3f(r[0], r[1], r[2]);
    }
    glEnd();
    glPopMatrix();
    const GLint used = glRenderMode(GL_RENDER);
    ASSERT_GT(used, 0);

    // x, y, depth, then red, green, blue, alpha, per vertex.
    using Lit = std::array<float, 7>;
    std::vector<Lit> strips, points;
    for (GLint i = 0; i < used;) {
        const bool point = buffer[i] == GL_POINT_TOKEN;
        const int count = point ? 1 : int(buffer[i + 1]);
        i += point ? 1 : 2;
        for (int v = 0; v < count; ++v, i += 7) {
            Lit lit;
            std::copy(&buffer[i], &buffer[i + 7], lit.begin());
            (point ? points : strips).push_back(lit);
        }
    }
    ASSERT_EQ(points.size(), references.size());
    auto colourDistance = [](const Lit& a, const Lit& b) {
        return std::abs(a[3] - b[3]) + std::abs(a[4] - b[4]) + std::abs(a[5] - b[5]);
    };
    EXPECT_GT(colourDistance(points[0], points[1]), 0.05f);
    EXPECT_GT(colourDistance(points[2], points[3]), 0.05f);

    // Each strip vertex at a reference's place has the colour of the normal it should carry.
    int firstPairs = 0, secondPairs = 0;
    for (const Lit& vertex : strips) {
        for (size_t r : {size_t{0}, size_t{2}}) {
            if (std::abs(vertex[0] - points[r][0]) < 1e-3f &&
                std::abs(vertex[1] - points[r][1]) < 1e-3f &&
                std::abs(vertex[2] - points[r][2]) < 1e-5f) {
                EXPECT_LT(colourDistance(vertex, points[r]), 1e-3f) << "reference " << r;
                ++(r == 0 ? firstPairs : secondPairs);
            }
        }
    }
    // The first pair of the spiral and of the tail lie at the same place; the spiral's second
    // pair once in each of its two quads.
    EXPECT_GE(firstPairs, 2);
    EXPECT_GE(secondPairs, 1);
}

// One roll drawn alone on black in the scene projection over a window with black around the
// drawing area touches only pixels within its cover, which is not much larger than what it
// touches, and every pixel of its tail's inside: what a frame copies and presents for it, and
// what it need not copy.
struct CoverCase {
    const char* name;
    float x;
    float length;
    float y; // the axis's height, in view
};

const CoverCase coverCases[] = {
    {"fresh_on_the_left", -24, 720, 5},
    {"half_in_the_middle", 0, 360, rollHeightAt(360)},
    {"quarter_turn", 14, 95, rollHeightAt(95)},
    {"one_turn_right", 22, 365, rollHeightAt(365)},
    {"nearly_down_at_the_right", 30, 4, rollHeightAt(4)},
    {"tail_only", 8, 0.4f, rollHeightAt(0.4f)},
    {"at_rest", -12, -3, rollHeightAt(-3)},
};

struct Cover : RollGeometry, testing::WithParamInterface<CoverCase> {};

TEST_P(Cover, HoldsEveryPixelTheRollTouches) {
    useSurface(1000, 700);
    rollField = {};
    for (Roll& roll : rollField.rolls)
        roll = {10000, 0, -50, 720, 150, 1};
    Roll& roll = rollField.rolls[17];
    roll = {GetParam().x, GetParam().y, -50, GetParam().length, 150, 1};
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    setFlatProjection();
    glDisable(GL_BLEND);
    setScenePerspective();
    drawRolls();
    glFinish();
    const RollCover cover = rollCover(roll, drawingViewport(displayWindowSize, displayWindowShown));
    const auto in = [](const PixelRect& r, int x, int y) {
        return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
    };
    int drawn = 0, outside = 0, unwritten = 0;
    int left = surfaceWidth, right = -1, bottom = surfaceHeight, top = -1;
    for (int y = 0; y < surfaceHeight; ++y) {
        for (int x = 0; x < surfaceWidth; ++x) {
            // OSMesa's rows run bottom up, as the window's pixels are counted.
            const uint8_t* p = &frame[(size_t(y) * surfaceWidth + x) * 4];
            const bool lit = p[0] != 0 || p[1] != 0 || p[2] != 0;
            drawn += lit;
            outside += lit && !in(cover.spiral, x, y) && !in(cover.tail, x, y);
            unwritten += !lit && in(cover.tailInside, x, y);
            if (lit) {
                left = std::min(left, x), right = std::max(right, x);
                bottom = std::min(bottom, y), top = std::max(top, y);
            }
        }
    }
    ASSERT_GT(drawn, 0) << "the roll is drawn in view";
    EXPECT_EQ(outside, 0) << "pixels drawn outside the cover";
    EXPECT_EQ(unwritten, 0) << "pixels of the tail's inside not drawn";
    // Not much larger than what is drawn, and the inside most of the tail.
    for (const PixelRect& part : {cover.spiral, cover.tail}) {
        EXPECT_LE(part.width, (right - left + 1) * 3 / 2 + 4);
        EXPECT_LE(part.height, (top - bottom + 1) * 3 / 2 + 4);
    }
    if (cover.tail.height > 8) {
        EXPECT_GE(cover.tailInside.height, cover.tail.height - 8);
    }
}

INSTANTIATE_TEST_SUITE_P(RollGeometry, Cover, testing::ValuesIn(coverCases), CaseName());

} // namespace
