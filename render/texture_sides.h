#pragma once

#include <cstdint>

// Whether the context's textures take any sides (OpenGL 2.0 on, or ARB_texture_non_power_of_two)
// or only powers of two: 0 until first asked, then 1 or -1. Set it to -1 before that for a
// context that takes only powers of two.
struct AnySidedTextures {
    int32_t usable;
};

extern AnySidedTextures anySidedTextures;

// How much of a texture lies beyond the picture it holds from its top left corner, to the right
// and below, in texture coordinates: none (0, 0) where the picture fills it.
struct TextureMargin {
    float right;
    float bottom;
};

// Gives the bound 2D texture an image for a picture of width x height texels (at least 1 x 1),
// its texels left undefined for glTexSubImage2D to fill from the top left: of the picture's own
// sides where the context takes any, else of the powers of two at or above them. Returns what of
// the image lies beyond the picture. Needs a current GL context.
TextureMargin makeTextureImage(uint32_t width, uint32_t height);
