#pragma once

#include <cstdint>
#include <string>
#include <vector>

// JPEG files of our own making, for the demo pictures, the frame tool, the tests and the
// benchmarks.

// Encodes width x height packed pixels in a TurboJPEG pixel format (TJPF_RGB, TJPF_CMYK, ...)
// with the given chroma subsampling (TJSAMP_*), quality and TJFLAG_* flags. Empty on failure.
std::vector<uint8_t> encodeJpeg(const uint8_t* pixels, int width, int height, int pixelFormat,
                                int subsampling, int quality, int flags = 0);

// Writes the bytes to the file, replacing it; false, with errno saying why, when they cannot all
// be written.
bool writeFile(const std::string& fileName, const std::vector<uint8_t>& bytes);
