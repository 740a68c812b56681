#include "render/still_layer.h"

#include <cstdlib>
#include <cstring>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "core/display_config.h"
#include "render/textures.h"

StillLayer stillLayer;

namespace {

// The layer's formats: those of the window's framebuffer, so that a copy moves every bit as it
// is and a frame over the layer is the frame drawn whole. 0 where the window's has no match.
struct LayerFormats {
    GLenum colour;
    GLenum depth;
    GLenum depthAttachment;
};

bool framebufferObjects() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    return (version != nullptr && std::atoi(version) >= 3) ||
           (extensions != nullptr && std::strstr(extensions, "GL_ARB_framebuffer_object"));
}

LayerFormats windowFormats() {
    GLint red, green, blue, alpha, depth, stencil, samples;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_GREEN_BITS, &green);
    glGetIntegerv(GL_BLUE_BITS, &blue);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    LayerFormats formats{};
    if (red != 8 || green != 8 || blue != 8 || (alpha != 0 && alpha != 8) || samples != 0)
        return formats;
    formats.colour = alpha == 8 ? GL_RGBA8 : GL_RGB8;
    formats.depthAttachment = stencil == 0 ? GL_DEPTH_ATTACHMENT : GL_DEPTH_STENCIL_ATTACHMENT;
    if (stencil == 8 && depth == 24)
        formats.depth = GL_DEPTH24_STENCIL8;
    else if (stencil == 0 && depth == 16)
        formats.depth = GL_DEPTH_COMPONENT16;
    else if (stencil == 0 && depth == 24)
        formats.depth = GL_DEPTH_COMPONENT24;
    else if (stencil == 0 && depth == 32)
        formats.depth = GL_DEPTH_COMPONENT32;
    else
        formats.colour = 0;
    return formats;
}

LayerFormats formats;

bool sameBits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

bool rollAtRest(const Roll& roll) {
    // The update moves a roll only while its length is above 0.
    return !(roll.length > 0);
}

bool stillLayerUsable() {
    if (stillLayer.usable == 0) {
        formats = framebufferObjects() ? windowFormats() : LayerFormats{};
        stillLayer.usable = formats.colour != 0 ? 1 : -1;
    }
    return stillLayer.usable == 1;
}

bool stillLayerHoldsScene() {
    const StillLayer& layer = stillLayer;
    if (!layer.drawn || layer.width != displayWindowSize.width ||
        layer.height != displayWindowSize.height || layer.pictureIndex != showState.pictureIndex ||
        layer.texture != textureTable.names[showState.pictureIndex])
        return false;
    for (int i = 0; i < rollCount; ++i) {
        const Roll& now = rollField.rolls[i];
        const Roll& then = layer.rolls[i];
        if (rollAtRest(now) != rollAtRest(then))
            return false;
        if (rollAtRest(now) && !(sameBits(now.x, then.x) && sameBits(now.y, then.y) &&
                                 sameBits(now.z, then.z) && sameBits(now.length, then.length)))
            return false;
    }
    return true;
}

namespace {

// Copies colour, depth and stencil between the window's framebuffer and the layer, the whole
// window's size. False, and stillLayer.usable -1 from then on, where the framebuffers turn out
// not to match.
bool blit(bool intoLayer) {
    StillLayer& layer = stillLayer;
    // Errors are read only here, and only those of the copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, intoLayer ? 0 : layer.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, intoLayer ? layer.framebuffer : 0);
    glBlitFramebuffer(0, 0, layer.width, layer.height, 0, 0, layer.width, layer.height,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR)
        layer.usable = -1;
    return layer.usable == 1;
}

} // namespace

void keepStillLayer() {
    StillLayer& layer = stillLayer;
    if (layer.framebuffer == 0) {
        glGenFramebuffers(1, &layer.framebuffer);
        glGenRenderbuffers(1, &layer.colour);
        glGenRenderbuffers(1, &layer.depth);
    }
    if (layer.width != displayWindowSize.width || layer.height != displayWindowSize.height) {
        layer.width = displayWindowSize.width;
        layer.height = displayWindowSize.height;
        glBindRenderbuffer(GL_RENDERBUFFER, layer.colour);
        glRenderbufferStorage(GL_RENDERBUFFER, formats.colour, layer.width, layer.height);
        glBindRenderbuffer(GL_RENDERBUFFER, layer.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, formats.depth, layer.width, layer.height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, layer.framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  layer.colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, formats.depthAttachment, GL_RENDERBUFFER,
                                  layer.depth);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            layer.usable = -1;
            return;
        }
    }
    layer.drawn = blit(true);
    layer.pictureIndex = showState.pictureIndex;
    layer.texture = textureTable.names[showState.pictureIndex];
    std::memcpy(layer.rolls, rollField.rolls, sizeof layer.rolls);
}

bool copyStillLayer() {
    return stillLayer.usable == 1 && blit(false);
}
