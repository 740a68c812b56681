/*
 * Makes the storage for a picture's texture, asking the GL once which sides it takes and keeping
 * the answer in anySidedTextures for later calls.
 */
#include "render/texture_sides.h"

#include <cstdlib>
#include <cstring>

#include <GL/gl.h>

AnySidedTextures anySidedTextures;

namespace {

bool takesAnySides() {
    if (anySidedTextures.usable == 0) {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // atoi stops at the dot, so a version text starting "1.4" gives 1 and the extension list
        // decides.
        const bool any =
            (version != nullptr && std::atoi(version) >= 2) ||
            (extensions != nullptr && std::strstr(extensions, "GL_ARB_texture_non_power_of_two"));
        anySidedTextures.usable = any ? 1 : -1;
    }
    return anySidedTextures.usable == 1;
}

uint32_t powerOfTwoAtLeast(uint32_t side) {
    uint32_t power = 1;
    while (power < side)
        power *= 2;
    return power;
}

} // namespace

TextureMargin makeTextureImage(uint32_t width, uint32_t height) {
    const bool any = takesAnySides();
    const uint32_t textureWidth = any ? width : powerOfTwoAtLeast(width);
    const uint32_t textureHeight = any ? height : powerOfTwoAtLeast(height);
    glTexImage2D(GL_TEXTURE_2D, 0, 4, GLsizei(textureWidth), GLsizei(textureHeight), 0, GL_BGRA_EXT,
                 GL_UNSIGNED_BYTE, nullptr);
    // An 800 x 600 picture in a 1024 x 1024 image leaves about 0.219 to the right and 0.414 below;
    // where any sides are taken, both are 0.
    return {1.0f - float(width) / float(textureWidth), 1.0f - float(height) / float(textureHeight)};
}
