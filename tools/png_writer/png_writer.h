#pragma once

#include <cstdint>
#include <string>

// Writes width x height RGBA pixels, 4 bytes each, into a PNG file, replacing it. Rows are
// |stride| bytes apart (0: width * 4); a negative stride says the buffer holds them bottom up, its
// first row being the picture's last. False when the file cannot be written.
bool writePng(const std::string& fileName, const uint8_t* pixels, int width, int height,
              int stride);
