#include "render/still_layer.h"

#include <cstdlib>
#include <cstring>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "core/display_config.h"
#include "render/draw_rolls.h"
#include "render/drawing_viewport.h"
#include "render/frame_damage.h"
#include "render/textures.h"

StillLayer stillLayer;

namespace {

// The layer's colour format: the window's own, so that a copy moves every bit as it is; 0 where
// the context has no framebuffer objects or the window's pixels have no such format.
GLenum layerFormat() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // atoi stops at the first dot, so "2.1" gives 2 and needs the extension, while "3.0" passes by
    // its version alone.
    if (!(version != nullptr && std::atoi(version) >= 3) &&
        !(extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object")))
        return 0;
    GLint red, green, blue, alpha, samples;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (red != 8 || green != 8 || blue != 8 || samples != 0)
        return 0;
    return alpha == 8 ? GL_RGBA8 : alpha == 0 ? GL_RGB8 : 0;
}

GLenum format;

// Unlike ==, this tells 0 from -0 and finds a NaN equal to itself, so a NaN cannot make the layer
// look stale at every frame.
bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Copies the colour of a part of the window between its framebuffer and the layer. False, and
// stillLayer.usable -1 from then on, where the two turn out not to match.
bool copyColour(bool intoLayer, const WindowRegion& part) {
    StillLayer& layer = stillLayer;
    // Errors are read only here, and only those of the copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoLayer ? 0 : layer.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoLayer ? layer.framebuffer : 0);
    if (part.whole) {
        glBlitFramebuffer(0, 0, layer.width, layer.height, 0, 0, layer.width, layer.height,
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    for (int32_t i = 0; i < part.count && !part.whole; ++i) {
        const PixelRect& r = part.rects[i];
        glBlitFramebuffer(r.x, r.y, r.x + r.width, r.y + r.height, r.x, r.y, r.x + r.width,
                          r.y + r.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR)
        layer.usable = -1;
    return layer.usable == 1;
}

} // namespace

// Written as a negation so that a NaN length counts as at rest too, which length <= 0 would not
// do.
bool rollAtRest(const Roll& roll) {
    // The update moves a roll only while its length is above 0.
    return !(roll.length > 0);
}

bool stillLayerUsable() {
    if (stillLayer.usable == 0) {
        format = layerFormat();
        stillLayer.usable = format != 0 ? 1 : -1;
    }
    return stillLayer.usable == 1;
}

WindowRegion stillLayerChange() {
    const StillLayer& layer = stillLayer;
    WindowRegion change{};
    if (!layer.kept || layer.width != displayWindowSize.width ||
        layer.height != displayWindowSize.height || layer.pictureIndex != showState.pictureIndex ||
        layer.texture != textureTable.names[showState.pictureIndex] ||
        std::memcmp(&layer.shown, &displayWindowShown, sizeof layer.shown) != 0) {
        change.whole = true;
        return change;
    }
    const Viewport viewport = drawingViewport(displayWindowSize, displayWindowShown);
    for (int i = 0; i < rollCount; ++i) {
        const Roll& now = rollField.rolls[i];
        const Roll& then = layer.rolls[i];
        const bool moved = !(sameBits(now.x, then.x) && sameBits(now.y, then.y) &&
                             sameBits(now.z, then.z) && sameBits(now.length, then.length));
        // What the layer shows of the roll, where it shows it at rest, before and after.
        for (const Roll* atRest : {&then, &now}) {
            if (rollAtRest(*atRest) && (rollAtRest(now) != rollAtRest(then) || moved)) {
                const RollCover cover = rollCover(*atRest, viewport);
                addRect(change, cover.spiral);
                addRect(change, cover.tail);
            }
        }
    }
    return change;
}

bool stillLayerHoldsScene() {
    const WindowRegion change = stillLayerChange();
    return !change.whole && change.count == 0;
}

void keepStillLayer(const WindowRegion& change) {
    StillLayer& layer = stillLayer;
    if (layer.framebuffer == 0) {
        glGenFramebuffers(1, &layer.framebuffer);
        glGenRenderbuffers(1, &layer.colour);
    }
    // Around the drawing area the window is black, and the layer is once it is kept in a window of
    // this size and shown part.
    WindowRegion part = change;
    if (change.whole) {
        part = {};
        addRect(part, drawingAreaRect());
        part.whole =
            !layer.kept || std::memcmp(&layer.shown, &displayWindowShown, sizeof layer.shown) != 0;
    }
    if (layer.width != displayWindowSize.width || layer.height != displayWindowSize.height) {
        part.whole = true;
        layer.width = displayWindowSize.width;
        layer.height = displayWindowSize.height;
        glBindRenderbuffer(GL_RENDERBUFFER, layer.colour);
        glRenderbufferStorage(GL_RENDERBUFFER, format, layer.width, layer.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  layer.colour);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            // The frame drawn for it changed as much all the same.
            layerChanged(part);
            layer.usable = -1;
            return;
        }
    }
    layer.kept = copyColour(true, part);
    layerChanged(part);
    layer.pictureIndex = showState.pictureIndex;
    layer.texture = textureTable.names[showState.pictureIndex];
    layer.shown = displayWindowShown;
    std::memcpy(layer.rolls, rollField.rolls, sizeof layer.rolls);
}

bool copyStillLayer(const WindowRegion& part) {
    if (stillLayer.usable != 1 || !copyColour(false, part))
        return false;
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}
