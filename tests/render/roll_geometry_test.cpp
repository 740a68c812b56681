#include <algorithm>
#include <cmath>
#include <vector>

#include <GL/gl.h>

#include "core/scene.h"
#include "offscreen.h"
#include "render/draw_rolls.h"

namespace {

TEST(RoundToInt, TiesGoToTheEvenNeighbour) {
    const struct {
        float value;
        int32_t expected;
    } cases[] = {{0.5f, 0},  {1.5f, 2},  {2.5f, 2},     {-1.5f, -2}, {-0.5f, 0},
                 {0.49f, 0}, {2.51f, 3}, {719.6f, 720}, {-3.33f, -3}};
    for (const auto& c : cases) {
        EXPECT_EQ(roundToInt(c.value), c.expected) << c.value;
    }
}

// The polygons one roll sends, caught in feedback mode under an orthographic projection that maps
// eye x and y one to one onto window x and y and eye z from -40 to -70 onto depth 0 to 1.
struct Polygon {
    std::vector<float> vertices; // x, y, depth per vertex
};

constexpr float rollX = 100, rollY = 100, rollZ = -50;
// The tail lies in the model plane y = 5, that is at eye z = rollZ - 5: depth 0.5.
constexpr float tailDepth = 0.5f;

std::vector<Polygon> rollPolygons(float length) {
    rollField = {};
    for (Roll& roll : rollField.rolls) {
        roll = {10000, rollY, rollZ, length, 150, 1}; // far off to the side: clipped away
    }
    rollField.rolls[17].x = rollX;
    rollField.rolls[17].alive = 0; // drawn like a moving roll

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 800, 0, 600, 40, 70);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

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

TEST_F(RollGeometry, SpiralAndTailSharePairsByTheRoundedLength) {
    const struct {
        float length;
        int spiralPairs;
        int tailPairs;
    } cases[] = {
        {720, 720, 0}, {719.4f, 719, 1}, {360, 360, 360}, {2.5f, 2, 718}, {1.5f, 2, 718},
        {1, 1, 719},   {0.5f, 0, 720},   {0, 0, 720},     {-3, 0, 723},
    };
    for (const auto& c : cases) {
        std::vector<Polygon> spiral, tail;
        for (const Polygon& polygon : rollPolygons(c.length)) {
            (inTailPlane(polygon) ? tail : spiral).push_back(polygon);
        }
        // A strip of p pairs makes p - 1 quads; a single pair makes none.
        EXPECT_EQ(quadsOf(spiral), std::max(c.spiralPairs - 1, 0)) << "length " << c.length;
        EXPECT_EQ(quadsOf(tail), std::max(c.tailPairs - 1, 0)) << "length " << c.length;
    }
}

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

} // namespace
