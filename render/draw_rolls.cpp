#include "render/draw_rolls.h"

#include <cmath>

#include <GL/gl.h>

#include "core/scene.h"
#include "render/still_layer.h"

namespace {

// A fresh roll's length: spiral and tail share these pairs.
constexpr int32_t fullLength = int32_t(rollFullLength);

// One vector serves as the normal and as both vertices of a pair, so each normal carries the x
// of the vertex before it: 0 for the first pair of a strip, 1 for every later one.
void sendPair(GLfloat vertex[3]) {
    glNormal3fv(vertex);
    vertex[0] = -1;
    glVertex3fv(vertex);
    vertex[0] = 1;
    glVertex3fv(vertex);
}

// The rolled-up part: pair i at i degrees around the model x axis, the radius shrinking from 5
// by 0.005 a step.
void drawSpiral(float length) {
    GLfloat vertex[3] = {0, 0, 0};
    float q = 0;
    glBegin(GL_QUAD_STRIP);
    int32_t steps = roundToInt(length);
    for (int32_t i = 0; i < steps; ++i) {
        float angle = float(i * 3.1415927410125732 / 180.0);
        double radius = 5.0 - q;
        vertex[2] = float(std::sin(angle) * radius);
        vertex[1] = float(std::cos(angle) * radius);
        q = float(q + 0.004999999888241291);
        sendPair(vertex);
    }
    glEnd();
}

// The unrolled part: a flat band in the model plane y = 5 from the spiral's start toward -z, a
// tenth of a unit per step. A length below 0 lengthens it past the full 720 pairs.
void drawTail(float length) {
    GLfloat vertex[3] = {0, 0, 0};
    float q = 0;
    glBegin(GL_QUAD_STRIP);
    int32_t steps = fullLength - roundToInt(length);
    for (int32_t k = 0; k < steps; ++k) {
        vertex[2] = q;
        vertex[1] = 5.0f;
        q = float(q - 0.10000000149011612);
        sendPair(vertex);
    }
    glEnd();
}

} // namespace

void drawRolls(RollsDrawn which) {
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    // Through the colour material this is also the front ambient and diffuse colour.
    glColor4f(1, 0, 0, 1);
    for (const Roll& roll : rollField.rolls) {
        if (which != AllRolls && rollAtRest(roll) != (which == RollsAtRest))
            continue;
        // Model (mx, my, mz) lands at eye (x - mx, y - mz, z - my): the model x axis runs across.
        glPushMatrix();
        glTranslatef(roll.x, roll.y, roll.z);
        glRotatef(180, 0, 1, 0);
        glRotatef(90, 1, 0, 0);
        drawSpiral(roll.length);
        drawTail(roll.length);
        glPopMatrix();
    }
}

int32_t roundToInt(float value) {
    // The default rounding mode, which nothing here changes: nearest, ties to even.
    return int32_t(std::lrintf(value));
}
