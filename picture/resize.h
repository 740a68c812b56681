#pragma once

#include <cstdint>

// Resizes width x height pixels of 4 bytes (blue, green, red, fourth), rows `pitch` bytes apart,
// to newWidth x newHeight pixels with rows back to back in `out`. Every source pixel counts
// towards the result where the picture shrinks, so fine detail averages out instead of beating
// against the new pixel grid. False when the resizer cannot be set up or runs out of memory.
bool resizePicture(const uint8_t* pixels, uint32_t width, uint32_t height, uint32_t pitch,
                   uint8_t* out, uint32_t newWidth, uint32_t newHeight);
