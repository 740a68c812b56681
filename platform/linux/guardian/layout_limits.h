#pragma once

#include <cstdint>
#include <vector>

#include "platform/linux/guardian/restore_plan.h"

// What the screen can be set to, as RandR reports it: the sizes the server takes, the modes it
// offers, and for each CRTC the rotations it can do and the outputs it can drive. Plain data: the
// X side (xrandr_screen_layout.cpp) reads it. A layout that another process published is outside
// input (any client of the display can write it); it is taken only where it fits these.

struct ModeSize {
    uint64_t mode;
    uint32_t width, height;
};

struct CrtcLimits {
    uint64_t crtc;
    uint16_t rotations; // RandR's rotation and reflection bits
    std::vector<uint64_t> outputs;
};

struct ScreenLimits {
    int32_t minWidth, minHeight, maxWidth, maxHeight;
    std::vector<ModeSize> modes;
    std::vector<CrtcLimits> crtcs;
};

// Whether the screen can be set to the layout as it stands, and shows something: a size the server
// takes, each CRTC named once, a real one, off or in a mode the server offers at that mode's size
// (its sides swapped for a quarter turn), in a rotation it can do, within the screen, driving some
// of the outputs it can; and at least one CRTC on.
bool layoutFitsScreen(const ScreenLayout& layout, const ScreenLimits& limits);
