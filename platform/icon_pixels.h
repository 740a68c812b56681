#pragma once

#include <array>
#include <cstdint>

#include "platform/window.h"

// An icon's 32 x 32 pixels as 4 bytes each, red, green, blue and alpha (always 255), the top row
// first and the rows packed: what the window icon, the dialog's icon and the icon files are
// made of.
inline constexpr int iconSide = 32;
using IconPixels = std::array<uint8_t, iconSide * iconSide * 4>;

IconPixels iconPixels(const IconImage& icon);
