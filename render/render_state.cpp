#include "render/render_state.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "core/display_config.h"
#include "core/random.h"
#include "core/scene.h"
#include "platform/clock.h"
#include "render/drawing_viewport.h"
#include "render/textures.h"

namespace {

const GLfloat lightDiffuse[4] = {0.8f, 0.8f, 0.8f, 1.0f};
const GLfloat lightSpecular[4] = {0.9f, 0.9f, 0.9f, 1.0f};
// Positional, above the eye and 100 units into the scene.
const GLfloat lightPosition[4] = {0.0f, 100.0f, -100.0f, 1.0f};

} // namespace

void glInit(WindowHandle window) {
    glClearDepth(1.0);
    // The identity modelview from here on places the light in eye coordinates below.
    setScenePerspective();
    glClearColor(0, 0, 0, 1);
    glEnable(GL_TEXTURE_2D);
    loadPictures(window);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightDiffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightSpecular);
    glLightfv(GL_LIGHT0, GL_POSITION, lightPosition);
    glEnable(GL_LIGHT0);
    glEnable(GL_COLOR_MATERIAL);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    seedRandom(tickCount());
    resetRolls();
}

void setFlatProjection() {
    // The clear at the start of each frame has blackened the whole window, so what lies around
    // the viewport is black, as a monitor shows a mode of another shape.
    const Viewport viewport = drawingViewport(displayWindowSize, displayWindowShown);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0.0, displayConfig.width, displayConfig.height, 0.0);
    glDisable(GL_DEPTH_TEST);
}

void setScenePerspective() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The near plane is the float 0.1 widened to a double.
    gluPerspective(sceneFieldOfView, double(displayConfig.width) / double(displayConfig.height),
                   double(0.1f), 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}
