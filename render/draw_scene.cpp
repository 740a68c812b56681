#include "render/draw_scene.h"

#include <GL/gl.h>

#include "core/display_config.h"
#include "core/scene.h"
#include "render/draw_rolls.h"
#include "render/render_state.h"
#include "render/texture_ring.h"
#include "render/textures.h"

void drawScene() {
    // A photo library's next picture, a piece at a time, before this frame draws.
    refillTextureRing();
    // Background: the picture, unlit and opaque. Slot 0 binds the default texture, which has no
    // image, so the quad comes out white.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    setFlatProjection();
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureTable.names[showState.pictureIndex]);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    drawScreenQuad();
    glPopMatrix();

    // The rolls, with the viewport just set and blending just turned off.
    setScenePerspective();
    drawRolls();

    // The white fade over everything, drawn at every level, 0 included.
    setFlatProjection();
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, showState.fadeLevel);
    drawScreenQuad();
    glPopMatrix();
}

void drawScreenQuad() {
    // Acts on the projection matrix that setFlatProjection leaves selected; changes nothing.
    glTranslated(0, 0, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2d(0, 0);
    glTexCoord2f(0, 1);
    glVertex2d(0, displayConfig.height);
    glTexCoord2f(1, 1);
    glVertex2d(displayConfig.width, displayConfig.height);
    glTexCoord2f(1, 0);
    glVertex2d(displayConfig.width, 0);
    glEnd();
}
