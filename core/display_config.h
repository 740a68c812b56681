#pragma once

#include <cstdint>

// The drawing area and the frame-rate cap; constant for the whole run.
struct DisplayConfig {
    int32_t width;
    int32_t height;
    float frameRate;
};

inline constexpr DisplayConfig displayConfig{800, 600, 60.0f};
