#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// A line of text as the system's sans font draws it: how much of each pixel the text covers.
struct TextPixels {
    int32_t width;
    int32_t height;                // the font's line: its ascent and descent
    std::vector<uint8_t> coverage; // width x height, 0 to 255, the top row first
};

// Draws the UTF-8 `text` in the system's sans font (fontconfig's choice for "sans-serif", and its
// fallbacks for a character that font lacks) at `size` pixels to the em, through FreeType. Where
// the line would be wider than `widest` pixels, its start gives way to an ellipsis, so that the
// end (a file's name) shows. Bytes that are no UTF-8 are passed over. False, with `pixels`
// empty, where no font can be had or nothing would be drawn.
bool drawText(std::string_view text, int32_t size, int32_t widest, TextPixels& pixels);
