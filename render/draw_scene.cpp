#include "render/draw_scene.h"

#include <GL/gl.h>

#include "core/display_config.h"
#include "core/scene.h"
#include "render/captions.h"
#include "render/draw_rolls.h"
#include "render/drawing_viewport.h"
#include "render/frame_damage.h"
#include "render/render_state.h"
#include "render/still_layer.h"
#include "render/texture_ring.h"
#include "render/textures.h"

namespace {

// The quad from (left, top) to (right, bottom) of the drawing area in the pixel projection,
// texture row 0 along its top edge, its right and bottom edges at texture coordinates s and t.
void drawQuad(double left, double top, double right, double bottom, float s = 1, float t = 1) {
    // Acts on the projection matrix that setFlatProjection leaves selected; changes nothing.
    glTranslated(0, 0, 0);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2d(left, top);
    glTexCoord2f(0, t);
    glVertex2d(left, bottom);
    glTexCoord2f(s, t);
    glVertex2d(right, bottom);
    glTexCoord2f(s, 0);
    glVertex2d(right, top);
    glEnd();
}

// The picture of the slot, laid into the drawing area as pictureFit says, centred: stretched, it
// is the screen quad; what reaches beyond the area is clipped with the viewport. Its caption, if
// it has one, over it, blended, leaving blending off as it was.
void drawPictureQuad(int32_t slot) {
    const double width = displayConfig.width, height = displayConfig.height;
    const LaidOut laid = laidOut(width, height, textureTable.shapes[slot], pictureFit);
    const TextureMargin margin = textureTable.margins[slot];
    const AreaBox picture{(width - laid.width) / 2, (height - laid.height) / 2,
                          (width + laid.width) / 2, (height + laid.height) / 2};
    drawQuad(picture.left, picture.top, picture.right, picture.bottom, 1 - margin.right,
             1 - margin.bottom);
    CaptionQuad caption;
    if (captionQuad(slot, picture, caption)) {
        glBindTexture(GL_TEXTURE_2D, caption.texture);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        drawQuad(caption.box.left, caption.box.top, caption.box.right, caption.box.bottom,
                 1 - caption.margin.right, 1 - caption.margin.bottom);
        glDisable(GL_BLEND);
    }
}

// The picture, unlit and opaque, over a cleared window. Slot 0 binds the default texture, which
// has no image, so the quad comes out white.
void drawBackground() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    setFlatProjection();
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, textureTable.names[showState.pictureIndex]);
    glDisable(GL_BLEND);
    glColor4f(1, 1, 1, 1);
    drawPictureQuad(showState.pictureIndex);
    glPopMatrix();
}

// The white fade over everything, drawn at every level, 0 included, unless `whereItShows`: then
// not at 0, where it changes no pixel, and marked as drawn over the layer where it is drawn. The
// state it leaves is the same either way.
void drawFade(bool whereItShows) {
    setFlatProjection();
    glPushMatrix();
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, showState.fadeLevel);
    if (!(whereItShows && showState.fadeLevel == 0)) {
        drawScreenQuad();
        if (whereItShows)
            markDrawnOver(drawingAreaRect());
    }
    glPopMatrix();
}

// The background and the rolls at rest where the layer is to change, kept there as the layer:
// all of it, or each part alone, the rolls that reach into it drawn over the picture there, which
// gives those pixels as a whole frame does.
void remakeStillLayer(const WindowRegion& change) {
    if (!change.whole)
        glEnable(GL_SCISSOR_TEST);
    for (int32_t i = 0; i < (change.whole ? 1 : change.count); ++i) {
        const PixelRect* part = change.whole ? nullptr : &change.rects[i];
        if (part != nullptr)
            glScissor(part->x, part->y, part->width, part->height);
        drawBackground();
        setScenePerspective();
        drawRolls(RollsDrawn::AtRest, part);
    }
    glDisable(GL_SCISSOR_TEST);
    keepStillLayer(change);
}

// The frame as drawScene draws it whole, with the rolls at rest drawn before the others: what
// lies under the moving rolls is kept as the layer, made anew where it no longer holds the scene,
// and copied from it where the back buffer, whose age is given, may not hold it. Over the copy,
// the moving rolls are drawn in the state the background leaves: its viewport, blending off.
bool drawOverStillLayer(int32_t backBufferAge) {
    if (!stillLayerUsable())
        return false;
    const WindowRegion change = stillLayerChange();
    if (change.whole || change.count > 0)
        remakeStillLayer(change);
    const Viewport viewport = drawingViewport(displayWindowSize, displayWindowShown);
    for (const Roll& roll : rollField.rolls) {
        if (!rollAtRest(roll)) {
            const RollCover cover = rollCover(roll, viewport);
            markDrawnOver(cover.spiral);
            markDrawnOver(cover.tail);
            markWrittenOver(cover.tailInside);
        }
    }
    if (!change.whole) {
        if (stillLayer.usable != 1 || !copyStillLayer(regionToCopy(backBufferAge)))
            return false;
        setFlatProjection();
        glDisable(GL_BLEND);
        setScenePerspective();
    }
    // A roll wholly off the drawing area (a fresh one above it) touches none of its pixels.
    const PixelRect area = drawingAreaRect();
    drawRolls(RollsDrawn::Moving, &area);
    return true;
}

} // namespace

const WindowRegion& drawScene(int32_t backBufferAge) {
    // A photo library's next picture, a piece at a time, before this frame draws.
    refillTextureRing();
    // Pictures made for a smaller screen than the drawing area now covers are made again first.
    followShownArea();
    startFrameDamage();
    // Over the layer, nothing is drawn that would not change a pixel.
    const bool overLayer = drawOverStillLayer(backBufferAge);
    if (!overLayer) {
        frameDrawnWhole();
        drawBackground();
        // The rolls, with the viewport just set and blending just turned off.
        setScenePerspective();
        drawRolls();
    }
    drawFade(overLayer);
    return frameChanged();
}

void drawScreenQuad() {
    drawQuad(0, 0, displayConfig.width, displayConfig.height);
}
