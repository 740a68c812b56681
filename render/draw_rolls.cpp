#include "render/draw_rolls.h"

#include <algorithm>
#include <cmath>

#include <GL/gl.h>

#include "core/display_config.h"
#include "render/render_state.h"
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

// Whether two rectangles share a pixel.
bool meets(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

} // namespace

void drawRolls(RollsDrawn which, const PixelRect* within) {
    const Viewport viewport = drawingViewport(displayWindowSize, displayWindowShown);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    // Through the colour material this is also the front ambient and diffuse colour.
    glColor4f(1, 0, 0, 1);
    for (const Roll& roll : rollField.rolls) {
        if (which != RollsDrawn::All && rollAtRest(roll) != (which == RollsDrawn::AtRest))
            continue;
        if (within != nullptr) {
            const RollCover cover = rollCover(roll, viewport);
            if (!meets(cover.spiral, *within) && !meets(cover.tail, *within))
                continue;
        }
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

namespace {

// An axis-aligned box in the eye's space.
struct EyeBox {
    double low[3];
    double high[3];
};

// The roll's spiral while it has a quad (two pairs or more): pair i at i degrees, at a radius
// from 5 down by 0.005 a step, within the range of the cosine and sine over those degrees.
EyeBox spiralBox(const Roll& roll, int32_t pairs) {
    const double degrees = pairs - 1;
    const double toRadians = 3.14159265358979323846 / 180;
    const double cosLow = degrees >= 180 ? -1 : std::cos(degrees * toRadians);
    const double sinLow = degrees >= 270 ? -1 : std::min(0.0, std::sin(degrees * toRadians));
    const double sinHigh = degrees >= 90 ? 1 : std::sin(degrees * toRadians);
    const double inner = 5 - 0.005 * pairs;
    const double myLow = std::min(5 * cosLow, inner * cosLow), myHigh = 5;
    const double mzLow = 5 * sinLow, mzHigh = 5 * sinHigh;
    // Model (mx, my, mz) lands at eye (x - mx, y - mz, z - my).
    return {{roll.x - 1.0, roll.y - mzHigh, roll.z - myHigh},
            {roll.x + 1.0, roll.y - mzLow, roll.z - myLow}};
}

// The tail while it has a quad: the plane my = 5, rising a tenth a step from the spiral's start.
EyeBox tailBox(const Roll& roll, int32_t pairs) {
    const double rise = 0.1 * (pairs - 1);
    return {{roll.x - 1.0, roll.y, roll.z - 5.0}, {roll.x + 1.0, roll.y + rise, roll.z - 5.0}};
}

} // namespace

namespace {

// Where a point of the eye's space lands in the window, in the scene projection over the viewport.
void project(const double eye[3], const Viewport& viewport, double& windowX, double& windowY) {
    const double focal = 1 / std::tan(sceneFieldOfView / 2 * 3.14159265358979323846 / 180);
    const double aspect = double(displayConfig.width) / displayConfig.height;
    windowX = viewport.x + (1 + focal / aspect * eye[0] / -eye[2]) * viewport.width / 2;
    windowY = viewport.y + (1 + focal * eye[1] / -eye[2]) * viewport.height / 2;
}

// The pixels from `left` to `right` and `bottom` to `top` (window coordinates, rounded in to
// whole pixels) within the viewport: a roll far off it stays a number.
PixelRect pixelsWithin(double left, double bottom, double right, double top,
                       const Viewport& viewport) {
    const auto within = [](double value, int32_t from, int32_t to) {
        return int32_t(std::clamp(value, double(from), double(to)));
    };
    const int32_t x0 = within(left, viewport.x, viewport.x + viewport.width);
    const int32_t x1 = within(right, viewport.x, viewport.x + viewport.width);
    const int32_t y0 = within(bottom, viewport.y, viewport.y + viewport.height);
    const int32_t y1 = within(top, viewport.y, viewport.y + viewport.height);
    return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

// Around the box's projection, a pixel to spare: the float arithmetic the strips are sent with
// lies well within a hundredth of a unit of the box.
PixelRect around(const EyeBox& box, const Viewport& viewport) {
    double left = HUGE_VAL, right = -HUGE_VAL, bottom = HUGE_VAL, top = -HUGE_VAL;
    for (int corner = 0; corner < 8; ++corner) {
        double eye[3];
        for (int axis = 0; axis < 3; ++axis) {
            const bool high = (corner >> axis & 1) != 0;
            eye[axis] = high ? box.high[axis] + 0.01 : box.low[axis] - 0.01;
        }
        double x = 0, y = 0;
        project(eye, viewport, x, y);
        left = std::min(left, x), right = std::max(right, x);
        bottom = std::min(bottom, y), top = std::max(top, y);
    }
    return pixelsWithin(std::floor(left) - 1, std::floor(bottom) - 1, std::ceil(right) + 1,
                        std::ceil(top) + 1, viewport);
}

} // namespace

RollCover rollCover(const Roll& roll, const Viewport& viewport) {
    const int32_t spiralPairs = roundToInt(roll.length);
    const int32_t tailPairs = fullLength - spiralPairs;
    RollCover cover{};
    cover.spiral = cover.tail = cover.tailInside = {viewport.x, viewport.y, 0, 0};
    if (spiralPairs >= 2)
        cover.spiral = around(spiralBox(roll, spiralPairs), viewport);
    if (tailPairs >= 2) {
        const EyeBox tail = tailBox(roll, tailPairs);
        cover.tail = around(tail, viewport);
        // The tail lies square to the view, at one depth: drawn as the rectangle between the
        // projections of its corners, every pixel whose centre lies well inside it is written.
        const double lowCorner[3] = {tail.low[0], tail.low[1], tail.low[2]};
        const double highCorner[3] = {tail.high[0], tail.high[1] - 0.01, tail.low[2]};
        double left = 0, bottom = 0, right = 0, top = 0;
        project(lowCorner, viewport, left, bottom);
        project(highCorner, viewport, right, top);
        cover.tailInside = pixelsWithin(std::ceil(left) + 1, std::ceil(bottom) + 1,
                                        std::floor(right) - 1, std::floor(top) - 1, viewport);
    }
    return cover;
}

int32_t roundToInt(float value) {
    // The default rounding mode, which nothing here changes: nearest, ties to even.
    return int32_t(std::lrintf(value));
}
