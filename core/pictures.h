#pragma once

#include <cstdint>

// The show's background pictures: how many there are, and the file each slot is read from in the
// working directory. The same for the whole run.
inline constexpr int32_t pictureCount = 5;
inline constexpr const char* pictureFileNames[pictureCount] = {
    "Image1.jpg", "Image2.jpg", "Image3.jpg", "Image4.jpg", "Image5.jpg"};
